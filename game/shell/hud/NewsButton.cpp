#include "game/shell/hud/NewsButton.h"

#include "anim/Clip.h"

namespace game
{

CNewsButton::CNewsButton() = default;
CNewsButton::~CNewsButton() = default;

void CNewsButton::SetState(uint32_t state)
{
    m_State = state;
}

void CNewsButton::SetHasNews(bool hasNews)
{
    m_HasNews = hasNews;
}

void CNewsButton::Update() {}
void CNewsButton::Render(mv::graphics::CRenderer&) {}
void CNewsButton::SetAlpha(uint16_t) {}

bool CNewsButton::OnMouseMove(const mv::core::CPoint&)
{
    return false;
}

bool CNewsButton::OnMouseDown(const mv::core::CPoint&)
{
    return false;
}

void CNewsButton::Save(qe::CStateBuffer&) const {}

bool CNewsButton::Load(qe::CStateReader&)
{
    return true;
}

} // namespace game
