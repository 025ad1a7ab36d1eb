#include "game/shell/hud/Compass.h"

#include "anim/Clip.h"

namespace game
{

CCompass::CCompass() = default;
CCompass::~CCompass() = default;

void CCompass::SetState(uint32_t state)
{
    m_State = state;
}

void CCompass::Update() {}
void CCompass::Render(mv::graphics::CRenderer&) {}
void CCompass::SetAlpha(uint16_t) {}

bool CCompass::OnMouseMove(const mv::core::CPoint&)
{
    return false;
}

} // namespace game
