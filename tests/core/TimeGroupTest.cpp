/*
 * Exercises time groups stepped directly with Update, outside the system's real-clock loop.
 * Pausing freezes a group and everything under it, whole-number speeds multiply from group to
 * child to timer, and speeds and pause counters are clamped. Children are found by name and can be
 * reparented, and Clone copies a whole subtree. Each test builds under its own fresh group, whose
 * destruction in TearDown takes everything created beneath it along.
 */
#include "core/TimeGroup.h"
#include "core/TimeSystem.h"
#include "core/Timer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using mv::core::CTimeGroup;
using mv::core::CTimer;
using mv::core::CTimeSystem;

// Each test works in a group of its own, stepped directly, and destroys it at the end.
class TimeGroupTest : public ::testing::Test
{
protected:
    // Groups and timers moved out from under m_Group are not reached by this, so tests destroy
    // those themselves.
    void TearDown() override { m_Group->Destroy(); }

    CTimeSystem& m_System = CTimeSystem::Instance();
    CTimeGroup* m_Group = m_System.CreateGroup("");
};

TEST_F(TimeGroupTest, PausedGroupFreezesEverythingBelowIt)
{
    CTimer* timer = m_Group->CreateTimer();
    CTimeGroup* child = m_Group->CreateChildGroup("");
    CTimer* inner = child->CreateTimer();
    m_Group->Update(10);
    m_Group->Pause(true);
    // Update(10) gave elapsed 10; the paused Update(16) gives delta 0 and leaves 10 everywhere
    // below.
    m_Group->Update(16);
    EXPECT_TRUE(m_Group->IsPaused());
    EXPECT_EQ(m_Group->GetDelta(), 0u);
    EXPECT_EQ(m_Group->GetElapsed(), 10u);
    EXPECT_EQ(timer->GetDelta(), 0);
    EXPECT_EQ(child->GetElapsed(), 10u);
    EXPECT_EQ(inner->GetElapsed(), 10);
    // Neither child is paused itself.
    EXPECT_FALSE(child->IsPaused());
    EXPECT_FALSE(timer->IsPaused());
}

TEST_F(TimeGroupTest, SpeedsMultiplyDownTheTree)
{
    struct Case
    {
        float groupSpeed, childSpeed, timerSpeed;
        uint32_t step;
        int32_t expected;
    };
    // Speeds are truncated to whole numbers before multiplying: 2 x 2 x 1 over 10 ms gives 40, 0.5
    // becomes 0 and gives 0, 1.9 becomes 1 and gives 16, and a timer at -1 under a group at 2
    // gives -10 over 5 ms.
    const Case cases[] = {
        {3.0f, 1.0f, 1.0f, 16, 48}, {2.0f, 2.0f, 1.0f, 10, 40}, {1.0f, 1.0f, 2.0f, 7, 14},
        {0.5f, 1.0f, 1.0f, 16, 0},  {1.9f, 1.0f, 1.0f, 16, 16}, {2.0f, 1.0f, -1.0f, 5, -10},
    };
    for (const Case& c : cases)
    {
        CTimeGroup* group = m_Group->CreateChildGroup("");
        CTimeGroup* child = group->CreateChildGroup("");
        CTimer* timer = child->CreateTimer();
        group->SetSpeed(c.groupSpeed);
        child->SetSpeed(c.childSpeed);
        timer->SetSpeed(c.timerSpeed);
        group->Update(c.step);
        EXPECT_EQ(timer->GetElapsed(), c.expected)
            << c.groupSpeed << " " << c.childSpeed << " " << c.timerSpeed;
        EXPECT_EQ(timer->GetDelta(), c.expected);
        // Each case gets a fresh subtree; destroying it here removes its child and timer with it.
        group->Destroy();
    }
}

TEST_F(TimeGroupTest, SpeedsAreTruncatedAndHeldInRange)
{
    struct Case
    {
        float value;
        int group, timer;
    };
    // Group speeds truncate toward zero and clamp to 0..255, timer speeds to -128..127: -2.7
    // becomes 0 for a group but -2 for a timer, 300 becomes 255 and 127, and NaN becomes 0 for
    // both.
    const Case cases[] = {
        {1.9f, 1, 1},   {0.5f, 0, 0},       {2.0f, 2, 2},       {-0.5f, 0, 0},     {-1.0f, 0, -1},
        {-2.7f, 0, -2}, {300.0f, 255, 127}, {-300.0f, 0, -128}, {1e30f, 255, 127}, {NAN, 0, 0},
    };
    CTimer* timer = m_Group->CreateTimer();
    for (const Case& c : cases)
    {
        m_Group->SetSpeed(c.value);
        timer->SetSpeed(c.value);
        EXPECT_EQ(m_Group->GetSpeed(), c.group) << c.value;
        EXPECT_EQ(timer->GetSpeed(), c.timer) << c.value;
    }
}

