/*
 * Tests StringTable directly from in-memory blocks. The same entries written as XML, as the binary
 * dump and as the UTF-16 binary form must give the same lookups, and a block that fails any layout
 * check must leave the table unloaded. It also covers $ reference substitution, how XML ids attach
 * to texts, reading from an unaligned block, writing both binary widths with DumpTables, and
 * Release. CLocalizedString is tested against the process-wide table, the only test not to build
 * its own table; it releases the singleton at the end.
 */
#include "core/StringTable.h"
#include "core/LocalizedString.h"
#include "core/Log.h"
#include "core/TextConversion.h"

#include "tests/support/TempDir.h"
#include "tools/lib/LittleEndian.h"
#include "tools/lib/StringTableWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using mv::core::StringTable;
using mvtools::StringTableEntry;

constexpr char kDumpMagic[] = "S16\x01";
constexpr char kXmlBinMagic[] = "S16L";

// Ids are given out of order and include 0 and a negative, so lookups cannot rely on input order
// or on positive ids; id 0 is also what a $ without digits refers to.
const std::vector<StringTableEntry> kTexts = {
    {9, u"nine"}, {1, u"one"}, {5, u"five $1"}, {12, u"World"}, {0, u"zero"}, {-3, u"minus three"},
};

std::u16string Text(const StringTable& table, int id)
{
    return table.GetString(id);
}

// Every storage form must give the same lookups.
enum class EForm
{
    Xml,
    BinaryDump,
    BinaryUtf16
};

// ASSERT_TRUE inside a void helper only returns from the helper, so a failed load is reported but
// the calling test goes on.
void LoadForm(StringTable& table, EForm form, const std::vector<StringTableEntry>& texts)
{
    switch (form)
    {
    case EForm::Xml:
    {
        const std::string xml = mvtools::WriteStringTableXml(texts);
        ASSERT_TRUE(table.LoadXml(xml.data(), xml.size()));
        break;
    }
    case EForm::BinaryDump:
    {
        const std::string bytes = mvtools::WriteStringTable(texts, kDumpMagic);
        ASSERT_TRUE(table.LoadBinary(bytes.data(), bytes.size(), kDumpMagic));
        break;
    }
    case EForm::BinaryUtf16:
    {
        const std::string bytes = mvtools::WriteStringTable(texts, kXmlBinMagic);
        ASSERT_TRUE(table.LoadBinary(bytes.data(), bytes.size(), kXmlBinMagic));
        break;
    }
    }
}

class StringTableForms : public testing::TestWithParam<EForm>
{
};

TEST_P(StringTableForms, LooksUpIdsAndReportsMisses)
{
    StringTable table;
    LoadForm(table, GetParam(), kTexts);
    // All six entries count, id 0 and the negative id included.
    EXPECT_EQ(table.GetCount(), 6);
    EXPECT_EQ(Text(table, 5), u"five $1");
    EXPECT_EQ(Text(table, 1), u"one");
    EXPECT_EQ(Text(table, 9), u"nine");
    EXPECT_EQ(Text(table, -3), u"minus three");
    // A miss, even between stored ids such as 6, gives a formatted not-found text that carries the
    // id.
    EXPECT_EQ(Text(table, 6), u"! string 6 is not found !");
    EXPECT_EQ(Text(table, -1), u"! string -1 is not found !");
    EXPECT_EQ(Text(table, 100), u"! string 100 is not found !");
}

TEST_P(StringTableForms, TablesOfOneAndNoEntries)
{
    StringTable one;
    LoadForm(one, GetParam(), {{7, u"seven"}});
    EXPECT_EQ(Text(one, 7), u"seven");
    EXPECT_EQ(Text(one, 8), u"! string 8 is not found !");

    StringTable none;
    LoadForm(none, GetParam(), {});
    // An empty but well-formed block still marks the table loaded, unlike a failed load.
    EXPECT_TRUE(none.IsLoaded());
    EXPECT_EQ(Text(none, 0), u"! string 0 is not found !");
}

