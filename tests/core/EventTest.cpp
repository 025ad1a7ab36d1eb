/*
 * Checks an auto-reset event. Wait with a timeout returns 1 when signalled, -1 on timeout and 0
 * once closed. Each successful wait clears the signal. A Set from a second thread wakes a waiter
 * blocked without a timeout.
 */
#include "core/Event.h"
#include "core/Thread.h"

#include <gtest/gtest.h>

namespace
{

void SetEvent(void* argument)
{
    static_cast<mv::mt::CEvent*>(argument)->Set();
}

TEST(Event, StartsUnsignalledAndResetsItselfOnEveryWait)
{
    mv::mt::CEvent event;
    EXPECT_TRUE(event.IsValid());
    EXPECT_EQ(event.Wait(0), -1);

    ASSERT_TRUE(event.Set());
    EXPECT_EQ(event.Wait(0), 1);
    EXPECT_EQ(event.Wait(0), -1);

    // Signals do not pile up.
    ASSERT_TRUE(event.Set());
    ASSERT_TRUE(event.Set());
    EXPECT_TRUE(event.Wait());
    // Both signals were used up by the single wait above, so this short wait times out.
    EXPECT_EQ(event.Wait(1), -1);
}

TEST(Event, WakesAWaiterOnAnotherThread)
{
    mv::mt::CEvent event;
    mv::mt::CThread thread;
    ASSERT_TRUE(thread.Start(&SetEvent, &event));
    EXPECT_TRUE(event.Wait());
    EXPECT_TRUE(thread.Join());
}

TEST(Event, ClosedEventAnswersFailure)
{
    mv::mt::CEvent event;
    event.Set();
    event.Close();
    EXPECT_FALSE(event.IsValid());
    EXPECT_FALSE(event.Set());
    EXPECT_FALSE(event.Wait());
    EXPECT_EQ(event.Wait(0), 0);
    event.Close();
}

} // namespace
