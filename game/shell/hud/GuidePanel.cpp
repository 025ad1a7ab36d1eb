#include "game/shell/hud/GuidePanel.h"

#include "anim/Clip.h"
#include "game/minigames/MinigameFullScrBtn.h"

namespace game
{

CGuidePanel::CGuidePanel() = default;
CGuidePanel::~CGuidePanel() = default;

void CGuidePanel::UpdateLayout() {}
void CGuidePanel::UpdateButton() {}
void CGuidePanel::SetAlpha(uint16_t) {}
void CGuidePanel::Update() {}
void CGuidePanel::Render(mv::graphics::CRenderer&) {}

bool CGuidePanel::OnMouseMove(const mv::core::CPoint&)
{
    return false;
}

bool CGuidePanel::OnMouseDown(const mv::core::CPoint&)
{
    return false;
}

void CGuidePanel::Save(qe::CStateBuffer&) const {}

bool CGuidePanel::Load(qe::CStateReader&)
{
    return true;
}

bool CGuidePanel::CanGoNext() const
{
    return false;
}

bool CGuidePanel::CanGoPrev() const
{
    return false;
}

} // namespace game
