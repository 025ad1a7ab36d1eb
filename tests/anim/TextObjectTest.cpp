/*
 * Tests the text object: how its flags become text-render flags, how wrapped text that overflows
 * its box grows the box and the quad about a kept edge, and how its text comes from a plain string
 * or a source text. On a GL canvas it checks that drawing with a real font mirrors under the flip
 * flag, and that a reused object draws after each change of text, font, flags, width or font data
 * exactly as a new one does. CMadeFont builds a font in memory; Place and DrawSetting set each
 * object up the same way for every case.
 */
#include "anim/TextObject.h"

#include "core/Rect.h"
#include "core/TransformedRect.h"
#include "graphics/Font.h"
#include "graphics/Surface.h"
#include "graphics/TextRender.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "tests/anim/AnimGlSupport.h"
#include "tools/lib/FontMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using mv::core::CPointF;
using mv::core::CQuad;
using mv::core::CRectF;
using mv::misc::anim::CTextObject;

// A DejaVu font from the font maker; its texture is made only for drawing.
class CMadeFont
{
public:
    // Renders the font at the given pixel size, serialises it and copies the dump into 32-bit
    // words so the font data are aligned; the word count rounds up, so a 10-byte dump takes 3
    // words with the last two bytes zero.
    bool Make(int pixelSize = 16)
    {
        mvtools::TrueTypeFontOptions options;
        options.m_Characters = mvtools::DefaultFontCharacters();
        options.m_PixelSize = pixelSize;
        if (!mvtools::RenderTrueTypeFont(options, m_Made))
            return false;
        const std::string dump = mvtools::MakeFontDump(m_Made);
        // A new block made while the old one lives: data made again take another address, as a
        // reload's do.
        std::vector<uint32_t> storage((dump.size() + 3) / 4, 0);
        std::memcpy(storage.data(), dump.data(), dump.size());
        // The dump is checked before the font is pointed at it; on failure the font keeps its
        // earlier data and storage.
        if (!mv::graphics::IsFontDataValid(storage.data(), dump.size()))
            return false;
        m_Font.SetData(reinterpret_cast<const mv::graphics::FontData*>(storage.data()));
        // Moving the vector keeps its buffer, so the pointer just handed to the font stays valid;
        // the old block is freed only now, after the font has moved off it.
        m_Storage = std::move(storage);
        return true;
    }
    // Needs Make first: the surface takes the made font's size, cast to 16 bits, and its pixels. A
    // second call replaces the texture the font draws with.
    bool MakeTexture()
    {
        mv::graphics::CSurface* surface = mv::graphics::CTextureManager::Instance().CreateSurface(
            uint16_t(m_Made.m_Width), uint16_t(m_Made.m_Height));
        if (surface == nullptr || !surface->UploadPixels(m_Made.m_Pixels.data()))
            return false;
        m_Texture = std::make_unique<mv::graphics::CTexture>(surface);
        m_Font.SetTexture(m_Texture.get());
        return true;
    }
    const mv::graphics::CFont* Font() const { return &m_Font; }

private:
    mvtools::FontMakerResult m_Made;
    std::vector<uint32_t> m_Storage;
    mv::graphics::CFont m_Font;
    std::unique_ptr<mv::graphics::CTexture> m_Texture;
};

// A text object at (50, 10) with a centred 100 x 20 quad and a 100 x 20 box.
void Place(CTextObject& text, const mv::graphics::CFont* font, uint32_t flags)
{
    text.SetFont(font);
    text.SetTextFlags(flags);
    text.SetPosition(CPointF(50, 10));
    // The quad is centred on the position, so in world space it spans (0, 0) to (100, 20).
    text.SetQuad(CQuad(-50, -10, 100, 20));
    text.SetTextRect(CRectF(0, 0, 100, 20), true);
}

CQuad WorldQuad(const CTextObject& text)
{
    // The quad after the object's transform, in the world coordinates the wrap test measures.
    return mv::core::TransformedRectToQuad(text.GetTransform());
}

const std::u16string kLong = u"A text much longer than one line of the box wraps onto more lines";

