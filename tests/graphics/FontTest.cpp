/*
 * Checks how CFontBuilder turns font XML into a data block, how IsFontDataValid checks such a
 * block and how CFont reads it. A block is a 48-byte header, 36 bytes for each glyph and 4 bytes
 * for each kerning pair slot, as the size checks here show. Glyphs are sorted by code and always
 * include a line feed and a space, and a kerning value is stored on the second character of a pair
 * and keyed by the code before it. Compile runs the builder, copies the result into aligned
 * storage, checks it and points a CFont at it. A "remembered" string carries the last pair text
 * from one Compile call to the next.
 */
#include "graphics/Font.h"
#include "core/TextConversion.h"
#include "graphics/FontBuilder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include <cstring>
#include <string>
#include <vector>

namespace
{

using mv::graphics::CFont;
using mv::graphics::CFontBuilder;
using mv::graphics::FontData;
using mv::graphics::FontGlyph;
using mv::graphics::FontKerningPair;

const char kHead[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// A compiled block in aligned storage with a font reading it.
struct SCompiled
{
    // The bytes as Build returns them, before the aligned copy.
    std::vector<unsigned char> m_Bytes;
    // A 32-bit-aligned copy of m_Bytes; m_Font reads from it, so it must stay alive and unchanged
    // while the font is used.
    std::vector<uint32_t> m_Storage;
    CFont m_Font;

    // The header is the start of the block the font was given.
    const FontData& Header() const { return *m_Font.GetData(); }
};

void Compile(const std::string& body, SCompiled& out, std::string& remembered, int width = 256,
             int height = 256)
{
    const std::string text = kHead + body;
    // The builder keeps `remembered` up to date, so a later call can use a pair text from an
    // earlier file.
    CFontBuilder builder(remembered);
    builder.Parse(text.data(), text.size());
    // The texture width and height passed here divide the rectangles into texture coordinates.
    out.m_Bytes = builder.Build(width, height);
    out.m_Storage.assign(out.m_Bytes.size() / 4, 0);
    std::memcpy(out.m_Storage.data(), out.m_Bytes.data(), out.m_Bytes.size());
    // A block that fails the check stops the test here, before any font is given it.
    ASSERT_TRUE(mv::graphics::IsFontDataValid(out.m_Storage.data(), out.m_Bytes.size()));
    out.m_Font.SetData(reinterpret_cast<const FontData*>(out.m_Storage.data()));
}

void Compile(const std::string& body, SCompiled& out)
{
    // For tests that need no pair text carried between files.
    std::string remembered;
    Compile(body, out, remembered);
}

// Letters A, V, W with advances 10, 12, 8, one pair AV -2 and a symbol gap of 1.
const char kLetters[] = "<Font Space=\"6\" SymbolGap=\"1\" Version=\"2\">"
                        "<Char Code=\"A\" Width=\"10\" Rect=\"0 0 10 12\" TopOffset=\"3\"/>"
                        "<Char Code=\"V\" Width=\"12.9\" Rect=\"10 0 22 12\"/>"
                        "<Char Code=\"W\" Width=\"8\" Rect=\"22 0 30 12\"/>"
                        "<Pair Chars=\"AV\" Value=\"-2\"/><Pair Chars=\"xV\" Value=\"-3\"/></Font>";

// For any Version below 2, including none, the height grows by one; the width never changes.
TEST(FontBuilder, RectangleHeightGrowsByOneBeforeVersionTwo)
{
    // Only the height: a Version 1 "0 0 10 20" is a picture 10 wide and 21 high.
    const struct
    {
        const char* version;
        int width;
        int height;
    } cases[] = {
        {"", 10, 21}, {"Version=\"1\"", 10, 21}, {"Version=\"2\"", 10, 20}, {"Version=\"3\"", 10, 20}};
    for (const auto& c : cases)
    {
        SCompiled compiled;
        Compile(std::string("<Font ") + c.version + "><Char Code=\"A\" Rect=\"0 0 10 20\"/></Font>",
                compiled);
        const FontGlyph* glyph = compiled.m_Font.FindGlyph('A');
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->m_Width, c.width) << c.version;
        EXPECT_EQ(glyph->m_Height, c.height) << c.version;
    }
}

// Padding is read in the order left, top, right, bottom. PixHeight has the top and bottom padding
// taken off when padding came first: 30 - 2 - 4 = 24. Baseline is the pixel height at that moment
// minus the value: 24 - 6 = 18.
TEST(FontBuilder, PaddingPixHeightAndBaselineTakeEffectInOrder)
{
    SCompiled ordered;
    Compile("<Font Padding=\"1 2 3 4\" PixHeight=\"30\" Baseline=\"6\" LineGap=\"5\" SymbolGap=\"2\"/>",
            ordered);
    const CFont& font = ordered.m_Font;
    EXPECT_EQ(font.GetPaddingLeft(), 1);
    EXPECT_EQ(font.GetPaddingTop(), 2);
    EXPECT_EQ(font.GetPaddingRight(), 3);
    EXPECT_EQ(font.GetPaddingBottom(), 4);
    EXPECT_EQ(font.GetPixHeight(), 24);
    EXPECT_EQ(font.GetBaseline(), 18);
    EXPECT_EQ(font.GetLineGap(), 5);
    EXPECT_EQ(font.GetSymbolGap(), 2);

    SCompiled reversed;
    // Lowercase names are read too. Baseline comes first while the height is still 0, giving 0 - 6
    // = -6, and the padding comes after PixHeight so it does not reduce it.
    Compile("<font baseline=\"6\" pixheight=\"30\" padding=\"1 2 3 4\"/>", reversed);
    EXPECT_EQ(reversed.m_Font.GetPixHeight(), 30);
    EXPECT_EQ(reversed.m_Font.GetBaseline(), -6);
    EXPECT_EQ(reversed.m_Font.GetPaddingBottom(), 4);
}

TEST(FontBuilder, NumbersThatCannotBeReadFollowTheirRules)
{
    SCompiled compiled;
    // The second Font element's Padding "0x10 010" reads as hex 16 and octal 8, and the missing
    // right and bottom become 0, not 9 and 10. B's Rect "5" gives x 5, keeps y 6 from A and yields
    // width 0 - 5 and height 0 - 6. Widths and offsets that cannot be read become 0.
    Compile("<Font Padding=\"7 8 9 10\"/><Font Padding=\"0x10 010\" Space=\"x\" Version=\"2\"/>"
            "<Char Code=\"A\" Rect=\"4 6 10 20\"/><Char Code=\"B\" Rect=\"5\" Width=\"abc\" TopOffset=\"?\"/>"
            "<Char Code=\"C\" Width=\"7.9\" TopOffset=\"300\"/><Char Code=\"D\" Width=\"300\"/>",
            compiled);
    const CFont& font = compiled.m_Font;
    EXPECT_EQ(font.GetPaddingLeft(), 16);
    EXPECT_EQ(font.GetPaddingTop(), 8);
    EXPECT_EQ(font.GetPaddingRight(), 0);
    EXPECT_EQ(font.GetPaddingBottom(), 0);
    EXPECT_EQ(font.GetSpace(), 0);
    const FontGlyph* b = font.FindGlyph('B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_X, 5);
    EXPECT_EQ(b->m_Y, 6);
    EXPECT_EQ(b->m_Width, -5);
    EXPECT_EQ(b->m_Height, -6);
    EXPECT_EQ(b->m_Advance, 0);
    EXPECT_EQ(b->m_TopOffset, 0);
    // Values a "Char" does not give stay as the previous one left them; 8-bit fields wrap.
    const FontGlyph* c = font.FindGlyph('C');
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_Advance, 7);
    // 300 does not fit 8 bits and wraps to 300 - 256 = 44.
    EXPECT_EQ(c->m_TopOffset, 44);
    EXPECT_EQ(c->m_X, 5);
    EXPECT_EQ(c->m_Width, -5);
    // D's width 300 wraps to 44, and its top offset is still C's 44.
    EXPECT_EQ(font.FindGlyph('D')->m_Advance, 44);
    EXPECT_EQ(font.FindGlyph('D')->m_TopOffset, 44);
}

TEST(FontBuilder, SpaceAndLineFeedAreSynthetic)
{
    SCompiled compiled;
    // The space glyph takes its advance from the Space attribute, not from its own Char, its
    // rectangle is dropped, and the pair "A " gives it no pair.
    Compile("<Font Space=\"7\" Version=\"2\"><Char Code=\" \" Width=\"20\" Rect=\"1 2 3 4\"/>"
            "<Char Code=\"A\" Width=\"9\"/><Pair Chars=\"A \" Value=\"-1\"/></Font>",
            compiled);
    const CFont& font = compiled.m_Font;
    const FontGlyph* space = font.FindGlyph(' ');
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->m_Advance, 7);
    EXPECT_EQ(space->m_Width, 0);
    EXPECT_EQ(space->m_X, 0);
    EXPECT_EQ(space->m_PairCount, 0u);
    const FontGlyph* lineFeed = font.FindGlyph('\n');
    ASSERT_NE(lineFeed, nullptr);
    EXPECT_EQ(lineFeed->m_Advance, 0);
    EXPECT_EQ(font.GetGlyphCount(), 3u);
    // The table is sorted by code, so the line feed comes before the space and 'A'.
    EXPECT_EQ(font.GetGlyphTable()[0].m_Code, '\n');
    // There is no kerning here: 9 + 7 + 9 = 25.
    EXPECT_EQ(font.GetTextWidth(u"A A"), 9 + 7 + 9);
    // One "Chars" text of two characters: one pair slot, left unused.
    EXPECT_EQ(compiled.Header().m_Size, 48u + 3 * 36 + 4);
}

