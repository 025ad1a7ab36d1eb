/*
 * Checks the user folder lookups against XDG environment variables, and the private folder
 * creation against a temporary directory.
 */
#include "platform/UserFolders.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace
{

// Returns the permission bits of path, or 0 when stat fails, so a missing folder never matches an
// expected mode.
mode_t ModeOf(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

// Each test runs in its own process under ctest, so changing the environment stays local.
TEST(UserFoldersTest, AppDataFolderFollowsXdgDataHome)
{
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(plat::GetAppDataFolder(), "/data/home");
    // A relative value is ignored, as the XDG base directory rules say.
    setenv("XDG_DATA_HOME", "relative/share", 1);
    setenv("HOME", "/home/player", 1);
    // With a relative XDG_DATA_HOME the folder is $HOME/.local/share, the same as when the
    // variable is unset.
    EXPECT_EQ(plat::GetAppDataFolder(), "/home/player/.local/share");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(plat::GetAppDataFolder(), "/home/player/.local/share");
}

TEST(UserFoldersTest, RuntimeFolderFallsBackToAppData)
{
    mvtest::CTempDir dir;
    setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
    EXPECT_EQ(plat::GetRuntimeFolder(), dir.Path().string());
    // A runtime folder that does not exist is passed over in favour of the app data folder.
    setenv("XDG_RUNTIME_DIR", dir.File("missing").c_str(), 1);
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(plat::GetRuntimeFolder(), "/data/home");
}

TEST(UserFoldersTest, CreatesMissingParentsPrivately)
{
    mvtest::CTempDir dir;
    // The parent is set to 0755 so the check below can tell whether existing folders were changed.
    chmod(dir.Path().c_str(), 0755);
    const std::string company = dir.File("Company");
    const std::string product = company + "/Product";
    ASSERT_TRUE(plat::CreateDirectoryPrivate(product));
    // Both the missing parent and the target are created with 0700.
    EXPECT_EQ(ModeOf(company), 0700u);
    EXPECT_EQ(ModeOf(product), 0700u);
    // Existing folders keep their rights.
    EXPECT_EQ(ModeOf(dir.Path().string()), 0755u);
    // Creating a folder that already exists still succeeds.
    EXPECT_TRUE(plat::CreateDirectoryPrivate(product));
}

TEST(UserFoldersTest, FileInThePathFails)
{
    mvtest::CTempDir dir;
    const std::string file = dir.Write("plain", "x");
    EXPECT_FALSE(plat::CreateDirectoryPrivate(file));
    // A regular file at the path or above it fails, and so does an empty path.
    EXPECT_FALSE(plat::CreateDirectoryPrivate(file + "/below"));
    EXPECT_FALSE(plat::CreateDirectoryPrivate(""));
}

} // namespace