std::string FormName(const testing::TestParamInfo<EForm>& info)
{
    // Indexed by the enum value, so the names must stay in EForm's order.
    static const char* const kNames[] = {"Xml", "BinaryDump", "BinaryUtf16"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(AllForms, StringTableForms,
                         testing::Values(EForm::Xml, EForm::BinaryDump, EForm::BinaryUtf16), FormName);

struct SubstituteCase
{
    std::u16string source;
    std::u16string expected;
};

TEST(StringTable, SubstitutesReferences)
{
    StringTable table;
    LoadForm(table, EForm::BinaryUtf16, kTexts);
    // A $$ writes one literal $. A $ with no digits after it refers to id 0, as "A$" and "$x"
    // show, and digits end at the first non-digit. A number beyond int range is clamped, so
    // 99999999999999 looks up 2147483647.
    const SubstituteCase cases[] = {
        {u"Cost: $$5", u"Cost: $5"},
        {u"Hello, $12!", u"Hello, World!"},
        {u"A$", u"Azero"},
        {u"$x", u"zerox"},
        {u"$1$9", u"onenine"},
        // A referenced text is inserted as stored, not resolved again.
        {u"[$5]", u"[five $1]"},
        {u"$$$1", u"$one"},
        {u"$6.", u"! string 6 is not found !."},
        {u"$99999999999999", u"! string 2147483647 is not found !"},
        {u"no references", u"no references"},
        {u"", u""},
    };
    for (const SubstituteCase& c : cases)
        EXPECT_EQ(table.Substitute(c.source), c.expected) << mv::core::WideToUtf8(c.source);
    EXPECT_EQ(table.Substitute("Hi $12"), u"Hi World");
    // A null narrow string gives an empty result rather than failing.
    EXPECT_EQ(table.Substitute(static_cast<const char*>(nullptr)), u"");
    // The narrow input is read as UTF-8, so the two bytes become one character.
    EXPECT_EQ(table.SubstituteAnsi("caf\xC3\xA9 $1"), u"caf\u00E9 one");
}

TEST(StringTable, XmlTextsFollowTheMostRecentId)
{
    // Each text takes the most recent id attribute, spelled ID or id, so "pending" inside label
    // gets 3. "no id" finds no id waiting and is not stored, which keeps the first text under 4
    // and the count at 4. &amp; is unescaped, and the four-byte UTF-8 sequence becomes the
    // matching surrogate pair.
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<strings>\n"
                            "  <group ID=\"3\"><label>pending</label></group>\n"
                            "  <s id=\"4\">caf\xC3\xA9 &amp; \xF0\x9F\x98\x80</s>\n"
                            "  <s>no id</s>\n"
                            "  <s id=\"-2\">negative</s>\n"
                            "  <s id=\"8\"/><t>after empty</t>\n"
                            "</strings>\n";
    StringTable table;
    ASSERT_TRUE(table.LoadXml(xml.data(), xml.size()));
    EXPECT_EQ(Text(table, 3), u"pending");
    EXPECT_EQ(Text(table, 4), u"caf\u00E9 & \U0001F600");
    EXPECT_EQ(Text(table, -2), u"negative");
    // An element with an id and no text leaves the id for the next text event.
    EXPECT_EQ(Text(table, 8), u"after empty");
    EXPECT_EQ(table.GetCount(), 4);
}

TEST(StringTable, XmlWithoutDeclarationLeavesTheTableEmpty)
{
    StringTable table;
    const std::string xml = "<s id=\"1\">x</s>";
    // A block without the XML declaration is refused.
    EXPECT_FALSE(table.LoadXml(xml.data(), xml.size()));
    EXPECT_FALSE(table.IsLoaded());
    EXPECT_EQ(Text(table, 1), u"! string 1 is not found !");
}

struct CorruptCase
{
    const char* what;
    void (*corrupt)(std::string& bytes);
};

using mvtools::PutU32;

// The good block has an 8-byte header of magic and count plus 8 bytes per entry, so the text
// offsets of the three entries sit at 12, 20 and 28. The cases overwrite one of those or the count
// at 4, or cut the block, and each breaks one check; 0xFFFFFFFF read as a signed count is -1.
TEST(StringTable, CorruptBinaryFormsAreRejected)
{
    // Three entries: ids 1, 5, 9; texts start at 32.
    const CorruptCase cases[] = {
        {"wrong magic", [](std::string& b) { b[3] = 'X'; }},
        {"shorter than a header", [](std::string& b) { b.resize(7); }},
        {"negative count", [](std::string& b) { PutU32(b, 4, 0xFFFFFFFFu); }},
        {"count beyond the block", [](std::string& b) { PutU32(b, 4, 1000); }},
        {"entries cut off", [](std::string& b) { b.resize(20); }},
        {"offset past the end", [](std::string& b) { PutU32(b, 12, 0x7FFFFFF0u); }},
        {"offset into the entries", [](std::string& b) { PutU32(b, 20, 8); }},
        {"odd offset", [](std::string& b) { PutU32(b, 28, 33); }},
        {"last text without terminator", [](std::string& b) { b.resize(b.size() - 2); }},
    };
    const std::string good = mvtools::WriteStringTable({{1, u"a"}, {5, u"bb"}, {9, u"ccc"}}, kXmlBinMagic);
    ASSERT_TRUE(StringTable::IsWellFormed(good.data(), good.size(), kXmlBinMagic));
    for (const CorruptCase& c : cases)
    {
        std::string bytes = good;
        c.corrupt(bytes);
        // Each case must fail both the static check and LoadBinary, and the table must be left
        // unloaded.
        EXPECT_FALSE(StringTable::IsWellFormed(bytes.data(), bytes.size(), kXmlBinMagic)) << c.what;
        StringTable table;
        EXPECT_FALSE(table.LoadBinary(bytes.data(), bytes.size(), kXmlBinMagic)) << c.what;
        EXPECT_FALSE(table.IsLoaded()) << c.what;
    }
    // The two binary forms do not accept each other's magic.
    EXPECT_FALSE(StringTable::IsWellFormed(good.data(), good.size(), kDumpMagic));
}

TEST(StringTable, RejectionShowsTheCorruptionMessage)
{
    mvtest::CTempDir dir;
    const std::string logPath = dir.File("table.mvlog");
    mv::core::CLog::Instance().Open(logPath);
    const std::string bytes = mvtools::WriteStringTable({{1, u"a"}}, kXmlBinMagic);
    StringTable table;
    // The UTF-16 block fails under the dump's magic, and the message names strings.bindump even
    // though no file is involved.
    EXPECT_FALSE(table.LoadBinary(bytes.data(), bytes.size(), kDumpMagic));
    const std::string log = mvtest::ReadFileBytes(logPath);
    mv::core::CLog::Instance().Close();
    EXPECT_NE(log.find("strings.bindump is corrupted or contains wrong encoding."), std::string::npos) << log;
}

TEST(StringTable, UnalignedBlocksAreReadSafely)
{
    const std::string bytes = mvtools::WriteStringTable({{2, u"two"}}, kDumpMagic);
    // One leading byte puts the block at an odd address.
    std::string shifted = "?" + bytes;
    StringTable table;
    ASSERT_TRUE(table.LoadBinary(shifted.data() + 1, bytes.size(), kDumpMagic));
    // The returned text is aligned for char16_t even though the block was not.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(table.GetString(2)) % alignof(char16_t), 0u);
    EXPECT_EQ(Text(table, 2), u"two");
}

TEST(StringTable, DumpTablesWritesBothWidths)
{
    mvtest::CTempDir dir;
    StringTable table;
    // Before any load there is nothing to dump, so the call fails.
    EXPECT_FALSE(table.DumpTables(dir.Path().string()));
    LoadForm(table, EForm::Xml, {{4, u"ab"}, {-7, u"\U0001F600"}});
    ASSERT_TRUE(table.DumpTables(dir.Path().string()));

    const std::string narrow = mvtest::ReadFileBytes(dir.File("strings.xml.bin_utf16le"));
    // The UTF-16 file matches what the writer produces for the same entries; the UTF-32 file is
    // then compared byte for byte with a fixed block under the magic S32L.
    EXPECT_EQ(narrow, mvtools::WriteStringTable({{4, u"ab"}, {-7, u"\U0001F600"}}, kXmlBinMagic));

    const std::string wide = mvtest::ReadFileBytes(dir.File("strings.xml.bin_utf32le"));
    std::string expected("S32L\x02\0\0\0", 8);
    expected += std::string("\xF9\xFF\xFF\xFF\x18\0\0\0", 8);
    expected += std::string("\x04\0\0\0\x24\0\0\0", 8);
    expected += std::string("\x3D\xD8\0\0\x00\xDE\0\0\0\0\0\0", 12);
    expected += std::string("a\0\0\0b\0\0\0\0\0\0\0", 12);
    EXPECT_EQ(wide, expected);
}

TEST(StringTable, ReleaseEmptiesTheTable)
{
    StringTable table;
    LoadForm(table, EForm::BinaryDump, kTexts);
    // Release returns the table to the state of a failed load.
    table.Release();
    EXPECT_FALSE(table.IsLoaded());
    EXPECT_EQ(Text(table, 1), u"! string 1 is not found !");
}

TEST(LocalizedString, ResolvesThroughTheProcessTable)
{
    const std::string xml = mvtools::WriteStringTableXml({{1, u"Start"}, {2, u"Quit"}});
    // CLocalizedString resolves through this process-wide table, which is released at the end so
    // later tests see it empty.
    ASSERT_TRUE(StringTable::Instance().LoadXml(xml.data(), xml.size()));

    mv::core::CLocalizedString empty;
    EXPECT_EQ(std::u16string(empty.CStr()), u"");

    mv::core::CLocalizedString label(u"[$1]");
    EXPECT_EQ(std::u16string(label.CStr()), u"[Start]");
    // Equality holds against either the source or the resolved text.
    EXPECT_TRUE(label == u"[$1]");
    EXPECT_TRUE(label == u"[Start]");
    EXPECT_FALSE(label == u"[$2]");

    mv::core::CLocalizedString copy(label);
    EXPECT_TRUE(copy == label);
    // SetSource resolves the new source; SetText keeps its text as given, so "$1" is not
    // substituted.
    copy.SetSource(u"$2");
    EXPECT_EQ(std::u16string(copy.CStr()), u"Quit");
    copy.SetText(u"$1 as is");
    EXPECT_EQ(std::u16string(copy.CStr()), u"$1 as is");
    EXPECT_FALSE(copy == label);
    StringTable::Instance().Release();
}

} // namespace
