/*
 * Checks CTextRender's layout, measuring, line breaking, hit testing and drawing against a small
 * font built from XML, plus fonts made from DejaVu TrueType files where real glyph ink matters.
 * The XML font is built once and shared through Font(); CharRects turns GetCharRect into one
 * rectangle per character so whole layouts compare at once. CRecordingRenderer overrides FillQuad
 * and DrawLine to store every band and line the renderer is asked to draw, so backgrounds,
 * selections, underlines and strike-throughs are checked as geometry without a GPU. Damaged-font
 * cases feed extreme metrics through every entry point to check that positions saturate instead of
 * overflowing.
 */
#include "graphics/TextRender.h"

#include "core/Color.h"
#include "core/Log.h"
#include "core/Point.h"
#include "core/PointF.h"
#include "core/Quad.h"
#include "core/Rect.h"
#include "graphics/Font.h"
#include "graphics/FontBuilder.h"
#include "graphics/Renderer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StoredFont.h"
#include "tests/support/TempDir.h"
#include "tools/lib/FontMaker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

using mvtest::CLogCapture;

using mv::core::CColor;
using mv::core::CPoint;
using mv::core::CPointF;
using mv::core::CQuad;
using mv::core::CRect;
using mv::graphics::CFont;
using mv::graphics::CTextRender;

// Lower-case letters 6 wide, A and V 10 wide with the pair AV -2, space 4; by default pixHeight 10
// with padding 1 above and 2 below (line band 13), line gap 2 (a line every 12), baseline 8.
class CTestFont
{
public:
    // The default string gives the layout the class comment describes. A caller's string replaces
    // it whole, so any attribute the caller leaves out gets whatever the builder assumes for it.
    explicit CTestFont(const std::string& metrics = "Padding=\"0 1 0 2\" PixHeight=\"13\" Baseline=\"2\" "
                                                    "Space=\"4\" SymbolGap=\"0\" LineGap=\"2\"")
    {
        // The metrics become attributes of the Font element. Each Char and the Pair follow as
        // child elements, and the element is closed after the pair.
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Font " + metrics + " Version=\"2\">";
        // Each lower-case letter sits in the top row of the atlas at x = 8 per letter. For example
        // 'z' spans 200..206, inside the 256-wide texture, with 2 blank columns between
        // neighbours.
        for (char c = 'a'; c <= 'z'; ++c)
            xml += Char(c, 6, (c - 'a') * 8);
        // A and V take a second row (y 20..30) so they never overlap the lower-case row (y 0..10).
        // Both are 10 wide.
        xml += Char('A', 10, 0, 20) + Char('V', 10, 16, 20);
        // The kerning pair pulls V 2 to the left after A, so in "AVa" V starts at 8 and a at 18.
        xml += "<Pair Chars=\"AV\" Value=\"-2\"/></Font>";
        std::string remembered;
        mv::graphics::CFontBuilder builder(remembered);
        builder.Parse(xml.data(), xml.size());
        // The atlas is 256 by 64, large enough for both rows of rectangles.
        const std::vector<unsigned char> bytes = builder.Build(256, 64);
        m_Font.Load(bytes.data(), bytes.size());
    }

    // The pointer points into m_Font and stays valid only while this CTestFont lives.
    const CFont* Get() const { return &m_Font.Font(); }

private:
    // The advance is used both as the declared width and as the rectangle's width, and every glyph
    // is 10 high with top offset 1. For example, Char('b', 6, 8) gives Rect "8 0 14 10".
    static std::string Char(char code, int advance, int x, int y = 0)
    {
        return "<Char Code=\"" + std::string(1, code) + "\" Width=\"" + std::to_string(advance) +
               "\" Rect=\"" + std::to_string(x) + " " + std::to_string(y) + " " +
               std::to_string(x + advance) + " " + std::to_string(y + 10) + "\" TopOffset=\"1\"/>";
    }

    mvtest::CStoredFont m_Font;
};

const CTestFont& Font()
{
    // The font is a function-local static: it is built on the first call, then shared by every
    // test in this file.
    static const CTestFont font;
    return font;
}

// Where each character lands, by GetCharRect.
std::vector<CRect> CharRects(const std::u16string& text, const CRect& rect, uint32_t flags)
{
    CTextRender render;
    std::vector<CRect> rects;
    for (uint32_t i = 0; i < text.size(); ++i)
    {
        CRect charRect;
        // A failed call is recorded but still pushes the default rectangle, so the indexes in
        // rects stay in step with the text.
        EXPECT_TRUE(render.GetCharRect(Font().Get(), text.c_str(), &rect, flags, 0, i, charRect)) << i;
        rects.push_back(charRect);
    }
    return rects;
}

