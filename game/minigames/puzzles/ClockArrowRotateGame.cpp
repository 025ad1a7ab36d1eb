/*
 * Drives a three-hand clock whose hands are clips. Init reads the move length and each hand's hour
 * from "state_1" to "state_3", then seeks every hand to its hour. A press on a hand starts a
 * one-hour move on m_Hours and plays the pointer sound. While the move runs, Turn seeks the hand
 * between its hour's time and the next. When it ends, Turn seeks the new hour and finishes the
 * puzzle if every hand stands at its goal.
 */
#include "game/minigames/puzzles/ClockArrowRotateGame.h"

#include "core/Point.h"
#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ClipObject.h"

namespace game
{

namespace
{
const char* const kHandIds[CClockArrowRotateGame::kHands] = {"arrow", "arrow_circle", "arrow_rhomb"};
const char* const kStateKeys[CClockArrowRotateGame::kHands] = {"state_1", "state_2", "state_3"};
// The clip time of one hour's move, as the clock's art was timed.
constexpr float kHourStep = 416.0f;
} // namespace

CClockArrowRotateGame::CClockArrowRotateGame()
    : CPuzzleMinigame(
          {.frame = kPlainFrame, .completionSound = kSoundAtOwnFinish, .busyPressHandled = false}),
      m_Hours({0, 0, 0}, {2, 5, 9}, kHours)
{
}

void CClockArrowRotateGame::Init()
{
    m_MoveLength = GetIntArgument("anim_len", m_MoveLength);
    m_HintObject = GetObjectArgument("hint_obj");
    for (int hand = 0; hand < kHands; ++hand)
    {
        m_Hours.Set(hand, GetIntArgument(kStateKeys[hand]));
        m_Hands[hand] = GetClip(kHandIds[hand]);
        // Each hand shows its own hour from the start, so that its first move does not jump.
        parts::SeekClip(m_Hands[hand], HourTime(m_Hours.Get(hand)));
    }
}

int CClockArrowRotateGame::HandAt(const mv::core::CPoint& point) const
{
    return parts::FirstHit(m_Hands, ToScene(point));
}

bool CClockArrowRotateGame::OnPress(const mv::core::CPoint& point)
{
    const int hand = HandAt(point);
    if (hand < 0)
        return false;
    m_Hours.Begin(hand, m_MoveLength);
    PlaySound("locations_m19_doc_office_clock_pointers");
    return true;
}

void CClockArrowRotateGame::UpdatePuzzle()
{
    if (m_Hours.IsMoving())
        Turn();
    else if (HandAt(GetMouse()) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

void CClockArrowRotateGame::Turn()
{
    const int hand = m_Hours.GetMoving();
    // Advance returns false while the move still runs; the frame delta is cut to whole
    // milliseconds before it is passed on.
    if (!m_Hours.Advance(int(CPuzzleClock::GetFrameDelta())))
    {
        // Mid-move, the time is the hour's time plus the travelled share of one step: hour 2
        // halfway gives 5000 * 2 / 12 = 833, plus 0.5 * 416 = 208, so 1041 ms.
        const int time = HourTime(m_Hours.Get(hand)) + int(m_Hours.GetFraction() * kHourStep);
        parts::SeekClip(m_Hands[hand], time);
        return;
    }
    parts::SeekClip(m_Hands[hand], HourTime(m_Hours.Get(hand)));
    if (m_Hours.IsSolved())
        FinishPuzzle();
}

void CClockArrowRotateGame::OnSolved()
{
    m_Hours.SetSolved();
    for (int hand = 0; hand < kHands; ++hand)
        parts::SeekClip(m_Hands[hand], HourTime(m_Hours.Get(hand)));
}

qe::CSceneObject* CClockArrowRotateGame::GetHintFallback() const
{
    return m_Hands[0];
}

} // namespace game
