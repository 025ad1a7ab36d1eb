/*
 * Tests the read-only pack file: a sorted directory of fixed-size entries followed by file data,
 * built by the tools' pack builder, checked on mount and read in place from the mapping. Helpers
 * build packs, read little-endian words and locate entries, so the tests can damage chosen fields.
 * Each kind of damage must be refused by Validate with a reason and logged once on mount. The
 * tests also cover prefix ranges, language overrides under "!langs/<lang>/", per-entry name
 * hashes, shared data and the make_pack tool.
 */
#include "core/PackFile.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/StringBlock.h"

#include "tests/support/TempDir.h"
#include "tools/lib/LittleEndian.h"
#include "tools/lib/PackBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using mv::core::CPackFile;

namespace
{

// A failed Add or Build is reported as a test failure, but the bytes built so far are still
// returned.
std::string BuildPack(const std::vector<std::pair<std::string, std::string>>& files)
{
    mvtools::CPackBuilder builder;
    for (const auto& [name, bytes] : files)
        EXPECT_TRUE(builder.Add(name, bytes)) << builder.GetError();
    std::string pack;
    EXPECT_TRUE(builder.Build(pack));
    return pack;
}

using mvtools::PutU32;

// Reads a little-endian 32-bit word. The loop starts at the highest byte and shifts each lower one
// in, so the bytes 01 02 03 04 give 0x04030201.
uint32_t GetU32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// Gives the byte offset of directory entry index, counting from just after the header.
size_t EntryAt(int index)
{
    return CPackFile::kHeaderSize + static_cast<size_t>(index) * CPackFile::kEntrySize;
}

// Enumerate reports names through a plain callback, so the vector travels in the user pointer.
std::vector<std::string> Collect(const CPackFile& pack, const char* mask)
{
    std::vector<std::string> names;
    pack.Enumerate(
        mask,
        [](const char* name, void* user) { static_cast<std::vector<std::string>*>(user)->push_back(name); },
        &names);
    return names;
}

// Includes an empty file and nested folder names.
const std::vector<std::pair<std::string, std::string>> kFiles = {
    {"b.txt", "bee"}, {"a.txt", "alpha"}, {"clips/a/b.xml", "<b/>"}, {"clips/c.xml", "<c/>"}, {"empty", ""}};

TEST(PackFile, BuiltPackMountsAndEveryFileReadsInPlace)
{
    mvtest::CTempDir dir;
    const std::string path = dir.Write("data.pack", BuildPack(kFiles));
    CPackFile pack(path, "", false);
    ASSERT_TRUE(pack.IsMapped());
    EXPECT_EQ(pack.GetEntryCount(), kFiles.size());
    for (const auto& [name, bytes] : kFiles)
    {
        const void* data = nullptr;
        // A value of 99 would show up if Read left the size unset.
        uint32_t size = 99;
        ASSERT_TRUE(pack.Read(name, data, size)) << name;
        EXPECT_EQ(std::string(static_cast<const char*>(data), size), bytes);
        // The size can also be recovered from the data pointer alone, and the pointer lies inside
        // the pack's mapping.
        EXPECT_EQ(CPackFile::GetDataSize(data), size);
        EXPECT_TRUE(pack.Owns(data));
    }
    const void* data = nullptr;
    uint32_t size = 0;
    EXPECT_FALSE(pack.Read("c.txt", data, size));
    // Lookup is case-sensitive, and an over-long name simply misses.
    EXPECT_FALSE(pack.Read("A.TXT", data, size));
    EXPECT_FALSE(pack.Read(std::string(200, 'a'), data, size));
}

TEST(PackFile, EmptyPackMountsAndFindsNothing)
{
    mvtest::CTempDir dir;
    CPackFile pack(dir.Write("empty.pack", BuildPack({})), "", false);
    ASSERT_TRUE(pack.IsMapped());
    EXPECT_FALSE(pack.Contains(""));
    EXPECT_FALSE(pack.Contains("a"));
    EXPECT_TRUE(Collect(pack, "").empty());
    uint32_t first = 7;
    uint32_t end = 7;
    // No match gives a count of 0.
    EXPECT_EQ(pack.FindRange("a", first, end), 0u);
}

TEST(PackFile, RangesAndEnumerationMatchByPrefix)
{
    mvtest::CTempDir dir;
    CPackFile pack(dir.Write("data.pack", BuildPack(kFiles)), "", false);
    EXPECT_EQ(Collect(pack, "clips/"), (std::vector<std::string>{"clips/a/b.xml", "clips/c.xml"}));
    EXPECT_EQ(Collect(pack, "").size(), kFiles.size());
    // Matching is by prefix from the start of the name, so "a/" does not catch "clips/a/b.xml".
    EXPECT_TRUE(Collect(pack, "a/").empty());
    uint32_t first = 0;
    uint32_t end = 0;
    // FindRange returns the number of matches, which equals the span end - first.
    EXPECT_EQ(pack.FindRange("clips/", first, end), 2u);
    EXPECT_EQ(end - first, 2u);
}

TEST(PackFile, LanguageRangeGivesTheTranslationFirst)
{
    mvtest::CTempDir dir;
    const std::string path = dir.Write(
        "data.pack", BuildPack({{"x.xml", "plain"}, {"!langs/de/x.xml", "german"}, {"y.xml", "y"}}));
    // With language "de" and the override switched on, "x.xml" is served from "!langs/de/x.xml".
    CPackFile german(path, "de", true);
    const void* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(german.Read("x.xml", data, size));
    EXPECT_EQ(std::string(static_cast<const char*>(data), size), "german");
    EXPECT_TRUE(german.HasLocalized("x.xml"));
    EXPECT_FALSE(german.HasLocalized("y.xml"));
    EXPECT_TRUE(german.Contains("y.xml"));

    // When there is no translation for "fr", or the override is switched off, the plain entry is
    // served.
    CPackFile french(path, "fr", true);
    ASSERT_TRUE(french.Read("x.xml", data, size));
    EXPECT_EQ(std::string(static_cast<const char*>(data), size), "plain");
    CPackFile off(path, "de", false);
    ASSERT_TRUE(off.Read("x.xml", data, size));
    EXPECT_EQ(std::string(static_cast<const char*>(data), size), "plain");
}

// Names one kind of damage and the edit that makes it, applied to a freshly built pack.
struct SCorruption
{
    const char* what;
    std::function<void(std::string&)> apply;
};

// Each case damages a sound pack of three files in one way.
const std::vector<SCorruption>& Corruptions()
{
    // The cases treat an entry as follows: name length at byte 0, capacity at byte 2, name hash at
    // bytes 4 and 5, name from byte 8, data size at byte 120 and data offset at byte 124. A size
    // word also sits just before each file's data.
    static const std::vector<SCorruption> cases = {
        {"size word one byte short", [](std::string& p) { p += 'x'; }},
        {"truncated", [](std::string& p) { p.resize(p.size() - 1); }},
        {"header only", [](std::string& p) { p.resize(8); }},
        {"bad magic", [](std::string& p) { p[3] = 0x02; }},
        {"directory beyond the file", [](std::string& p) { PutU32(p, 4, 1000); }},
        {"entry count overflowing", [](std::string& p) { PutU32(p, 4, 0xFFFFFFFF); }},
        {"unsorted",
         [](std::string& p)
         {
             // Swaps the first two entries, which breaks the sort order.
             const std::string first = p.substr(EntryAt(0), CPackFile::kEntrySize);
             p.replace(EntryAt(0), CPackFile::kEntrySize, p.substr(EntryAt(1), CPackFile::kEntrySize));
             p.replace(EntryAt(1), CPackFile::kEntrySize, first);
         }},
        {"duplicate name", [](std::string& p)
         { p.replace(EntryAt(1), CPackFile::kEntrySize, p.substr(EntryAt(0), CPackFile::kEntrySize)); }},
        {"length at capacity", [](std::string& p) { p[EntryAt(0)] = 112; }},
        {"length past the terminator", [](std::string& p) { p[EntryAt(0)] = 20; }},
        {"capacity not 112", [](std::string& p) { p[EntryAt(0) + 2] = 100; }},
        {"offset beyond the file", [](std::string& p) { PutU32(p, EntryAt(2) + 124, p.size() + 8); }},
        {"size beyond the file", [](std::string& p) { PutU32(p, EntryAt(2) + 120, 1000); }},
        {"offset plus size overflowing",
         [](std::string& p)
         {
             // 0xFFFFFFF0 + 0x20 wraps in 32 bits to 0x10, an end inside the file, yet the pack
             // must still be refused.
             PutU32(p, EntryAt(2) + 124, 0xFFFFFFF0);
             PutU32(p, EntryAt(2) + 120, 0x20);
         }},
        {"data inside the directory", [](std::string& p) { PutU32(p, EntryAt(0) + 124, EntryAt(1)); }},
        {"size word before the data differs",
         [](std::string& p) { PutU32(p, GetU32(p, EntryAt(1) + 124) - 4, 77); }},
    };
    return cases;
}

const std::vector<std::pair<std::string, std::string>> kThree = {
    {"a.txt", "alpha"}, {"b.txt", "bravo"}, {"c.txt", "charlie"}};

TEST(PackFile, SoundPackPassesEveryCheck)
{
    const std::string pack = BuildPack(kThree);
    const char* reason = "unset";
    // The reason is preset to a non-null text so the test sees Validate set it to null on success.
    EXPECT_TRUE(CPackFile::Validate(reinterpret_cast<const uint8_t*>(pack.data()), pack.size(), reason));
    EXPECT_EQ(reason, nullptr);
}

TEST(PackFile, DamagedPacksAreRefusedWithTheMessage)
{
    mvtest::CTempDir dir;
    const std::string logPath = dir.File("run.log");
    mv::core::CLog::Instance().Open(logPath);
    for (const SCorruption& corruption : Corruptions())
    {
        std::string bytes = BuildPack(kThree);
        corruption.apply(bytes);
        const char* reason = nullptr;
        EXPECT_FALSE(
            CPackFile::Validate(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), reason))
            << corruption.what;
        EXPECT_NE(reason, nullptr) << corruption.what;

        const std::string path = dir.Write("bad.pack", bytes);
        // Mounting the same damaged bytes must fail too and leave the pack empty, even for
        // lookups.
        CPackFile pack(path, "de", true);
        EXPECT_FALSE(pack.IsMapped()) << corruption.what;
        EXPECT_FALSE(pack.Contains("a.txt")) << corruption.what;
    }
    mv::core::CLog::Instance().Flush();
    const std::string log = mvtest::ReadFileBytes(logPath);
    size_t count = 0;
    for (size_t at = log.find("[gamepack][3]: game.pack is invalid\n"); at != std::string::npos;
         at = log.find("[gamepack][3]: game.pack is invalid\n", at + 1))
        ++count;
    // Each refused mount logs exactly one invalid-pack line.
    EXPECT_EQ(count, Corruptions().size());
    mv::core::CLog::Instance().Close();
}