// Records the bands and lines the text render draws.
class CRecordingRenderer : public mv::graphics::CRenderer
{
public:
    // One filled band: its quad and its colour as packed ARGB, so expectations compare plain
    // integers.
    struct SQuad
    {
        CQuad quad;
        uint32_t argb;
    };
    struct SLine
    {
        CPointF from, to;
        uint32_t argb;
    };

    // Only records the call. The base class is not called, so nothing is drawn.
    void FillQuad(const CQuad& quad, const CColor& color) override
    {
        quads.push_back({quad, color.ToARGB()});
    }
    void DrawLine(const CPointF& p1, const CPointF& p2, const CColor& color) override
    {
        lines.push_back({p1, p2, color.ToARGB()});
    }

    std::vector<SQuad> quads;
    std::vector<SLine> lines;
};

// The quad of the rectangle (x, y, width, height).
CQuad Band(float x, float y, float width, float height)
{
    // Names the expected bands in the order x, y, width, height.
    return CQuad(x, y, width, height);
}

// Most expectations below are offsets from this corner at (10, 20).
const CRect kRect(10, 20, 100, 100);

} // namespace

TEST(TextRender, CharactersLandWhereTheLayoutPutsThem)
{
    constexpr uint32_t kWrap = CTextRender::kFlagWordWrap;
    struct SCase
    {
        const char* name;
        std::u16string text;
        CRect rect;
        uint32_t flags;
        // x and y of every character, from the rectangle's corner; width of each in `widths`.
        std::vector<CPoint> positions;
    };
    // Worked examples: in "ab c", the space is 4 wide, so c starts at 12 + 4 = 16. Centring "ab"
    // (12 wide) in 40 gives (40 - 12) / 2 = 14, and right alignment gives 40 - 12 = 28. Justifying
    // "a b c" (26 wide) in 40 spreads the 14 left over as 7 per space, so b starts at 6 + 4 + 7 =
    // 17 and c at 34. With a line every 12, bottom alignment in a 100-high rectangle puts one line
    // at 100 - 12 = 88 and two lines at 76, and middle alignment puts one line at (100 - 12) / 2 =
    // 44.
    const SCase cases[] = {
        {"left, one line", u"ab c", kRect, 0, {{0, 0}, {6, 0}, {12, 0}, {16, 0}}},
        {"kerning AV", u"AVa", kRect, 0, {{0, 0}, {8, 0}, {18, 0}}},
        {"characters without glyph take no room", u"a\u4e00b", kRect, 0, {{0, 0}, {6, 0}, {6, 0}}},
        {"line feed", u"ab\ncd", kRect, 0, {{0, 0}, {6, 0}, {12, 0}, {0, 12}, {6, 12}}},
        {"wrap at the space before the word that reaches the width",
         u"aa bb",
         CRect(10, 20, 28, 100),
         kWrap,
         {{0, 0}, {6, 0}, {12, 0}, {0, 12}, {6, 12}}},
        {"a word wider than the rectangle keeps the character that reached the width",
         u"aaaaa",
         CRect(10, 20, 20, 100),
         kWrap,
         {{0, 0}, {6, 0}, {12, 0}, {18, 0}, {0, 12}}},
        {"without wrapping the line runs on",
         u"aaaaa",
         CRect(10, 20, 20, 100),
         0,
         {{0, 0}, {6, 0}, {12, 0}, {18, 0}, {24, 0}}},
        {"centred", u"ab", CRect(10, 20, 40, 100), CTextRender::kFlagCentre, {{14, 0}, {20, 0}}},
        {"right", u"ab", CRect(10, 20, 40, 100), CTextRender::kFlagRight, {{28, 0}, {34, 0}}},
        {"centred but wider than the rectangle starts at 0",
         u"aaaa",
         CRect(10, 20, 10, 10),
         CTextRender::kFlagCentre | CTextRender::kFlagMiddle,
         {{0, 0}, {6, 0}, {12, 0}, {18, 0}}},
        {"justified last line with two spaces",
         u"a b c",
         CRect(10, 20, 40, 100),
         CTextRender::kFlagJustify,
         {{0, 0}, {6, 0}, {17, 0}, {23, 0}, {34, 0}}},
        {"justified line with one inner space is not stretched",
         u"a b",
         CRect(10, 20, 40, 100),
         CTextRender::kFlagJustify,
         {{0, 0}, {6, 0}, {10, 0}}},
        {"justified wrapped line",
         u"a b c dd",
         CRect(10, 20, 30, 100),
         CTextRender::kFlagJustify | kWrap,
         {{0, 0}, {6, 0}, {12, 0}, {18, 0}, {24, 0}, {30, 0}, {0, 12}, {6, 12}}},
        {"middle", u"a", kRect, CTextRender::kFlagMiddle, {{0, 44}}},
        {"bottom", u"a", kRect, CTextRender::kFlagBottom, {{0, 88}}},
        {"bottom with a final line feed counts two lines",
         u"abc\n",
         kRect,
         CTextRender::kFlagBottom,
         {{0, 76}, {6, 76}, {12, 76}, {18, 76}}},
        {"bottom, centred and wrapped",
         u"aa bb",
         CRect(10, 20, 28, 100),
         CTextRender::kFlagBottom | CTextRender::kFlagCentre | kWrap,
         {{8, 76}, {14, 76}, {20, 76}, {8, 88}, {14, 88}}},
    };
    for (const SCase& c : cases)
    {
        const std::vector<CRect> rects = CharRects(c.text, c.rect, c.flags);
        ASSERT_EQ(rects.size(), c.positions.size()) << c.name;
        for (size_t i = 0; i < rects.size(); ++i)
        {
            // Positions are compared as offsets from the case's own rectangle, so the same
            // expectations would hold wherever the rectangle sits.
            EXPECT_EQ(rects[i].x - c.rect.x, c.positions[i].x) << c.name << ", character " << i;
            EXPECT_EQ(rects[i].y - c.rect.y, c.positions[i].y) << c.name << ", character " << i;
            // A character's rectangle is the 10-pixel glyph height, not the 13-pixel line band.
            EXPECT_EQ(rects[i].height, 10) << c.name;
        }
    }
}

