/*
 * Exercises the file system singleton against real files: packs built with CPackBuilder and loose
 * files written into a temporary folder that is also the working folder. Each test starts with the
 * instance destroyed, so the first Instance() call creates it afresh and reads the locale
 * variables set just before. The fixture saves and restores those variables and the working folder
 * around every test. Reads go through ReadFile and FreeFile, and enumeration collects names
 * through a callback. Log checks open the shared log, act, then flush and count expected lines.
 */
#include "core/FileSystem.h"
#include "core/FileMapping.h"
#include "core/Log.h"

#include "tests/support/TempDir.h"
#include "tools/lib/PackBuilder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using mv::core::CFileSystem;

namespace
{

const char* const kLocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

// Runs each test in a fresh folder that is also the working folder (data paths are relative to
// it), with a fresh file system and the locale given.
class FileSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The old folder is saved first so TearDown can return to it; every data path in the tests
        // is relative to the new one.
        m_OldFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_Dir.Path());
        // Each variable is recorded as nullopt when unset, so TearDown can unset it instead of
        // setting it to an empty value.
        for (const char* name : kLocaleVariables)
        {
            const char* value = std::getenv(name);
            m_OldLocale.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        // "C" yields no language, so a test that never picks a locale starts with the overlay off.
        SetLocale("C");
        // Any instance left from earlier is dropped, so the next Instance() sees this folder and
        // this locale.
        CFileSystem::DestroyInstance();
    }

    void TearDown() override
    {
        // The instance is destroyed and the shared log closed here, so the next test neither
        // reuses this instance nor writes into this test's log file.
        CFileSystem::DestroyInstance();
        mv::core::CLog::Instance().Close();
        for (size_t i = 0; i < m_OldLocale.size(); ++i)
        {
            if (m_OldLocale[i])
                setenv(kLocaleVariables[i], m_OldLocale[i]->c_str(), 1);
            else
                unsetenv(kLocaleVariables[i]);
        }
        std::filesystem::current_path(m_OldFolder);
    }

    static void SetLocale(const char* lang)
    {
        // LC_ALL and LC_MESSAGES take precedence over LANG in POSIX locale lookup, so clearing
        // them leaves LANG as the only deciding value.
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANG", lang, 1);
    }

    void WritePack(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files)
    {
        mvtools::CPackBuilder builder;
        for (const auto& [file, bytes] : files)
            ASSERT_TRUE(builder.Add(file, bytes));
        ASSERT_TRUE(builder.Write(m_Dir.File(name)));
    }

    std::string ReadText(const char* name)
    {
        // The start value differs from every expected size, so a read that leaves size untouched
        // shows up as wrong text.
        uint32_t size = 0xDEAD;
        const void* data = CFileSystem::Instance().ReadFile(name, size);
        // The marker keeps a failed read apart from an empty text; an empty file on disk also
        // reads as null.
        if (!data)
            return "<missing>";
        std::string text(static_cast<const char*>(data), size);
        // The text is copied before FreeFile because a disk read is a mapped view that FreeFile
        // releases.
        CFileSystem::Instance().FreeFile(data);
        return text;
    }

    std::string StartLog()
    {
        const std::string path = m_Dir.File("run.log");
        mv::core::CLog::Instance().Open(path);
        return path;
    }

    static std::string ReadLog(const std::string& path)
    {
        // Flushing first makes buffered lines reach the file before it is read.
        mv::core::CLog::Instance().Flush();
        return mvtest::ReadFileBytes(path);
    }

    static std::vector<std::string> Enumerate(const char* mask)
    {
        std::vector<std::string> names;
        CFileSystem::Instance().EnumerateFiles(
            mask,
            [](const char* name, void* user)
            { static_cast<std::vector<std::string>*>(user)->push_back(name); },
            &names);
        return names;
    }

    static size_t Count(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        // The search restarts one past each hit, so overlapping hits count: "aa" in "aaa" gives 2.
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    mvtest::CTempDir m_Dir;

private:
    std::filesystem::path m_OldFolder;
    std::vector<std::optional<std::string>> m_OldLocale;
};

TEST_F(FileSystemTest, CreationMountsGamePackAndTakesTheLanguageFromTheLocale)
{
    // Inside the pack, "!langs/de/x.xml" is the German overlay of "x.xml".
    WritePack("game.pack", {{"x.xml", "plain"}, {"!langs/de/x.xml", "german"}});
    // The locale is set before Instance() so creation reads it; "de_DE.UTF-8" gives the language
    // "de".
    SetLocale("de_DE.UTF-8");
    const std::string log = StartLog();
    CFileSystem& files = CFileSystem::Instance();
    EXPECT_TRUE(files.IsPackMounted("game.pack"));
    EXPECT_TRUE(files.IsOverlayOn());
    EXPECT_EQ(files.GetLanguage(), "de");
    // Prefetch stays off until EnablePrefetch is called.
    EXPECT_FALSE(files.IsPrefetchEnabled());
    EXPECT_EQ(ReadText("x.xml"), "german");
    EXPECT_TRUE(files.HasLocalizedFile("x.xml"));
    // Once at creation and once for the mount of "game.pack".
    EXPECT_EQ(Count(ReadLog(log), "[gamepack][1]: User preferred language: de\n"), 2u);
}