TEST(FontBuilder, KerningAdjustsTextWidth)
{
    SCompiled compiled;
    Compile(kLetters, compiled);
    const CFont& font = compiled.m_Font;
    const FontGlyph* v = font.FindGlyph('V');
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->m_Advance, 12);
    // The pair "AV" is stored on 'V' and keyed by the code before it, so asking 'A' about 'V'
    // gives 0.
    EXPECT_EQ(font.GetKerning(*v, 'A'), -2);
    EXPECT_EQ(font.GetKerning(*v, 'x'), -3);
    EXPECT_EQ(font.GetKerning(*v, 'W'), 0);
    EXPECT_EQ(font.GetKerning(*font.FindGlyph('A'), 'V'), 0);

    const struct
    {
        const char16_t* text;
        int width;
    } cases[] = {
        {u"", 0},    {u"A", 11},           {u"VA", 13 + 11}, {u"AV", 11 + 13 - 2}, {u"AxV", 11 + 13 - 3},
        {u"xyz", 0}, {u"A\nW", 11 + 1 + 9}};
    for (const auto& c : cases)
        EXPECT_EQ(font.GetTextWidth(c.text), c.width);
}

TEST(FontBuilder, ExtremeMetricsSaturateInsteadOfOverflowing)
{
    SCompiled compiled;
    // INT32_MIN minus a bottom padding of INT32_MAX stays at INT32_MIN, and so does a baseline of
    // INT32_MIN - INT32_MAX.
    Compile("<Font Padding=\"0 0 0 2147483647\" PixHeight=\"-2147483648\" Baseline=\"2147483647\"/>",
            compiled);
    EXPECT_EQ(compiled.m_Font.GetPixHeight(), INT32_MIN);
    EXPECT_EQ(compiled.m_Font.GetBaseline(), INT32_MIN);
    SCompiled high;
    // INT32_MAX minus a top padding of INT32_MIN stops at INT32_MAX, and the baseline INT32_MAX -
    // INT32_MIN stops there too.
    Compile("<Font Padding=\"0 -2147483648 0 -5\" PixHeight=\"2147483647\" Baseline=\"-2147483648\"/>", high);
    EXPECT_EQ(high.m_Font.GetPixHeight(), INT32_MAX);
    EXPECT_EQ(high.m_Font.GetBaseline(), INT32_MAX);
}

