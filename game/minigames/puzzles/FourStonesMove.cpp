/*
 * Moves four stone clips between four stops each. m_Stepper holds the clips and their timing;
 * m_Turner holds each stone's stop and direction and runs the move a press starts, bouncing
 * between the end stops. Each frame the stepper shows the turner's positions, and when a move ends
 * the positions are compared with the goal.
 */
#include "game/minigames/puzzles/FourStonesMove.h"

#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ClipObject.h"

#include <vector>

namespace game
{

namespace
{
constexpr int kStops = 4;
// A stone's clip runs from stop 0 to stop 3 in 900 ms, 300 ms a stop.
constexpr float kClipLength = 900.0f;
// Goal stop of each stone, stone1 to stone4 in order.
const std::vector<int> kGoal = {0, 2, 2, 1};

} // namespace

FourStonesMove::FourStonesMove()
    : CPuzzleMinigame({.frame = kPlainFrame, .completionSound = kSoundNever, .busyPressHandled = true}),
      m_Turner(m_Stepper, std::vector<int>(kStones, kStops), CStepTurner::kPingPong)
{
}

void FourStonesMove::Init()
{
    m_HintObject = GetObjectArgument("hint_obj");
    for (int i = 1; i <= kStones; ++i)
    {
        qe::CClipObject* stone = GetClip("stone", i);
        m_Stepper.Add(stone, kClipLength, kStops - 1, 0);
        m_Stones.push_back(stone);
    }
}

void FourStonesMove::UpdatePuzzle()
{
    m_Stepper.PlaceOnce(m_Turner.GetPositions());
    // The hand cursor shows only while RunFrame reports no move running; the callback fires as a
    // move ends.
    if (!m_Turner.RunFrame([this](int) { OnTurnEnded(); }) && StoneAt(GetMouse()) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

void FourStonesMove::OnTurnEnded()
{
    if (m_Turner.GetPositions() == kGoal)
        FinishPuzzle();
}

bool FourStonesMove::OnPress(const mv::core::CPoint& point)
{
    const int stone = StoneAt(point);
    if (stone < 0)
        return false;
    // The stone's step length from the stepper sets how long the move lasts.
    m_Turner.Start(stone, m_Stepper.GetStepLength(stone));
    PlaySound("locations_m29_quay_enter_stone_push");
    return true;
}

int FourStonesMove::StoneAt(const mv::core::CPoint& point) const
{
    return parts::FirstHit(m_Stones, ToScene(point));
}

qe::CSceneObject* FourStonesMove::GetHintFallback() const
{
    return m_Stepper.GetClip(0);
}

} // namespace game
