/*
 * Checks the font manager against real files in a temporary working folder. Declarations in
 * "properties/fonts.xml" name each font's id, texture image and property file. LoadGroup turns
 * every property file into one data block, or reads the block from the file's ".bindump" dump when
 * that is present and passes its checks. It gets each texture through the finder installed with
 * SetTextureFinder, and FindResource returns the stored font. A dump that fails its checks is
 * logged and the XML is read instead, and WriteDumps writes out the blocks that were compiled from
 * XML.
 */
#include "core/FontManager.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/ResourceDeclarations.h"
#include "graphics/Font.h"

#include "tests/support/TempDir.h"
#include "tools/lib/PackBuilder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

namespace
{

using mv::core::CFileSystem;
using mv::core::CFontManager;
using mv::core::CResourceDeclarations;
using mv::graphics::CFont;
using mv::graphics::CTexture;
using mv::graphics::FontData;

// Put before every XML body the tests write, so each file is a complete UTF-8 XML document.
const char kHead[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
// Padding comes before PixHeight and Baseline, so the padding is taken off: pixel height 20 - 2 -
// 2 = 16, and the baseline, read as height minus value, is 16 - 4 = 12. The pair "AV" takes 2 from
// the width of 'V' when it follows 'A'.
const char kProperties[] =
    "<Font Padding=\"1 2 1 2\" Space=\"5\" PixHeight=\"20\" Baseline=\"4\" Version=\"2\">"
    "<Char Code=\"A\" Rect=\"0 0 10 16\" Width=\"9\" TopOffset=\"2\"/>"
    "<Char Code=\"V\" Rect=\"10 0 20 16\" Width=\"9\" TopOffset=\"2\"/>"
    "<Pair Chars=\"AV\" Value=\"-2\"/></Font>";

// Stand-ins for texture slots: only their addresses matter to fonts.
int g_TextureSlots[2];

// Each index gives a distinct fake pointer that tests only compare; nothing is ever read through
// it.
CTexture* Slot(int index)
{
    return reinterpret_cast<CTexture*>(&g_TextureSlots[index]);
}

// Knows the textures "fonts/main" (128 x 64) and "fonts/alt" (256 x 256).
bool FindTexture(const mv::core::CAtom& image, mv::core::SFontTexture& texture)
{
    // The sizes given here are the divisors for texture coordinates, for example a left edge of 10
    // in "fonts/main" gives u = 10 / 128.
    if (image == "fonts/main")
        texture = {Slot(0), 128, 64};
    else if (image == "fonts/alt")
        texture = {Slot(1), 256, 256};
    else
        return false;
    return true;
}

// A texture table in which no font finds its texture.
bool FindNoTexture(const mv::core::CAtom&, mv::core::SFontTexture&)
{
    // Used to make a second LoadGroup find no texture for any font.
    return false;
}

// Runs in a fresh folder that is the working folder (data paths are relative to it), with a fresh
// file system and the log in that folder.
class FontManagerTest : public ::testing::Test
{
protected:
    // The old folder is saved before the switch so TearDown can restore it, and the file system is
    // dropped so no instance built for an earlier folder serves this test.
    void SetUp() override
    {
        m_OldFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_Dir.Path());
        CFileSystem::DestroyInstance();
        mv::core::CLog::Instance().Open(m_Dir.File("run.log"));
        // The fixture's manager has the finder from the start, but each extra manager a test
        // creates needs its own call.
        m_Manager.SetTextureFinder(&FindTexture);
    }

    // Undoes SetUp: the file system is dropped and the log is closed before the earlier working
    // folder is restored.
    void TearDown() override
    {
        CFileSystem::DestroyInstance();
        mv::core::CLog::Instance().Close();
        std::filesystem::current_path(m_OldFolder);
    }

    std::string ReadLog()
    {
        // Flushed first so that lines still buffered by the log are in the file that gets read.
        mv::core::CLog::Instance().Flush();
        return mvtest::ReadFileBytes(m_Dir.File("run.log"));
    }

    void Declare(const std::string& fonts)
    {
        // Every call rewrites the same declarations file with the given font elements wrapped in
        // one "fonts" root, then loads it into m_Declarations.
        m_Dir.Write("properties/fonts.xml", kHead + ("<fonts>" + fonts + "</fonts>"));
        m_Declarations.LoadFile("properties/fonts.xml", nullptr);
    }

    void WriteProperties(const std::string& name, const std::string& body)
    {
        m_Dir.Write(name, kHead + body);
    }

    static std::string BlockBytes(const CFont& font)
    {
        const FontData* data = font.GetData();
        // The block's own size field counts its bytes from the header on, so this string is the
        // whole block.
        return std::string(reinterpret_cast<const char*>(data), data->m_Size);
    }

    // The font "font_16" as `manager` loads it with `dump` as its dump; null when none loads.
    const CFont* LoadWithDump(CFontManager& manager, const std::string& dump)
    {
        // The dump is named after the property file with ".bindump" added, which is where a
        // manager looks for it.
        m_Dir.Write("fonts/main.xml.bindump", dump);
        manager.SetTextureFinder(&FindTexture);
        manager.LoadGroup(m_Declarations, nullptr);
        return manager.FindResource("font_16");
    }

    static size_t CountIn(const std::string& log, const std::string& message)
    {
        size_t found = 0;
        // The next search starts one character after the last match, so overlapping matches are
        // counted too.
        for (size_t at = log.find(message); at != std::string::npos; at = log.find(message, at + 1))
            ++found;
        return found;
    }

    // Declares "font_16" from the properties file "fonts/main.xml" and gives the block its XML
    // compiles to, which a good dump of it holds.
    std::string DeclareMainFontAndCompile()
    {
        WriteProperties("fonts/main.xml", kProperties);
        Declare("<font id=\"font_16\" image=\"fonts/main\" file=\"fonts/main.xml\"/>");
        // A separate manager compiles the reference block, so m_Manager stays unloaded for the
        // test that calls this.
        CFontManager maker;
        maker.SetTextureFinder(&FindTexture);
        maker.LoadGroup(m_Declarations, nullptr);
        return BlockBytes(*maker.FindResource("font_16"));
    }

    mvtest::CTempDir m_Dir;
    std::filesystem::path m_OldFolder;
    CResourceDeclarations m_Declarations;
    CFontManager m_Manager;
};

TEST_F(FontManagerTest, LoadsFontsFromDeclarationsAndPropertyFiles)
{
    WriteProperties("fonts/main.xml", kProperties);
    // The file path uses a backslash and still finds "fonts/main.xml". The color -16777216 is
    // 0xFF000000 read as a signed 32-bit value.
    Declare("<font id=\"font_16\" image=\"fonts/main\" file=\"fonts\\main.xml\" color=\"-16777216\"/>");
    int counter = 0;
    // Loading from the declarations' root works the same as loading from the declarations object;
    // the counter ends at 1 for the one declared font.
    m_Manager.LoadGroup(m_Declarations.GetRoot(), &counter);
    EXPECT_EQ(counter, 1);

    const CFont* font = m_Manager.FindResource("font_16");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetName(), "font_16");
    EXPECT_EQ(font->GetColor().ToARGB(), 0xFF000000u);
    EXPECT_EQ(font->GetTexture(), Slot(0));
    EXPECT_EQ(font->GetPixHeight(), 16);
    EXPECT_EQ(font->GetBaseline(), 12);
    EXPECT_EQ(font->GetSpace(), 5);
    EXPECT_EQ(font->GetPaddingTop(), 2);
    // Adds the advances plus the kerning of 'V' after 'A' and the space width: 9 + 9 - 2 + 5 + 9 =
    // 30.
    EXPECT_EQ(font->GetTextWidth(u"AV A"), 9 + 9 - 2 + 5 + 9);
    const auto* v = font->FindGlyph('V');
    ASSERT_NE(v, nullptr);
    // The rectangle "10 0 20 16" is Version 2, so its edges divide unchanged by the 128 x 64
    // texture.
    EXPECT_FLOAT_EQ(v->m_ULeft, 10.0f / 128);
    EXPECT_FLOAT_EQ(v->m_VBottom, 16.0f / 64);
    EXPECT_EQ(m_Manager.FindResource("font_14"), nullptr);
}