TEST(TextObject, FlagsMapToTheTextRenderFlags)
{
    struct SCase
    {
        uint32_t flags;
        uint32_t render;
    };
    // Each case pins the render flags that one set of object flags yields; the first case uses the
    // default flags, and the fourth uses object flags that map to no render flag.
    const SCase cases[] = {{0x1492, 0x0040 | 0x0200 | 0x0008},
                           {0x1 | 0x8, 0x0020 | 0x0100},
                           {0x4 | 0x20, 0x0080 | 0x0400},
                           {0x40 | 0x200 | 0x800, 0},
                           {0, 0}};
    for (const SCase& c : cases)
    {
        CTextObject text;
        text.SetTextFlags(c.flags);
        EXPECT_EQ(text.GetRenderFlags(), c.render) << std::hex << c.flags;
    }
    // A new object starts with the flags of the first case.
    EXPECT_EQ(CTextObject().GetTextFlags(), 0x1492u);
}

TEST(TextObject, WrappedTextGrowsTheQuadAboutItsAnchor)
{
    CMadeFont font;
    ASSERT_TRUE(font.Make());
    // The height the box needs: the bottom of the last character laid out in it.
    mv::graphics::CTextRender layout;
    const mv::core::CRect box(0, 0, 100, 20);
    mv::core::CRect last;
    // Laid out in a box 100 wide with the render flags that the default object flags map to, from
    // the first character to the last.
    ASSERT_TRUE(layout.GetCharRect(font.Font(), kLong.c_str(), &box, 0x0040 | 0x0200 | 0x0008, 0,
                                   uint32_t(kLong.size() - 1), last));
    const float height = float(last.y + last.height);
    // Over 40 means the text overflows the 20-high box, so the object has to grow.
    ASSERT_GT(height, 40.0f) << "the text takes several lines";

    struct SCase
    {
        const char* what;
        uint32_t flags;
        float top;
        float bottom;
    };
    // The cases differ only in which edge the growth keeps. The quad first spans 0..20, so with a
    // height of 60 the top case spans 0..60, the centre case -20..40 and the bottom case -40..20.
    const SCase cases[] = {
        {"top kept", 0x1000 | 0x2 | 0x10 | 0x80 | 0x200, 0.0f, height},
        {"centre kept", 0x1000 | 0x2 | 0x10 | 0x80 | 0x400, 10.0f - height / 2, 10.0f + height / 2},
        {"bottom kept", 0x1000 | 0x2 | 0x10 | 0x80 | 0x800, 20.0f - height, 20.0f}};
    for (const SCase& c : cases)
    {
        CTextObject text;
        Place(text, font.Font(), c.flags);
        text.SetTextId(kLong);
        // The box keeps its width and grows to the laid-out height; the quad grows with it while x
        // stays 0..100.
        EXPECT_EQ(text.GetTextRect(), CRectF(0.0f, 0.0f, 100.0f, height)) << c.what;
        const CQuad quad = WorldQuad(text);
        EXPECT_NEAR(quad.corners[0].y, c.top, 1e-3f) << c.what;
        EXPECT_NEAR(quad.corners[2].y, c.bottom, 1e-3f) << c.what;
        EXPECT_NEAR(quad.corners[0].x, 0.0f, 1e-3f) << c.what;
        EXPECT_NEAR(quad.corners[2].x, 100.0f, 1e-3f) << c.what;
    }
}

TEST(TextObject, FittingTextAndEmptyBoxesKeepTheQuad)
{
    CMadeFont font;
    ASSERT_TRUE(font.Make());
    CTextObject fitting;
    // Two characters fit on one line, so neither the box nor the quad changes.
    Place(fitting, font.Font(), 0x1492);
    fitting.SetTextId(u"Hi");
    EXPECT_EQ(fitting.GetTextRect(), CRectF(0, 0, 100, 20));
    EXPECT_EQ(fitting.GetQuad(), CQuad(-50, -10, 100, 20));

    // A box of no width prevents resizing; a box away from (0, 0) moves there at the first layout.
    CTextObject empty;
    empty.SetFont(font.Font());
    empty.SetQuad(CQuad(-50, -10, 100, 20));
    empty.SetTextRect(CRectF(5, 5, 0, 20), true);
    empty.SetTextId(kLong);
    // Despite the long text the quad keeps its size, and the box's (5, 5) corner has moved to the
    // origin.
    EXPECT_EQ(empty.GetQuad(), CQuad(-50, -10, 100, 20));
    EXPECT_EQ(empty.GetTextRect().x, 0.0f);
    EXPECT_EQ(empty.GetTextRect().y, 0.0f);
}

