#include "graphics/TextRender.h"

#include "core/Color.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "graphics/D3DDevice.h"
#include "graphics/Font.h"
#include "graphics/Renderer.h"
#include "platform/gpu/GlAdapter.h"
#include "platform/gpu/HeadlessContext.h"
#include "tests/support/StoredFont.h"
#include "tools/lib/FontMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using mv::core::CColor;
using mv::core::CRect;
using mv::graphics::CD3DDevice;
using mv::graphics::CFont;
using mv::graphics::CRenderer;
using mv::graphics::CTextRender;
using mv::graphics::FontGlyph;

namespace
{

constexpr uint32_t kWidth = 160;
constexpr uint32_t kHeight = 60;

// The renderer on the OpenGL device over a headless context, one design unit per pixel.
class CGlText
{
public:
    CGlText() : m_Context(std::make_unique<plat::gpu::CHeadlessContext>(kWidth, kHeight))
    {
        CD3DDevice::Instance()->Release(false);
        CD3DDevice::Instance()->SetAdapterFactory([] { return std::make_unique<plat::gpu::CGlAdapter>(); });
        m_Renderer.SetContext(m_Context.get());
        m_Renderer.SetSourceSize(kWidth, kHeight);
        m_Renderer.SetScreenMode(false, true, kWidth, kHeight);
    }

    ~CGlText()
    {
        // The device must go while its context still exists.
        m_Renderer.ReleaseDeviceObjects(false);
    }

    bool IsValid() const { return m_Context->IsValid() && CD3DDevice::Instance()->GetDevice() != nullptr; }
    CRenderer& Renderer() { return m_Renderer; }

private:
    std::unique_ptr<plat::gpu::CHeadlessContext> m_Context;
    CRenderer m_Renderer;
};

// A DejaVu font from the font maker, its texture on a surface of the texture manager.
class CMadeFont
{
public:
    bool Make(const std::u16string& characters,
              const std::string& path = mvtools::TrueTypeFontOptions().m_FontPath, int pixelSize = 20)
    {
        mvtools::TrueTypeFontOptions options;
        options.m_FontPath = path;
        options.m_Characters = characters;
        options.m_PixelSize = pixelSize;
        return mvtools::RenderTrueTypeFont(options, m_Made) && m_Font.Load(mvtools::MakeFontDump(m_Made)) &&
               m_Font.AttachTexture(m_Made);
    }

    CFont& Font() { return m_Font.Font(); }
    // Coverage of the texture pixel (x, y), 0..255.
    uint32_t Coverage(int x, int y) const
    {
        return m_Made.m_Pixels[size_t(y) * m_Made.m_Width + size_t(x)] >> 24;
    }

private:
    mvtools::FontMakerResult m_Made;
    mvtest::CStoredFont m_Font;
};

// One channel value per pixel and channel, as float, for blending the expected picture.
struct SCanvas
{
    std::vector<float> rgb = std::vector<float>(size_t(kWidth) * kHeight * 3, 0.0f);

    void Fill(int left, int top, int width, int height, const float colour[3])
    {
        for (int y = top; y < top + height; ++y)
        {
            for (int x = left; x < left + width; ++x)
            {
                for (int c = 0; c < 3; ++c)
                    rgb[(size_t(y) * kWidth + size_t(x)) * 3 + size_t(c)] = 255.0f * colour[c];
            }
        }
    }

    // The glyph's picture in `colour` (channel factors 0..1) over what is there, at (left, top).
    void Blend(const CMadeFont& font, const FontGlyph& glyph, int left, int top, const float colour[3])
    {
        for (int j = 0; j < glyph.m_Height; ++j)
        {
            for (int i = 0; i < glyph.m_Width; ++i)
            {
                const int x = left + i, y = top + j;
                if (x < 0 || y < 0 || x >= int(kWidth) || y >= int(kHeight))
                    continue;
                const float alpha = float(font.Coverage(glyph.m_X + i, glyph.m_Y + j)) / 255.0f;
                for (int c = 0; c < 3; ++c)
                {
                    float& value = rgb[(size_t(y) * kWidth + size_t(x)) * 3 + size_t(c)];
                    value = 255.0f * colour[c] * alpha + value * (1.0f - alpha);
                }
            }
        }
    }
};

// Renders a line in white on black and tells which pixels show ink (above a faint level).
std::vector<bool> InkOf(CGlText& gl, CFont& font, const std::u16string& text)
{
    const CColor white, none(0u);
    const CRect rect(10, 12, 140, 40);
    CRenderer& r = gl.Renderer();
    std::vector<uint32_t> frame;
    uint32_t width = 0, height = 0;
    if (!r.BeginFrame() ||
        !r.DrawTextString(&font, text, &rect, 0, 0, &white, &none, &white, &none, -1, -1) || !r.EndFrame() ||
        !r.CaptureBackBuffer(frame, width, height, CRect()))
        return {};
    std::vector<bool> ink(frame.size());
    for (size_t i = 0; i < frame.size(); ++i)
        ink[i] = (frame[i] & 0xFF) >= 64;
    return ink;
}

// The narrowest blank, row by row, between the ink of the line's first `split` characters and the
// ink of the characters after them: the gap a reader sees between the two parts.
int NarrowestGap(CGlText& gl, CFont& font, const std::u16string& text, size_t split)
{
    const std::vector<bool> line = InkOf(gl, font, text);
    const std::vector<bool> head = InkOf(gl, font, text.substr(0, split));
    int narrowest = int(kWidth);
    for (uint32_t y = 0; y < kHeight && !line.empty() && !head.empty(); ++y)
    {
        int headRight = -1, tailLeft = -1;
        for (uint32_t x = 0; x < kWidth; ++x)
        {
            const size_t i = size_t(y) * kWidth + x;
            if (head[i])
                headRight = int(x);
            else if (line[i] && tailLeft < 0)
                tailLeft = int(x);
        }
        if (headRight >= 0 && tailLeft >= 0)
            narrowest = std::min(narrowest, tailLeft - headRight - 1);
    }
    return narrowest;
}

} // namespace