TEST_F(FontManagerTest, FontsOfOnePropertyFileShareTheirBlock)
{
    WriteProperties("fonts/main.xml", kProperties);
    Declare("<font id=\"a\" image=\"fonts/main\" file=\"fonts/main.xml\"/>"
            "<font id=\"b\" image=\"fonts/alt\" file=\"fonts/main.xml\" color=\"-1\"/>");
    // Both fonts read one property file, so they share one compiled block while keeping their own
    // texture, name and color.
    m_Manager.LoadGroup(m_Declarations, nullptr);
    const CFont* a = m_Manager.FindResource("a");
    const CFont* b = m_Manager.FindResource("b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetData(), b->GetData());
    EXPECT_EQ(a->GetTexture(), Slot(0));
    EXPECT_EQ(b->GetTexture(), Slot(1));
    EXPECT_EQ(b->GetName(), "b");
}

TEST_F(FontManagerTest, MissingTextureOrPropertyFileStoresNoFont)
{
    WriteProperties("fonts/main.xml", kProperties);
    Declare("<font id=\"nofile\" image=\"fonts/main\" file=\"fonts/none.xml\"/>"
            "<font id=\"notexture\" image=\"fonts/gone\" file=\"fonts/main.xml\"/>");
    // A font with no property file and a font with no texture are both left out of the manager,
    // and each gets its own log line.
    m_Manager.LoadGroup(m_Declarations, nullptr);
    EXPECT_EQ(m_Manager.FindResource("nofile"), nullptr);
    EXPECT_EQ(m_Manager.FindResource("notexture"), nullptr);
    const std::string log = ReadLog();
    EXPECT_NE(log.find("[font][3]: Cannot find 'nofile' font's properties file 'fonts/none.xml'"),
              std::string::npos);
    EXPECT_NE(log.find("[font][3]: Cannot find 'notexture' font's texture 'fonts/gone'"), std::string::npos);

    // Until the texture lookup is installed, no font has a texture.
    CFontManager bare;
    // The bare manager never got a finder, so even the font whose property file exists gets no
    // texture and is not stored.
    bare.LoadGroup(m_Declarations, nullptr);
    EXPECT_EQ(bare.FindResource("notexture"), nullptr);
}

TEST_F(FontManagerTest, DumpHoldsTheSameBytesAsTheXmlAndIsReadInItsPlace)
{
    WriteProperties("fonts/main.xml", kProperties);
    Declare("<font id=\"font_16\" image=\"fonts/main\" file=\"fonts/main.xml\"/>");
    m_Manager.LoadGroup(m_Declarations, nullptr);
    const std::string fromXml = BlockBytes(*m_Manager.FindResource("font_16"));
    // The dump is the block byte for byte, written next to the XML.
    m_Manager.WriteDumps();
    EXPECT_EQ(mvtest::ReadFileBytes(m_Dir.File("fonts/main.xml.bindump")), fromXml);

    // With the dump present the XML is not needed.
    std::filesystem::remove(m_Dir.File("fonts/main.xml"));
    CFontManager second;
    second.SetTextureFinder(&FindTexture);
    // The XML was removed, so this font can only have come from the dump.
    second.LoadGroup(m_Declarations, nullptr);
    const CFont* font = second.FindResource("font_16");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(BlockBytes(*font), fromXml);
    EXPECT_EQ(font->GetPixHeight(), 16);
    // From the dump's kerning: 9 + 9 - 2 = 16.
    EXPECT_EQ(font->GetTextWidth(u"AV"), 16);

    // A manager whose blocks came from dumps writes nothing.
    std::filesystem::remove(m_Dir.File("fonts/main.xml.bindump"));
    // This manager's only block came from a dump, so nothing is written.
    second.WriteDumps();
    EXPECT_FALSE(std::filesystem::exists(m_Dir.File("fonts/main.xml.bindump")));
}

TEST_F(FontManagerTest, DumpIsReadFromAPackAtAnyOffset)
{
    WriteProperties("fonts/main.xml", kProperties);
    Declare("<font id=\"font_16\" image=\"fonts/main\" file=\"fonts/main.xml\"/>");
    m_Manager.LoadGroup(m_Declarations, nullptr);
    const std::string dump = BlockBytes(*m_Manager.FindResource("font_16"));
    std::filesystem::remove(m_Dir.File("fonts/main.xml"));

    // An odd-sized file before the dump leaves the dump's bytes unaligned inside the pack.
    mvtools::CPackBuilder pack;
    // The one-byte "x" comes first, so the dump starts at an odd offset inside the pack.
    ASSERT_TRUE(pack.Add("a.txt", "x"));
    ASSERT_TRUE(pack.Add("fonts/main.xml.bindump", dump));
    ASSERT_TRUE(pack.Write(m_Dir.File("game.pack")));
    // Dropped after the pack is written, so the file system used by this load is built anew with
    // the pack already in place.
    CFileSystem::DestroyInstance();
    CFontManager manager;
    manager.SetTextureFinder(&FindTexture);
    manager.LoadGroup(m_Declarations, nullptr);
    const CFont* font = manager.FindResource("font_16");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(BlockBytes(*font), dump);
    EXPECT_EQ(font->GetTextWidth(u"AV"), 16);
}

TEST_F(FontManagerTest, DamagedDumpIsReportedAndTheXmlIsRead)
{
    const std::string good = DeclareMainFontAndCompile();

    // Builds three damaged copies of the good block. Byte 44 starts the glyph count word (word
    // 11), so the count outgrows the block. Byte 3 lies in the tag word. The fourth case, the
    // first 20 bytes, is shorter than the 48-byte header.
    std::string longer = good + '\0';
    std::string countTooLarge = good;
    countTooLarge[44] = char(0x40);
    std::string wrongVersion = good;
    wrongVersion[3] = 1;
    for (const std::string& dump : {longer, countTooLarge, wrongVersion, good.substr(0, 20)})
    {
        // A fresh manager for each case, since LoadWithDump rewrites the dump file before loading
        // it.
        CFontManager manager;
        const CFont* font = LoadWithDump(manager, dump);
        ASSERT_NE(font, nullptr);
        // Every bad dump is refused and the font still loads, compiled from the XML.
        EXPECT_EQ(BlockBytes(*font), good);
    }
    // The log builds up over all four cases, so the counts below cover the whole loop.
    const std::string log = ReadLog();
    // Only the dump of another version is called so; the others are of this version, damaged.
    const auto count = [&log](const std::string& message) { return CountIn(log, message); };
    EXPECT_EQ(count("'fonts/main.xml.bindump' has wrong format version or is corrupted."), 1u);
    EXPECT_EQ(count("'fonts/main.xml.bindump' is damaged."), 3u);
}

// A dump whose header metrics no font could be drawn with is refused as damaged, whatever its
// structure; the XML is read in its place. Metrics up to the bound still load.
TEST_F(FontManagerTest, DumpWithMetricsOutOfRangeIsRefusedAndTheXmlIsRead)
{
    const std::string good = DeclareMainFontAndCompile();

    // Writes the 32-bit value at the byte offset in the machine's own byte order, over a copy of
    // the good block.
    const auto withMetric = [&good](size_t offset, int32_t value)
    {
        std::string dump = good;
        std::memcpy(dump.data() + offset, &value, sizeof(value));
        return dump;
    };
    // Byte offsets: 8 pixel height, 12 space, 16 line gap, 20 symbol gap, 24 baseline, 28 to 40 the
    // paddings left, right, top, bottom.
    const struct
    {
        size_t offset;
        int32_t value;
        const char* logged;
    } refused[] = {
        {8, INT32_MAX, "pixel height 2147483647"}, {16, INT32_MAX, "line gap 2147483647"},
        {20, INT32_MAX, "symbol gap 2147483647"},  {8, INT32_MIN, "pixel height -2147483648"},
        {16, -16385, "line gap -16385"},           {20, 16385, "symbol gap 16385"},
        {12, INT32_MAX, "space 2147483647"},       {24, INT32_MIN, "baseline -2147483648"},
        {28, 1 << 30, "left padding 1073741824"},  {32, -(1 << 30), "right padding -1073741824"},
        {36, INT32_MAX, "top padding 2147483647"}, {40, INT32_MAX, "bottom padding 2147483647"},
    };
    for (const auto& c : refused)
    {
        CFontManager manager;
        const CFont* font = LoadWithDump(manager, withMetric(c.offset, c.value));
        // A refused dump still leaves a font, compiled from the XML, so the block must equal the
        // good one.
        ASSERT_NE(font, nullptr) << c.logged;
        EXPECT_EQ(BlockBytes(*font), good) << c.logged;
    }
    std::string log = ReadLog();
    for (const auto& c : refused)
        EXPECT_NE(log.find("'fonts/main.xml.bindump': font " + std::string(c.logged) + " is out of range"),
                  std::string::npos)
            << c.logged << " in\n"
            << log;
    const auto count = [&log](const std::string& message) { return CountIn(log, message); };
    // One "damaged" line for each refused case, on top of its out-of-range line.
    EXPECT_EQ(count("'fonts/main.xml.bindump' is damaged."), std::size(refused));

    for (const int32_t value : {16384, -16384})
    {
        const std::string dump = withMetric(16, value);
        CFontManager manager;
        const CFont* font = LoadWithDump(manager, dump);
        ASSERT_NE(font, nullptr);
        // An accepted dump is used as it is: the font reports the written line gap, and its block
        // is the changed dump, not the XML's.
        EXPECT_EQ(font->GetLineGap(), value);
        EXPECT_EQ(BlockBytes(*font), dump);
    }
    log = ReadLog();
    // The lambda holds `log` by reference, so it counts the reloaded log. The total has not grown
    // after the two loads at the bounds.
    EXPECT_EQ(count(" is out of range"), std::size(refused)) << "the bounds themselves are accepted";
}

// A property file compiles to the same block as a dump, so the same metrics are refused from it.
TEST_F(FontManagerTest, PropertiesWithMetricsOutOfRangeGiveNoFont)
{
    // With no padding given, the pixel height stays 2147483647, which is refused.
    WriteProperties("fonts/main.xml", "<Font PixHeight=\"2147483647\"><Char Code=\"A\" Width=\"9\"/></Font>");
    Declare("<font id=\"font_16\" image=\"fonts/main\" file=\"fonts/main.xml\"/>");
    m_Manager.LoadGroup(m_Declarations, nullptr);
    // Unlike a bad dump, bad XML has nothing to fall back on, so no font is stored.
    EXPECT_EQ(m_Manager.FindResource("font_16"), nullptr);
    const std::string log = ReadLog();
    EXPECT_NE(log.find("'fonts/main.xml': font pixel height 2147483647 is out of range"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Font properties file 'fonts/main.xml' gives no valid font data"), std::string::npos);
}

TEST_F(FontManagerTest, LocalizedPropertyFileIsReadAsXmlAndTheDumpIsNotRead)
{
    WriteProperties("fonts/main.xml", kProperties);
    m_Dir.Write("fonts/main.xml.bindump", "not a dump");
    // The localized copy lives under "!langs/de/" and is used once the language is set to "de".
    WriteProperties("!langs/de/fonts/main.xml", "<Font Space=\"11\"><Char Code=\"A\" Width=\"3\"/></Font>");
    ASSERT_TRUE(CFileSystem::Instance().SetLanguage("de"));
    Declare("<font id=\"font_16\" image=\"fonts/main\" file=\"fonts/main.xml\"/>");
    // The localized XML is compiled, and the broken dump beside the base file is never opened, so
    // no "corrupted" line appears.
    m_Manager.LoadGroup(m_Declarations, nullptr);
    const CFont* font = m_Manager.FindResource("font_16");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetSpace(), 11);
    // The localized glyph has width 3 and there is no gap or kerning: 3 + 3 = 6.
    EXPECT_EQ(font->GetTextWidth(u"AA"), 6);
    EXPECT_EQ(ReadLog().find("corrupted"), std::string::npos);
}

TEST_F(FontManagerTest, ReloadKeepsTheFontInPlace)
{
    WriteProperties("fonts/main.xml", kProperties);
    Declare("<font id=\"font_16\" image=\"fonts/main\" file=\"fonts/main.xml\"/>");
    m_Manager.LoadGroup(m_Declarations, nullptr);
    CFont* font = m_Manager.FindResource("font_16");
    ASSERT_NE(font, nullptr);
    // A copy of the first declaration, so the stored declarations stay as they were while
    // attributes change.
    mv::core::FontDeclaration changed = m_Declarations.m_Declarations[0];
    changed.ReadAttribute("color", "-16777216");
    // Reloading changes the same object in place, so pointers held by callers stay valid.
    EXPECT_TRUE(m_Manager.ReloadResource(changed, font, 0));
    EXPECT_EQ(font->GetColor().ToARGB(), 0xFF000000u);
    changed.ReadAttribute("image", "fonts/gone");
    // Even with an unknown texture the reload returns true and the font stays registered under its
    // name.
    EXPECT_TRUE(m_Manager.ReloadResource(changed, font, 0));
    EXPECT_EQ(m_Manager.FindResource("font_16"), font);
}

// Another start in the process loads the fonts again from its own texture table, and the earlier
// table goes. A font whose texture the new table lacks stays in place, without the earlier texture.
TEST_F(FontManagerTest, AFontWhoseTextureIsGoneAtTheNextLoadKeepsNoneOfTheEarlierOne)
{
    WriteProperties("fonts/main.xml", kProperties);
    Declare("<font id=\"font_16\" image=\"fonts/main\" file=\"fonts/main.xml\"/>");
    m_Manager.LoadGroup(m_Declarations, nullptr);
    CFont* font = m_Manager.FindResource("font_16");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetTexture(), Slot(0));
    m_Manager.SetTextureFinder(&FindNoTexture);
    // The second load runs with a finder that finds nothing.
    m_Manager.LoadGroup(m_Declarations, nullptr);
    EXPECT_EQ(m_Manager.FindResource("font_16"), font);
    // The font object survives the second load but loses the texture found by the first.
    EXPECT_EQ(font->GetTexture(), nullptr);
}

TEST(FontManagerInstance, IsOneObject)
{
    // Two calls return the same address.
    EXPECT_EQ(&CFontManager::Instance(), &CFontManager::Instance());
}

} // namespace
