/*
 * Drives the safe. A CStepTurner holds the position of each of the three lock parts and runs the
 * turns; this object is passed to it as its CStepShow, so ShowTurning and ShowAt turn its calls
 * into dial angles and part clip times. A press on a dial starts a turn as long as part 1's whole
 * clip. Each frame UpdatePuzzle feeds the turner the capped frame time. When a turn ends,
 * OnTurnEnded redraws every part and compares the positions with the code.
 */
#include "game/minigames/puzzles/SafeBonus.h"

#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ClipObject.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"

#include <algorithm>

namespace game
{

namespace
{

constexpr float kFullTurn = 6.2831855f;
constexpr float kFrameCapMs = 100.0f;
// Compared as a whole vector with the turner's positions, part 1 first.
const std::vector<int> kCode = {2, 3, 1};

} // namespace

SafeBonus::SafeBonus()
    : CPuzzleMinigame({.frame = kPlainFrame,
                       .completionSound = kSoundNever,
                       .busyPressHandled = true,
                       .keepBusyPresses = true}),
      m_Turner(*this, std::vector<int>(kDials, kPositions), CStepTurner::kPingPong)
{
}

void SafeBonus::Init()
{
    GetScene()->SetDepthSorting(true);
    m_HintObject = GetObjectArgument("hint_obj");
    for (int i = 1; i <= kDials; ++i)
    {
        m_Dials.push_back(GetImage("circle_", i));
        m_Parts.push_back(GetClip("part_", i));
    }
    // Draws every part at its starting position before any press.
    m_Turner.ShowAll();
}

int SafeBonus::Quarter() const
{
    // Example: a 4000 ms part clip gives 1000 ms per position, so positions 0..4 sit at 0..4000.
    // Without part 1 the quarter is 0 and every part stays at clip time 0.
    return m_Parts[0] ? m_Parts[0]->GetDuration() / (kPositions - 1) : 0;
}

void SafeBonus::ShowTurning(int part, int position, int direction, float time, float length)
{
    // f runs from 0 to 1 over the turn. Example: position 2, quarter 1000, direction -1 and f 0.5
    // give clip time 1500, halfway down to position 1.
    const float f = time / length;
    if (qe::CSceneObject* dial = m_Dials[size_t(part)])
        dial->SetAngle(f * kFullTurn);
    const int quarter = Quarter();
    parts::SeekAndUpdate(m_Parts[size_t(part)],
                         int(float(position * quarter) + float(quarter) * f * float(direction)));
}

void SafeBonus::ShowAt(int part, int position)
{
    if (qe::CSceneObject* dial = m_Dials[size_t(part)])
        dial->SetAngle(0.0f);
    parts::SeekAndUpdate(m_Parts[size_t(part)], position * Quarter());
}

void SafeBonus::UpdatePuzzle()
{
    if (!m_Turner.IsTurning())
    {
        if (DialAt(GetMouse()) >= 0)
            parts::SetCursor(parts::kHandCursor);
        return;
    }
    // A long frame advances the turn by at most 100 ms.
    const float ms = std::min(float(CPuzzleClock::GetFrameDelta()), kFrameCapMs);
    m_Turner.Update(ms, [this](int) { OnTurnEnded(); });
}

void SafeBonus::OnTurnEnded()
{
    m_Turner.ShowAll();
    if (m_Turner.GetPositions() == kCode)
        FinishPuzzle();
}

bool SafeBonus::OnPress(const mv::core::CPoint& point)
{
    const int dial = DialAt(point);
    if (dial < 0)
        return false;
    // Whichever dial is pressed, the turn lasts part 1's full clip; without part 1 it lasts 0.
    const float length = m_Parts[0] ? float(m_Parts[0]->GetDuration()) : 0.0f;
    m_Turner.Start(dial, length);
    PlaySound("locations_m25_clinic_security_safe_rotate");
    PlaySound("locations_m25_clinic_security_safe_unlock");
    // The press is reported unhandled even when it starts a turn.
    return false;
}

void SafeBonus::OnSolved()
{
    m_Turner.StandAt(kCode);
}

int SafeBonus::DialAt(const mv::core::CPoint& point) const
{
    return parts::FirstHit(m_Dials, ToScene(point));
}

} // namespace game
