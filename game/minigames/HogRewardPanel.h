#pragma once

#include "core/Point.h"
#include "core/Rect.h"

#include <cstdint>
#include <string>

namespace mv::graphics
{
class CFont;
class CRenderer;
class CTexture;
} // namespace mv::graphics

namespace game
{

// The panel shown over a hidden-object scene when every item is found: a darkened screen, a window
// with its title and one button that hands out the rewards and ends the scene.
class CHogRewardPanel
{
public:
    CHogRewardPanel();

    // Places the button for the current design size; returns the origin the reward items are laid
    // out from (their row's height: the row itself is centred on the screen).
    mv::core::CPoint Layout();
    void Render(mv::graphics::CRenderer& renderer, uint8_t alpha);
    // `point` in scene coordinates; hovered (hand cursor) only while `enabled` and over the button.
    bool OnMouseMove(const mv::core::CPoint& point, bool enabled);
    bool IsButtonHovered() const { return m_ButtonState == 1; }
    const mv::core::CRect& GetButtonRect() const { return m_ButtonRect; }

private:
    std::u16string m_Title;
    const mv::graphics::CTexture* m_Window = nullptr;
    const mv::graphics::CFont* m_TitleFont = nullptr;
    int m_ButtonState = 0;
    std::u16string m_ButtonText;
    const mv::graphics::CFont* m_ButtonFont = nullptr;
    const mv::graphics::CTexture* m_Button = nullptr;
    mv::core::CRect m_ButtonRect;
};

} // namespace game
