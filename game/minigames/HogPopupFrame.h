#pragma once

#include "core/Point.h"
#include "core/Rect.h"

namespace mv::graphics
{
class CRenderer;
class CTexture;
} // namespace mv::graphics

namespace game
{

// The frame a hidden-object scene shows its popup in: a nine-slice frame centred a little above
// the middle of the screen, with a close button in its top-right corner. All in design coordinates.
class CHogPopupFrame
{
public:
    // Loads the frame and close-button textures.
    void Init();
    // Lays the frame out around a popup scene of `sceneWidth` x `sceneHeight`.
    void Layout(int sceneWidth, int sceneHeight);
    // The frame and the close button over the popup's content.
    void Render(mv::graphics::CRenderer& renderer) const;

    const mv::core::CRect& GetFrameRect() const { return m_Frame; }
    const mv::core::CRect& GetCloseRect() const { return m_Close; }
    // Where the popup scene's content begins, and the part of the frame it fills.
    mv::core::CPoint GetContentOrigin() const;
    mv::core::CRect GetContentRect() const;
    bool IsOnClose(const mv::core::CPoint& point) const;
    void SetCloseHovered(bool hovered) { m_CloseHovered = hovered; }

private:
    const mv::graphics::CTexture* m_FrameTexture = nullptr;
    const mv::graphics::CTexture* m_CloseTextures[2] = {nullptr, nullptr};
    bool m_CloseHovered = false;
    mv::core::CRect m_Frame;
    mv::core::CRect m_Close;
};

} // namespace game