TEST(TextRender, CharRectWidthsAndLimits)
{
    CTextRender render;
    const CFont* font = Font().Get();
    CRect out;
    // A line feed is as wide as nothing, at the end of its line.
    ASSERT_TRUE(render.GetCharRect(font, u"ab\ncd", &kRect, 0, 0, 2, out));
    // The line feed sits right after "ab": x = 10 + 12 = 22, with zero width.
    EXPECT_EQ(out, CRect(22, 20, 0, 10));
    ASSERT_TRUE(render.GetCharRect(font, u"ab\ncd", &kRect, 0, 0, 1, out));
    EXPECT_EQ(out, CRect(16, 20, 6, 10));
    // A character without a glyph takes the rectangle of the next one placed.
    ASSERT_TRUE(render.GetCharRect(font, u"a\u4e00b", &kRect, 0, 0, 1, out));
    // The CJK character has no glyph in this font, so it reports b's rectangle at 10 + 6 = 16.
    EXPECT_EQ(out, CRect(16, 20, 6, 10));
    // Index 2 is past the last character of "ab", so the call fails.
    EXPECT_FALSE(render.GetCharRect(font, u"ab", &kRect, 0, 0, 2, out));
    // An empty text places the caret at the corner.
    ASSERT_TRUE(render.GetCharRect(font, u"", &kRect, 0, 0, 5, out));
    // For empty text, even an out-of-range index succeeds with an empty rectangle at the corner.
    EXPECT_EQ(out, CRect(10, 20, 0, 0));
    // An explicit length shorter than the text ends it early.
    EXPECT_FALSE(render.GetCharRect(font, u"abcd", &kRect, 0, 2, 2, out));
}

TEST(TextRender, BreakLineReportsWidthLengthAndSpaces)
{
    struct SCase
    {
        std::u16string text;
        int width;
        uint32_t flags;
        int result;
        int32_t lineWidth;
        uint32_t length;
        uint32_t spaces;
    };
    const SCase cases[] = {
        {u"ab c", 100, 0, CTextRender::kTextEnd, 22, 4, 2},
        {u"ab\ncd", 100, 0, CTextRender::kLineBroken, 12, 3, 1},
        // The space at the break belongs to the line without counting in its width.
        {u"aa bb", 28, CTextRender::kFlagWordWrap, CTextRender::kLineBroken, 12, 3, 1},
        {u"aaaaa", 20, CTextRender::kFlagWordWrap, CTextRender::kLineBroken, 24, 4, 0},
        {u"", 20, 0, CTextRender::kTextEnd, 0, 0, 1},
    };
    CTextRender render;
    for (const SCase& c : cases)
    {
        // The walk's parameters come from an entry point; a measure of nothing sets them.
        const CRect rect(0, 0, c.width, 100);
        int32_t index = 0;
        bool left = false, upper = false;
        uint32_t flags = c.flags;
        // The point lies far outside the rectangle and its result is not checked. The call only
        // leaves the render's state set for BreakLine.
        ASSERT_TRUE(render.HitTest(Font().Get(), c.text.c_str(), &rect, flags, 0, CPoint(-1000, -1000), true,
                                   index, left, upper));
        // The sentinels -1 and 99 show that BreakLine writes each output and does not leave it
        // untouched.
        int32_t width = -1;
        uint32_t length = 99, spaces = 99;
        // "ab c" measures 6 + 6 + 4 + 6 = 22. For "ab\ncd" the reported length of 3 includes the
        // line feed. "aaaaa" in 20 breaks after four letters at width 24, like the layout case
        // whose word is wider than the rectangle.
        const int result =
            render.BreakLine(c.text.c_str(), c.text.c_str() + c.text.size(), width, length, spaces);
        const std::string name(c.text.begin(), c.text.end());
        EXPECT_EQ(result, c.result) << name;
        EXPECT_EQ(width, c.lineWidth) << name;
        EXPECT_EQ(length, c.length) << name;
        EXPECT_EQ(spaces, c.spaces) << name;
    }
}

