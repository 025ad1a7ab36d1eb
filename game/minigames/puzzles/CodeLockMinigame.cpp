/*
 * Runs a six-part lock in which each part cycles through three states held by m_States, which
 * starts the parts at {1, 0, 2, 1, 1, 2} and aims at all zeros. Init gathers a still image and a
 * change animation for every part and state, then shows each part's still. A press on a part
 * begins a change lasting the animation's duration plus one millisecond and swaps the still for
 * the playing animation. Change advances both each frame; at the end it shows the next state's
 * still and finishes once every part is at its first state.
 */
#include "game/minigames/puzzles/CodeLockMinigame.h"

#include "core/Point.h"
#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ImageObject.h"

#include <algorithm>
#include <string>

namespace game
{

namespace
{
constexpr const char* kRotateSound = "locations_m25_clinic_security_puzzle_rotate";

std::string StillId(int part, int state)
{
    // Part 1, state 0 gives "part_b_1".
    return std::string("part_") + char('a' + part) + "_" + std::to_string(state + 1);
}

std::string ChangeId(int part, int state)
{
    // The last state wraps to the first: part 1 from state 2 gives "anim_part_b_3_to_1".
    const int next = (state + 1) % CCodeLockMinigame::kStates;
    return std::string("anim_part_") + char('a' + part) + "_" + std::to_string(state + 1) + "_to_" +
           std::to_string(next + 1);
}
} // namespace

CCodeLockMinigame::CCodeLockMinigame()
    : CPuzzleMinigame({.frame = kFullFrame, .speed = kFullSpeedRule, .busyPressHandled = false}),
      m_States({1, 0, 2, 1, 1, 2}, {0, 0, 0, 0, 0, 0}, kStates)
{
    m_SayHint = -1;
}

void CCodeLockMinigame::Init()
{
    ReadCommonArguments();
    for (int part = 0; part < kParts; ++part)
    {
        for (int state = 0; state < kStates; ++state)
        {
            m_Changes[part][state] = GetImage(ChangeId(part, state).c_str());
            m_Stills[part][state] = GetImage(StillId(part, state).c_str());
        }
    }
    ShowAtRest();
}

void CCodeLockMinigame::ShowAtRest()
{
    for (int part = 0; part < kParts; ++part)
    {
        for (qe::CImageObject* change : m_Changes[part])
            parts::Hide(change, parts::EHide::kFlagWord);
        ShowState(part);
    }
}

void CCodeLockMinigame::ShowState(int part)
{
    parts::ShowOne({m_Stills[part].begin(), m_Stills[part].end()}, m_States.Get(part),
                   parts::EHide::kFlagWord);
}

// Whatever state a part shows, it is found where its first state's image lies.
int CCodeLockMinigame::PartAt(const mv::core::CPoint& point) const
{
    const mv::core::CPoint scenePoint = ToScene(point);
    for (int part = 0; part < kParts; ++part)
    {
        if (m_Stills[part][0]->HitTest(scenePoint))
            return part;
    }
    return -1;
}

bool CCodeLockMinigame::OnPress(const mv::core::CPoint& point)
{
    const int part = PartAt(point);
    if (part < 0)
        return false;
    const int state = m_States.Get(part);
    qe::CImageObject* change = m_Changes[part][state];
    // A change ends once its time is past the animation's last millisecond.
    m_States.Begin(part, change->GetAnimationDuration() + 1);
    PlaySound(kRotateSound);
    parts::Hide(m_Stills[part][state], parts::EHide::kFlagWord);
    parts::Show(change);
    change->RestartAnimation();
    PlaySound(kRotateSound);
    return true;
}

void CCodeLockMinigame::UpdatePuzzle()
{
    if (m_States.IsMoving())
        Change();
    // The hand cursor is shown over a part only while the lock is unsolved, even in the middle of
    // a change.
    if (!IsSolved() && PartAt(GetMouse()) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

void CCodeLockMinigame::Change()
{
    const int part = m_States.GetMoving();
    // The change image is picked before Advance, while the part still holds the state the change
    // starts from; after the change ends, ShowState reads the new state.
    qe::CImageObject* change = m_Changes[part][m_States.Get(part)];
    const int step = std::min<int>(int(CPuzzleClock::GetFrameDelta()), kLongestStep);
    if (!m_States.Advance(step))
    {
        change->Update();
        return;
    }
    parts::Hide(change, parts::EHide::kFlagWord);
    ShowState(part);
    if (m_States.IsSolved())
        FinishPuzzle();
}

// A skip, even in the middle of a change, leaves every part at its first state.
void CCodeLockMinigame::OnSolved()
{
    m_States.SetSolved();
    ShowAtRest();
}

qe::CSceneObject* CCodeLockMinigame::GetHintFallback() const
{
    return m_Changes[0][0];
}

} // namespace game