TEST_F(FileSystemTest, LocaleWithoutALanguageLeavesTheOverlayOff)
{
    // "C" and "POSIX" carry no language code, the path-like values are refused, and "DE_de" begins
    // with uppercase letters.
    const char* const locales[] = {"C", "POSIX", "../../etc", "de/../../x", "DE_de"};
    for (const char* locale : locales)
    {
        SetLocale(locale);
        const std::string log = StartLog();
        CFileSystem& files = CFileSystem::Instance();
        EXPECT_FALSE(files.IsOverlayOn()) << locale;
        EXPECT_EQ(files.GetLanguage(), "") << locale;
        EXPECT_NE(ReadLog(log).find("GetCurrentUserPreferredLanguage() returned false"), std::string::npos)
            << locale;
        // Destroying the instance each round makes the next Instance() read the new locale.
        CFileSystem::DestroyInstance();
    }
}

TEST_F(FileSystemTest, OnlyShortLowercaseCodesBecomeTheOverlayLanguage)
{
    CFileSystem& files = CFileSystem::Instance();
    // Two or three lowercase letters are accepted and turn the overlay on. The empty text is
    // accepted but turns it off. "d" is too short, "dede" too long, "DE" uppercase, and the rest
    // contain dots or slashes. The refused cases follow "", so they show only that a refusal does
    // not turn the overlay on.
    const struct
    {
        const char* text;
        bool accepted;
        bool overlay;
    } cases[] = {{"de", true, true},   {"deu", true, true},  {"", true, false},
                 {"d", false, false},  {"DE", false, false}, {"dede", false, false},
                 {"..", false, false}, {"d/", false, false}, {"de/..", false, false}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(files.SetLanguage(c.text), c.accepted) << c.text;
        EXPECT_EQ(files.IsOverlayOn(), c.overlay) << c.text;
    }
}

TEST_F(FileSystemTest, OverlayOnDiskReplacesTheFileAndOffReadsThePlainOne)
{
    m_Dir.Write("x.xml", "plain");
    // On disk, the overlay of a path is the same path under "!langs/<language>/".
    m_Dir.Write("!langs/fr/x.xml", "french");
    CFileSystem& files = CFileSystem::Instance();
    files.SetLanguage("fr");
    EXPECT_EQ(ReadText("x.xml"), "french");
    EXPECT_TRUE(files.HasLocalizedFile("x.xml"));
    // The empty language turns the overlay off, so the plain file is read and HasLocalizedFile
    // answers false.
    files.SetLanguage("");
    EXPECT_EQ(ReadText("x.xml"), "plain");
    EXPECT_FALSE(files.HasLocalizedFile("x.xml"));
}

TEST_F(FileSystemTest, EveryMountWithTheOverlayLogsTheLanguage)
{
    WritePack("a.pack", {{"a", "1"}});
    WritePack("b.pack", {{"b", "2"}});
    CFileSystem& files = CFileSystem::Instance();
    files.SetLanguage("it");
    // The log is opened after SetLanguage, so only the lines from the two mounts are counted.
    const std::string log = StartLog();
    EXPECT_TRUE(files.MountPack("a.pack"));
    EXPECT_TRUE(files.MountPack("b.pack"));
    EXPECT_EQ(Count(ReadLog(log), "User preferred language: it\n"), 2u);
}

TEST_F(FileSystemTest, PackWinsOverDiskUntilUnmounted)
{
    WritePack("data.pack", {{"shared.txt", "packed"}});
    m_Dir.Write("shared.txt", "on disk");
    CFileSystem& files = CFileSystem::Instance();
    ASSERT_TRUE(files.MountPack("data.pack"));
    // Mounting a pack that is already mounted still reports success.
    EXPECT_TRUE(files.MountPack("data.pack"));
    EXPECT_TRUE(files.IsPackMounted("data.pack"));
    EXPECT_EQ(ReadText("shared.txt"), "packed");
    files.UnmountPack("data.pack");
    EXPECT_FALSE(files.IsPackMounted("data.pack"));
    EXPECT_EQ(ReadText("shared.txt"), "on disk");
    // Unmounting a pack that is no longer mounted is allowed.
    files.UnmountPack("data.pack");
}

