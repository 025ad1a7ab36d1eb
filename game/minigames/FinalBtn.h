#pragma once

#include "core/Rect.h"
#include "game/minigames/Minigame.h"

#include <string>

namespace mv::graphics
{
class CFont;
class CTexture;
} // namespace mv::graphics

namespace game
{

// The button of the game's last scene that takes the player back to the main menu. On its first
// frame it marks the story finished and clears the screen of the HUD; it never completes.
class FinalBtn : public CMinigame
{
public:
    FinalBtn();

    void Init() override;
    void Update() override;
    void Render(mv::graphics::CRenderer& renderer) override;
    // Every press and move is the button's, so nothing beneath reacts while it is up.
    bool OnMouseDown(const mv::core::CPoint& point) override;
    bool OnMouseMove(const mv::core::CPoint& point) override;

    mv::core::CRect GetButtonRect() const;
    bool IsHovered() const { return m_Hovered != 0; }

private:
    int m_Hovered = 0;
    const mv::graphics::CTexture* m_Texture = nullptr;
    std::u16string m_Text;
    const mv::graphics::CFont* m_Font = nullptr;
    bool m_Started = false;
};

} // namespace game