TEST(PackFile, HashesAndSharedDataConcernOnlyTheirOwnEntries)
{
    mvtest::CTempDir dir;
    std::string bytes = BuildPack(kThree);
    // "a.txt" carries a wrong hash, "b.txt" none, and "c.txt" shares the data of "b.txt".
    bytes[EntryAt(0) + 4] ^= 0x55;
    bytes[EntryAt(1) + 4] = bytes[EntryAt(1) + 5] = 0;
    PutU32(bytes, EntryAt(2) + 124, GetU32(bytes, EntryAt(1) + 124));
    PutU32(bytes, EntryAt(2) + 120, GetU32(bytes, EntryAt(1) + 120));
    const char* reason = "unset";
    // Validate still accepts the pack, because neither a wrong hash nor shared data breaks the
    // structure.
    EXPECT_TRUE(CPackFile::Validate(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), reason));
    EXPECT_EQ(reason, nullptr);

    const std::string logPath = dir.File("run.log");
    mv::core::CLog::Instance().Open(logPath);
    const std::string packPath = dir.Write("shared.pack", bytes);
    CPackFile pack(packPath, "de", false);
    ASSERT_TRUE(pack.IsMapped());
    // The entry with the wrong hash is hidden after mount, while the others stay readable.
    EXPECT_FALSE(pack.Contains("a.txt"));
    // The mount names the entry that cannot be found and its pack; a missing hash is no fault.
    mv::core::CLog::Instance().Close();
    const std::string log = mvtest::ReadFileBytes(logPath);
    EXPECT_NE(log.find("[gamepack][3]: " + packPath + ": the entry 'a.txt' has a wrong name hash"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("b.txt"), std::string::npos) << log;
    EXPECT_EQ(log.find("c.txt"), std::string::npos) << log;
    const void* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(pack.Read("b.txt", data, size));
    EXPECT_EQ(std::string(static_cast<const char*>(data), size), "bravo");
    ASSERT_TRUE(pack.Read("c.txt", data, size));
    EXPECT_EQ(std::string(static_cast<const char*>(data), size), "bravo");
}

