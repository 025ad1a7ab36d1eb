/*
 * Runs a circuit of rotating wire pieces whose quarter-turn orientations live in m_Orientations,
 * seeded from kStart. OnPress picks the piece under the pointer and starts a timed turn.
 * UpdatePuzzle then calls RunTurn every frame, which eases the piece's angle and, once m_TurnTime
 * has passed, steps its orientation, redraws all pieces and checks them against kGoal. OnSolved
 * snaps the pieces to the nearest solution. m_Turning, m_Piece and m_TurnTimer are shared by these
 * steps, and a turn must be started by OnPress before RunTurn reads m_Piece.
 */
#include "game/minigames/puzzles/ProvodaBonusMinigame.h"

#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/DistancePick.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ClipObject.h"
#include "quest/SceneObject.h"

#include <cstdio>

namespace game
{

namespace
{
constexpr float kPi = 3.1415927f;
constexpr ProvodaBonusMinigame::Orientations kStart = {1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3,
                                                       0, 1, 2, 3, 1, 2, 2, 3, 0, 1};
// Pieces that do not carry the current: any orientation will do.
constexpr int kAny = -1;
// Pieces that run straight through: either of two opposite orientations will do.
constexpr int kOneOrThree = -2;
constexpr ProvodaBonusMinigame::Orientations kGoal = {
    kAny, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kOneOrThree, 0, 3, 0, kOneOrThree, 0, kAny, kAny, kAny};

bool Fits(int goal, int orientation)
{
    // Orientations run 0..3, so kOneOrThree accepts only 1 or 3; e.g. Fits(kOneOrThree, 3) holds
    // and Fits(0, 2) does not.
    return goal == kOneOrThree ? orientation % 2 == 1 : goal == kAny || goal == orientation;
}
} // namespace

ProvodaBonusMinigame::ProvodaBonusMinigame()
    : CPuzzleMinigame({.frame = kFullFrame, .speed = kFullSpeedRule, .busyPressHandled = false}),
      m_Orientations(kStart)
{
}

bool ProvodaBonusMinigame::IsSolution(const Orientations& orientations)
{
    for (size_t i = 0; i < kGoal.size(); ++i)
    {
        if (!Fits(kGoal[i], orientations[i]))
            return false;
    }
    return true;
}

ProvodaBonusMinigame::Orientations ProvodaBonusMinigame::Solved(Orientations orientations)
{
    for (size_t i = 0; i < kGoal.size(); ++i)
    {
        // Since kAny always fits, a piece is never given -1; a failing kOneOrThree piece takes 1.
        if (!Fits(kGoal[i], orientations[i]))
            orientations[i] = kGoal[i] == kOneOrThree ? 1 : kGoal[i];
    }
    return orientations;
}

float ProvodaBonusMinigame::AngleOf(float quarterTurns)
{
    // Gives radians from quarter turns; the fractions used mid-turn give in-between angles, e.g.
    // 1.5 gives about 2.356.
    return quarterTurns * kPi / 2.0f;
}

void ProvodaBonusMinigame::Init()
{
    ReadCommonArguments();
    m_TurnTime = GetIntArgument("anim_len", m_TurnTime);
    m_Radius = GetFloatArgument("col_radius", m_Radius);
    for (int n = 1; n <= kPieces; ++n)
    {
        char id[16];
        // Two-digit ids, so n = 1 gives "wire_01", and m_Pieces index i then matches orientation
        // index i.
        std::snprintf(id, sizeof(id), "wire_%02d", n);
        m_Pieces.push_back(GetClip(id));
    }
    ShowAll();
}

void ProvodaBonusMinigame::ShowAll() const
{
    for (size_t i = 0; i < m_Pieces.size(); ++i)
        m_Pieces[i]->SetAngle(AngleOf(float(m_Orientations[i])));
}

void ProvodaBonusMinigame::OnSolved()
{
    // A turn cut short ends on the piece's quarter before it.
    m_Turning = false;
    m_Orientations = Solved(m_Orientations);
    ShowAll();
}

void ProvodaBonusMinigame::UpdatePuzzle()
{
    if (m_Turning)
        RunTurn();
    else if (PieceAt(GetMouse()) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

void ProvodaBonusMinigame::RunTurn()
{
    m_TurnTimer += int(CPuzzleClock::GetFrameDelta());
    int& orientation = m_Orientations[size_t(m_Piece)];
    if (m_TurnTimer < m_TurnTime)
    {
        // e.g. 250 ms into a 500 ms turn gives 0.5, so the piece stands halfway between its
        // quarter and the next.
        const float part = float(m_TurnTimer) / float(m_TurnTime);
        m_Pieces[size_t(m_Piece)]->SetAngle(AngleOf(float(orientation) + part));
        return;
    }
    // Wraps 3 back to 0; ShowAll then sets the exact quarter angle, replacing the last in-between
    // one.
    orientation = (orientation + 1) % 4;
    ShowAll();
    m_Turning = false;
    if (IsSolution(m_Orientations))
        FinishPuzzle();
}

bool ProvodaBonusMinigame::OnPress(const mv::core::CPoint& point)
{
    const int piece = PieceAt(point);
    if (piece < 0)
        return false;
    m_Piece = piece;
    m_TurnTimer = 0;
    m_Turning = true;
    PlaySound("locations_bonus_b13_tram_minigame_wire");
    return false;
}

int ProvodaBonusMinigame::PieceAt(const mv::core::CPoint& point) const
{
    // Looked at every frame for the cursor: no list of positions is built for it.
    const mv::core::CPointF scenePoint = ToSceneF(point);
    for (size_t i = 0; i < m_Pieces.size(); ++i)
    {
        if (IsWithinRadius(m_Pieces[i]->GetPosition(), scenePoint, m_Radius, ERadiusEdge::kOutside))
            return int(i);
    }
    return -1;
}

qe::CSceneObject* ProvodaBonusMinigame::GetHintFallback() const
{
    return m_Pieces.empty() ? nullptr : m_Pieces[0];
}

} // namespace game