TEST(TextRender, MeasureBreaksAtLineFeedsOnly)
{
    struct SCase
    {
        std::u16string text;
        uint32_t flags;
        CPoint size;
    };
    const SCase cases[] = {
        {u"", 0, {0, 0}},
        {u"abc", 0, {18, 13}},
        // Two lines: the wider one's width; the second band's bottom is 12 + 13.
        {u"ab\ncde", 0, {18, 25}},
        // Wrapping and alignment are ignored.
        {u"aa bb cc", CTextRender::kFlagWordWrap | CTextRender::kFlagCentre, {44, 13}},
        {u"aa bb cc", CTextRender::kFlagBottom | CTextRender::kFlagRight, {44, 13}},
        // Conflicting alignments do not matter when measuring.
        {u"ab", CTextRender::kFlagCentre | CTextRender::kFlagRight, {12, 13}},
    };
    CTextRender render;
    // This rectangle is smaller than most of the texts, so the expected sizes show that measuring
    // is not clipped to it.
    const CRect narrow(5, 5, 10, 10);
    for (const SCase& c : cases)
    {
        CPoint size(-1, -1);
        ASSERT_TRUE(render.MeasureText(Font().Get(), c.text.c_str(), &narrow, c.flags, 0, size));
        // "aa bb cc" measures 6 * 6 + 2 * 4 = 44 on one line, because the measure breaks only at
        // line feeds.
        EXPECT_EQ(size, c.size) << std::string(c.text.begin(), c.text.end());
    }
}

// A damaged font's metrics may be any 32-bit values: positions then saturate at the 32-bit limits
// instead of overflowing, through every entry point and alignment.
TEST(TextRender, FontsWithHugeMetricsLayOutWithoutOverflow)
{
    // Each character's symbol gap is 2^30. "AA A" then passes INT32_MAX and saturates, and each
    // one-letter line of "A\nA" measures 10 + 1073741824.
    const CTestFont wideGaps("Padding=\"0 1 0 2\" PixHeight=\"13\" Space=\"4\" SymbolGap=\"1073741824\" "
                             "LineGap=\"2\"");
    // Negative gaps at the 32-bit minimum make the width clamp at 0 instead of wrapping to a huge
    // value.
    const CTestFont narrowGaps("Padding=\"0 1 0 2\" PixHeight=\"13\" Space=\"4\" SymbolGap=\"-2147483648\" "
                               "LineGap=\"-2147483648\"");
    // Line height, gap and padding near the limits saturate the measured height at INT32_MAX,
    // while the widths stay those of the letters.
    const CTestFont tallLines(
        "PixHeight=\"2147483647\" Padding=\"-2147483648 1000000000 2147483647 1000000000\" "
        "LineGap=\"2147483647\" Baseline=\"-2147483648\"");
    const struct
    {
        const CTestFont& font;
        std::u16string text;
        CPoint size;
    } cases[] = {
        {wideGaps, u"AA A", {INT32_MAX, 13}},  {wideGaps, u"A\nA", {1073741834, 25}},
        {narrowGaps, u"AA A", {0, 13}},        {tallLines, u"A\nA", {10, INT32_MAX}},
        {tallLines, u"AA A", {30, INT32_MAX}},
    };
    const uint32_t flagSets[] = {
        0, CTextRender::kFlagCentre | CTextRender::kFlagMiddle,
        CTextRender::kFlagRight | CTextRender::kFlagBottom | CTextRender::kFlagUnderline,
        CTextRender::kFlagJustify | CTextRender::kFlagWordWrap | CTextRender::kFlagStrikethrough};
    // The corner sits 5 from both 32-bit limits and the height is negative, so any unsaturated
    // addition to the corner would overflow.
    const CRect rect(INT32_MAX - 5, INT32_MIN + 5, 100, -100);
    CTextRender render;
    CRecordingRenderer renderer;
    const CColor white(0xFFFFFFFFu), band(0x80FF0000u);
    for (const auto& c : cases)
    {
        const std::string text(c.text.begin(), c.text.end());
        CPoint size;
        ASSERT_TRUE(render.MeasureText(c.font.Get(), c.text.c_str(), &rect, 0, 0, size)) << text;
        EXPECT_EQ(size, c.size) << text;
        for (uint32_t flags : flagSets)
        {
            // The selection runs from 0 to 3, and the flag sets add bands, underline and
            // strike-through lines at these extreme coordinates.
            EXPECT_TRUE(render.RenderText(renderer, renderer.GetDrawContext(), c.font.Get(), c.text.c_str(),
                                          &rect, flags, 0, &white, &band, &white, &band, 0, 3))
                << text;
            CRect charRect;
            // Only completion is required here: the result and the rectangle are not checked.
            render.GetCharRect(c.font.Get(), c.text.c_str(), &rect, flags, 0, 3, charRect);
            int32_t index = -2;
            bool left = false, upper = false;
            // Both exact and nearest hit testing are tried from the opposite extreme corner.
            for (bool exact : {true, false})
                EXPECT_TRUE(render.HitTest(c.font.Get(), c.text.c_str(), &rect, flags, 0,
                                           CPoint(INT32_MIN, INT32_MAX), exact, index, left, upper))
                    << text;
        }
    }
}

