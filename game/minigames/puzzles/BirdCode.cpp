/*
 * Reads eight numbered buttons in Init. A press flips one button's hidden state and starts
 * m_Settle. Only while m_Settle is pending does each frame advance it, testing the buttons against
 * m_Code on a frame where Advance returns true.
 */
#include "game/minigames/puzzles/BirdCode.h"

#include "quest/ImageObject.h"

#include <string>

namespace game
{

BirdCode::BirdCode()
    : CPuzzleMinigame({.frame = kPlainFrame, .completionSound = kSoundNever}),
      m_Code({false, false, false, false, true, false, true, true})
{
}

void BirdCode::Init()
{
    ReadCommonArguments();
    // Images "1" to "8" go in by number, so index 0 is button "1".
    for (int i = 1; i <= kButtons; ++i)
        m_Buttons.Add(GetImage(std::to_string(i).c_str()));
}

void BirdCode::UpdatePuzzle()
{
    if (!m_Settle.IsPending())
    {
        m_Buttons.ShowHandOver(ToScene(GetMouse()));
        return;
    }
    if (m_Settle.Advance() && m_Code.Matches(m_Buttons.GetAll()))
        FinishPuzzle();
}

bool BirdCode::OnPress(const mv::core::CPoint& point)
{
    const int button = m_Buttons.FirstHit(ToScene(point));
    // A press off every button is passed on unhandled.
    if (button < 0)
        return false;
    m_Settle.Start(button);
    CFlagPattern::ToggleHidden(*m_Buttons.Get(button));
    PlaySound("locations_m22_clinic_kitchen_puzzle_button");
    return true;
}

} // namespace game
