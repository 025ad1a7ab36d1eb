#include "platform/FileOps.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

TEST(FileOpsTest, AtomicCopyReplacesTheTargetAndLeavesNoTemporaryFile)
{
    mvtest::CTempDir dir;
    const std::string big(300000, 'b');
    dir.Write("save.dat", big);
    dir.Write("save.bak", "old backup");
    const std::string from = dir.File("save.dat");
    const std::string to = dir.File("save.bak");
    ASSERT_TRUE(plat::CopyFileAtomic(from, to));
    EXPECT_EQ(mvtest::ReadFileBytes(dir.File("save.bak")), big);
    EXPECT_EQ(mvtest::ReadFileBytes(dir.File("save.dat")), big);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"save.bak", "save.dat"}));
}

TEST(FileOpsTest, AFailedCopyLeavesTheTargetAsItWas)
{
    mvtest::CTempDir dir;
    dir.Write("save.bak", "old backup");
    EXPECT_FALSE(plat::CopyFileAtomic(dir.File("missing.dat"), dir.File("save.bak")));
    EXPECT_EQ(mvtest::ReadFileBytes(dir.File("save.bak")), "old backup");
    // A folder that does not exist takes no temporary file.
    dir.Write("save.dat", "data");
    EXPECT_FALSE(plat::CopyFileAtomic(dir.File("save.dat"), dir.File("no/such/folder.bak")));
}

TEST(FileOpsTest, AtomicWriteReplacesTheFileWholeOrLeavesItAsItWas)
{
    mvtest::CTempDir dir;
    dir.Write("dump.bin", "old dump");
    const std::string bytes(200000, 'd');
    ASSERT_TRUE(plat::WriteFileAtomic(dir.File("dump.bin"), bytes.data(), bytes.size()));
    EXPECT_EQ(mvtest::ReadFileBytes(dir.File("dump.bin")), bytes);
    // A file that cannot be made leaves nothing behind.
    EXPECT_FALSE(plat::WriteFileAtomic(dir.File("no/such/folder.bin"), bytes.data(), bytes.size()));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"dump.bin"}));
}

TEST(FileOpsTest, TheExecutablePathNamesThisTestProgram)
{
    const std::string path = plat::GetExecutablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::equivalent(path, "/proc/self/exe"));
    EXPECT_EQ(std::filesystem::path(path).filename(), "platform_tests");
    EXPECT_EQ(plat::GetExecutableFolder(), std::filesystem::path(path).parent_path().string());
}

} // namespace
