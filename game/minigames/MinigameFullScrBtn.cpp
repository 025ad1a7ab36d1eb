/*
 * Draws and hit-tests a single button whose texture holds four frames side by side. Init resolves
 * the texture, font and string once and sizes the rectangle to one frame. OnMouseMove updates the
 * hover flag, which Render uses to pick frame 0 or 1, and DrawFrame cuts that frame out of the
 * texture.
 */
#include "game/minigames/MinigameFullScrBtn.h"

#include "core/Color.h"
#include "core/FontManager.h"
#include "core/Point.h"
#include "core/RectF.h"
#include "core/StringTable.h"
#include "graphics/CursorManager.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"

namespace game
{

namespace
{
// Text centred both ways in its rectangle.
constexpr uint32_t kCentredText = 576;
constexpr int32_t kHandCursor = 101;
} // namespace

void CMinigameFullScrBtn::Init(const char* texture, const char* font, int textId, int centreX, int centreY)
{
    m_Texture = mv::graphics::CTextureManager::Instance().FindTexture(texture);
    m_Font = mv::core::CFontManager::Instance().FindResource(font);
    m_Text = mv::core::StringTable::Instance().GetString(textId);
    m_Hovered = false;
    const int width = FrameWidth(m_Texture);
    const int height = m_Texture ? m_Texture->GetHeight() : 0;
    // The button is one frame wide and the whole texture high: a 400×60 texture centred on (500,
    // 300) gives x 450, y 270, 100 wide. Without a texture the rectangle is empty at the centre.
    m_Rect = mv::core::CRect(centreX - width / 2, centreY - height / 2, width, height);
}

void CMinigameFullScrBtn::Render(mv::graphics::CRenderer& renderer)
{
    DrawFrame(renderer, m_Texture, m_Rect, m_Hovered ? 1 : 0, mv::core::CColor());
    renderer.DrawTextString(m_Font, m_Text, &m_Rect, kCentredText, 0, nullptr, nullptr, nullptr, nullptr, 0, 0);
}

bool CMinigameFullScrBtn::HitTest(const mv::core::CPoint& point) const
{
    return m_Rect.Contains(point.x, point.y);
}

bool CMinigameFullScrBtn::OnMouseMove(const mv::core::CPoint& point)
{
    // Recomputed on every move, so moving out of the rectangle clears the hover without
    // OnMouseLeave.
    m_Hovered = HitTest(point);
    if (m_Hovered)
        mv::gui::CCursorManager::Instance().SetCursor(kHandCursor);
    return m_Hovered;
}

void CMinigameFullScrBtn::DrawFrame(mv::graphics::CRenderer& renderer, const mv::graphics::CTexture* texture,
                                    const mv::core::CRect& rect, int frame, const mv::core::CColor& color)
{
    if (!texture)
        return;
    const int width = FrameWidth(texture);
    // The source rectangle is x, y, width, height: frame 1 of a 400-wide texture starts at x 100.
    const int16_t source[4] = {int16_t(frame * width), 0, int16_t(width), int16_t(texture->GetHeight())};
    renderer.DrawImagePart(texture, mv::core::CRectF(float(rect.x), float(rect.y), float(rect.width),
                                                     float(rect.height)),
                           source, color);
}

int CMinigameFullScrBtn::FrameWidth(const mv::graphics::CTexture* texture)
{
    return texture ? texture->GetWidth() / 4 : 0;
}

} // namespace game
