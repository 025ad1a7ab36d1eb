/*
 * Runs a star-and-door maze on an 8 by 8 board. Walls, doorways, pressure cells and the goal are
 * fixed tables, while the stars' cells, the doors' open flags and a small state machine hold the
 * play. OnPress selects a star with at least one free neighbour and fills its moves, and a second
 * press on one of them starts a move. StepStar slides the star, then asks ChooseMovingDoors
 * whether doors open or close, and StepDoors plays their clips. Both steps end by refilling and
 * showing the moves of the same star, which stays selected.
 */
#include "game/minigames/puzzles/ColorDoorsMinigame.h"

#include "anim/Clip.h"
#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/BoardGrid.h"
#include "game/minigames/puzzles/LinearTween.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ClipObject.h"
#include "quest/ImageObject.h"

#include <algorithm>

namespace game
{

namespace
{

using mv::core::CPoint;

const CBoardGrid kBoard({90.0f, 32.0f}, {53.0f, 53.0f}, 8, 8);
// kWalls is read as [y][x], so the goal is kWalls[7][3], a free cell in the bottom row.
const CPoint kGoal(3, 7);

// Walls are '#'; the doorways and pressure cells are free cells, listed with their doors.
const char* const kWalls[8] = {
    ".....#..", ".....#..", "#.####.#", ".....#..", "..#.....", ".##.###.", ".#...#..", ".#...#..",
};

struct SDoor
{
    CPoint doorway;
    // (-1, -1) in the slots a door does not need.
    std::array<CPoint, 3> pressure;
};

// Door indices here run from 0 while the clip names run from 1; only door 3 needs all three
// pressure slots.
const SDoor kDoorData[CColorDoorsMinigame::kDoors] = {
    {{2, 3}, {CPoint(4, 1), CPoint(0, 4), CPoint(-1, -1)}},
    {{1, 2}, {CPoint(0, 0), CPoint(7, 3), CPoint(-1, -1)}},
    {{6, 2}, {CPoint(4, 3), CPoint(0, 7), CPoint(-1, -1)}},
    {{5, 4}, {CPoint(1, 0), CPoint(6, 0), CPoint(1, 4)}},
    {{7, 5}, {CPoint(7, 0), CPoint(-1, -1), CPoint(-1, -1)}},
    {{3, 5}, {CPoint(7, 7), CPoint(-1, -1), CPoint(-1, -1)}},
};

const CPoint kStartCells[CColorDoorsMinigame::kStars] = {{2, 0}, {3, 0}, {4, 0}};
// Where a shortest way leaves the stars: one holds door 4 open, one stands at the goal, one holds
// door 6 open, the way to the goal.
const CPoint kSolvedCells[CColorDoorsMinigame::kStars] = {{1, 4}, {3, 7}, {7, 7}};

bool IsPressureCell(int door, const CPoint& cell)
{
    const std::array<CPoint, 3>& pressure = kDoorData[door].pressure;
    // The (-1, -1) slots never equal a star's cell, so unused slots match nothing.
    return std::find(pressure.begin(), pressure.end(), cell) != pressure.end();
}

} // namespace

CColorDoorsMinigame::CColorDoorsMinigame()
    : CPuzzleMinigame({.frame = kFullFrame, .speed = kFullSpeedRule, .busyPressHandled = false})
{
    std::copy(std::begin(kStartCells), std::end(kStartCells), m_StarCells.begin());
}

void CColorDoorsMinigame::Init()
{
    ReadCommonArguments();
    m_MoveLength = GetIntArgument("anim_time", m_MoveLength);
    for (int star = 0; star < kStars; ++star)
    {
        m_Stars[star] = GetImage("star_", star + 1);
        PlaceStar(star, m_StarCells[star]);
    }
    std::array<qe::CImageObject*, CFourWayMoves::kCount> pointers{};
    for (int direction = 0; direction < CFourWayMoves::kCount; ++direction)
        pointers[direction] = GetImage("pointer_", direction + 1);
    m_Pointers.Init(pointers, m_Stars[0]->GetPosition());
    for (int door = 0; door < kDoors; ++door)
    {
        m_Doors[door] = GetClip("door_", door + 1);
        mv::misc::anim::CClip& clip = m_Doors[door]->GetClip();
        // Each door clip starts at its first frame and is stopped, which matches m_DoorOpen, where
        // every door starts shut.
        clip.Seek(0);
        clip.Stop();
        clip.Update();
    }
}

qe::CSceneObject* CColorDoorsMinigame::GetHintFallback() const
{
    return m_Stars[0];
}

// A skip may come while a star or a door moves: the star stays on the cell it was leaving. Stars the
// player led to the goal stay where they are, others go where a way to it leaves them; each door
// stands open while a star holds it, shut otherwise.
void CColorDoorsMinigame::OnSolved()
{
    m_State = EState::kIdle;
    m_Pointers.Hide();
    m_SelectedStar = -1;
    m_Selected = m_Target = CBoardGrid::kNoCell;
    if (!IsStarOnGoal())
        std::copy(std::begin(kSolvedCells), std::end(kSolvedCells), m_StarCells.begin());
    for (int star = 0; star < kStars; ++star)
        PlaceStar(star, m_StarCells[star]);
    for (int door = 0; door < kDoors; ++door)
    {
        m_DoorOpen[door] = IsDoorHeld(door);
        // An open door shows its clip's end and a shut one its start.
        SeekDoor(door, m_DoorOpen[door] ? DoorDuration(door) : 0);
    }
}

CPoint CColorDoorsMinigame::CellUnder(const CPoint& point)
{
    const CPoint cell = kBoard.CellAt(ToScene(point));
    // m_Hovered keeps the raw cell even when the filtered result is no cell, so UpdateCursor can
    // still react to a star under the mouse.
    m_Hovered = cell;
    if (HasSelection() && !m_Moves.Contains(cell))
        return CBoardGrid::kNoCell;
    return cell;
}

int CColorDoorsMinigame::StarAt(const CPoint& cell) const
{
    for (int star = 0; star < kStars; ++star)
        if (m_StarCells[star] == cell)
            return star;
    return -1;
}

bool CColorDoorsMinigame::IsFree(const CPoint& cell) const
{
    // The selected star's own cell is never free, because StarAt finds it there.
    if (kWalls[cell.y][cell.x] == '#' || StarAt(cell) != -1)
        return false;
    for (int door = 0; door < kDoors; ++door)
        if (!m_DoorOpen[door] && kDoorData[door].doorway == cell)
            return false;
    return true;
}

bool CColorDoorsMinigame::HasMove(const CPoint& cell) const
{
    // Used for the cursor: a star counts when at least one neighbour passes IsFree.
    return StarAt(cell) != -1 &&
           CFourWayMoves::HasAny(cell, kBoard, [this](const CPoint& next) { return IsFree(next); });
}

bool CColorDoorsMinigame::FillMoves(const CPoint& cell)
{
    m_SelectedStar = StarAt(cell);
    m_Moves.Clear();
    if (m_SelectedStar == -1)
        return false;
    // IsFree decides which neighbours become moves, so walls, other stars and the doorways of shut
    // doors block them.
    m_Moves.Fill(cell, kBoard, [this](const CPoint& next) { return IsFree(next); });
    return !m_Moves.IsEmpty();
}

void CColorDoorsMinigame::ShowPointers()
{
    if (m_SelectedStar != -1)
        m_Pointers.Show(m_Moves, m_Stars[m_SelectedStar]->GetPosition());
}

mv::core::CPointF CColorDoorsMinigame::StarPosition(int star, const CPoint& cell) const
{
    return kBoard.PositionOf(cell, m_Stars[star]->GetSize());
}

void CColorDoorsMinigame::PlaceStar(int star, const CPoint& cell)
{
    kBoard.Place(m_Stars[star], cell);
}

bool CColorDoorsMinigame::OnPress(const CPoint& point)
{
    if (m_State != EState::kIdle)
        return false;
    CPoint cell = CellUnder(point);
    if (cell.x == -1)
    {
        if (!HasSelection())
            return false;
        // A press beside the moves drops the selection and counts as a fresh press.
        m_Pointers.Hide();
        m_Selected = CBoardGrid::kNoCell;
        // With the selection gone, CellUnder no longer filters, so a press on another star with
        // moves selects it in this same press. A press on a board cell without such a star returns
        // false, and one off the board returns true.
        cell = CellUnder(point);
        if (cell.x == -1)
            return true;
    }
    if (!HasSelection())
    {
        if (!FillMoves(cell))
            return false;
        m_Selected = cell;
        ShowPointers();
        return true;
    }
    // Only cells among the moves get here, since CellUnder filters by them while a star is
    // selected.
    m_Target = cell;
    m_State = EState::kStarMoving;
    m_Timer = 0;
    m_Pointers.Hide();
    PlaySound("locations_m36_tower_minigame_move");
    return true;
}

void CColorDoorsMinigame::UpdatePuzzle()
{
    // CellUnder runs every frame, in every state, so that m_Hovered stays current.
    const CPoint hover = CellUnder(GetMouse());
    switch (m_State)
    {
    case EState::kIdle:
        UpdateCursor(hover);
        break;
    case EState::kStarMoving:
        StepStar();
        break;
    case EState::kDoorsMoving:
        StepDoors();
        break;
    }
}

void CColorDoorsMinigame::UpdateCursor(const CPoint& hover)
{
    const bool onMove = HasSelection() && hover.x != -1;
    if (onMove || (m_Hovered.x != -1 && HasMove(m_Hovered)))
        parts::SetCursor(parts::kHandCursor);
}

void CColorDoorsMinigame::StepStar()
{
    m_Timer += int(CPuzzleClock::GetFrameDelta());
    const int star = m_SelectedStar;
    if (m_Timer < m_MoveLength)
    {
        // The tween is rebuilt each frame from the two cell positions: with 200 ms moves, a timer
        // of 50 puts the star a quarter of the way.
        const CLinearTween tween(StarPosition(star, m_Selected), StarPosition(star, m_Target),
                                 float(m_MoveLength));
        const mv::core::CPointF position = tween.At(float(m_Timer));
        m_Stars[star]->SetPosition(position.x, position.y);
        return;
    }
    m_Timer = 0;
    m_StarCells[star] = m_Target;
    PlaceStar(star, m_Target);
    // The moved star stays selected, now from its new cell.
    m_Selected = m_Target;
    m_Target = CBoardGrid::kNoCell;
    m_State = EState::kIdle;
    if (ChooseMovingDoors(star))
    {
        m_State = EState::kDoorsMoving;
        PlaySound("locations_m06_cabinet_place_sun");
        return;
    }
    FillMoves(m_Selected);
    ShowPointers();
    // The goal counts only after a move that moves no door.
    if (IsStarOnGoal())
        FinishPuzzle();
}

bool CColorDoorsMinigame::ChooseMovingDoors(int star)
{
    m_DoorA = -1;
    m_DoorB = -1;
    for (int door = 0; door < kDoors && m_DoorB == -1; ++door)
    {
        // An open door changes once no star holds it. A shut door opens only when the moved star
        // now stands on one of its pressure cells: a star stopping on (1, 4) opens door 3 if it is
        // shut.
        const bool changes = m_DoorOpen[door] ? !IsDoorHeld(door) : IsPressureCell(door, m_StarCells[star]);
        if (changes)
            (m_DoorA == -1 ? m_DoorA : m_DoorB) = door;
    }
    return m_DoorA != -1;
}

bool CColorDoorsMinigame::IsDoorHeld(int door) const
{
    for (const CPoint& cell : m_StarCells)
        if (IsPressureCell(door, cell) || kDoorData[door].doorway == cell)
            return true;
    return false;
}

void CColorDoorsMinigame::StepDoors()
{
    m_Timer += int(CPuzzleClock::GetFrameDelta());
    const int durationB = m_DoorB != -1 ? DoorDuration(m_DoorB) : -1;
    // Both doors share m_Timer, and the step runs until the timer passes the longer clip.
    const bool running = m_Timer < DoorDuration(m_DoorA) || m_Timer < durationB;
    for (int door : {m_DoorA, m_DoorB})
    {
        if (door == -1)
            continue;
        const int duration = DoorDuration(door);
        if (running)
            SeekDoor(door, m_DoorOpen[door] ? duration - m_Timer : m_Timer);
        else
        {
            SeekDoor(door, m_DoorOpen[door] ? 0 : duration);
            // The open flag flips only when the whole step ends, so IsFree treats a moving doorway
            // by its old state until then.
            m_DoorOpen[door] = !m_DoorOpen[door];
        }
    }
    if (running)
        return;
    m_Timer = 0;
    m_State = EState::kIdle;
    // The opened or shut doorways change which cells are free, so the star's moves are filled
    // again.
    FillMoves(m_Selected);
    ShowPointers();
}

int CColorDoorsMinigame::DoorDuration(int door) const
{
    return m_Doors[door]->GetDuration();
}

// Two doors may move together with clips of different lengths: the shorter one holds its last
// frame (or its first) while the longer one runs on.
void CColorDoorsMinigame::SeekDoor(int door, int ms)
{
    mv::misc::anim::CClip& clip = m_Doors[door]->GetClip();
    // std::max keeps the upper bound at 0 or more, so clamp's low bound never exceeds its high
    // bound even for a negative duration.
    clip.Seek(std::clamp(ms, 0, std::max(0, DoorDuration(door))));
    clip.Update();
}

bool CColorDoorsMinigame::IsStarOnGoal() const
{
    return StarAt(kGoal) != -1;
}

} // namespace game