// Callers take a character's bottom and right edge as y + height and x + width (a label's or a
// bubble's measured height): however far a damaged font places it, the rectangle keeps its position
// and its edges stay inside the int range.
TEST(TextRender, CharRectEdgesStayInsideTheIntRange)
{
    // Only the height and the gap are given, so the other metrics are whatever the builder
    // assumes.
    const CTestFont tallLines("PixHeight=\"2147483647\" LineGap=\"2147483647\"");
    const CTestFont negativeLines("PixHeight=\"-2147483648\" LineGap=\"-2147483648\"");
    constexpr uint32_t kWrap = CTextRender::kFlagWordWrap;
    const struct
    {
        const char* name;
        const CTestFont& font;
        std::u16string text;
        CRect rect;
        uint32_t flags;
        uint32_t index;
        CRect expected;
    } cases[] = {
        {"tall first line", tallLines, u"A\nA", CRect(0, 100, 50, 50), 0, 0,
         CRect(0, 100, 10, INT32_MAX - 100)},
        {"tall second line", tallLines, u"A\nA", CRect(0, 0, 50, 50), 0, 2, CRect(0, INT32_MAX, 10, 0)},
        {"wrapped tall lines", tallLines, u"aaaaa aaaaa", CRect(0, 0, 30, 50), kWrap, 10,
         CRect(24, INT32_MAX, 6, 0)},
        {"negative lines", negativeLines, u"A\nA", CRect(0, -100, 50, 50), 0, 2, CRect(0, INT32_MIN, 10, 0)},
        {"negative first line", negativeLines, u"A", CRect(0, -100, 50, 50), 0, 0,
         CRect(0, -100, 10, INT32_MIN + 100)},
        {"past the right end", Font(), u"ab", CRect(INT32_MAX - 3, 0, 50, 50), 0, 1,
         CRect(INT32_MAX, 0, 0, 10)},
        {"near the right end", Font(), u"ab", CRect(INT32_MAX - 10, 0, 50, 50), 0, 1,
         CRect(INT32_MAX - 4, 0, 4, 10)},
    };
    CTextRender render;
    for (const auto& c : cases)
    {
        CRect charRect;
        ASSERT_TRUE(render.GetCharRect(c.font.Get(), c.text.c_str(), &c.rect, c.flags, 0, c.index, charRect))
            << c.name;
        EXPECT_EQ(charRect, c.expected) << c.name;
    }
}