TEST(Font, TextWidthSaturatesWithAHugeSymbolGap)
{
    for (const char* gap : {"2147483647", "-2147483648"})
    {
        SCompiled compiled;
        Compile(std::string("<Font SymbolGap=\"") + gap + "\" Version=\"2\"><Char Code=\"A\" Width=\"200\"/></Font>",
                compiled);
        // Four times (200 + gap) is past the int range, so the sum stops at the bound on the gap's
        // side.
        const int width = compiled.m_Font.GetTextWidth(u"AAAA");
        EXPECT_EQ(width, gap[0] == '-' ? INT_MIN : INT_MAX) << gap;
    }
}

TEST(FontBuilder, PairTextsFollowTheirRules)
{
    std::string remembered;
    SCompiled first;
    // A "Value" before any "Chars" has nothing to use; one character has no effect; the first value
    // of a text stays; a longer text sorted later overwrites the pair of its first two characters.
    Compile("<Font><Char Code=\"A\" Width=\"10\"/><Char Code=\"V\" Width=\"10\"/>"
            "<Pair Value=\"-9\"/><Pair Chars=\"A\" Value=\"-4\"/><Pair Chars=\"VA\" Value=\"-1\"/>"
            "<Pair Chars=\"VA\" Value=\"-7\"/><Pair Chars=\"AV\" Value=\"-2\"/><Pair Chars=\"AVx\" "
            "Value=\"-5\"/><Pair Chars=\"Aq\" Value=\"-6\"/></Font>",
            first, remembered);
    const CFont& font = first.m_Font;
    // The first "VA" value, -1, beats the second "VA" value, -7.
    EXPECT_EQ(font.GetKerning(*font.FindGlyph('A'), 'V'), -1);
    // "AVx" sorts after "AV", so its -5 replaces -2 on the pair A then V.
    EXPECT_EQ(font.GetKerning(*font.FindGlyph('V'), 'A'), -5);
    EXPECT_EQ(font.GetKerning(*font.FindGlyph('V'), 0), 0);
    // Four glyphs (line feed, space, A, V) and four pair slots.
    EXPECT_EQ(first.Header().m_Size, 48u + 4 * 36 + 4 * 4);
    // The last "Chars" text is kept for the next file, even though 'q' has no glyph in this one.
    EXPECT_EQ(remembered, "Aq");

    // The next file's "Value" before any "Chars" uses the text remembered from this one.
    SCompiled second;
    Compile("<Font><Pair Value=\"-3\"/><Char Code=\"q\" Width=\"5\"/></Font>", second, remembered);
    // The kept "Aq" puts -3 on 'q' after 'A' in this new block.
    EXPECT_EQ(second.m_Font.GetKerning(*second.m_Font.FindGlyph('q'), 'A'), -3);
}

