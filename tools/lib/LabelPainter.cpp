/*
 * Paints UTF-16 captions onto a CCanvas with glyphs from a TrueType font, which is rendered once
 * per pixel size and kept in m_Fonts. GetFont renders or fetches the atlas. Measure adds up glyph
 * advances. Draw uses that width to centre the text, then stamps every glyph at each offset of a
 * square ring in the outline colour, and last at offset zero in the ink colour so the ink lands on
 * top. A glyph's coverage of a canvas pixel is the alpha byte of its atlas texel.
 */
#include "tools/lib/LabelPainter.h"

#include "tools/lib/Canvas.h"
#include "tools/lib/FontMaker.h"

#include <cstdio>

namespace mvtools
{

namespace
{

// Every character a caption of the demo uses: Latin letters, digits and punctuation.
std::u16string CaptionCharacters()
{
    // Codes '!' to '~' are printable ASCII without the space, 94 characters. A space therefore has
    // no glyph, and both measuring and drawing advance by the font's m_Space for it.
    std::u16string characters;
    for (char16_t code = u'!'; code <= u'~'; ++code)
        characters += code;
    return characters;
}

// Linear scan that returns the first glyph with the code. Null means the character was not
// rendered, and callers then step by m_Space instead.
const FontMakerGlyph* FindGlyph(const FontMakerResult& font, char16_t code)
{
    for (const FontMakerGlyph& glyph : font.m_Glyphs)
    {
        if (glyph.m_Code == code)
            return &glyph;
    }
    return nullptr;
}

} // namespace

CLabelPainter::CLabelPainter(std::string fontPath) : m_FontPath(std::move(fontPath)) {}

CLabelPainter::~CLabelPainter() = default;

// A failed render is also cached, as a null pointer, so later calls for that size return null at
// once without rendering again or printing the message again.
const FontMakerResult* CLabelPainter::GetFont(int pixelSize)
{
    auto found = m_Fonts.find(pixelSize);
    if (found != m_Fonts.end())
        return found->second.get();
    TrueTypeFontOptions options;
    options.m_FontPath = m_FontPath;
    options.m_PixelSize = pixelSize;
    options.m_Padding = 0;
    options.m_Characters = CaptionCharacters();
    options.m_TextureWidth = 1024;
    auto font = std::make_unique<FontMakerResult>();
    if (!RenderTrueTypeFont(options, *font))
    {
        std::fprintf(stderr, "cannot render the caption font %s at %i pixels\n", m_FontPath.c_str(),
                     pixelSize);
        font.reset();
    }
    // The entry is stored even when `font` was reset, which is what makes the failure sticky for
    // this pixel size.
    return m_Fonts.emplace(pixelSize, std::move(font)).first->second.get();
}

int CLabelPainter::Measure(const std::u16string& text, int pixelSize)
{
    const FontMakerResult* font = GetFont(pixelSize);
    if (!font)
        return 0;
    int width = 0;
    for (char16_t code : text)
    {
        const FontMakerGlyph* glyph = FindGlyph(*font, code);
        width += glyph ? glyph->m_Advance : font->m_Space;
    }
    return width;
}

bool CLabelPainter::Draw(CCanvas& canvas, const std::u16string& text, int pixelSize, float centreX, float top,
                         uint32_t colour, uint32_t outline)
{
    const FontMakerResult* font = GetFont(pixelSize);
    if (!font)
        return false;
    // Measure hits the font cache here. A caption 100 pixels wide centred on 50 starts at left 0.
    const float left = centreX - float(Measure(text, pixelSize)) / 2;
    // With OutlineWidth 2 (pixel size 24 or more) the loops cover a 5x5 square of offsets, which
    // is 24 outline passes plus the final ink pass; at size 1 it is 8 passes.
    const int ring = OutlineWidth(pixelSize);
    for (int dy = -ring; dy <= ring; ++dy)
    {
        for (int dx = -ring; dx <= ring; ++dx)
        {
            if (dx != 0 || dy != 0)
                DrawGlyphs(canvas, *font, text, left, top, outline, dx, dy);
        }
    }
    // Drawn after every outline pass so the ink overwrites the outline wherever they overlap.
    DrawGlyphs(canvas, *font, text, left, top, colour, 0, 0);
    return true;
}

void CLabelPainter::DrawGlyphs(CCanvas& canvas, const FontMakerResult& font, const std::u16string& text,
                               float x, float top, uint32_t colour, int offsetX, int offsetY)
{
    float pen = x;
    for (char16_t code : text)
    {
        const FontMakerGlyph* glyph = FindGlyph(font, code);
        if (!glyph)
        {
            pen += float(font.m_Space);
            continue;
        }
        // The glyph occupies a rectangle of the atlas at (m_X, m_Y). The atlas is row-major with a
        // stride of font.m_Width texels.
        for (int row = 0; row < glyph->m_Height; ++row)
        {
            for (int column = 0; column < glyph->m_Width; ++column)
            {
                const uint32_t texel =
                    font.m_Pixels[size_t(glyph->m_Y + row) * font.m_Width + glyph->m_X + column];
                // The top byte of a 0xAARRGGBB texel is alpha; for example 0x80 gives a coverage
                // of about 0.5.
                const float coverage = float(texel >> 24) / 255.0f;
                // The pen is truncated to a whole pixel for each glyph, while the fractional
                // advance still accumulates in `pen`. m_TopOffset drops the glyph below the line's
                // top.
                canvas.Blend(int(pen) + column + offsetX, int(top) + glyph->m_TopOffset + row + offsetY,
                             colour, coverage);
            }
        }
        pen += float(glyph->m_Advance);
    }
}

} // namespace mvtools