TEST(TextRender, HitTestFindsTheCharacterUnderThePoint)
{
    struct SCase
    {
        const char* name;
        std::u16string text;
        uint32_t flags;
        CPoint point;
        bool exact;
        int32_t index;
        bool leftHalf;
        bool upperHalf;
    };
    // The points are offsets from the rectangle's corner. b spans 6..12 with its middle at 9, so x
    // 7 is in its left half and x 10 in its right half. The glyph is 10 high, so y 2 is in the
    // upper half and y 9 in the lower half. The second line starts at y 12, so y 14 falls on "cd".
    // y 20 lies below the 13-high band, so even nearest mode finds nothing.
    const SCase cases[] = {
        {"left half of b, upper half", u"abc", 0, {7, 2}, true, 1, true, true},
        {"right half of b, lower half", u"abc", 0, {10, 9}, true, 1, false, false},
        {"exact: beyond the line", u"abc", 0, {40, 2}, true, -1, false, false},
        {"nearest: right of the line is its last character", u"abc", 0, {40, 2}, false, 2, false, true},
        {"nearest: second line", u"ab\ncd", 0, {40, 14}, false, 4, false, true},
        {"nearest: below the last band", u"abc", 0, {3, 20}, false, -1, false, false},
        {"nearest: left of the rectangle", u"abc", 0, {-5, 2}, false, 0, true, true},
        // a b c justified in 40: the gap after the first space runs from 10 to 17.
        {"exact: justification gap", u"a b c", CTextRender::kFlagJustify, {14, 2}, true, -1, false, false},
        {"empty text", u"", 0, {0, 0}, false, -1, false, false},
    };
    CTextRender render;
    const CRect rect(10, 20, 40, 100);
    for (const SCase& c : cases)
    {
        // The sentinel 77 shows that HitTest writes -1 itself when nothing is hit.
        int32_t index = 77;
        bool left = false, upper = false;
        ASSERT_TRUE(render.HitTest(Font().Get(), c.text.c_str(), &rect, c.flags, 0, c.point, c.exact, index,
                                   left, upper));
        EXPECT_EQ(index, c.index) << c.name;
        // The halves mean nothing without a character, so they are checked only when one is
        // expected.
        if (c.index >= 0)
        {
            EXPECT_EQ(left, c.leftHalf) << c.name;
            EXPECT_EQ(upper, c.upperHalf) << c.name;
        }
    }
}

TEST(TextRender, WhiteSpaceIsTheEnginesOwn)
{
    // The set includes no-break, thin and ideographic spaces, but not the zero-width space or NUL,
    // which are listed below as not white space.
    const char16_t spaces[] = {u' ',      u'\t',     u'\n',     u'\r',     u'\v',     u'\f',    u'\u00A0',
                               u'\u2000', u'\u2005', u'\u200A', u'\u202F', u'\u205F', u'\u3000'};
    for (char16_t c : spaces)
        EXPECT_TRUE(CTextRender::IsWhiteSpace(c)) << int(c);
    const char16_t others[] = {u'a', u'0', u'\0', u'\u200B', u'\u4e00', u'_', u'\u00B7'};
    for (char16_t c : others)
        EXPECT_FALSE(CTextRender::IsWhiteSpace(c)) << int(c);
}

TEST(TextRender, RefusedTextsLogAndDrawNothing)
{
    struct SCase
    {
        const char16_t* text;
        uint32_t flags;
        const char* message;
    };
    const SCase cases[] = {
        {nullptr, 0, "CTextRender::RenderText - invalid string pointer"},
        {u"ab", CTextRender::kFlagCentre | CTextRender::kFlagRight, "Invalid horizontal text alignment"},
        {u"ab", CTextRender::kFlagJustify | CTextRender::kFlagLeft, "Invalid horizontal text alignment"},
        {u"ab", CTextRender::kFlagMiddle | CTextRender::kFlagBottom, "Invalid vertical text alignment"},
        {u"ab", CTextRender::kFlagWordWrap | CTextRender::kFlagNoWrap, "Invalid text wrapping flags"},
        {u"ab", CTextRender::kFlagWordWrap | CTextRender::kFlagNoWrapOther, "Invalid text wrapping flags"},
    };
    const CColor white, band(0xFF102030u);
    for (const SCase& c : cases)
    {
        CLogCapture log;
        CRecordingRenderer renderer;
        // The underline flag is added so that any drawing that got through would show up as a
        // recorded line.
        EXPECT_FALSE(renderer.DrawText(Font().Get(), c.text, &kRect, c.flags | CTextRender::kFlagUnderline, 0,
                                       &white, &band, &white, &band, 0, 1))
            << c.message;
        EXPECT_TRUE(renderer.quads.empty()) << c.message;
        EXPECT_TRUE(renderer.lines.empty()) << c.message;
        EXPECT_NE(log.Text().find(c.message), std::string::npos) << c.message;
    }
    // The other entry points refuse the same way.
    CLogCapture log;
    CTextRender render;
    CPoint size;
    CRect out;
    // One capture covers these four calls. Only the null font or rectangle message is looked for,
    // but each call must return false.
    EXPECT_FALSE(render.MeasureText(Font().Get(), nullptr, &kRect, 0, 0, size));
    EXPECT_FALSE(render.GetCharRect(Font().Get(), u"a", &kRect, 0x60, 0, 0, out));
    EXPECT_FALSE(render.GetCharRect(nullptr, u"a", &kRect, 0, 0, 0, out));
    EXPECT_FALSE(render.GetCharRect(Font().Get(), u"a", nullptr, 0, 0, 0, out));
    EXPECT_NE(log.Text().find("invalid font or rectangle pointer"), std::string::npos);
}

