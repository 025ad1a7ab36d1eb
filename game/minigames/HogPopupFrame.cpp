#include "game/minigames/HogPopupFrame.h"

#include "core/Color.h"
#include "core/RectF.h"
#include "game/minigames/DesignSize.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"

namespace game
{

namespace
{
// The frame's border around the content. The frame art paints a 10 px edge on every side, its inner
// pixel softened: laid 9 px out from the content, the edge overlaps the popup's scene by that pixel,
// so that the scene fills the frame up to its edge and nothing of the scene behind shows between.
constexpr int kBorder = 9;
// The frame sits this much above the centre, clear of the item list.
constexpr int kRaise = 50;
constexpr int kCloseInset = 10;
} // namespace

void CHogPopupFrame::Init()
{
    mv::graphics::CTextureManager& textures = mv::graphics::CTextureManager::Instance();
    m_FrameTexture = textures.FindTexture("windows_miniframe_miniframe");
    m_CloseTextures[0] = textures.FindTexture("windows_miniframe_button_closed_normal");
    m_CloseTextures[1] = textures.FindTexture("windows_miniframe_button_closed_on");
    m_CloseHovered = false;
}

void CHogPopupFrame::Layout(int sceneWidth, int sceneHeight)
{
    const mv::core::CPoint size = GetDesignSize();
    m_Frame =
        mv::core::CRect((size.x - sceneWidth) / 2 - kBorder, (size.y - sceneHeight) / 2 - kBorder - kRaise,
                        sceneWidth + 2 * kBorder, sceneHeight + 2 * kBorder);
    const mv::graphics::CTexture* close = m_CloseTextures[0];
    const int width = close ? close->GetWidth() : 0;
    const int height = close ? close->GetHeight() : 0;
    m_Close = mv::core::CRect(m_Frame.x + m_Frame.width - width - kCloseInset, m_Frame.y, width, height);
}

void CHogPopupFrame::Render(mv::graphics::CRenderer& renderer) const
{
    const mv::core::CColor white;
    renderer.DrawImageNineSlice(
        m_FrameTexture,
        mv::core::CRectF(float(m_Frame.x), float(m_Frame.y), float(m_Frame.width), float(m_Frame.height)), 0,
        white);
    renderer.DrawImageAt(m_CloseTextures[m_CloseHovered ? 1 : 0], float(m_Close.x), float(m_Close.y), 0,
                         white);
}

mv::core::CPoint CHogPopupFrame::GetContentOrigin() const
{
    return mv::core::CPoint(m_Frame.x + kBorder, m_Frame.y + kBorder);
}

mv::core::CRect CHogPopupFrame::GetContentRect() const
{
    return mv::core::CRect(m_Frame.x + kBorder, m_Frame.y + kBorder, m_Frame.width - 2 * kBorder,
                           m_Frame.height - 2 * kBorder);
}

bool CHogPopupFrame::IsOnClose(const mv::core::CPoint& point) const
{
    return m_Close.Contains(point.x, point.y);
}

} // namespace game