TEST_F(TimeGroupTest, PauseCountersNestAndNeverGoBelowZero)
{
    CTimer* timer = m_Group->CreateTimer();
    // Resuming at a count of 0 leaves it at 0.
    m_Group->Pause(false);
    timer->Pause(false);
    EXPECT_EQ(m_Group->GetPauseCount(), 0);
    EXPECT_EQ(timer->GetPauseCount(), 0);

    for (int i = 0; i < 2; ++i)
    {
        m_Group->Pause(true);
        timer->Pause(true);
    }
    m_Group->Pause(false);
    timer->Pause(false);
    EXPECT_TRUE(m_Group->IsPaused());
    EXPECT_TRUE(timer->IsPaused());
    m_Group->Pause(false);
    timer->Pause(false);
    EXPECT_FALSE(m_Group->IsPaused());
    EXPECT_FALSE(timer->IsPaused());

    // The counters stop at their top instead of wrapping back to running.
    for (int i = 0; i < 300; ++i)
    {
        m_Group->Pause(true);
        timer->Pause(true);
    }
    EXPECT_EQ(m_Group->GetPauseCount(), 255);
    EXPECT_EQ(timer->GetPauseCount(), 255);
}

TEST_F(TimeGroupTest, FindChildLooksAtDirectChildrenOnly)
{
    // With two children named TestA, FindChild returns the one created first.
    CTimeGroup* a = m_Group->CreateChildGroup("TestA");
    CTimeGroup* secondA = m_Group->CreateChildGroup("TestA");
    CTimeGroup* b = m_Group->CreateChildGroup("TestB");
    b->CreateChildGroup("TestC");
    EXPECT_EQ(m_Group->FindChild("TestA"), a);
    EXPECT_NE(secondA, a);
    EXPECT_EQ(m_Group->FindChild("TestB"), b);
    EXPECT_EQ(m_Group->FindChild("TestC"), nullptr);
    EXPECT_EQ(m_Group->FindChild(""), nullptr);
    EXPECT_EQ(m_Group->FindChild(nullptr), nullptr);
}

TEST_F(TimeGroupTest, SetParentMovesTheGroupAndRefusesLoops)
{
    CTimeGroup* a = m_Group->CreateChildGroup("");
    CTimeGroup* b = m_Group->CreateChildGroup("");
    CTimeGroup* below = a->CreateChildGroup("");
    // Moving a under b takes it out of m_Group's child list, leaving b as the only child.
    a->SetParent(b);
    EXPECT_EQ(a->GetParent(), b);
    ASSERT_EQ(m_Group->GetChildren().size(), 1u);
    EXPECT_EQ(m_Group->GetChildren()[0], b);
    EXPECT_EQ(b->GetChildren()[0], a);

    // Making a its own parent, or a child of its own child below, is refused, so a stays under b.
    a->SetParent(a);
    a->SetParent(below);
    EXPECT_EQ(a->GetParent(), b);

    // A detached group is not advanced.
    CTimer* timer = below->CreateTimer();
    below->SetParent(nullptr);
    m_Group->Update(16);
    EXPECT_EQ(timer->GetElapsed(), 0);
    // below is no longer under m_Group, so TearDown would not reach it.
    below->Destroy();
}

TEST_F(TimeGroupTest, CloneCopiesStateClocksAndChildren)
{
    CTimeGroup* source = m_Group->CreateChildGroup("TestSource");
    source->SetSpeed(2.0f);
    // Speed 2 over 5 ms gives the elapsed and delta of 10 that the copy carries; the pause count
    // of 1 is copied too.
    source->Update(5);
    source->Pause(true);
    CTimer* timer = source->CreateTimer();
    timer->SetElapsed(70);
    source->CreateChildGroup("TestInner")->CreateTimer()->SetElapsed(30);

    // The clone adds two timers: one for source's own and one for TestInner's.
    const size_t timers = m_System.GetTimerCount();
    CTimeGroup* copy = source->Clone();
    EXPECT_EQ(m_System.GetTimerCount(), timers + 2);
    // Without an argument the copy is placed under the source's parent.
    EXPECT_EQ(copy->GetParent(), m_Group);
    EXPECT_TRUE(copy->GetName().IsEmpty());
    EXPECT_EQ(copy->GetSpeed(), 2);
    EXPECT_EQ(copy->GetElapsed(), 10u);
    EXPECT_EQ(copy->GetDelta(), 10u);
    EXPECT_EQ(copy->GetPauseCount(), 1);
    ASSERT_EQ(copy->GetTimers().size(), 1u);
    EXPECT_NE(copy->GetTimers()[0], timer);
    EXPECT_EQ(copy->GetTimers()[0]->GetElapsed(), 70);
    // Clones carry no names, so they never shadow the originals in a lookup.
    ASSERT_EQ(copy->GetChildren().size(), 1u);
    CTimeGroup* inner = copy->GetChildren()[0];
    EXPECT_TRUE(inner->GetName().IsEmpty());
    ASSERT_EQ(inner->GetTimers().size(), 1u);
    EXPECT_EQ(inner->GetTimers()[0]->GetElapsed(), 30);

    // Cloned into itself, the group copies what it had before the copy was made.
    CTimeGroup* self = source->Clone(source);
    EXPECT_EQ(self->GetParent(), source);
    // The copy holds only TestInner, not itself, and source now has TestInner plus the copy.
    EXPECT_EQ(self->GetChildren().size(), 1u);
    EXPECT_EQ(source->GetChildren().size(), 2u);
}

} // namespace
