/*
 * Toggles five valves by clicks on their areas and finishes once their states equal a fixed
 * target. Init reads each state from whether the valve's up image is hidden, so the shown images
 * are the only lasting state.
 */
#include "game/minigames/puzzles/Handle5Game.h"

#include "core/Point.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/AreaObject.h"
#include "quest/ImageObject.h"

#include <string>

namespace game
{

namespace
{
// Compared whole against m_States after each turn, with kDown = 1 and kUp = -1.
constexpr std::array<int, CHandle5Game::kValves> kTarget = {
    CHandle5Game::kDown, CHandle5Game::kUp, CHandle5Game::kDown, CHandle5Game::kDown, CHandle5Game::kUp};
} // namespace

CHandle5Game::CHandle5Game()
    : CPuzzleMinigame({.frame = kPlainFrame, .completionSound = kSoundAtOwnFinish, .busyPressHandled = false})
{
}

void CHandle5Game::Init()
{
    m_HintObject = GetObjectArgument("hint_obj");
    for (int valve = 0; valve < kValves; ++valve)
    {
        m_Areas[valve] = GetArea("area_v", valve + 1);
        m_Up[valve] = GetImage("valve", valve + 1);
        m_Down[valve] = GetImage((NumberedId("valve", valve + 1) + "_down").c_str());
        m_States[valve] = parts::IsHidden(m_Up[valve]) ? kDown : kUp;
    }
}

// The valve under the last point the mouse moved to (the press's own point is not looked at).
int CHandle5Game::ValveAtMouse() const
{
    return parts::FirstHit(m_Areas, ToScene(GetMouse()));
}

void CHandle5Game::UpdatePuzzle()
{
    if (ValveAtMouse() >= 0)
        parts::SetCursor(parts::kHandCursor);
}

bool CHandle5Game::OnPress(const mv::core::CPoint&)
{
    const int valve = ValveAtMouse();
    if (valve < 0)
        return false;
    TurnOver(valve);
    // std::array equality compares all five states in order, so a single valve left wrong keeps
    // the puzzle open.
    if (m_States == kTarget)
        FinishPuzzle();
    return false;
}

void CHandle5Game::TurnOver(int valve)
{
    // `down` is true when the valve was up. For example, an up valve becomes kDown: its up image
    // is hidden and its down image is shown.
    const bool down = m_States[valve] == kUp;
    m_States[valve] = down ? kDown : kUp;
    parts::Hide(down ? m_Up[valve] : m_Down[valve], parts::EHide::kFlagWord);
    parts::Show(down ? m_Down[valve] : m_Up[valve]);
    PlaySound("locations_m10_sewage_turning_switch");
}

qe::CSceneObject* CHandle5Game::GetHintFallback() const
{
    return m_Up[0];
}

} // namespace game
