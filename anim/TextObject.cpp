/*
 * Lays out and draws a text object. Its text comes through the string table and is measured by one
 * shared text render, and the measured box becomes m_TextRect. A change in that box rescales the
 * quad and the keypoints. The text setters call Layout, which ends in SetTextRect, so changing the
 * text can resize the object's placement. Draw maps m_TextRect onto the quad with one matrix,
 * draws an optional nine-slice background widened by the insets, then the text. LoadFromRecord
 * sets the font, flags, box and background before the text, so Layout runs with the loaded font
 * and box.
 */
#include "anim/TextObject.h"

#include "anim/LocalSpace.h"
#include "core/FontManager.h"
#include "core/Matrix3.h"
#include "core/Rect.h"
#include "core/StringTable.h"
#include "graphics/Font.h"
#include "graphics/Renderer.h"
#include "graphics/TextRender.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mv::misc::anim
{

using mv::core::CPointF;

namespace
{

// The text render that measures every text object's text.
mv::graphics::CTextRender& SharedTextRender()
{
    // A function-local static, created on first call and shared by every text object.
    static mv::graphics::CTextRender render;
    return render;
}

// Nearest integer, halves away from zero; saturated at the int range.
int RoundToInt(float value)
{
    const float rounded = std::round(value);
    // The negated comparison also sends NaN to int min. The upper test uses >= because the largest
    // int converted to float rounds up to 2^31, so 3e9 gives the largest int.
    if (!(rounded > float(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    if (rounded >= float(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

int TruncateToInt(float value)
{
    // Truncation toward zero, so -2.7 gives -2 and 2.7 gives 2.
    return RoundToInt(std::trunc(value));
}

} // namespace

void CTextObject::SetTextId(const std::u16string& text)
{
    // Clearing the source text marks the text as coming from an id rather than from a source
    // string.
    m_SourceText.clear();
    m_Text = mv::core::StringTable::Instance().Substitute(text);
    Layout();
}

void CTextObject::SetSourceText(const std::string& text)
{
    m_SourceText = text;
    m_Text = mv::core::StringTable::Instance().SubstituteAnsi(text);
    Layout();
}

void CTextObject::SetFontByName(const char* name)
{
    const mv::graphics::CFont* font = mv::core::CFontManager::Instance().FindResource(name);
    // An unknown name keeps the current font.
    if (font != nullptr)
        m_Font = font;
}

const char* CTextObject::GetFontName() const
{
    return m_Font != nullptr ? m_Font->GetName().CStr() : "";
}

void CTextObject::SetBackgroundByName(const char* name)
{
    // A null or empty name clears the background.
    m_Background = (name != nullptr && *name != '\0')
                       ? mv::graphics::CTextureManager::Instance().FindTexture(name)
                       : nullptr;
}

const mv::graphics::TextureInfo* CTextObject::GetBackgroundInfo() const
{
    return m_Background != nullptr ? m_Background->GetInfo() : nullptr;
}

void CTextObject::SetInsets(const float insets[4])
{
    std::copy(insets, insets + 4, m_Insets);
}

uint32_t CTextObject::GetRenderFlags() const
{
    // Each entry maps one text-flag bit to one render-flag bit; text-flag bits not listed here do
    // not reach the render flags.
    static const uint32_t kMap[][2] = {{0x1, 0x0020},  {0x2, 0x0040},  {0x4, 0x0080},      {0x8, 0x0100},
                                       {0x10, 0x0200}, {0x20, 0x0400}, {kWordWrap, 0x0008}};
    uint32_t flags = 0;
    for (const auto& entry : kMap)
    {
        if (m_TextFlags & entry[0])
            flags |= entry[1];
    }
    return flags;
}

void CTextObject::SetTextRect(const mv::core::CRectF& rect, bool resizeQuads)
{
    // Rescaling only happens when the old box has extent, because its width and height are the
    // divisors. Example: going from 100 by 20 to 200 by 20 scales by (2, 1).
    if (resizeQuads && std::fabs(m_TextRect.width) > 0.001f && std::fabs(m_TextRect.height) > 0.001f)
    {
        const CPointF scale(rect.width / m_TextRect.width, rect.height / m_TextRect.height);
        FitTransformedRect(m_Transform, scale, m_TextFlags);
        MakeKeypointsPrivate();
        SKeypoint* keys = GetPrivateKeypoints();
        for (uint32_t i = 0; keys != nullptr && i < GetKeypointCount(); ++i)
        {
            mv::core::CTransformedRect placed;
            placed.position = keys[i].m_Position;
            placed.quad = keys[i].m_Quad;
            placed.rotation = keys[i].m_Rotation;
            FitTransformedRect(placed, scale, m_TextFlags);
            keys[i].m_Position = placed.position;
            keys[i].m_Quad = placed.quad;
        }
    }
    // The new box is stored only after scaling, which needed the old one.
    m_TextRect = rect;
}

void CTextObject::ResetQuad()
{
    const mv::core::CQuad& quad = m_Transform.quad;
    // Corners 0 and 2 are taken as opposite corners of the quad, so their difference is the quad's
    // size.
    const float width = quad.corners[2].x - quad.corners[0].x, height = quad.corners[2].y - quad.corners[0].y;
    if (width == 0.0f || height == 0.0f)
        return;
    // Scales the quad toward the text box's size. Example: a 50 by 10 quad with a 100 by 20 box
    // scales by (2, 2).
    FitTransformedRect(m_Transform, CPointF(m_TextRect.width / width, m_TextRect.height / height),
                       m_TextFlags);
}

void CTextObject::Layout()
{
    if (m_Font == nullptr)
        return;
    const mv::core::CRect box(RoundToInt(m_TextRect.x), RoundToInt(m_TextRect.y),
                              RoundToInt(m_TextRect.width), RoundToInt(m_TextRect.height));
    mv::graphics::CTextRender& render = SharedTextRender();
    int width = 0, height = 0;
    // Without word wrap the measured size is used. With word wrap the width is the box width and
    // the height reaches the bottom of the last character.
    if (!(m_TextFlags & kWordWrap))
    {
        mv::core::CPoint size;
        render.MeasureText(m_Font, m_Text.c_str(), &box, GetRenderFlags(), 0, size);
        width = size.x;
        height = size.y;
    }
    else
    {
        width = box.width;
        mv::core::CRect last;
        // Empty text asks for index 0; if GetCharRect fails, the height stays 0 and the box height
        // is used below.
        const uint32_t index = m_Text.empty() ? 0 : uint32_t(m_Text.size() - 1);
        if (render.GetCharRect(m_Font, m_Text.c_str(), &box, GetRenderFlags(), 0, index, last))
            height = last.y + last.height;
    }
    // The box never shrinks: a 40-wide text in a 100-wide box keeps width 100.
    width = std::max(width, box.width);
    height = std::max(height, box.height);
    SetTextRect(mv::core::CRectF(0.0f, 0.0f, float(width), float(height)), true);
}

void CTextObject::LoadFromRecord(const SClipObjectRecord* record, LoadPathHelper& paths)
{
    const auto* data = reinterpret_cast<const STextData*>(record->TypeData());
    SetFontByName(data->m_Font.CStr());
    SetTextFlags(data->m_TextFlags);
    SetTextRect(data->m_Bounds, true);
    SetBackgroundByName(data->m_Background.CStr());
    SetBackgroundColor(data->m_BackgroundColor);
    SetInsets(data->m_Insets);
    // The shared clip-object data is loaded after the type data and before the text, so the text
    // is laid out last.
    CClipObject::LoadFromRecord(record, paths);
    SetSourceText(data->m_Text.CStr());
}

void CTextObject::Draw(mv::graphics::CRenderer& renderer)
{
    // A box without extent has no scale into the quad: nothing is drawn.
    if (!IsVisible() || m_TextRect.width == 0.0f || m_TextRect.height == 0.0f)
        return;
    using mv::core::Matrix3;
    renderer.PushTransform();
    const CPointF* c = m_Transform.quad.corners;
    const CPointF d = c[2] - c[0];
    if (m_Additive)
    {
        renderer.PushBlendMode();
        renderer.SetBlendMode(3);
    }
    // Scales the text box onto the quad: a 200 by 50 box on a 100 by 25 quad draws at half size.
    // Each flip mirrors and then shifts back by the quad's size so the text stays over the quad.
    Matrix3 placement = Matrix3::Scaling(d.x / m_TextRect.width, d.y / m_TextRect.height);
    if (m_FlipFlags & 1)
        placement = placement * Matrix3::Scaling(-1.0f, 1.0f) * Matrix3::Translation(d.x, 0.0f);
    if (m_FlipFlags & 2)
        placement = placement * Matrix3::Scaling(1.0f, -1.0f) * Matrix3::Translation(0.0f, d.y);
    // Then moves to the quad's first corner, rotates, and moves to the object's position, composed
    // in that order.
    placement = placement * Matrix3::Translation(c[0].x, c[0].y) * Matrix3::Rotation(m_Transform.rotation) *
                Matrix3::Translation(m_Transform.position.x, m_Transform.position.y);
    renderer.MultiplyTransform(placement);
    if (m_Background != nullptr)
    {
        renderer.PushColor();
        // The background tint is modulated by the renderer's current color and restored by
        // PopColor.
        renderer.SetColor(renderer.GetColor().Modulated(m_BackgroundColor));
        const mv::graphics::SUVRect uv = m_Background->GetUVRect();
        const float rect[4] = {uv.m_Left, uv.m_Top, uv.m_Right, uv.m_Bottom};
        // The background grows by the insets on the left, top, right and bottom. Example: insets
        // {4, 2, 4, 2} on a 100 by 20 box draw 108 by 24 from (-4, -2).
        renderer.DrawImageNineSliceUV(m_Background,
                                      mv::core::CRectF(m_TextRect.x - m_Insets[0], m_TextRect.y - m_Insets[1],
                                                       m_TextRect.width + m_Insets[0] + m_Insets[2],
                                                       m_TextRect.height + m_Insets[1] + m_Insets[3]),
                                      rect, mv::core::CColor());
        renderer.PopColor();
    }
    if (m_Font != nullptr)
    {
        // Coordinates here are truncated toward zero, while Layout rounds them.
        const mv::core::CRect box(TruncateToInt(m_TextRect.x), TruncateToInt(m_TextRect.y),
                                  TruncateToInt(m_TextRect.width), TruncateToInt(m_TextRect.height));
        renderer.DrawKeptText(m_Font, m_Text, &box, GetRenderFlags(), &m_TextColor, m_Lines);
    }
    // Pops run in the reverse order of the pushes: blend mode first, then the transform.
    if (m_Additive)
        renderer.PopBlendMode();
    renderer.PopTransform();
}

} // namespace mv::misc::anim