TEST_F(FileSystemTest, PacksAreSearchedInNameOrder)
{
    // b.pack is mounted first but a.pack answers, so packs are searched by name, not by mount
    // order.
    WritePack("b.pack", {{"f.txt", "from b"}});
    WritePack("a.pack", {{"f.txt", "from a"}});
    CFileSystem& files = CFileSystem::Instance();
    ASSERT_TRUE(files.MountPack("b.pack"));
    ASSERT_TRUE(files.MountPack("a.pack"));
    EXPECT_EQ(ReadText("f.txt"), "from a");
}

TEST_F(FileSystemTest, DiskNamesFallBackToACaseInsensitiveMatchAndBackslashes)
{
    // An exact name is found directly. Other spellings fall back to a case-insensitive match of
    // every path part, with backslashes taken as slashes.
    m_Dir.Write("Data/Sub/File.XML", "found");
    EXPECT_EQ(ReadText("Data/Sub/File.XML"), "found");
    EXPECT_EQ(ReadText("data/sub/file.xml"), "found");
    EXPECT_EQ(ReadText("DATA\\SUB\\file.Xml"), "found");
    EXPECT_TRUE(CFileSystem::Instance().FileExists("data\\sub\\FILE.xml"));
    EXPECT_EQ(ReadText("data/sub/other.xml"), "<missing>");
    // A folder is not reported as an existing file.
    EXPECT_FALSE(CFileSystem::Instance().FileExists("data/sub"));
}

TEST_F(FileSystemTest, CaseInsensitiveMatchTakesTheFirstNameInOrder)
{
    // The two names differ only in case; "README.txt" comes first in byte order because uppercase
    // letters have lower codes, so it wins though written second.
    m_Dir.Write("readme.TXT", "second");
    m_Dir.Write("README.txt", "first");
    EXPECT_EQ(ReadText("Readme.txt"), "first");
}

TEST_F(FileSystemTest, PackNamesUseBackslashesAsSlashesButKeepTheirCase)
{
    WritePack("data.pack", {{"dir/file.txt", "packed"}});
    ASSERT_TRUE(CFileSystem::Instance().MountPack("data.pack"));
    // Backslashes still work as separators inside packs, but "DIR" does not match "dir" there.
    EXPECT_EQ(ReadText("dir\\file.txt"), "packed");
    EXPECT_EQ(ReadText("DIR/file.txt"), "<missing>");
}

