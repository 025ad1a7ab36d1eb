#include "platform/FileOps.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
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

TEST(FileOpsTest, WhatTheGameWritesIsItsOwnersAlone)
{
    mvtest::CTempDir dir;
    const auto mode = [](const std::string& path)
    { return std::filesystem::status(path).permissions() & std::filesystem::perms::all; };
    // Files that existed open to all are replaced or truncated into owner-only ones.
    for (const char* name : {"copy.bp", "written.dat", "source.dat", "log.txt"})
    {
        dir.Write(name, "old");
        std::filesystem::permissions(dir.File(name), std::filesystem::perms(0644));
    }
    ASSERT_TRUE(plat::CopyFileAtomic(dir.File("source.dat"), dir.File("copy.bp")));
    ASSERT_TRUE(plat::WriteFileAtomic(dir.File("written.dat"), "new", 3));
    const int log = plat::CreatePrivateFile(dir.File("log.txt"));
    ASSERT_GE(log, 0);
    EXPECT_TRUE(plat::WriteToDescriptor(log, "line\n", 5));
    plat::CloseDescriptor(log);
    for (const char* name : {"copy.bp", "written.dat", "log.txt"})
        EXPECT_EQ(mode(dir.File(name)), std::filesystem::perms(0600)) << name;
    EXPECT_EQ(mvtest::ReadFileBytes(dir.File("log.txt")), "line\n");

    // A folder left open to all is closed; a file or a missing path is no folder.
    std::filesystem::create_directory(dir.File("open"));
    std::filesystem::permissions(dir.File("open"), std::filesystem::perms(0755));
    EXPECT_TRUE(plat::MakeFolderPrivate(dir.File("open")));
    EXPECT_EQ(mode(dir.File("open")), std::filesystem::perms(0700));
    EXPECT_FALSE(plat::MakeFolderPrivate(dir.File("source.dat")));
    EXPECT_FALSE(plat::MakeFolderPrivate(dir.File("missing")));
    // A pipe is never opened as a copy's source.
    ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
    EXPECT_FALSE(plat::CopyFileAtomic(dir.File("pipe"), dir.File("copy.bp")));
    EXPECT_EQ(mvtest::ReadFileBytes(dir.File("copy.bp")), "old");
}

// The game's data that the tools write is read by whoever runs the game: it takes the umask's
// rights, while the player's files stay the owner's alone under any umask.
TEST(FileOpsTest, DataWrittenForAllTakesTheUmaskAndPlayerFilesStayPrivate)
{
    mvtest::CTempDir dir;
    const auto mode = [](const std::string& path)
    { return std::filesystem::status(path).permissions() & std::filesystem::perms::all; };
    const struct
    {
        mode_t umask;
        std::filesystem::perms data;
    } cases[] = {{022, std::filesystem::perms(0644)},
                 {027, std::filesystem::perms(0640)},
                 {077, std::filesystem::perms(0600)}};
    for (const auto& test : cases)
    {
        const mode_t old = umask(test.umask);
        const bool data = plat::WriteFileAtomic(dir.File("data.bin"), "dump", 4, plat::EFileAccess::AsUmask);
        const bool own = plat::WriteFileAtomic(dir.File("own.bin"), "save", 4);
        umask(old);
        ASSERT_TRUE(data && own);
        EXPECT_EQ(mode(dir.File("data.bin")), test.data) << std::oct << test.umask;
        EXPECT_EQ(mode(dir.File("own.bin")), std::filesystem::perms(0600)) << std::oct << test.umask;
    }
    EXPECT_EQ(mvtest::ReadFileBytes(dir.File("data.bin")), "dump");
}

// A link planted in the player's folder where a file goes is replaced by the new file; the file it
// led to keeps its bytes and its rights.
TEST(FileOpsTest, ALinkWhereAFileGoesIsReplacedAndItsTargetKept)
{
    const struct
    {
        const char* what;
        bool (*write)(const std::string& path);
    } cases[] = {
        {"atomic write", [](const std::string& path) { return plat::WriteFileAtomic(path, "new", 3); }},
        {"private file",
         [](const std::string& path)
         {
             const int fd = plat::CreatePrivateFile(path);
             const bool written = fd >= 0 && plat::WriteToDescriptor(fd, "new", 3);
             plat::CloseDescriptor(fd);
             return written;
         }},
    };
    for (const auto& c : cases)
    {
        mvtest::CTempDir dir;
        const std::string target = dir.Write("elsewhere.txt", "kept");
        std::filesystem::permissions(target, std::filesystem::perms(0644));
        const std::string path = dir.File("hero.save");
        std::filesystem::create_symlink(target, path);
        ASSERT_TRUE(c.write(path)) << c.what;
        EXPECT_EQ(mvtest::ReadFileBytes(target), "kept") << c.what;
        EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0644)) << c.what;
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path))) << c.what;
        EXPECT_EQ(mvtest::ReadFileBytes(path), "new") << c.what;
    }
}

// A process that has ended and can be looked up no more.
pid_t EndedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// The files the program of this test writes: any but the player's notes.
bool IsOwnFile(std::string_view file)
{
    return !file.starts_with("notes");
}

// What a write cut short leaves (a temporary named after its file, the writer's process and a
// number) goes at the next start, unless its writer still runs or its file is none the program
// writes; nothing else is touched.
TEST(FileOpsTest, StaleTemporariesOfEndedWritersAreRemoved)
{
    mvtest::CTempDir dir;
    const std::string ended = std::to_string(EndedProcess());
    const std::string running = std::to_string(getppid());
    const std::string own = std::to_string(getpid());
    const struct
    {
        std::string name;
        bool removed;
    } cases[] = {
        {"hero.save." + ended + ".0.tmp", true},
        {"hero.prf.bp." + ended + ".17.tmp", true},
        {"log.mvlog." + own + ".3.tmp", true},
        {"settings.xml." + running + ".0.tmp", false},
        {"hero.save", false},
        {"hero.save.bp", false},
        {"notes." + ended + ".tmp", false},
        {"notes.txt." + ended + ".0.tmp", false},
        {"." + ended + ".0.tmp", false},
        {"hero.save." + ended + ".x.tmp", false},
        {"hero.save.-" + ended + ".0.tmp", false},
        {"hero.save." + ended + ".0.tmp.old", false},
        {"hero.save.99999999999999999999.0.tmp", false},
    };
    for (const auto& c : cases)
        dir.Write(c.name, "bytes");
    // Only regular files are the writes' own: a link or a folder under such a name stays.
    const std::string link = "linked." + ended + ".0.tmp";
    const std::string folder = "folder." + ended + ".0.tmp";
    std::filesystem::create_symlink(dir.File("hero.save"), dir.File(link));
    std::filesystem::create_directory(dir.File(folder));

    EXPECT_EQ(plat::RemoveStaleTemporaries(dir.Path().string(), &IsOwnFile), 3);
    for (const auto& c : cases)
        EXPECT_EQ(std::filesystem::exists(dir.File(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File(link)));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File(folder)));
    EXPECT_EQ(mvtest::ReadFileBytes(dir.File("hero.save")), "bytes");
    EXPECT_EQ(plat::RemoveStaleTemporaries(dir.File("missing"), &IsOwnFile), 0);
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
