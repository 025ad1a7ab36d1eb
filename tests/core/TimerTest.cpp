/*
 * Tests single clocks under a test group. A negative speed runs a clock backwards past zero, and a
 * speed truncated to 0 stands still without pausing. SetGroup moves a clock between groups or out
 * of all of them, and Clone copies a clock's state into a group. CTimerHolder owns one clock,
 * cloning it on copy and destroying it on release.
 */
#include "core/Timer.h"
#include "core/TimeGroup.h"
#include "core/TimeSystem.h"
#include "core/TimerHolder.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{

using mv::core::CTimeGroup;
using mv::core::CTimer;
using mv::core::CTimerHolder;
using mv::core::CTimeSystem;

// Each test works under its own unnamed group, which TearDown destroys with every timer still in
// it.
class TimerTest : public ::testing::Test
{
protected:
    void TearDown() override { m_Group->Destroy(); }

    CTimeSystem& m_System = CTimeSystem::Instance();
    CTimeGroup* m_Group = m_System.CreateGroup("");
};

TEST_F(TimerTest, NegativeSpeedRunsTheClockBackwards)
{
    // The check box's clock: speed -1 and paused once until it is first toggled.
    CTimer* timer = m_Group->CreateTimer();
    timer->SetSpeed(-1.0f);
    timer->Pause(true);
    timer->SetElapsed(100);
    // Paused, Update(16) leaves the set 100 untouched.
    m_Group->Update(16);
    EXPECT_EQ(timer->GetElapsed(), 100);

    timer->Pause(false);
    m_Group->Update(16);
    EXPECT_EQ(timer->GetDelta(), -16);
    // Speed -1 turns the 16 ms step into -16: 100 - 16 = 84, then 84 - 100 = -16, so elapsed goes
    // below zero.
    EXPECT_EQ(timer->GetElapsed(), 84);
    m_Group->Update(100);
    EXPECT_EQ(timer->GetElapsed(), -16);

    timer->SetSpeed(1.0f);
    m_Group->Update(16);
    // At speed 1 the next 16 ms bring -16 back up to 0.
    EXPECT_EQ(timer->GetElapsed(), 0);
}

TEST_F(TimerTest, SpeedBelowOneStandsStillWithoutPausing)
{
    CTimer* timer = m_Group->CreateTimer();
    timer->SetSpeed(0.5f);
    m_Group->Update(16);
    EXPECT_EQ(timer->GetSpeed(), 0);
    EXPECT_FALSE(timer->IsPaused());
    EXPECT_EQ(timer->GetElapsed(), 0);
}

TEST_F(TimerTest, SetGroupMovesTheClock)
{
    CTimer* timer = m_Group->CreateTimer();
    CTimeGroup* other = m_Group->CreateChildGroup("");
    other->SetSpeed(2.0f);
    timer->SetGroup(other);
    EXPECT_TRUE(m_Group->GetTimers().empty());
    ASSERT_EQ(other->GetTimers().size(), 1u);
    m_Group->Update(10);
    // other runs at speed 2, so m_Group's 10 ms reach the timer as 20.
    EXPECT_EQ(timer->GetElapsed(), 20);

    timer->SetGroup(nullptr);
    EXPECT_TRUE(other->GetTimers().empty());
    m_Group->Update(10);
    // In no group the timer is not stepped, and TearDown will not reach it, so it is destroyed
    // here.
    EXPECT_EQ(timer->GetElapsed(), 20);
    timer->Destroy();
}

TEST_F(TimerTest, CloneCopiesTheClockIntoAGroup)
{
    CTimer* timer = m_Group->CreateTimer();
    timer->SetSpeed(3.0f);
    // Update(5) on the timer itself at speed 3 gives elapsed and delta 15, which the clone copies
    // along with the pause count and speed.
    timer->Update(5);
    timer->Pause(true);

    CTimer* sameGroup = timer->Clone();
    EXPECT_EQ(sameGroup->GetGroup(), m_Group);
    EXPECT_EQ(sameGroup->GetElapsed(), 15);
    EXPECT_EQ(sameGroup->GetDelta(), 15);
    EXPECT_EQ(sameGroup->GetPauseCount(), 1);
    EXPECT_EQ(sameGroup->GetSpeed(), 3);

    CTimeGroup* other = m_Group->CreateChildGroup("");
    EXPECT_EQ(timer->Clone(other)->GetGroup(), other);

    // A clock in no group clones into no group.
    timer->SetGroup(nullptr);
    CTimer* loose = timer->Clone();
    EXPECT_EQ(loose->GetGroup(), nullptr);
    loose->Destroy();
    timer->Destroy();
}

TEST_F(TimerTest, HolderOwnsItsClock)
{
    const size_t timers = m_System.GetTimerCount();
    {
        // Leaving this scope destroys every clock still held, bringing the count back to timers.
        CTimerHolder holder(m_Group->CreateTimer());
        holder->SetElapsed(40);
        EXPECT_EQ(m_System.GetTimerCount(), timers + 1);

        // A copy holds its own clone in the same group.
        CTimerHolder copy(holder);
        ASSERT_TRUE(copy);
        EXPECT_NE(copy.Get(), holder.Get());
        EXPECT_EQ(copy->GetGroup(), m_Group);
        EXPECT_EQ(copy->GetElapsed(), 40);
        EXPECT_EQ(m_System.GetTimerCount(), timers + 2);

        // Assignment releases the held clock before cloning.
        CTimer* held = copy.Get();
        // Assigning destroys the copy's clock and clones holder's, so the count stays two above
        // the start.
        copy = holder;
        EXPECT_NE(copy.Get(), held);
        EXPECT_EQ(m_System.GetTimerCount(), timers + 2);
        CTimerHolder& same = copy;
        copy = same;
        EXPECT_EQ(m_System.GetTimerCount(), timers + 2);

        // Moving hands the clock over without cloning and leaves copy empty.
        CTimerHolder moved(std::move(copy));
        EXPECT_FALSE(copy);
        EXPECT_EQ(m_System.GetTimerCount(), timers + 2);

        // Reset with the pointer already held keeps it; Release then destroys the clock, dropping
        // the count by one.
        moved.Reset(moved.Get());
        EXPECT_EQ(m_System.GetTimerCount(), timers + 2);
        moved.Release();
        EXPECT_FALSE(moved);
        EXPECT_EQ(m_System.GetTimerCount(), timers + 1);

        CTimerHolder empty;
        CTimerHolder emptyCopy(empty);
        EXPECT_FALSE(emptyCopy);
    }
    EXPECT_EQ(m_System.GetTimerCount(), timers);
}

} // namespace