TEST(FontBuilder, TextureCoordinatesDivideByTheTextureSize)
{
    std::string remembered;
    SCompiled compiled;
    // Version 2, so rectangles are used unchanged. The second right edge "0x64" reads as hex 100,
    // the texture width.
    Compile("<Font Version=\"2\"><Char Code=\"A\" Rect=\"10 5 30 25\"/><Char Code=\"\xD0\x96\" Rect=\"0 0 "
            "0x64 50\"/></Font>",
            compiled, remembered, 100, 50);
    const FontGlyph* a = compiled.m_Font.FindGlyph('A');
    // 10 / 100, 5 / 50, 30 / 100 and 25 / 50.
    EXPECT_FLOAT_EQ(a->m_ULeft, 0.1f);
    EXPECT_FLOAT_EQ(a->m_VTop, 0.1f);
    EXPECT_FLOAT_EQ(a->m_URight, 0.3f);
    EXPECT_FLOAT_EQ(a->m_VBottom, 0.5f);
    const FontGlyph* zhe = compiled.m_Font.FindGlyph(0x416);
    ASSERT_NE(zhe, nullptr);
    // Right edge 100 / 100 and bottom 50 / 50 reach the far edges exactly.
    EXPECT_FLOAT_EQ(zhe->m_URight, 1.0f);
    EXPECT_FLOAT_EQ(zhe->m_VBottom, 1.0f);
}