TEST(TextRenderGl, GlyphPixelsLandWhereTheLayoutPutsThem)
{
    CGlText gl;
    ASSERT_TRUE(gl.IsValid());
    const std::u16string text = u"Hi lo";
    CMadeFont made;
    ASSERT_TRUE(made.Make(u"Hilo"));
    // Yellow font: white text shows yellow, red selected text red.
    made.Font().SetColor(CColor(0xFFFFFF00u));
    const CColor white, red(0xFFFF0000u), none(0u), blue(0xFF0000FFu);
    const CRect rect(10, 12, 140, 40);
    constexpr int32_t kSelectionStart = 3;

    CRenderer& r = gl.Renderer();
    ASSERT_TRUE(r.BeginFrame());
    ASSERT_TRUE(
        r.DrawTextString(&made.Font(), text, &rect, 0, 0, &white, &blue, &red, &none, kSelectionStart, 10));
    ASSERT_TRUE(r.EndFrame());
    std::vector<uint32_t> frame;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(r.CaptureBackBuffer(frame, width, height, CRect()));
    ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight);

    // The picture the layout predicts: the line's blue band, then over it each glyph at its
    // character's rectangle, less the padding.
    SCanvas expected;
    CTextRender layout;
    const CFont& font = made.Font();
    mv::core::CPoint size;
    ASSERT_TRUE(layout.MeasureText(&font, text.c_str(), &rect, 0, 0, size));
    const float onlyBlue[3] = {0, 0, 1};
    expected.Fill(rect.x, rect.y, size.x, size.y, onlyBlue);
    int glyphsDrawn = 0;
    for (uint32_t i = 0; i < text.size(); ++i)
    {
        const FontGlyph* glyph = font.FindGlyph(text[i]);
        ASSERT_NE(glyph, nullptr);
        CRect charRect;
        ASSERT_TRUE(layout.GetCharRect(&font, text.c_str(), &rect, 0, 0, i, charRect));
        const float yellow[3] = {1, 1, 0}, onlyRed[3] = {1, 0, 0};
        expected.Blend(made, *glyph, charRect.x - font.GetPaddingLeft(), charRect.y + glyph->m_TopOffset,
                       int32_t(i) >= kSelectionStart ? onlyRed : yellow);
        glyphsDrawn += glyph->m_Width > 0 ? 1 : 0;
    }
    EXPECT_EQ(glyphsDrawn, 4) << "the space has no picture";

    int lit = 0;
    for (uint32_t y = 0; y < kHeight; ++y)
    {
        for (uint32_t x = 0; x < kWidth; ++x)
        {
            const uint32_t pixel = frame[size_t(y) * kWidth + x];
            for (int c = 0; c < 3; ++c)
            {
                const int actual = int((pixel >> (16 - 8 * c)) & 0xFF);
                const int wanted = int(std::lround(expected.rgb[(size_t(y) * kWidth + x) * 3 + size_t(c)]));
                ASSERT_NEAR(actual, wanted, 3) << "pixel " << x << "," << y << " channel " << c;
            }
            lit += (pixel & 0xFFFFFFu) != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 40) << "the glyphs showed";
}

// An italic "f" leans: its tail reaches left under the letter before it and its hook right over the
// space after it. Drawn where the font puts it, it keeps the space after it about as wide as an "o"
// does, and sits as close to its neighbours in "left" as an "l" does in "lelt".
TEST(TextRenderGl, ItalicLettersKeepTheSpacesAroundThem)
{
    CGlText gl;
    ASSERT_TRUE(gl.IsValid());
    CMadeFont made;
    ASSERT_TRUE(made.Make(u"ofthel", "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf", 17));
    CFont& font = made.Font();
    const int afterO = NarrowestGap(gl, font, u"o the", 1);
    ASSERT_GE(afterO, 4) << "a space shows";
    EXPECT_GE(NarrowestGap(gl, font, u"of the", 2), afterO - 1);
    EXPECT_LE(NarrowestGap(gl, font, u"left", 2), NarrowestGap(gl, font, u"lelt", 2)) << "before the f";
    EXPECT_LE(NarrowestGap(gl, font, u"left", 3), NarrowestGap(gl, font, u"lelt", 3)) << "after the f";
}
