#pragma once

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

// A small button drawn from a texture of four frames side by side, with a caption: the state word
// selects the frame (0 normal, 1 hovered, 2 pressed).
struct CStateButton
{
    enum EState : uint32_t
    {
        StateNormal = 0,
        StateHovered = 1,
        StatePressed = 2
    };

    // The selected frame stretched into the rectangle, the caption centred over it.
    void Render(mv::graphics::CRenderer& renderer) const;
    // The width of one frame: a quarter of the texture.
    int GetFrameWidth() const;
    int GetFrameHeight() const;

    uint32_t state = StateNormal;
    std::u16string caption;
    const mv::graphics::CFont* font = nullptr;
    const mv::graphics::CTexture* texture = nullptr;
    mv::core::CRect rect;
};

} // namespace game