TEST(Font, DefaultFontFindsNothing)
{
    CFont font;
    EXPECT_EQ(font.FindGlyph('A'), nullptr);
    EXPECT_EQ(font.GetGlyphTable(), nullptr);
    EXPECT_EQ(font.GetTextWidth(u"abc"), 0);
    EXPECT_TRUE(font.GetName().IsEmpty());
    // A font with no data reports white as its default color.
    EXPECT_EQ(font.GetColor().ToARGB(), 0xFFFFFFFFu);
    EXPECT_EQ(font.GetTexture(), nullptr);
}

TEST(Font, BinarySearchFindsEveryGlyphOfALargeTable)
{
    std::string body = "<Font>";
    // 171 glyphs from 0x100 in steps of 3, each with a width below 200 so it fits 8 bits. The
    // probes below also cover codes just outside the table and every code between glyphs.
    for (int code = 0x100; code < 0x300; code += 3)
    {
        body += "<Char Code=\"";
        mv::core::AppendUtf8(body, char32_t(code));
        body += "\" Width=\"" + std::to_string(code % 200) + "\"/>";
    }
    SCompiled compiled;
    Compile(body + "</Font>", compiled);
    const CFont& font = compiled.m_Font;
    for (int code = 0xF0; code < 0x310; ++code)
    {
        const FontGlyph* glyph = font.FindGlyph(uint16_t(code));
        const bool expected = code >= 0x100 && code < 0x300 && (code - 0x100) % 3 == 0;
        ASSERT_EQ(glyph != nullptr, expected) << code;
        if (glyph)
        {
            EXPECT_EQ(glyph->m_Advance, code % 200);
        }
    }
    // The highest 16-bit code is past the table and is not found.
    EXPECT_EQ(font.FindGlyph(0xFFFF), nullptr);
}

// Damages a valid block and expects the check to refuse it.
TEST(FontData, CheckRefusesDamagedBlocks)
{
    SCompiled compiled;
    Compile(kLetters, compiled);
    const std::vector<uint32_t> good = compiled.m_Storage;
    const size_t size = compiled.m_Bytes.size();
    // Word indexes: 0 tag, 1 size, 11 glyph count; glyph i starts at word 12 + 9i, its pair count
    // at +7 and its pair offset at +8. Glyph 3 is 'V' (after '\n', ' ', 'A').
    const struct
    {
        const char* what;
        size_t word;
        uint32_t value;
    } cases[] = {{"tag", 0, 0x01544E46},
                 {"size word", 1, uint32_t(size + 1)},
                 {"glyph count", 11, 1000000},
                 {"glyph count wrap", 11, 0x7FFFFFFF},
                 {"pair count", 12 + 27 + 7, 50},
                 {"pair offset", 12 + 27 + 8, 8},
                 {"pair offset end", 12 + 27 + 8, uint32_t(size)},
                 {"odd pair offset", 12 + 27 + 8, uint32_t(size - 6)}};
    EXPECT_TRUE(mv::graphics::IsFontDataValid(good.data(), size));
    for (const auto& c : cases)
    {
        std::vector<uint32_t> bad = good;
        bad[c.word] = c.value;
        EXPECT_FALSE(mv::graphics::IsFontDataValid(bad.data(), size)) << c.what;
    }
    std::vector<uint32_t> unsorted = good;
    // Swaps the first words of glyphs 1 and 2 (the space and 'A'), which breaks the code order.
    std::swap(unsorted[12 + 9], unsorted[12 + 18]);
    EXPECT_FALSE(mv::graphics::IsFontDataValid(unsorted.data(), size));
    // 40 bytes cannot hold the 48-byte header.
    EXPECT_FALSE(mv::graphics::IsFontDataValid(good.data(), 40));
    EXPECT_FALSE(mv::graphics::IsFontDataValid(nullptr, size));
}

} // namespace
