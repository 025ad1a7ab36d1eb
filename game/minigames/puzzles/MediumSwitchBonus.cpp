/*
 * Toggles five switch images after a delay. A press starts the delayed toggle for the switch under
 * the pointer. Each frame the toggle advances until it fires; the switch's hidden flag then flips
 * and the whole row is checked against the code.
 */
#include "game/minigames/puzzles/MediumSwitchBonus.h"

#include "quest/ImageObject.h"
#include "quest/Scene.h"

namespace game
{

MediumSwitchBonus::MediumSwitchBonus()
    : CPuzzleMinigame({.frame = kPlainFrame, .completionSound = kSoundNever}),
      m_Code({false, true, true, false, true})
{
}

void MediumSwitchBonus::Init()
{
    if (GetScene())
        GetScene()->SetDepthSorting(true);
    ReadCommonArguments();
    for (int i = 1; i <= kSwitches; ++i)
        m_Switches.Add(GetImage("switch_", i));
}

void MediumSwitchBonus::UpdatePuzzle()
{
    // While no flip is pending, the frame only shows the hand over a switch.
    if (!m_Flip.IsPending())
    {
        m_Switches.ShowHandOver(ToScene(GetMouse()));
        return;
    }
    if (!m_Flip.Advance())
        return;
    CFlagPattern::ToggleHidden(*m_Switches.Get(m_Flip.GetIndex()));
    if (m_Code.Matches(m_Switches.GetAll()))
        FinishPuzzle();
}

bool MediumSwitchBonus::OnPress(const mv::core::CPoint& point)
{
    const int hit = m_Switches.FirstHit(ToScene(point));
    if (hit < 0)
        return false;
    m_Flip.Start(hit);
    PlaySound("locations_bonus_b05_poker_medium_switch");
    return false;
}

} // namespace game
