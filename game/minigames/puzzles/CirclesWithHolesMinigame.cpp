/*
 * Turns four disc images by fifths of a full turn. CStepTurner keeps each disc's position 0..4 and
 * runs the timed turns, and CAngleStepper draws a position as an angle. Positions are set from
 * kStarts in the constructor, before Init adds the images, so Init's ShowAll draws them at once. A
 * press near a centre starts a turn, and the end of each turn redraws the discs and checks for all
 * zeros.
 */
#include "game/minigames/puzzles/CirclesWithHolesMinigame.h"

#include "game/minigames/puzzles/DistancePick.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ImageObject.h"

#include <algorithm>

namespace game
{

namespace
{
constexpr int kFifths = 5;
// A fifth of a full turn in radians, about 1.2566.
constexpr float kFifth = 0.2f * 6.2831854820251465f;
// The discs' art stands a little off true at rest.
constexpr float kRestOffset = 0.01f;
// The pick radius round each centre, in scene units.
constexpr float kDiscRadius = 45.0f;
const int kStarts[] = {2, 1, 2, 3};

} // namespace

CirclesWithHolesMinigame::CirclesWithHolesMinigame()
    : CPuzzleMinigame({.frame = kFullFrame,
                       .speed = kFullSpeedRule,
                       .completionSound = kSoundAtSolve,
                       .busyPressHandled = false}),
      m_Discs(kFifth, kRestOffset),
      m_Turner(m_Discs, std::vector<int>(kDiscs, kFifths), CStepTurner::kWrap), m_Centres{{580.0f, 390.0f},
                                                                                          {580.0f, 115.0f},
                                                                                          {130.0f, 390.0f},
                                                                                          {130.0f, 115.0f}}
{
    for (int i = 0; i < kDiscs; ++i)
        m_Turner.SetPosition(i, kStarts[i]);
}

void CirclesWithHolesMinigame::Init()
{
    ReadCommonArguments();
    // anim_len is read as whole milliseconds.
    m_TurnLength = float(GetIntArgument("anim_len", int(m_TurnLength)));
    for (int i = 1; i <= kDiscs; ++i)
        m_Discs.Add(GetImage("circle_", i));
    m_Turner.ShowAll();
}

void CirclesWithHolesMinigame::UpdatePuzzle()
{
    if (!m_Turner.RunFrame([this](int) { OnTurnEnded(); }) && DiscAt(GetMouse()) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

void CirclesWithHolesMinigame::OnTurnEnded()
{
    // The discs are redrawn at rest before the check, so the solved board is already drawn when
    // FinishPuzzle runs.
    m_Turner.ShowAll();
    const std::vector<int>& positions = m_Turner.GetPositions();
    if (std::all_of(positions.begin(), positions.end(), [](int p) { return p == 0; }))
        FinishPuzzle();
}

// A skip may come in the middle of a turn: every disc stands at rest, its hole up.
void CirclesWithHolesMinigame::OnSolved()
{
    m_Turner.Stop();
    for (int disc = 0; disc < kDiscs; ++disc)
        m_Turner.SetPosition(disc, 0);
    m_Turner.ShowAll();
}

bool CirclesWithHolesMinigame::OnPress(const mv::core::CPoint& point)
{
    const int disc = DiscAt(point);
    if (disc < 0)
        return false;
    // The sound plays before the turn starts; a press that misses every disc plays nothing.
    PlaySound("locations_m41_tavern_minigame_rotate_sides");
    m_Turner.Start(disc, m_TurnLength);
    return false;
}

int CirclesWithHolesMinigame::DiscAt(const mv::core::CPoint& point) const
{
    return PickByDistance(m_Centres, ToScene(point), kDiscRadius, ERadiusEdge::kOutside);
}

} // namespace game