TEST(TextRender, SelectionBandsPerLineAndRun)
{
    const CColor white, selection(0xFF0000FFu);
    struct SCase
    {
        const char* name;
        std::u16string text;
        int32_t start, end;
        std::vector<CQuad> bands;
    };
    // The selection end is inclusive. Selecting 2..4 covers c, d and e: x = 10 + 12 = 22, width 3
    // * 6 = 18, and the full 13-high band. In the second case the line feed adds no width, so the
    // first band is c and d (12 wide) and the second is e alone, one line lower at y 32.
    const SCase cases[] = {
        {"one run", u"abcdef", 2, 4, {Band(22, 20, 18, 13)}},
        {"broken by a line feed", u"abcd\nefg", 2, 5, {Band(22, 20, 12, 13), Band(10, 32, 6, 13)}},
        {"nothing selected", u"abcdef", -1, -1, {}},
    };
    for (const SCase& c : cases)
    {
        CRecordingRenderer renderer;
        ASSERT_TRUE(renderer.DrawText(Font().Get(), c.text.c_str(), &kRect, 0, 0, &white, nullptr, &white,
                                      &selection, c.start, c.end));
        ASSERT_EQ(renderer.quads.size(), c.bands.size()) << c.name;
        for (size_t i = 0; i < c.bands.size(); ++i)
        {
            EXPECT_EQ(renderer.quads[i].quad, c.bands[i]) << c.name << ", band " << i;
            // The band takes the selection colour, even though the background pointer is null.
            EXPECT_EQ(renderer.quads[i].argb, 0xFF0000FFu) << c.name;
        }
    }
    // A transparent selection colour draws no band.
    CRecordingRenderer renderer;
    const CColor none(0u);
    // The transparent colour has alpha 0, so no quad is recorded.
    ASSERT_TRUE(renderer.DrawText(Font().Get(), u"abc", &kRect, 0, 0, &white, nullptr, &white, &none, 0, 2));
    EXPECT_TRUE(renderer.quads.empty());
}

TEST(TextRender, BackgroundUnderlineAndStrikeThroughFollowEachLine)
{
    const CColor text(0xFF112233u), background(0x80FFFFFFu);
    CRecordingRenderer renderer;
    const CRect rect(10, 20, 40, 100);
    // The background colour is half transparent (alpha 0x80) and is recorded exactly as given.
    // Right alignment in 40 puts "ab" (12 wide) at 10 + 28 = 38 and "cde" (18 wide) at 10 + 22 =
    // 32.
    ASSERT_TRUE(renderer.DrawText(Font().Get(), u"ab\ncde", &rect,
                                  CTextRender::kFlagRight | CTextRender::kFlagUnderline |
                                      CTextRender::kFlagStrikethrough,
                                  0, &text, &background, nullptr, nullptr, -1, -1));
    // Right-aligned: "ab" starts at 28, "cde" at 22.
    ASSERT_EQ(renderer.quads.size(), 2u);
    EXPECT_EQ(renderer.quads[0].quad, Band(38, 20, 12, 13));
    EXPECT_EQ(renderer.quads[1].quad, Band(32, 32, 18, 13));
    EXPECT_EQ(renderer.quads[0].argb, 0x80FFFFFFu);
    // Per line, both as long as the line: the underline one row below the baseline (drawn at row 9
    // of the line: baseline 8 under a top padding of 1), then the strike-through across the middle
    // of the "x" (ink rows 2 to 8).
    ASSERT_EQ(renderer.lines.size(), 4u);
    const struct
    {
        float x1, x2, y;
    } expected[] = {{38, 50, 30}, {38, 50, 25}, {32, 50, 42}, {32, 50, 37}};
    // The lines come in pairs for each line of text, underline first, then strike-through, and
    // they use the text colour.
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(renderer.lines[i].from, CPointF(expected[i].x1, expected[i].y)) << i;
        EXPECT_EQ(renderer.lines[i].to, CPointF(expected[i].x2, expected[i].y)) << i;
        EXPECT_EQ(renderer.lines[i].argb, 0xFF112233u) << i;
    }
}

// Ink rows (first, last) of a glyph's picture in a made font, counted from the glyph's top.
std::pair<int, int> InkRows(const mvtools::FontMakerResult& made, const mv::graphics::FontGlyph& glyph)
{
    // Ink is a texture pixel whose alpha byte is above 128. A glyph with no ink returns (-1, -1).
    int first = -1, last = -1;
    for (int j = 0; j < glyph.m_Height; ++j)
    {
        for (int i = 0; i < glyph.m_Width; ++i)
        {
            if ((made.m_Pixels[size_t(glyph.m_Y + j) * made.m_Width + size_t(glyph.m_X + i)] >> 24) > 128)
            {
                first = first < 0 ? j : first;
                last = j;
            }
        }
    }
    return {first, last};
}

