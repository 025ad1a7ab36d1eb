/*
 * Tests the process-wide time system with made-up real-clock readings. UpdateAt turns the distance
 * between readings into whole-millisecond steps, carries fractions to later frames, survives the
 * 32-bit wrap, and hands each step to the root group and its tree. Pauses and resumes nest, stop
 * the clock tree but not game time, and drop real time that passed while paused. Named groups are
 * registered for lookup, and destroying a group takes its timers and child groups with it.
 */
#include "core/TimeSystem.h"
#include "core/TimeGroup.h"
#include "core/Timer.h"

#include <gtest/gtest.h>

namespace
{

using mv::core::CTimeGroup;
using mv::core::CTimer;
using mv::core::CTimeSystem;

// Drives the process-wide time system with made-up real-clock readings. Each test first anchors game
// time at its own reading (a pause and resume drop whatever real time earlier tests used), so steps
// are exact whole milliseconds.
class TimeSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pause and resume pair only restores a running system if the count starts at zero;
        // TearDown checks that each test left it there.
        ASSERT_FALSE(m_System.IsPaused());
        m_System.PauseAt(true, m_Now);
        m_System.PauseAt(false, m_Now);
    }
    void TearDown() override { EXPECT_FALSE(m_System.IsPaused()); }

    // m_Now accumulates the exact double, so a fraction left over from one step is still there at
    // the next.
    void Step(double ms) { m_System.UpdateAt(m_Now += ms); }

    CTimeSystem& m_System = CTimeSystem::Instance();
    // Made-up readings start at 1.0e7 ms, ahead of the real clock, which is what gives the
    // real-clock update a step of 0.
    double m_Now = 1.0e7;
};

TEST_F(TimeSystemTest, UpdateHandsTheStepDownTheTree)
{
    CTimer* timer = m_System.CreateTimer();
    EXPECT_EQ(timer->GetGroup(), m_System.GetRootGroup());
    const uint32_t time = m_System.GetTime();
    const uint32_t rootElapsed = m_System.GetRootElapsed();

    Step(16);
    EXPECT_EQ(m_System.GetTime(), time + 16);
    EXPECT_EQ(m_System.GetFrameDelta(), 16u);
    EXPECT_EQ(m_System.GetRootElapsed(), rootElapsed + 16);
    EXPECT_EQ(timer->GetElapsed(), 16);
    timer->Destroy();
}

TEST_F(TimeSystemTest, FractionsOfAMillisecondCarryToLaterFrames)
{
    const uint32_t time = m_System.GetTime();
    // 16.7 ms gives a step of 16; the next reading is 33.4 ms past the start, so game time reaches
    // 33 and that step is 17.
    Step(16.7);
    EXPECT_EQ(m_System.GetFrameDelta(), 16u);
    Step(16.7);
    EXPECT_EQ(m_System.GetFrameDelta(), 17u);
    EXPECT_EQ(m_System.GetTime(), time + 33);
}

TEST_F(TimeSystemTest, StepsSurviveTheWrapOfTheTime)
{
    // Bring game time to 8 ms before the 32-bit wrap in two steps.
    const double toWrap = 4294967296.0 - m_System.GetTime() - 8;
    // With toWrap = 2^32 - time - 8, the two halves add up to toWrap, leaving game time at
    // 4294967288.
    Step(toWrap / 2);
    Step(toWrap - toWrap / 2);
    EXPECT_EQ(m_System.GetTime(), 4294967288u);
    Step(16);
    // 4294967288 + 16 wraps to 8, and the step is still reported as 16.
    EXPECT_EQ(m_System.GetTime(), 8u);
    EXPECT_EQ(m_System.GetFrameDelta(), 16u);
}

TEST_F(TimeSystemTest, NestedPausesNeedAsManyResumes)
{
    CTimer* timer = m_System.CreateTimer();
    const uint32_t rootElapsed = m_System.GetRootElapsed();
    m_System.PauseAt(true, m_Now);
    m_System.PauseAt(true, m_Now);

    // Game time still moves while paused; the clock tree does not.
    const uint32_t time = m_System.GetTime();
    Step(16);
    EXPECT_EQ(m_System.GetTime(), time + 16);
    EXPECT_EQ(m_System.GetFrameDelta(), 0u);
    EXPECT_EQ(m_System.GetRootElapsed(), rootElapsed);
    EXPECT_EQ(timer->GetElapsed(), 0);

    m_System.PauseAt(false, m_Now);
    EXPECT_TRUE(m_System.IsPaused());
    Step(16);
    EXPECT_EQ(m_System.GetFrameDelta(), 0u);

    m_System.PauseAt(false, m_Now);
    EXPECT_FALSE(m_System.IsPaused());
    Step(16);
    EXPECT_EQ(m_System.GetFrameDelta(), 16u);
    EXPECT_EQ(timer->GetElapsed(), 16);
    timer->Destroy();
}

TEST_F(TimeSystemTest, ResumeOnARunningSystemChangesNothing)
{
    const uint32_t time = m_System.GetTime();
    // Resuming a running system at a reading 5000 ms later does not re-anchor it: the next step
    // from m_Now still adds exactly 16.
    m_System.PauseAt(false, m_Now + 5000);
    EXPECT_FALSE(m_System.IsPaused());
    EXPECT_EQ(m_System.GetRootGroup()->GetPauseCount(), 0);
    Step(16);
    EXPECT_EQ(m_System.GetTime(), time + 16);
}