TEST(TextObject, StringTableReferencesAndPlainNumbers)
{
    CTextObject text;
    // Digits and a slash are taken as they are.
    text.SetTextId(u"12 / 35");
    EXPECT_EQ(text.GetText(), u"12 / 35");
    // In the source text a doubled dollar comes out as a single one, while the source is kept as
    // it was set.
    text.SetSourceText("$$5");
    EXPECT_EQ(text.GetText(), u"$5");
    EXPECT_EQ(text.GetSourceText(), "$$5");
    // Setting the text directly discards the source text.
    text.SetTextId(u"x");
    EXPECT_TRUE(text.GetSourceText().empty());
}

// Columns of the frame holding pixels other than the clear colour.
std::vector<bool> InkedColumns(animtest::CGlCanvas& canvas, const std::vector<uint32_t>& frame,
                               uint32_t width, uint32_t height, uint32_t clear)
{
    std::vector<bool> columns(width, false);
    for (uint32_t x = 0; x < width; ++x)
        for (uint32_t y = 0; y < height; ++y)
            columns[x] = columns[x] || canvas.Pixel(frame, x, y) != clear;
    return columns;
}

TEST(TextObjectGl, DrawsWithARealFontAndMirrorsInItsQuad)
{
    animtest::CGlData::Instance();
    constexpr uint32_t kWidth = 100, kHeight = 24, kClear = 0xFF000000u;
    animtest::CGlCanvas canvas(kWidth, kHeight);
    ASSERT_TRUE(canvas.IsValid());
    CMadeFont font;
    ASSERT_TRUE(font.Make());
    ASSERT_TRUE(font.MakeTexture());
    std::vector<bool> columns[2];
    // Both passes set the object up identically; only the flip flag differs, 0 and then 1.
    for (int flipped = 0; flipped < 2; ++flipped)
    {
        CTextObject text;
        text.SetFont(font.Font());
        text.SetTextFlags(0x1 | 0x10 | 0x40 | 0x200);
        text.SetPosition(CPointF(0, 0));
        text.SetQuad(CQuad(0, 0, 100, 24));
        text.SetTextRect(CRectF(0, 0, 100, 24), true);
        text.SetTextId(u"Mirror");
        text.SetColor(mv::core::CColor(0xFFFFFFFFu));
        text.SetFlipFlags(flipped ? 1 : 0);
        mv::graphics::CRenderer& renderer = canvas.Renderer();
        ASSERT_TRUE(renderer.BeginFrame());
        renderer.Clear(mv::core::CColor(kClear));
        text.Draw(renderer);
        ASSERT_TRUE(renderer.EndFrame());
        // The frame is read back after EndFrame, so the columns show the finished draw.
        columns[flipped] = InkedColumns(canvas, canvas.Frame(), kWidth, kHeight, kClear);
    }
    // Left-aligned text starts at the quad's left edge; mirrored in the quad it ends at its right edge.
    auto first = [](const std::vector<bool>& c)
    { return int(std::find(c.begin(), c.end(), true) - c.begin()); };
    auto last = [](const std::vector<bool>& c)
    { return int(c.rend() - std::find(c.rbegin(), c.rend(), true)) - 1; };
    // first finds the leftmost inked column and last the rightmost; ink over columns 2..40
    // unflipped should appear over 59..97 flipped, since 99 - 40 = 59 and 99 - 2 = 97.
    const int inked = int(std::count(columns[0].begin(), columns[0].end(), true));
    EXPECT_GT(inked, 20);
    // The word ends in the left half, so its mirror lands clearly on the other side; the flipped
    // ink count may differ by 2 columns and each edge by 1.
    EXPECT_LT(last(columns[0]), int(kWidth) / 2);
    EXPECT_NEAR(std::count(columns[1].begin(), columns[1].end(), true), inked, 2);
    EXPECT_NEAR(first(columns[0]), int(kWidth) - 1 - last(columns[1]), 1);
    EXPECT_NEAR(last(columns[0]), int(kWidth) - 1 - first(columns[1]), 1);
}