TEST(TextRender, MadeFontsStrikeThroughTheLowerCaseMiddleAndUnderlineJustBelowTheBaseline)
{
    int previousGap = 0;
    // The three sizes check that the underline gap scales with the font. previousGap keeps the
    // truncated gap of the last size, so each gap must be at least as wide as the one before it.
    for (int pixelSize : {12, 20, 40})
    {
        mvtools::TrueTypeFontOptions options;
        options.m_Characters = u"xH";
        options.m_PixelSize = pixelSize;
        mvtools::FontMakerResult made;
        ASSERT_TRUE(mvtools::RenderTrueTypeFont(options, made)) << "the DejaVu font is needed";
        mvtest::CStoredFont stored;
        ASSERT_TRUE(stored.Load(mvtools::MakeFontDump(made)));
        const CFont& font = stored.Font();
        const mv::graphics::FontGlyph* x = font.FindGlyph(u'x');
        ASSERT_NE(x, nullptr);
        const auto [inkTop, inkBottom] = InkRows(made, *x);

        CRecordingRenderer renderer;
        const CRect rect(10, 20, 400, 200);
        const CColor white;
        ASSERT_TRUE(renderer.DrawText(&font, u"xHx", &rect,
                                      CTextRender::kFlagUnderline | CTextRender::kFlagStrikethrough, 0,
                                      &white, nullptr, nullptr, nullptr, -1, -1));
        ASSERT_EQ(renderer.lines.size(), 2u) << pixelSize;
        // Both lines must run the full text width from the rectangle's left edge, with no
        // alignment applied.
        const float width = float(font.GetTextWidth(u"xHx"));
        // The glyph's picture starts at the line's top plus its top offset.
        const float top = float(rect.y + x->m_TopOffset);
        const float inkHeight = float(inkBottom - inkTop + 1);
        const auto& underline = renderer.lines[0];
        const auto& strike = renderer.lines[1];
        for (const auto& line : {underline, strike})
        {
            EXPECT_EQ(line.from.x, float(rect.x)) << pixelSize;
            EXPECT_EQ(line.to.x, float(rect.x) + width) << pixelSize;
        }
        const float middle = top + float(inkTop) + inkHeight / 2.0f;
        // The strike-through may stray from the middle of the x's ink by at most a quarter of its
        // ink height.
        EXPECT_NEAR(strike.from.y, middle, inkHeight / 4.0f) << pixelSize;
        const float gap = underline.from.y - (top + float(inkBottom));
        EXPECT_GE(gap, 1.0f) << pixelSize;
        // The underline must clear the ink by at least one pixel, and by at most a sixth of the
        // pixel size plus one.
        EXPECT_LE(gap, float(pixelSize) / 6.0f + 1.0f) << pixelSize;
        EXPECT_GE(gap, float(previousGap)) << pixelSize;
        previousGap = int(gap);
    }
    // At 40 pixels the gap must exceed 2, so it has grown beyond the smallest sizes.
    EXPECT_GT(previousGap, 2);
}

TEST(TextRender, AlignedTextIsAnchoredAtThePoint)
{
    const CColor background(0xFF000000u);
    struct SCase
    {
        int32_t horizontal, vertical;
        CQuad band;
    };
    // "ab" is 12 wide; its band is 13 high, its lines 10 + 2 apart.
    const SCase cases[] = {
        {0, 1, Band(494, 288, 12, 13)}, // bottom centre at (500, 300)
        {1, 0, Band(488, 294, 12, 13)}, // right, vertically centred
        {2, 2, Band(500, 300, 12, 13)}, // from the point
    };
    for (const SCase& c : cases)
    {
        CRecordingRenderer renderer;
        renderer.DrawTextAligned(Font().Get(), u"ab", 500.0f, 300.0f, c.horizontal, c.vertical, 0.0f, nullptr,
                                 &background);
        ASSERT_EQ(renderer.quads.size(), 1u) << c.horizontal << "," << c.vertical;
        EXPECT_EQ(renderer.quads[0].quad, c.band) << c.horizontal << "," << c.vertical;
    }
    CRecordingRenderer renderer;
    // An empty string and a null font must both draw nothing, and the results of these calls are
    // not checked.
    renderer.DrawTextAlignedString(Font().Get(), u"", 500.0f, 300.0f, 0, 0, 0.0f, nullptr, &background);
    renderer.DrawTextAligned(nullptr, u"ab", 500.0f, 300.0f, 0, 0, 0.0f, nullptr, &background);
    EXPECT_TRUE(renderer.quads.empty());
}
