#include "core/FrameTimer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{

struct SRateCase
{
    uint32_t rate;
    uint32_t period;
};

TEST(FrameTimer, PeriodIsTheIntegerQuotientAndZeroStops)
{
    const SRateCase cases[] = {{60, 16}, {30, 33}, {1000, 1}, {1001, 0}, {2000, 0}, {0, 0}};
    for (const auto& c : cases)
    {
        mv::core::CFrameTimer timer;
        timer.SetRate(c.rate);
        EXPECT_EQ(timer.GetPeriod(), c.period) << c.rate;
        EXPECT_EQ(timer.IsRunning(), c.period != 0) << c.rate;
        timer.Stop();
        EXPECT_FALSE(timer.IsRunning());
    }
}

TEST(FrameTimer, WaitReturnsAtOnceWhileStopped)
{
    mv::core::CFrameTimer timer;
    timer.Wait();
    EXPECT_EQ(mv::core::CFrameTimer::Instance().GetPeriod(), 0u);
    EXPECT_EQ(&mv::core::CFrameTimer::Instance(), &mv::core::CFrameTimer::Instance());
    mv::core::CFrameTimer::Instance().Wait();
}

TEST(FrameTimer, WaitsAreAtLeastOnePeriodApart)
{
    // 50 frames per second: a signal every 20 ms. The first wait may find a signal already set, so
    // ten waits span at least nine periods; a timer that signals without sleeping fails here.
    mv::core::CFrameTimer timer;
    timer.SetRate(50);
    ASSERT_EQ(timer.GetPeriod(), 20u);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i)
        timer.Wait();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    timer.Stop();
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 9 * 20 - 2);
}

TEST(FrameTimer, PacesWhileRunningAndRestartsAfterAStop)
{
    mv::core::CFrameTimer timer;
    timer.SetRate(500);
    for (int i = 0; i < 3; ++i)
        timer.Wait();
    // A new rate is taken by the running thread.
    timer.SetRate(250);
    EXPECT_EQ(timer.GetPeriod(), 4u);
    EXPECT_TRUE(timer.IsRunning());
    timer.Wait();

    // Rate 0 joins the thread before it returns, so nothing signals afterwards.
    timer.SetRate(0);
    EXPECT_FALSE(timer.IsRunning());
    timer.Wait();

    timer.SetRate(1000);
    EXPECT_TRUE(timer.IsRunning());
    timer.Wait();
    timer.Wait();
    timer.Stop();
    EXPECT_EQ(timer.GetPeriod(), 0u);
    timer.Wait();
}

} // namespace
