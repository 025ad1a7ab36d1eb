/*
 * Draws six pieces whose quarter turns a CCyclicDial keeps. A press starts a move on the dial, and
 * each frame turns the moving piece and its turned-back neighbours by the move's fraction. A
 * finished move redraws every piece at rest and checks for the solve.
 */
#include "game/minigames/puzzles/CirclesBonusMinigame.h"

#include "core/Point.h"
#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ImageObject.h"

#include <string>

namespace game
{

namespace
{
constexpr float kPi = 3.1415927f;
} // namespace

CirclesBonusMinigame::CirclesBonusMinigame()
    : CPuzzleMinigame({.frame = kFullFrame, .speed = kFullSpeedRule, .busyPressHandled = false}),
      m_Quarters({1, 3, 2, 3, 2, 3}, {0, 0, 0, 0, 0, 0}, 4, true)
{
}

float CirclesBonusMinigame::QuarterAngle(float quarters)
{
    // Converts quarters to radians: 1 gives π / 2 and 2 gives π.
    return quarters * 2.0f * kPi / 4.0f;
}

void CirclesBonusMinigame::Init()
{
    ReadCommonArguments();
    m_MoveLength = GetIntArgument("anim_len", m_MoveLength);
    for (int piece = 0; piece < kPieces; ++piece)
        m_Pieces[piece] = GetImage(std::to_string(piece + 1).c_str());
    DrawAtRest();
}

void CirclesBonusMinigame::DrawAtRest()
{
    for (int piece = 0; piece < kPieces; ++piece)
        m_Pieces[piece]->SetAngle(QuarterAngle(float(m_Quarters.Get(piece))));
}

int CirclesBonusMinigame::PieceAt(const mv::core::CPoint& point) const
{
    return parts::FirstHit(m_Pieces, ToScene(point));
}

bool CirclesBonusMinigame::OnPress(const mv::core::CPoint& point)
{
    const int piece = PieceAt(point);
    if (piece >= 0)
    {
        m_Quarters.Begin(piece, m_MoveLength);
        PlaySound("locations_bonus_b08_sun_clock_puzzle_rotate");
    }
    return false;
}

void CirclesBonusMinigame::UpdatePuzzle()
{
    if (m_Quarters.IsMoving())
        Turn();
    else if (PieceAt(GetMouse()) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

void CirclesBonusMinigame::Turn()
{
    const int piece = m_Quarters.GetMoving();
    // Taken before this frame's Advance, so it names the neighbours of the move under way.
    const std::vector<int> back = m_Quarters.GetTurnedBack(piece);
    // The frame delta is cut to whole milliseconds.
    if (m_Quarters.Advance(int(CPuzzleClock::GetFrameDelta())))
    {
        DrawAtRest();
        if (m_Quarters.IsSolved())
            FinishPuzzle();
        return;
    }
    // At f = 0.5, a piece whose Get gives 1 is drawn at 1.5 quarters (3π / 4), while each
    // neighbour is drawn half a quarter below its own value.
    const float f = m_Quarters.GetFraction();
    m_Pieces[piece]->SetAngle(QuarterAngle(float(m_Quarters.Get(piece)) + f));
    for (int n : back)
        m_Pieces[n]->SetAngle(QuarterAngle(float(m_Quarters.Get(n)) - f));
}

// A skip, even halfway through a turn, leaves every piece upright and at rest.
void CirclesBonusMinigame::OnSolved()
{
    m_Quarters.SetSolved();
    DrawAtRest();
}

qe::CSceneObject* CirclesBonusMinigame::GetHintFallback() const
{
    return m_Pieces[0];
}

} // namespace game