// What a text object's line breaks depend on, set as a clip would set it.
struct STextSetting
{
    CMadeFont* font;
    std::u16string text;
    uint32_t flags;
    // Width of both the quad and the box for the draw.
    float width;
    // Above 0: the font's data are made again at this pixel size before the draw, as a reload
    // replaces them under the same font.
    int remadeAt = 0;
};

// Sets every property in one fixed order, draws on a cleared 64-high canvas and returns the frame,
// so a kept object and a new one can be compared pixel for pixel.
std::vector<uint32_t> DrawSetting(animtest::CGlCanvas& canvas, CTextObject& text, const STextSetting& setting)
{
    constexpr float kHeight = 64.0f;
    text.SetFont(setting.font->Font());
    text.SetTextFlags(setting.flags);
    text.SetPosition(CPointF(0, 0));
    text.SetQuad(CQuad(0, 0, setting.width, kHeight));
    text.SetTextRect(CRectF(0, 0, setting.width, kHeight), false);
    text.SetTextId(setting.text);
    text.SetColor(mv::core::CColor(0xFFFFFFFFu));
    mv::graphics::CRenderer& renderer = canvas.Renderer();
    EXPECT_TRUE(renderer.BeginFrame());
    renderer.Clear(mv::core::CColor(0xFF000000u));
    text.Draw(renderer);
    EXPECT_TRUE(renderer.EndFrame());
    return canvas.Frame();
}

// A text object keeps its line breaks from one draw to the next: after any change of its text, font,
// flags or width it must draw what a new object set up the same way draws.
TEST(TextObjectGl, AChangedTextDrawsAsANewObjectWould)
{
    animtest::CGlData::Instance();
    animtest::CGlCanvas canvas(120, 64);
    ASSERT_TRUE(canvas.IsValid());
    CMadeFont small, large;
    ASSERT_TRUE(small.Make(16));
    ASSERT_TRUE(small.MakeTexture());
    ASSERT_TRUE(large.Make(20));
    ASSERT_TRUE(large.MakeTexture());
    constexpr uint32_t kWrapTop = 0x1 | 0x8 | CTextObject::kWordWrap;
    constexpr uint32_t kOneLineMiddle = 0x1 | 0x10;
    const std::u16string longer = u"Five six seven eight nine";
    // Each step changes one thing from the step before, named at the same index in changes: text,
    // font, flags and back, width, then the large font's data remade at 14 pixels.
    const STextSetting steps[] = {
        {&small, u"One two three four", kWrapTop, 120.0f},
        {&small, longer, kWrapTop, 120.0f},
        {&large, longer, kWrapTop, 120.0f},
        {&large, longer, kOneLineMiddle, 120.0f},
        {&large, longer, kWrapTop, 120.0f},
        {&large, longer, kWrapTop, 70.0f},
        {&large, longer, kWrapTop, 70.0f, 14},
    };
    const char* const changes[] = {"first draw", "text", "font", "flags", "flags back", "width", "font data"};
    CTextObject kept;
    std::vector<uint32_t> previous;
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        // Remaking gives the same font object new data at a new address, and a new texture, before
        // either object draws.
        if (steps[i].remadeAt > 0)
        {
            ASSERT_TRUE(steps[i].font->Make(steps[i].remadeAt));
            ASSERT_TRUE(steps[i].font->MakeTexture());
        }
        const std::vector<uint32_t> drawn = DrawSetting(canvas, kept, steps[i]);
        CTextObject fresh;
        // The fresh object has no history, so it shows what the kept one must draw after the
        // change.
        EXPECT_TRUE(drawn == DrawSetting(canvas, fresh, steps[i])) << "after a change of " << changes[i];
        // Each change must alter the picture, or the comparison above would prove nothing; the
        // first step compares against an empty frame.
        EXPECT_TRUE(drawn != previous) << "a change of " << changes[i] << " shows";
        previous = drawn;
    }
}

} // namespace
