// Feeds every input to the font data check (as a dump), to the property file compiler and to the
// font declaration reader; a block that passes the check must be safe to read, and a compiled block
// must always pass it. A block that passes is also measured and framed as the game's labels and
// speech bubbles do it, whatever its metrics: the far edges of its characters must stay inside the
// int range, and a sprite sized to the measured text must draw.
#include "core/Rect.h"
#include "core/RectF.h"
#include "core/ResourceDeclarations.h"
#include "graphics/Font.h"
#include "graphics/FontBuilder.h"
#include "graphics/Renderer.h"
#include "graphics/Sprite.h"
#include "graphics/Surface.h"
#include "graphics/TextRender.h"
#include "graphics/Texture.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// Takes the frame's draws without a device; a rectangle in whole units must be whole and in range.
class CFrameRenderer : public mv::graphics::CRenderer
{
public:
    void DrawImageUV(const mv::graphics::CTexture*, const mv::core::CRectF& rect, const float[4],
                     const mv::core::CColor&) override
    {
        for (float value : {rect.x, rect.y, rect.width, rect.height})
        {
            if (!(std::fabs(value) <= 2147483648.0f) || value != std::trunc(value))
                __builtin_trap();
        }
    }
};

bool InIntRange(int64_t value)
{
    return value >= INT32_MIN && value <= INT32_MAX;
}

// As a multi-line label measures its height (the bottom of its last character, word-wrapped) and a
// single-line one its size, then frames the text with a sprite of that size in whole units.
void MeasureAndFrame(const mv::graphics::CFont& font, const std::u16string& text)
{
    static mv::graphics::CTextRender s_Render;
    static CFrameRenderer s_Renderer;
    static mv::graphics::CSurface s_Surface(16, 16, 0);
    static mv::graphics::CTexture s_Texture(&s_Surface);
    if (text.empty())
        return;
    const mv::core::CRect box(3, 5, 200, 40);
    mv::core::CRect last;
    if (s_Render.GetCharRect(&font, text.c_str(), &box, mv::graphics::CTextRender::kFlagWordWrap,
                             uint32_t(text.size()), uint32_t(text.size() - 1), last) &&
        (!InIntRange(int64_t(last.x) + last.width) || !InIntRange(int64_t(last.y) + last.height)))
        __builtin_trap();
    mv::core::CPoint size;
    s_Render.MeasureText(&font, text.c_str(), &box, 0, uint32_t(text.size()), size);
    mv::graphics::CSprite frame(&s_Texture);
    frame.SetFlags(mv::graphics::CSprite::kFlagWholeUnits);
    frame.RenderInRect(&s_Renderer, mv::core::CRectF(float(last.x), float(last.y), float(size.x) * 1.5f,
                                                     float(int64_t(last.y) + last.height) + 20.0f));
}

void ReadAsDump(const uint8_t* data, size_t size)
{
    std::vector<uint32_t> storage((size + 3) / 4);
    if (size > 0)
        std::memcpy(storage.data(), data, size);
    if (!mv::graphics::IsFontDataValid(storage.data(), size))
        return;
    mv::graphics::CFont font;
    font.SetData(reinterpret_cast<const mv::graphics::FontData*>(storage.data()));
    std::u16string text;
    for (uint32_t i = 0; i < font.GetGlyphCount(); ++i)
    {
        const mv::graphics::FontGlyph& glyph = font.GetGlyphTable()[i];
        if (font.FindGlyph(glyph.m_Code) != &glyph)
            __builtin_trap();
        text += char16_t(glyph.m_Code);
    }
    volatile int sink = font.GetTextWidth(text);
    (void)sink;
    int32_t value = 0;
    volatile bool refused = mv::graphics::FindMetricOutOfRange(*font.GetData(), value) != nullptr;
    (void)refused;
    MeasureAndFrame(font, text);
}

void Compile(const uint8_t* data, size_t size)
{
    std::string remembered;
    mv::graphics::CFontBuilder builder(remembered);
    builder.Parse(reinterpret_cast<const char*>(data), size);
    const std::vector<unsigned char> block = builder.Build(64, 64);
    std::vector<uint32_t> storage(block.size() / 4);
    std::memcpy(storage.data(), block.data(), block.size());
    if (!mv::graphics::IsFontDataValid(storage.data(), block.size()))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadAsDump(data, size);
    Compile(data, size);
    mv::core::CResourceDeclarations declarations;
    declarations.LoadBuffer(reinterpret_cast<const char*>(data), size, nullptr);
    declarations.LoadBuffer(reinterpret_cast<const char*>(data), size, "group");
    return 0;
}
