/*
 * Tests the font builder by rendering glyphs from a TrueType file or from fixed-size cells into a
 * FontMakerResult, which holds a pixel buffer, glyph rectangles and kerning pairs. Each result is
 * serialised with MakeFontDump and read back through CStoredFont, so the compiled CFont can be
 * compared field by field with its source. The last test runs the make_font executable from
 * MV_TEST_TOOLS_DIR and checks the files it writes and its exit codes.
 */
#include "tools/lib/FontMaker.h"
#include "graphics/Font.h"

#include "tests/support/StoredFont.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using mv::graphics::CFont;
using mv::graphics::FontGlyph;
using mvtools::FontMakerResult;

const char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void LoadDump(const std::string& dump, mvtest::CStoredFont& loaded)
{
    // A fatal assertion here only returns from this helper, so the calling test keeps running with
    // an unloaded font and fails later on its own checks.
    ASSERT_EQ(dump.size() % 4, 0u);
    ASSERT_TRUE(loaded.Load(dump));
}

bool HasInk(const FontMakerResult& font, const mvtools::FontMakerGlyph& glyph)
{
    for (int y = glyph.m_Y; y < glyph.m_Y + glyph.m_Height; ++y)
    {
        for (int x = glyph.m_X; x < glyph.m_X + glyph.m_Width; ++x)
        {
            // The top 8 bits of each pixel are read as coverage, so any non-zero value in the
            // glyph's rectangle counts as ink.
            if ((font.m_Pixels[size_t(y) * font.m_Width + x] >> 24) != 0)
                return true;
        }
    }
    return false;
}

int RunMakeFont(const std::string& arguments)
{
    const char* tools = std::getenv("MV_TEST_TOOLS_DIR");
    // Without the variable the tool cannot be found, and -1 makes the caller's exit-code checks
    // fail.
    if (!tools)
        return -1;
    // The tool path is single-quoted so directories with spaces still work, and stderr is
    // discarded so expected failures stay quiet.
    const std::string command = std::string("'") + tools + "/make_font' " + arguments + " 2>/dev/null";
    return std::system(command.c_str());
}

TEST(FontMaker, TrueTypeGlyphsLieInsideTheTextureAndHaveInk)
{
    mvtools::TrueTypeFontOptions options;
    options.m_FontPath = kDejaVu;
    options.m_PixelSize = 18;
    options.m_Padding = 2;
    FontMakerResult font;
    ASSERT_TRUE(mvtools::RenderTrueTypeFont(options, font));
    ASSERT_EQ(font.m_Glyphs.size(), mvtools::DefaultFontCharacters().size());
    ASSERT_EQ(font.m_Pixels.size(), size_t(font.m_Width) * font.m_Height);
    // A power of two has one bit set, so h & (h - 1) is zero: 64 & 63 == 0, while 96 & 95 == 64. A
    // height of zero would also pass.
    EXPECT_EQ(font.m_Height & (font.m_Height - 1), 0u);
    EXPECT_GT(font.m_Space, 0);
    EXPECT_GT(font.m_PixHeight, 18);
    for (const auto& glyph : font.m_Glyphs)
    {
        EXPECT_GE(glyph.m_X, 0);
        EXPECT_GE(glyph.m_Y, 0);
        EXPECT_LE(glyph.m_X + glyph.m_Width, int(font.m_Width));
        EXPECT_LE(glyph.m_Y + glyph.m_Height, int(font.m_Height));
        EXPECT_GT(glyph.m_Advance, 0);
        EXPECT_TRUE(HasInk(font, glyph)) << char(glyph.m_Code);
    }
    EXPECT_FALSE(font.m_Pairs.empty());

    // The compiled dump describes the same glyphs.
    mvtest::CStoredFont loaded;
    LoadDump(mvtools::MakeFontDump(font), loaded);
    const CFont& compiled = loaded.Font();
    // The compiled font holds two more records than the glyphs rendered from the character list.
    EXPECT_EQ(compiled.GetGlyphCount(), font.m_Glyphs.size() + 2);
    EXPECT_EQ(compiled.GetPaddingTop(), 2);
    // With padding 2, the compiled height is the rendered height minus 2 * 2.
    EXPECT_EQ(compiled.GetPixHeight(), font.m_PixHeight - 4);
    EXPECT_EQ(compiled.GetBaseline(), font.m_PixHeight - 4 - font.m_Descent);
    for (const auto& glyph : font.m_Glyphs)
    {
        const FontGlyph* record = compiled.FindGlyph(glyph.m_Code);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_X, glyph.m_X);
        EXPECT_EQ(record->m_Height, glyph.m_Height);
        EXPECT_EQ(record->m_Advance, glyph.m_Advance);
        // URight is the right edge normalised to the texture width: x 10, width 8 and texture
        // width 256 give 18 / 256.
        EXPECT_FLOAT_EQ(record->m_URight, float(glyph.m_X + glyph.m_Width) / float(font.m_Width));
    }
    for (const auto& pair : font.m_Pairs)
        EXPECT_EQ(compiled.GetKerning(*compiled.FindGlyph(pair.m_Next), pair.m_Previous), pair.m_Adjustment);
}