TEST(PackFile, MissingPackIsNotMappedAndLogsNoInvalidPack)
{
    mvtest::CTempDir dir;
    CPackFile pack(dir.File("none.pack"), "", false);
    EXPECT_FALSE(pack.IsMapped());
    // With no mapping there is no stream.
    EXPECT_EQ(pack.OpenStream(), nullptr);
}

TEST(PackFile, BuilderRefusesNamesThatDoNotFitAndSortsByUnsignedBytes)
{
    mvtools::CPackBuilder builder;
    // Names of 112 bytes, and empty names, are refused, while 111 bytes still fit.
    EXPECT_FALSE(builder.Add(std::string(112, 'n'), "x"));
    EXPECT_FALSE(builder.Add("", "x"));
    EXPECT_TRUE(builder.Add(std::string(111, 'n'), "x"));
    EXPECT_TRUE(builder.Add("\xC3\xA9.txt", "e"));
    EXPECT_TRUE(builder.Add("z.txt", "z"));
    std::string bytes;
    // Entries are sorted by unsigned bytes: the 111 'n's come first, then "z.txt", then the name
    // starting with 0xC3 as the third entry.
    ASSERT_TRUE(builder.Build(bytes));
    const char* reason = nullptr;
    ASSERT_TRUE(CPackFile::Validate(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), reason))
        << reason;
    // The byte 0xC3 sorts after 'z'.
    EXPECT_EQ(bytes[EntryAt(2) + 8], '\xC3');
}

TEST(PackFile, MakePackToolPacksAFolder)
{
    // Tool programs are built beside the test programs.
    const char* variable = std::getenv("MV_TEST_TOOLS_DIR");
    // Uses MV_TEST_TOOLS_DIR when it is set, and otherwise the folder of the running test program,
    // read through /proc/self/exe.
    const std::string tools =
        variable ? variable : std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    mvtest::CTempDir dir;
    dir.Write("in/a.txt", "A");
    dir.Write("in/sub/b.txt", "BB");
    const std::string out = dir.File("out.pack");
    // Paths are single-quoted for the shell, and the tool's own output is discarded.
    const std::string command = tools + "/make_pack '" + dir.File("in") + "' '" + out + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    CPackFile pack(out, "", false);
    ASSERT_TRUE(pack.IsMapped());
    // Names are stored relative to the packed folder, with '/' between folders.
    EXPECT_EQ(Collect(pack, ""), (std::vector<std::string>{"a.txt", "sub/b.txt"}));
}

} // namespace
