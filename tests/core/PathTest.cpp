/*
 * Tests the path helpers: trimming, joining and inspecting file names, creating and probing
 * folders, changing the working directory, listing folders with wildcards, and the thin file open,
 * access and remove wrappers. Tests that touch the disk work inside a CTempDir, so their paths
 * come from dir.File or dir.Path and are widened with Wide. The working-directory test restores
 * the starting folder itself. The logging test opens and closes the log singleton around its
 * checks.
 */
#include "core/Path.h"
#include "core/Files.h"
#include "core/Log.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace mv::core;

namespace
{

// Widens each byte to one char16_t, so it only round-trips ASCII paths such as the temporary
// folder names used here.
std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// Runs RemoveFileSpec on a writable NUL-terminated copy of path, reports its return value through
// result and hands back what is left in the buffer.
std::u16string Removed(const char16_t* path, bool& result)
{
    char16_t buffer[kMaxPath];
    std::u16string(path).copy(buffer, kMaxPath);
    buffer[std::u16string(path).size()] = 0;
    result = RemoveFileSpec(buffer);
    return buffer;
}

// A trailing separator, a single character or an empty string leave the path untouched and return
// false. "file.xml" and "ab" are cut to nothing and return true.
TEST(Path, RemoveFileSpecCutsTheLastComponent)
{
    const struct
    {
        const char16_t* path;
        const char16_t* expected;
        bool result;
    } cases[] = {{u"dir\\file.xml", u"dir", true},
                 {u"dir\\", u"dir\\", false},
                 {u"file.xml", u"", true},
                 {u"a/b/c.txt", u"a/b", true},
                 {u"x", u"x", false},
                 {u"", u"", false},
                 {u"ab", u"", true},
                 {u"dir/sub/", u"dir/sub/", false}};
    for (const auto& c : cases)
    {
        bool result = false;
        EXPECT_EQ(Removed(c.path, result), c.expected);
        EXPECT_EQ(result, c.result);
    }
}

TEST(Path, JoiningAndTesting)
{
    char16_t out[kMaxPath];
    // A relative second part is joined with '/'.
    ASSERT_TRUE(CombinePath(out, u"saves", u"slot1.xml"));
    EXPECT_EQ(std::u16string(out), u"saves/slot1.xml");
    // An absolute second part replaces the first one entirely, trailing separator and all.
    ASSERT_TRUE(CombinePath(out, u"saves/", u"/abs/x"));
    EXPECT_EQ(std::u16string(out), u"/abs/x");
    // 200 plus 100 characters do not fit, so the call fails and leaves an empty string rather than
    // a partial join.
    EXPECT_FALSE(CombinePath(out, std::u16string(200, u'a').c_str(), std::u16string(100, u'b').c_str()));
    EXPECT_EQ(out[0], 0);

    char16_t buffer[kMaxPath] = u"data\\";
    // The leading separator of the tail meets the trailing one in the buffer, and only one
    // survives, so "data\\" plus "\\fonts" gives "data\\fonts".
    ASSERT_TRUE(AppendPath(buffer, u"\\fonts"));
    EXPECT_EQ(std::u16string(buffer), u"data\\fonts");
    // On overflow the buffer keeps its old contents.
    EXPECT_FALSE(AppendPath(buffer, std::u16string(300, u'c').c_str()));
    EXPECT_EQ(std::u16string(buffer), u"data\\fonts");
    // The std::u16string overload returns a new string and joins with '/'.
    EXPECT_EQ(AppendPath(std::u16string(u"a"), std::u16string(u"b")), u"a/b");

    EXPECT_TRUE(IsRelativePath(u"data/x"));
    EXPECT_FALSE(IsRelativePath(u"/data/x"));
    EXPECT_EQ(std::u16string(FindFileName(u"a/b\\c.tar.gz")), u"c.tar.gz");
    // Only the last dot of the file name counts, so the dot in the folder "a.d" is skipped and
    // "c.tar.gz" yields ".gz".
    EXPECT_EQ(std::u16string(FindExtension(u"a.d/b\\c.tar.gz")), u".gz");
    EXPECT_EQ(std::u16string(FindExtension(u"a.d/file")), u"");
}

TEST(Path, MakeDirectoriesCreatesPrivateFoldersOnce)
{
    mvtest::CTempDir dir;
    // Three nested levels, none of which exist yet, so every parent has to be created.
    const std::u16string path = Wide(dir.File("a/b/c"));
    ASSERT_TRUE(MakeDirectories(path.c_str()));
    EXPECT_TRUE(PathExists(path));
    for (const char* folder : {"a", "a/b", "a/b/c"})
    {
        // Each created level, not only the last one, must be owner-only (owner_all and nothing
        // else).
        EXPECT_EQ(std::filesystem::status(dir.File(folder)).permissions(), std::filesystem::perms::owner_all)
            << folder;
    }
    // A second call on a folder that already exists reports false.
    EXPECT_FALSE(MakeDirectories(path.c_str()));
    EXPECT_FALSE(PathExists(Wide(dir.File("none"))));
}

TEST(Path, WorkingDirectoryRoundTrips)
{
    char16_t before[kWorkingDirectoryChars];
    ASSERT_TRUE(GetWorkingDirectory(before));
    mvtest::CTempDir dir;
    ASSERT_TRUE(SetWorkingDirectory(Wide(dir.Path().string()).c_str()));
    char16_t now[kWorkingDirectoryChars];
    ASSERT_TRUE(GetWorkingDirectory(now));
    // Compared with the canonical form because the directory read back has symbolic links
    // resolved, and the temporary folder may sit behind one.
    EXPECT_EQ(std::u16string(now), Wide(std::filesystem::canonical(dir.Path()).string()));
    ASSERT_TRUE(SetWorkingDirectory(before));
    // An empty path is refused.
    EXPECT_FALSE(SetWorkingDirectory(u""));
}

TEST(Path, FindFilesListsMatchingEntriesInNameOrder)
{
    mvtest::CTempDir dir;
    dir.Write("clips/b.xml", "");
    dir.Write("clips/A.XML", "");
    dir.Write("clips/c.txt", "");
    dir.Write("clips/sub.xml/x", "");
    const std::string root = dir.Path().string() + "/";
    std::vector<std::u16string> files;
    // A backslash in the pattern is accepted. The extension matches regardless of case ("A.XML").
    // Folders match too ("sub.xml"). Results come back as full paths with '/' in name order.
    ListFiles(files, Wide(root + "clips\\*.xml").c_str());
    const std::u16string folder = Wide(root + "clips/");
    EXPECT_EQ(files,
              (std::vector<std::u16string>{folder + u"A.XML", folder + u"b.xml", folder + u"sub.xml"}));

    files.clear();
    // The folder part is also matched regardless of case, and the result carries the folder's real
    // spelling "clips/". '?' matches exactly one character.
    FindFiles(files, Wide(root + "CLIPS/?.txt").c_str());
    EXPECT_EQ(files, (std::vector<std::u16string>{folder + u"c.txt"}));

    files.clear();
    // "*.*" also returns the "." and ".." entries, so four entries plus those two make 6, with "."
    // first.
    FindFiles(files, Wide(root + "clips/*.*").c_str());
    EXPECT_EQ(files.size(), 6u);
    EXPECT_EQ(files[0], folder + u".");
    // A missing folder and a pattern with no name part add nothing. The vector is appended to, not
    // cleared, so the count stays at 6.
    FindFiles(files, Wide(root + "none/*.*").c_str());
    FindFiles(files, Wide(root + "clips/").c_str());
    EXPECT_EQ(files.size(), 6u);
}

TEST(Path, FilesOpenAccessAndRemove)
{
    mvtest::CTempDir dir;
    const std::string path = dir.Write("f.txt", "x");
    // Both access wrappers return 0 when the check passes and -1 when the file is missing.
    EXPECT_EQ(AccessFileW(Wide(path).c_str(), 0), 0);
    EXPECT_EQ(AccessFile(path.c_str(), 6), 0);
    EXPECT_EQ(AccessFile(dir.File("none").c_str(), 0), -1);
    FILE* file = OpenFileW(Wide(path).c_str(), u"rb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(OpenFile(dir.File("none").c_str(), "rb"), nullptr);
    EXPECT_TRUE(RemoveFileW(Wide(path).c_str()));
    // Removing a file that is already gone returns false.
    EXPECT_FALSE(RemoveFileW(Wide(path).c_str()));
}

TEST(Path, GrantAccessKeepsTheFolderPrivateAndSaysSo)
{
    mvtest::CTempDir dir;
    const std::string log = dir.File("run.log");
    // The log is opened in the test folder so the message written by GrantAccess can be read back
    // after Flush.
    CLog::Instance().Open(log);
    const std::u16string folder = Wide(dir.File("user"));
    ASSERT_TRUE(MakeDirectories(folder.c_str()));
    // With true, the folder still ends up owner-only, and a line containing "stays private" is
    // logged.
    GrantAccess(folder.c_str(), true);
    CLog::Instance().Flush();
    EXPECT_EQ(std::filesystem::status(dir.File("user")).permissions(), std::filesystem::perms::owner_all);
    EXPECT_NE(mvtest::ReadFileBytes(log).find("stays private"), std::string::npos);
    CLog::Instance().Close();
}

} // namespace