// Letters are drawn at the pen position, so their left bearing is part of the picture: the "l" of
// DejaVu Sans starts with blank columns.
TEST(FontMaker, LeftBearingIsBlankColumnsOfThePicture)
{
    mvtools::TrueTypeFontOptions options;
    options.m_FontPath = kDejaVu;
    options.m_PixelSize = 40;
    options.m_Characters = u"l";
    options.m_Padding = 0;
    FontMakerResult font;
    ASSERT_TRUE(mvtools::RenderTrueTypeFont(options, font));
    ASSERT_EQ(font.m_Glyphs.size(), 1u);
    const auto& glyph = font.m_Glyphs[0];
    int firstInkColumn = -1;
    // The outer loop stops once a column is found, and the break leaves the row scan at the first
    // pixel above half coverage.
    for (int column = 0; column < glyph.m_Width && firstInkColumn < 0; ++column)
        for (int row = 0; row < glyph.m_Height; ++row)
            if ((font.m_Pixels[size_t(glyph.m_Y + row) * font.m_Width + glyph.m_X + column] >> 24) > 128)
            {
                firstInkColumn = column;
                break;
            }
    // DejaVu Sans puts the stem of "l" about a third of its advance in.
    EXPECT_GE(firstInkColumn, 2);
    // The blank columns must still fall short of the advance, or the letter would start past the
    // next pen position.
    EXPECT_LT(firstInkColumn, glyph.m_Advance);
}

TEST(FontMaker, MissingTrueTypeFontFails)
{
    mvtools::TrueTypeFontOptions options;
    options.m_FontPath = "/nonexistent/font.ttf";
    FontMakerResult font;
    EXPECT_FALSE(mvtools::RenderTrueTypeFont(options, font));
}

TEST(FontMaker, FixedFontHasExactMetrics)
{
    mvtools::FixedFontOptions options;
    options.m_Characters = u"ABC\u0416";
    options.m_CellWidth = 6;
    options.m_CellHeight = 10;
    options.m_Advance = 7;
    options.m_Space = 4;
    options.m_Padding = 1;
    options.m_Descent = 3;
    options.m_Pairs = {{u'A', u'B', -2}};
    FontMakerResult font;
    ASSERT_TRUE(mvtools::MakeFixedFont(options, font));
    for (const auto& glyph : font.m_Glyphs)
        EXPECT_TRUE(HasInk(font, glyph));

    mvtest::CStoredFont loaded;
    LoadDump(mvtools::MakeFontDump(font), loaded);
    const CFont& compiled = loaded.Font();
    EXPECT_EQ(compiled.GetPixHeight(), 10);
    // The baseline is the cell height of 10 minus the descent of 3.
    EXPECT_EQ(compiled.GetBaseline(), 7);
    EXPECT_EQ(compiled.GetPaddingLeft(), 1);
    // C, A and B advance 7 each, the A-B pair removes 2, the space adds 4 and Ж adds 7, a total of
    // 30.
    EXPECT_EQ(compiled.GetTextWidth(u"CAB \u0416"), 7 + 7 + 7 - 2 + 4 + 7);
    // The stored width is the cell width of 6 plus padding 1 on each side.
    EXPECT_EQ(compiled.FindGlyph(0x416)->m_Width, 8);
    // Padded cells are 8 pixels wide and laid out in character order, so A sits at 0, B at 8 and C
    // at 16.
    EXPECT_EQ(compiled.FindGlyph('C')->m_X, 16);
}

TEST(FontMaker, ToolWritesTexturePropertiesAndDump)
{
    mvtest::CTempDir dir;
    const std::string png = dir.File("f.png"), xml = dir.File("f.xml"), dump = dir.File("f.xml.bindump");
    ASSERT_EQ(RunMakeFont("ttf " + std::string(kDejaVu) + " 14 '" + png + "' '" + xml + "' '" + dump +
                          "' --chars ABCabc --padding 1"),
              0);
    const std::string texture = mvtest::ReadFileBytes(png);
    ASSERT_GT(texture.size(), 8u);
    // A PNG signature carries the letters "PNG" in bytes 1 to 3.
    EXPECT_EQ(texture.substr(1, 3), "PNG");
    EXPECT_NE(mvtest::ReadFileBytes(xml).find("<Char Code=\"c\""), std::string::npos);
    mvtest::CStoredFont loaded;
    LoadDump(mvtest::ReadFileBytes(dump), loaded);
    // Six requested characters plus the two extra records give 8.
    EXPECT_EQ(loaded.Font().GetGlyphCount(), 8u);

    ASSERT_EQ(RunMakeFont("fixed 5 9 6 '" + png + "' '" + xml + "' --chars XY"), 0);
    // With cells 5 wide and 9 high, the second character Y occupies x 5 to 10, and its width is
    // the advance of 6.
    EXPECT_NE(mvtest::ReadFileBytes(xml).find("<Char Code=\"Y\" Rect=\"5 0 10 9\" Width=\"6\""),
              std::string::npos);
    // A cell width of zero must be rejected with a non-zero exit status.
    EXPECT_NE(RunMakeFont("fixed 0 9 6 '" + png + "' '" + xml + "'"), 0);
    EXPECT_NE(RunMakeFont("ttf /nonexistent.ttf 14 '" + png + "' '" + xml + "'"), 0);
    EXPECT_NE(RunMakeFont("other"), 0);
}

} // namespace