TEST_F(TimeSystemTest, ResumeDropsRealTimeThatPassedWithoutUpdates)
{
    Step(16);
    const uint32_t time = m_System.GetTime();
    // The pause comes 5 ms after the last update, and neither those 5 ms nor the minute before the
    // resume reach game time.
    m_System.PauseAt(true, m_Now + 5);
    m_Now += 60000; // the application was inactive for a minute
    m_System.PauseAt(false, m_Now);
    EXPECT_EQ(m_System.GetTime(), time);
    Step(16);
    EXPECT_EQ(m_System.GetTime(), time + 16);
    EXPECT_EQ(m_System.GetFrameDelta(), 16u);
}

TEST_F(TimeSystemTest, RealClockUpdatesNeverStepBackwards)
{
    // The real clock is far behind the made-up readings: the step is 0, not a wrapped huge number.
    m_System.Update();
    EXPECT_EQ(m_System.GetFrameDelta(), 0u);
    EXPECT_GE(m_System.GetRealTime(), 0.0f);
    EXPECT_EQ(&mv::core::GetTimeSystem(), &m_System);
}

TEST_F(TimeSystemTest, NamedGroupsAreFoundUntilDestroyed)
{
    const size_t groups = m_System.GetGroupCount();
    CTimeGroup* first = m_System.CreateGroup("TestNamed");
    EXPECT_EQ(first->GetParent(), m_System.GetRootGroup());
    EXPECT_EQ(m_System.FindGroup("TestNamed"), first);

    // The same name again replaces the entry; destroying the replaced group keeps the new entry.
    CTimeGroup* second = m_System.CreateGroup("TestNamed", first);
    EXPECT_EQ(m_System.FindGroup("TestNamed"), second);
    second->SetParent(m_System.GetRootGroup());
    first->Destroy();
    EXPECT_EQ(m_System.FindGroup("TestNamed"), second);
    second->Destroy();
    EXPECT_EQ(m_System.FindGroup("TestNamed"), nullptr);

    CTimeGroup* unnamed = m_System.CreateGroup("");
    // Unnamed groups count toward GetGroupCount but are not registered, so FindGroup("") finds
    // nothing.
    EXPECT_EQ(m_System.GetGroupCount(), groups + 1);
    EXPECT_EQ(m_System.FindGroup(""), nullptr);
    unnamed->Destroy();
    EXPECT_EQ(m_System.GetGroupCount(), groups);
}

TEST_F(TimeSystemTest, LongNamesAreFoundAsStored)
{
    const char* name = "AVeryLongTimeGroupNameBeyondTheCapacity";
    CTimeGroup* group = m_System.CreateGroup(name);
    // The 39-character name is stored as its first 23 characters, yet FindGroup and FindChild both
    // still find the group by the full name.
    EXPECT_EQ(group->GetName().GetLength(), 23);
    EXPECT_EQ(m_System.FindGroup(name), group);
    EXPECT_EQ(m_System.GetRootGroup()->FindChild(name), group);
    group->Destroy();
}

TEST_F(TimeSystemTest, DestroyingAGroupDestroysItsClocksAndChildren)
{
    const size_t timers = m_System.GetTimerCount();
    const size_t groups = m_System.GetGroupCount();

    CTimeGroup* group = m_System.CreateGroup("TestDoomed");
    group->CreateTimer();
    group->CreateTimer();
    CTimeGroup* child = group->CreateChildGroup("TestDoomedChild");
    child->CreateTimer();
    child->CreateChildGroup("")->CreateTimer();
    // A clock that moved out of the group before its end survives it.
    CTimer* moved = group->CreateTimer();
    moved->SetGroup(m_System.GetRootGroup());
    // Five timers: two in group, one in child, one in the unnamed grandchild, and moved. Three
    // groups: group, child and the grandchild.
    EXPECT_EQ(m_System.GetTimerCount(), timers + 5);
    EXPECT_EQ(m_System.GetGroupCount(), groups + 3);

    group->Destroy();
    // Only moved survives, since it was moved to the root group before group was destroyed.
    EXPECT_EQ(m_System.GetTimerCount(), timers + 1);
    EXPECT_EQ(m_System.GetGroupCount(), groups);
    EXPECT_EQ(m_System.FindGroup("TestDoomed"), nullptr);
    EXPECT_EQ(m_System.FindGroup("TestDoomedChild"), nullptr);
    EXPECT_EQ(m_System.GetRootGroup()->FindChild("TestDoomed"), nullptr);

    // Unknown and already destroyed objects are ignored, and so is the root group.
    moved->Destroy();
    m_System.DestroyTimer(moved);
    m_System.DestroyTimer(nullptr);
    m_System.DestroyGroup(group);
    m_System.DestroyGroup(nullptr);
    m_System.DestroyGroup(m_System.GetRootGroup());
    EXPECT_EQ(m_System.GetTimerCount(), timers);
    EXPECT_EQ(m_System.GetGroupCount(), groups);
}

TEST_F(TimeSystemTest, GroupSpeedScalesEverythingBelowIt)
{
    CTimeGroup* group = m_System.CreateGroup("");
    group->SetSpeed(3.0f);
    CTimer* timer = group->CreateTimer();
    CTimer* inner = group->CreateChildGroup("")->CreateTimer();
    Step(16);
    EXPECT_EQ(m_System.GetFrameDelta(), 16u);
    // The frame step stays 16; group speed 3 makes its delta 48, and the child group at speed 1
    // passes 48 on to inner.
    EXPECT_EQ(group->GetDelta(), 48u);
    EXPECT_EQ(timer->GetElapsed(), 48);
    EXPECT_EQ(inner->GetElapsed(), 48);
    group->Destroy();
}

} // namespace
