/*
 * Draws a walk's glyphs. OnBegin works out the normal and selected colours and the font's device
 * texture, and OnLine fills each line's background band at once. OnChar queues two triangles per
 * glyph, and OnEnd transforms, clips and draws them one glyph at a time. Setup must run before the
 * walk, because every callback reads the renderer, state cache and draw context it stores.
 */
#include "graphics/textwalk/WalkModuleNormalRender.h"

#include "core/Color.h"
#include "core/Quad.h"
#include "core/Rect.h"
#include "graphics/DrawContext.h"
#include "graphics/Font.h"
#include "graphics/RenderStateCache.h"
#include "graphics/Renderer.h"
#include "graphics/Surface.h"
#include "graphics/Texture.h"
#include "platform/gpu/GpuTypes.h"

#include <algorithm>

namespace mv::graphics
{

namespace
{

constexpr uint32_t kVerticesPerGlyph = 6;

// The device texture that holds the font's glyph pictures, loaded on demand; null when the font
// has none.
plat::gpu::CTexture* GlyphTexture(const CFont& font)
{
    const CTexture* texture = font.GetTexture();
    CSurface* surface = texture ? texture->GetSurface() : nullptr;
    return surface ? surface->GetDeviceTexture() : nullptr;
}

// Without a colour, a default-constructed one is used; it is modulated by the draw context's
// colour, then by the font's colour, and packed as ARGB.
uint32_t GlyphColour(const core::CColor* colour, const CDrawContext& context, const CFont& font)
{
    const core::CColor base = colour ? *colour : core::CColor();
    return base.Modulated(context.GetColor()).Modulated(font.GetColor()).ToARGB();
}

Vertex GlyphVertex(float x, float y, float u, float v, uint32_t colour)
{
    Vertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.diffuse = colour;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

} // namespace

void CTextRender::WalkModuleNormalRender::Setup(CRenderer& renderer, CDrawContext& context)
{
    m_Renderer = &renderer;
    m_StateCache = &renderer.GetRenderStateCache();
    m_Context = &context;
}

bool CTextRender::WalkModuleNormalRender::OnBegin(Params& params)
{
    m_Vertices.clear();
    m_TextColour = GlyphColour(params.textColour, *m_Context, *params.font);
    // Without a selected-text colour, selected glyphs keep the text colour.
    const core::CColor* selected = params.selectedTextColour ? params.selectedTextColour : params.textColour;
    m_SelectedTextColour = GlyphColour(selected, *m_Context, *params.font);
    m_DeviceTexture = GlyphTexture(*params.font);
    return true;
}

bool CTextRender::WalkModuleNormalRender::OnLine(Params& params, uint32_t, int32_t y, int32_t x,
                                                 int32_t width)
{
    // No band is drawn when there is no background colour or it packs to ARGB zero.
    if (params.backgroundColour == nullptr || params.backgroundColour->ToARGB() == 0)
        return true;
    const core::CQuad band(float(int64_t(params.rect->x) + x), float(int64_t(params.rect->y) + y),
                           float(width), params.cellHeight);
    m_Renderer->FillQuad(band, *params.backgroundColour);
    return true;
}

bool CTextRender::WalkModuleNormalRender::OnChar(Params& params, const CharInfo& info)
{
    // Without a glyph texture nothing is queued, so OnEnd draws nothing either.
    if (m_DeviceTexture == nullptr)
        return true;
    const int64_t index = info.index;
    // The selection range includes both of its ends.
    const bool selected = index >= params.selectionStart && index <= params.selectionEnd;
    const uint32_t colour = selected ? m_SelectedTextColour : m_TextColour;
    const FontGlyph& glyph = *info.glyph;
    // The quad starts left of the pen by the font's left padding and below the line top by the
    // glyph's own offset.
    const float left = float(int64_t(params.rect->x) + info.x - params.font->GetPaddingLeft());
    const float top = float(int64_t(params.rect->y) + info.y + glyph.m_TopOffset);
    const float right = left + float(glyph.m_Width);
    const float bottom = top + float(glyph.m_Height);
    // Room for the whole text; since the vector keeps its capacity, this allocates only when a
    // text is longer than any earlier one.
    m_Vertices.reserve(size_t(params.length) * kVerticesPerGlyph);
    // Triangles (left,top)(right,top)(left,bottom) and (left,bottom)(right,top)(right,bottom)
    // cover the glyph rectangle.
    m_Vertices.push_back(GlyphVertex(left, top, glyph.m_ULeft, glyph.m_VTop, colour));
    m_Vertices.push_back(GlyphVertex(right, top, glyph.m_URight, glyph.m_VTop, colour));
    m_Vertices.push_back(GlyphVertex(left, bottom, glyph.m_ULeft, glyph.m_VBottom, colour));
    m_Vertices.push_back(GlyphVertex(left, bottom, glyph.m_ULeft, glyph.m_VBottom, colour));
    m_Vertices.push_back(GlyphVertex(right, top, glyph.m_URight, glyph.m_VTop, colour));
    m_Vertices.push_back(GlyphVertex(right, bottom, glyph.m_URight, glyph.m_VBottom, colour));
    return true;
}

bool CTextRender::WalkModuleNormalRender::OnEnd(Params&)
{
    // The blend mode is set once, from the draw context, before any glyph is drawn.
    m_StateCache->SetBlendMode(m_Context->GetBlendMode());
    // Each glyph is clipped by itself; clipping may turn its six vertices into more, never past the
    // draw context's buffer.
    Vertex buffer[CDrawContext::kMaxVertices];
    for (size_t first = 0; first + kVerticesPerGlyph <= m_Vertices.size(); first += kVerticesPerGlyph)
    {
        std::copy_n(m_Vertices.begin() + ptrdiff_t(first), kVerticesPerGlyph, buffer);
        uint32_t count = kVerticesPerGlyph;
        // Turns design units into window pixels and clips unless the renderer disables clipping;
        // count may change, and below 3 the glyph is clipped away entirely.
        m_Context->TransformVertices(buffer, count, m_Renderer->IsClipDisabled());
        if (count < 3)
            continue;
        m_StateCache->SetTexture(0, m_DeviceTexture);
        m_StateCache->DrawPrimitive(plat::gpu::PT_TRIANGLELIST, buffer, count);
    }
    return true;
}

} // namespace mv::graphics
