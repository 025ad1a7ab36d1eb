/*
 * Checks the recursive critical section. The owning thread may enter it again and again, while a
 * second thread may TryEnter it only once every entry has been left. The probe thread is started
 * through CThread and joined before its result is read. A deleted section refuses every call, and
 * deleting it twice is allowed.
 */
#include "core/CriticalSection.h"
#include "core/Thread.h"

#include <gtest/gtest.h>

namespace
{

struct STryFromOtherThread
{
    mv::mt::CCriticalSection* lock;
    bool entered = false;
};

void TryEnterAndLeave(void* argument)
{
    auto* attempt = static_cast<STryFromOtherThread*>(argument);
    // The probe leaves only after a successful TryEnter, so it never holds the lock after the
    // helper returns.
    attempt->entered = attempt->lock->TryEnter();
    if (attempt->entered)
        attempt->lock->Leave();
}

bool TryFromOtherThread(mv::mt::CCriticalSection& lock)
{
    STryFromOtherThread attempt{&lock};
    mv::mt::CThread thread;
    EXPECT_TRUE(thread.Start(&TryEnterAndLeave, &attempt));
    EXPECT_TRUE(thread.Join());
    return attempt.entered;
}

TEST(CriticalSection, IsRecursiveForItsOwnerAndExcludesOthers)
{
    mv::mt::CCriticalSection lock;
    EXPECT_TRUE(lock.IsInitialised());
    ASSERT_TRUE(lock.Enter());
    ASSERT_TRUE(lock.Enter());
    EXPECT_TRUE(lock.TryEnter());
    // Three entries are held here: two from Enter and one from TryEnter.
    EXPECT_FALSE(TryFromOtherThread(lock));
    EXPECT_TRUE(lock.Leave());
    EXPECT_TRUE(lock.Leave());
    // One entry is still held after two Leave calls, so the other thread is refused again.
    EXPECT_FALSE(TryFromOtherThread(lock));
    EXPECT_TRUE(lock.Leave());
    EXPECT_TRUE(TryFromOtherThread(lock));
}

TEST(CriticalSection, RefusesEverythingOnceDeleted)
{
    mv::mt::CCriticalSection lock;
    lock.Delete();
    EXPECT_FALSE(lock.IsInitialised());
    EXPECT_FALSE(lock.Enter());
    EXPECT_FALSE(lock.TryEnter());
    EXPECT_FALSE(lock.Leave());
    lock.Delete();
    EXPECT_FALSE(lock.IsInitialised());
}

} // namespace
