#include "game/shell/hud/StateButton.h"

namespace game
{

void CStateButton::Render(mv::graphics::CRenderer&) const {}

int CStateButton::GetFrameWidth() const
{
    return 0;
}

int CStateButton::GetFrameHeight() const
{
    return 0;
}

} // namespace game