TEST_F(FileSystemTest, EmptyFilesReadAsEmptyBlocksInPacksAndMissingOnDisk)
{
    WritePack("data.pack", {{"a", "x"}, {"empty", ""}});
    m_Dir.Write("empty-on-disk", "");
    CFileSystem& files = CFileSystem::Instance();
    ASSERT_TRUE(files.MountPack("data.pack"));
    uint32_t size = 99;
    const void* data = files.ReadFile("empty", size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(files.GetFileSize(data), 0u);
    files.FreeFile(data);
    size = 99;
    // An empty disk file reads as null, leaves size as it was, and does not count as existing.
    EXPECT_EQ(files.ReadFile("empty-on-disk", size), nullptr);
    EXPECT_EQ(size, 99u);
    EXPECT_FALSE(files.FileExists("empty-on-disk"));
    EXPECT_TRUE(files.FileExists("empty"));
}

TEST_F(FileSystemTest, FreeFileReleasesDiskViewsAndLeavesPackBlocks)
{
    WritePack("data.pack", {{"p.txt", "packed"}});
    m_Dir.Write("d.txt", "disk!");
    CFileSystem& files = CFileSystem::Instance();
    ASSERT_TRUE(files.MountPack("data.pack"));
    uint32_t size = 0;
    const void* packed = files.ReadFile("p.txt", size);
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(files.GetFileSize(packed), 6u);
    // A pack read is not a mapped view, and FreeFile leaves it alone, so its bytes stay readable
    // while the pack is mounted.
    EXPECT_FALSE(mv::core::IsMappedView(packed));
    files.FreeFile(packed);
    EXPECT_EQ(std::string(static_cast<const char*>(packed), 6), "packed");

    const void* disk = files.ReadFile("d.txt", size);
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(files.GetFileSize(disk), 5u);
    EXPECT_TRUE(mv::core::IsMappedView(disk));
    files.FreeFile(disk);
    // Once freed, the disk view is no longer known as mapped, and its size reads as 0.
    EXPECT_FALSE(mv::core::IsMappedView(disk));
    EXPECT_EQ(files.GetFileSize(disk), 0u);
}

TEST_F(FileSystemTest, MappingTableHoldsAtMost256Views)
{
    m_Dir.Write("f.txt", "x");
    std::vector<const void*> views;
    // The table is filled with kMaxMappedFiles views of the same file; one more map fails until a
    // view is unmapped.
    for (int i = 0; i < mv::core::kMaxMappedFiles; ++i)
    {
        uint32_t size = 0;
        views.push_back(mv::core::MapFile("f.txt", size));
        ASSERT_NE(views.back(), nullptr) << i;
    }
    uint32_t size = 0;
    EXPECT_EQ(mv::core::MapFile("f.txt", size), nullptr);
    mv::core::UnmapFile(views.back());
    views.pop_back();
    EXPECT_NE(views.emplace_back(mv::core::MapFile("f.txt", size)), nullptr);
    for (const void* view : views)
        mv::core::UnmapFile(view);
}

TEST_F(FileSystemTest, EnumerationCoversNestedPackNamesButOnlyTheDiskFolderItself)
{
    m_Dir.Write("clips/c.xml", "c");
    m_Dir.Write("clips/a/b.xml", "b");
    m_Dir.Write("clips/B.xml", "B");
    CFileSystem& files = CFileSystem::Instance();
    // Disk enumeration lists only files directly inside the folder, in byte order ("B" before
    // "c"), and skips the nested clips/a/b.xml. A mask with or without the trailing slash gives
    // the same list, and an empty mask lists nothing from disk.
    EXPECT_EQ(Enumerate("clips/"), (std::vector<std::string>{"clips/B.xml", "clips/c.xml"}));
    EXPECT_EQ(Enumerate("clips"), (std::vector<std::string>{"clips/B.xml", "clips/c.xml"}));
    EXPECT_TRUE(Enumerate("").empty());

    WritePack("data.pack", {{"clips/a/b.xml", "b"}, {"clips/c.xml", "c"}, {"other.xml", "o"}});
    ASSERT_TRUE(files.MountPack("data.pack"));
    // With a pack mounted, the listing comes from the pack alone: the nested name appears and the
    // disk-only clips/B.xml does not. An empty mask lists all three pack names.
    EXPECT_EQ(Enumerate("clips/"), (std::vector<std::string>{"clips/a/b.xml", "clips/c.xml"}));
    EXPECT_EQ(Enumerate("").size(), 3u);
}

TEST_F(FileSystemTest, PackLocationsAndStreams)
{
    WritePack("data.pack", {{"video.webm", "0123456789"}});
    CFileSystem& files = CFileSystem::Instance();
    ASSERT_TRUE(files.MountPack("data.pack"));
    uint32_t offset = 0;
    uint32_t size = 0;
    // FindInPacks hands back an open stream on the pack plus the offset and size of the entry; the
    // caller seeks, reads and closes it.
    FILE* stream = files.FindInPacks("video.webm", offset, size);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(files.GetFileLocation("video.webm", size), offset);
    ASSERT_EQ(size, 10u);
    std::string bytes(size, '\0');
    ASSERT_EQ(std::fseek(stream, static_cast<long>(offset), SEEK_SET), 0);
    ASSERT_EQ(std::fread(bytes.data(), 1, size, stream), size);
    std::fclose(stream);
    EXPECT_EQ(bytes, "0123456789");
    EXPECT_EQ(files.FindInPacks("none", offset, size), nullptr);
    // A missing name gets 0xFFFFFFFF as its location.
    EXPECT_EQ(files.GetFileLocation("none", size), 0xFFFFFFFFu);
}

TEST_F(FileSystemTest, InvalidOrMissingPacksAreNotMounted)
{
    WritePack("data.pack", {{"a", "1"}});
    std::string bytes = mvtest::ReadFileBytes(m_Dir.File("data.pack"));
    // One byte appended to a valid pack is enough for the mount to refuse it.
    m_Dir.Write("bad.pack", bytes + "!");
    const std::string log = StartLog();
    CFileSystem& files = CFileSystem::Instance();
    EXPECT_FALSE(files.MountPack("bad.pack"));
    EXPECT_FALSE(files.IsPackMounted("bad.pack"));
    EXPECT_FALSE(files.MountPack("none.pack"));
    // The invalid-pack line appears once, for bad.pack; the missing pack adds no such line.
    EXPECT_EQ(Count(ReadLog(log), "[gamepack][3]: game.pack is invalid\n"), 1u);
}

TEST_F(FileSystemTest, PrefetchedPacksReadAndUnmount)
{
    WritePack("a.pack", {{"a", std::string(20000, 'a')}});
    WritePack("b.pack", {{"b", std::string(9000, 'b')}});
    CFileSystem& files = CFileSystem::Instance();
    ASSERT_TRUE(files.MountPack("a.pack"));
    // Prefetch is enabled after a.pack is mounted, so only b.pack is mounted with prefetch on.
    // Both still read and unmount.
    files.EnablePrefetch();
    EXPECT_TRUE(files.IsPrefetchEnabled());
    ASSERT_TRUE(files.MountPack("b.pack"));
    EXPECT_EQ(ReadText("b"), std::string(9000, 'b'));
    files.UnmountPack("a.pack");
    files.UnmountPack("b.pack");
}

} // namespace
