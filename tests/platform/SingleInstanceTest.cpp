/*
 * Runs plat::CSingleInstance against a fresh temporary folder in each test. TryAcquire takes a
 * lock file named after the product plus "MutexMV" and creates a private socket named "Notify"
 * plus the product. SendWakeUp writes to that socket, and PollWakeUp on the holder drains it. A
 * second holder of the same product is refused until Release, and destroying the holder removes
 * its socket.
 */
#include "platform/SingleInstance.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace
{

using plat::CSingleInstance;

TEST(SingleInstanceTest, SecondAcquireFailsUntilTheFirstIsReleased)
{
    mvtest::CTempDir dir;
    const std::string folder = dir.Path().string();
    CSingleInstance first;
    ASSERT_TRUE(first.TryAcquire("Game", folder));
    EXPECT_TRUE(std::filesystem::exists(dir.File("GameMutexMV")));
    CSingleInstance second;
    // Same product and same folder while first still holds it, so the lock is refused.
    EXPECT_FALSE(second.TryAcquire("Game", folder));
    // Another product is another instance.
    CSingleInstance other;
    EXPECT_TRUE(other.TryAcquire("Other", folder));
    first.Release();
    // Release frees the lock, so the instance refused above can now take it.
    EXPECT_TRUE(second.TryAcquire("Game", folder));
}

TEST(SingleInstanceTest, WakeUpArrivesAtTheFirstInstance)
{
    mvtest::CTempDir dir;
    const std::string folder = dir.Path().string();
    CSingleInstance first;
    ASSERT_TRUE(first.TryAcquire("Game", folder));
    // Nothing has been sent yet, so the first poll reports no wake-up.
    EXPECT_FALSE(first.PollWakeUp());
    ASSERT_TRUE(CSingleInstance::SendWakeUp("Game", folder));
    ASSERT_TRUE(CSingleInstance::SendWakeUp("Game", folder));
    EXPECT_TRUE(first.PollWakeUp());
    // Both datagrams were taken by the first poll.
    EXPECT_FALSE(first.PollWakeUp());
}

TEST(SingleInstanceTest, SocketIsPrivateAndRemovedOnRelease)
{
    mvtest::CTempDir dir;
    const std::string folder = dir.Path().string();
    const std::string socketPath = dir.File("NotifyGame");
    {
        CSingleInstance first;
        ASSERT_TRUE(first.TryAcquire("Game", folder));
        struct stat info;
        ASSERT_EQ(stat(socketPath.c_str(), &info), 0);
        EXPECT_TRUE(S_ISSOCK(info.st_mode));
        // Masking with 0077 keeps only the group and other bits; zero means only the owner may use
        // the socket.
        EXPECT_EQ(info.st_mode & 0077, 0u);
    }
    // first was destroyed at the closing brace, which removed the socket, so a wake-up has nowhere
    // to go and fails.
    EXPECT_FALSE(std::filesystem::exists(socketPath));
    EXPECT_FALSE(CSingleInstance::SendWakeUp("Game", folder));
}

TEST(SingleInstanceTest, StaleSocketIsReplaced)
{
    mvtest::CTempDir dir;
    const std::string folder = dir.Path().string();
    // A regular file sits where the socket belongs; TryAcquire has to replace it, which the
    // wake-up arriving below shows.
    dir.Write("NotifyGame", "left behind");
    CSingleInstance first;
    ASSERT_TRUE(first.TryAcquire("Game", folder));
    ASSERT_TRUE(CSingleInstance::SendWakeUp("Game", folder));
    EXPECT_TRUE(first.PollWakeUp());
}

TEST(SingleInstanceTest, EmptyProductDisablesTheCheck)
{
    mvtest::CTempDir dir;
    const std::string folder = dir.Path().string();
    CSingleInstance first, second;
    EXPECT_TRUE(first.TryAcquire("", folder));
    EXPECT_TRUE(second.TryAcquire("", folder));
    // An empty product creates no lock or socket file at all, so both acquires succeed.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    EXPECT_FALSE(first.PollWakeUp());
}

TEST(SingleInstanceTest, SlashInProductStaysInTheFolder)
{
    mvtest::CTempDir dir;
    const std::string folder = dir.Path().string();
    CSingleInstance first, second;
    ASSERT_TRUE(first.TryAcquire("../Game", folder));
    // The slash in "../Game" becomes an underscore, so the lock file lands inside the folder
    // rather than in its parent.
    EXPECT_TRUE(std::filesystem::exists(dir.File(".._GameMutexMV")));
    EXPECT_FALSE(second.TryAcquire("../Game", folder));
    ASSERT_TRUE(CSingleInstance::SendWakeUp("../Game", folder));
    EXPECT_TRUE(first.PollWakeUp());
}

} // namespace
