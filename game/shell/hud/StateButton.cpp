/*
 * Draws a button from its state, caption, font, texture and rectangle: the frame its state selects
 * comes from the full-screen button's frame helper, and the caption is drawn over it;
 * GetFrameWidth also comes from that helper.
 */
#include "game/shell/hud/StateButton.h"

#include "core/Color.h"
#include "game/minigames/MinigameFullScrBtn.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"

namespace game
{

namespace
{
// Centred both ways.
constexpr uint32_t kCentred = 576;
} // namespace

void CStateButton::Render(mv::graphics::CRenderer& renderer) const
{
    CMinigameFullScrBtn::DrawFrame(renderer, texture, rect, static_cast<int>(state), mv::core::CColor());
    renderer.DrawTextString(font, caption, &rect, kCentred, 0, nullptr, nullptr, nullptr, nullptr, 0, 0);
}

int CStateButton::GetFrameWidth() const
{
    return CMinigameFullScrBtn::FrameWidth(texture);
}

int CStateButton::GetFrameHeight() const
{
    // Without a texture the height is 0.
    return texture ? texture->GetHeight() : 0;
}

} // namespace game
