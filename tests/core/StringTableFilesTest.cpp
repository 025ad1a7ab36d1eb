/*
 * Runs StringTable::Load against real files in properties/ under a temporary working folder and
 * checks which of three stored forms is read. The binary dump is read first, the UTF-16 binary
 * form only when no dump exists, and the XML last. A dump that fails its checks is logged as
 * corrupted, and the loader then goes straight to the XML. The fixture writes each form with the
 * same writer the tools use and reads the log file back to check the messages.
 */
#include "core/Log.h"
#include "core/StringTable.h"

#include "tests/support/TempDir.h"
#include "tools/lib/StringTableWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using mv::core::StringTable;

constexpr char kDumpMagic[] = "S16\x01";
constexpr char kXmlBinMagic[] = "S16L";
constexpr char kCorrupt[] = "strings.bindump is corrupted or contains wrong encoding.";

// The table is read from "properties/" below the working folder: each test works in its own.
class StringTableFiles : public testing::Test
{
protected:
    // m_Dir is declared first, so the temporary folder exists before the constructor body moves
    // into it and opens the log there.
    StringTableFiles() : m_Previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(m_Dir.Path());
        mv::core::CLog::Instance().Open(m_Dir.File("run.mvlog"));
    }
    ~StringTableFiles() override
    {
        m_Table.Release();
        mv::core::CLog::Instance().Close();
        // The old folder is restored in the destructor body, before any member is destroyed, so
        // the working folder has left m_Dir before m_Dir itself goes.
        std::filesystem::current_path(m_Previous);
    }

    void WriteDump(const char* magic, const std::u16string& text)
    {
        m_Dir.Write("properties/strings.bindump", mvtools::WriteStringTable({{1, text}}, magic));
    }
    void WriteUtf16(const std::u16string& text)
    {
        m_Dir.Write("properties/strings.xml.bin_utf16le",
                    mvtools::WriteStringTable({{1, text}}, kXmlBinMagic));
    }
    void WriteXml(const std::u16string& text)
    {
        // Id 2 holds a reference to id 1; it shows that Substitute inserts a referenced text
        // without resolving it again.
        m_Dir.Write("properties/strings.xml", mvtools::WriteStringTableXml({{1, text}, {2, u"$1!"}}));
    }
    std::string Log() const { return mvtest::ReadFileBytes(m_Dir.File("run.mvlog")); }
    std::u16string One() const { return m_Table.GetString(1); }

    mvtest::CTempDir m_Dir;
    std::filesystem::path m_Previous;
    StringTable m_Table;
};

TEST_F(StringTableFiles, TheDumpComesFirst)
{
    WriteDump(kDumpMagic, u"dump");
    WriteUtf16(u"utf16");
    WriteXml(u"xml");
    m_Table.Load();
    EXPECT_EQ(One(), u"dump");
    // References are filled from whichever form was loaded, here the dump.
    EXPECT_EQ(m_Table.Substitute(u"$1"), u"dump");
    EXPECT_EQ(Log().find(kCorrupt), std::string::npos);
}

TEST_F(StringTableFiles, TheUtf16FormIsReadWhenThereIsNoDump)
{
    WriteUtf16(u"utf16");
    WriteXml(u"xml");
    m_Table.Load();
    EXPECT_EQ(One(), u"utf16");
}

TEST_F(StringTableFiles, TheXmlIsReadWhenThereIsNoBinaryForm)
{
    WriteXml(u"xml");
    m_Table.Load();
    EXPECT_EQ(One(), u"xml");
    EXPECT_EQ(m_Table.Substitute(u"$2"), u"$1!");
}

struct BadDumpCase
{
    const char* what;
    std::string bytes;
};

TEST_F(StringTableFiles, ABadDumpIsReportedAndTheXmlRead)
{
    const std::string good = mvtools::WriteStringTable({{1, u"dump"}}, kDumpMagic);
    // Each case fails the dump's checks in a different way: it carries the other form's magic, it
    // lacks its last 3 bytes, or its count field is overwritten with a value far beyond the one
    // entry.
    const BadDumpCase cases[] = {
        {"the other form's magic", mvtools::WriteStringTable({{1, u"dump"}}, kXmlBinMagic)},
        {"cut short", good.substr(0, good.size() - 3)},
        {"count too large", std::string("S16\x01\xFF\xFF\x00\x00", 8) + good.substr(8)},
    };
    WriteUtf16(u"utf16");
    WriteXml(u"xml");
    for (const BadDumpCase& c : cases)
    {
        m_Dir.Write("properties/strings.bindump", c.bytes);
        // The same table is loaded again for each case.
        m_Table.Load();
        // Not the second binary form: that one is read only when the dump is missing.
        EXPECT_EQ(One(), u"xml") << c.what;
    }
    const std::string log = Log();
    EXPECT_NE(log.find(std::string("[message]")), std::string::npos) << log;
    EXPECT_NE(log.find(kCorrupt), std::string::npos) << log;
}

TEST_F(StringTableFiles, ABadUtf16FormFallsBackToTheXml)
{
    // Five bytes cannot hold a full header, so this UTF-16 form is rejected as corrupted.
    m_Dir.Write("properties/strings.xml.bin_utf16le", "S16L\x01");
    WriteXml(u"xml");
    m_Table.Load();
    EXPECT_EQ(One(), u"xml");
    EXPECT_NE(Log().find(kCorrupt), std::string::npos);
}

TEST_F(StringTableFiles, NoFormAtAllLeavesTheTableEmpty)
{
    m_Table.Load();
    EXPECT_FALSE(m_Table.IsLoaded());
    // A lookup on an unloaded table returns the not-found text rather than failing.
    EXPECT_EQ(One(), u"! string 1 is not found !");
    EXPECT_NE(Log().find("[StringTable][3]: Failed to load StringTable data"), std::string::npos) << Log();
}

} // namespace
