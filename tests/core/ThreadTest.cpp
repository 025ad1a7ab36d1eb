/*
 * Checks the thread wrapper and the interlocked counter: a started thread runs its entry on the
 * given argument and Join waits for it, a wrapper starts at most once even after Close, and
 * InterlockedIncrement loses no count across four threads and returns the value after the add.
 */
#include "core/Thread.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

void Store42(void* argument)
{
    *static_cast<int*>(argument) = 42;
}

void CountToThousand(void* argument)
{
    // Each run adds exactly 1000, so four threads must end at 4000 if no increment is lost.
    auto* counter = static_cast<std::atomic<int32_t>*>(argument);
    for (int i = 0; i < 1000; ++i)
        mv::mt::InterlockedIncrement(*counter);
}

TEST(Thread, RunsTheEntryWithItsArgumentAndJoins)
{
    mv::mt::CThread thread;
    EXPECT_FALSE(thread.IsStarted());
    // Join on a wrapper that never started reports false.
    EXPECT_FALSE(thread.Join());

    int value = 0;
    ASSERT_TRUE(thread.Start(&Store42, &value));
    EXPECT_TRUE(thread.IsStarted());
    EXPECT_NE(thread.GetHandle(), std::thread::id());
    EXPECT_TRUE(thread.Join());
    EXPECT_EQ(value, 42);
}

TEST(Thread, StartsOnlyOnceEvenAfterClose)
{
    mv::mt::CThread thread;
    int first = 0;
    int second = 0;
    ASSERT_TRUE(thread.Start(&Store42, &first));
    EXPECT_FALSE(thread.Start(&Store42, &second));
    EXPECT_TRUE(thread.Join());

    thread.Close();
    // Close leaves the started flag set, which is why the next Start still fails and second stays
    // 0.
    EXPECT_TRUE(thread.IsStarted());
    EXPECT_FALSE(thread.Start(&Store42, &second));
    EXPECT_EQ(second, 0);
}

TEST(Thread, InterlockedIncrementNeverLosesACountAndReturnsTheNewValue)
{
    std::atomic<int32_t> counter{-1};
    EXPECT_EQ(mv::mt::InterlockedIncrement(counter), 0);

    std::vector<mv::mt::CThread> threads(4);
    for (auto& thread : threads)
        ASSERT_TRUE(thread.Start(&CountToThousand, &counter));
    for (auto& thread : threads)
        EXPECT_TRUE(thread.Join());
    EXPECT_EQ(counter.load(), 4000);

    std::atomic<int32_t> last{INT32_MAX};
    // One past INT32_MAX wraps to INT32_MIN.
    EXPECT_EQ(mv::mt::InterlockedIncrement(last), INT32_MIN);
}

TEST(Thread, SleepAndSwitchReturn)
{
    mv::mt::Sleep(0);
    mv::mt::Sleep(1);
    mv::mt::SwitchToThread();
}

} // namespace
