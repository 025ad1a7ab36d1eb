/*
 * Draws the compass clip in the lower left corner and switches it between its normal and hovered
 * clips as the pointer enters or leaves its fixed hit area. The clip is reloaded only when the
 * state actually changes.
 */
#include "game/shell/hud/Compass.h"

#include "anim/Clip.h"
#include "core/FixedString.h"
#include "game/shell/hud/HudHelpers.h"

namespace game
{

// m_State starts at 0, which matches neither state, so this first SetState is not skipped and
// loads the clip.
CCompass::CCompass() : m_Area(80, 710, 60, 60), m_Clip(std::make_unique<mv::misc::anim::CClip>())
{
    SetState(StateNormal);
}

CCompass::~CCompass() = default;

void CCompass::SetState(uint32_t state)
{
    if (state == m_State)
        return;
    m_State = state;
    m_Clip->Load(mv::core::CFixedString(state == StateOver ? "compas_over" : "compas_normal"), false);
    const mv::core::CPointF size = m_Clip->GetRectSize();
    m_Clip->SetSize(size);
    // Places the clip half its size in from the left and bottom edges of the design area; the hit
    // area stays fixed.
    m_Clip->SetPosition(mv::core::CPointF(size.x / 2.0f, float(hud::GetDesignHeight()) - size.y / 2.0f));
    m_Clip->Stop();
    m_Clip->Play();
}

void CCompass::Update()
{
    m_Clip->Update();
}

void CCompass::Render(mv::graphics::CRenderer& renderer)
{
    m_Clip->Draw(renderer);
}

void CCompass::SetAlpha(uint16_t alpha)
{
    hud::SetClipAlpha(*m_Clip, alpha);
}

bool CCompass::OnMouseMove(const mv::core::CPoint& point)
{
    if (m_Area.Contains(point.x, point.y))
    {
        SetState(StateOver);
        hud::SetCursor(hud::kHandCursor);
        return true;
    }
    // The move that leaves the compass goes on to what lies where the pointer went.
    SetState(StateNormal);
    return false;
}

} // namespace game
