/*
 * Runs a 5 x 5 tile-shifting puzzle whose state is m_Cells, the cell of each tile. A press on an
 * arrow calls StartMove, which gathers the tiles on that line with their start positions and adds
 * the leaving tile's kind copy just off the board. UpdatePuzzle then drives RunMove, which slides
 * them all by one cell over m_MoveTime. EndMove applies Moved to m_Cells, puts the arrow back,
 * snaps the tiles and checks the solution. Start, Moved, IsSolution and CellPosition are static
 * and touch no scene object.
 */
#include "game/minigames/puzzles/PuzzleBonusMinigame.h"

#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/LineShift.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ImageObject.h"

#include <string>

namespace game
{

namespace
{
// Top-left of cell (0, 0) in scene units; CellPosition adds whole cells to it and half the
// object's size.
const mv::core::CPointF kOrigin(225.0f, 85.0f);
const char* const kArrowGroups[] = {"button_right_copy", "button_down_copy", "button_left_copy",
                                    "button_up_copy"};

// The arrow groups' moves: right and down toward the line's last cell, left and up toward its first.
mv::core::CPoint Direction(int arrow)
{
    static const mv::core::CPoint kDirections[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    // arrow / 5 picks the group: arrow 7 is in group 1, down, which gives (0, 1).
    return kDirections[arrow / PuzzleBonusMinigame::kSide];
}

// Whether the cell lies on the arrow's line.
bool OnLine(const mv::core::CPoint& cell, int arrow)
{
    const int index = arrow % PuzzleBonusMinigame::kSide;
    // Arrows that move along x pick a row by their index, and the others pick a column; arrow 7
    // picks column 2.
    return Direction(arrow).x != 0 ? cell.y == index : cell.x == index;
}

int Wrapped(int coordinate, int step)
{
    // Only the moved coordinate changes, since the other has step 0. Only the sign of step is
    // used.
    if (step == 0)
        return coordinate;
    return ShiftedCell(coordinate, PuzzleBonusMinigame::kSide,
                       step > 0 ? ELineShift::kTowardLast : ELineShift::kTowardFirst);
}
} // namespace

PuzzleBonusMinigame::PuzzleBonusMinigame()
    : CPuzzleMinigame({.frame = kFullFrame, .speed = kFullSpeedRule, .busyPressHandled = false}),
      m_Cells(Start())
{
}

PuzzleBonusMinigame::Cells PuzzleBonusMinigame::Start()
{
    return {{{0, 4}, {1, 1}, {2, 4}, {3, 1}, {4, 4}, {0, 0}, {2, 2}, {2, 0}, {4, 2},
             {4, 0}, {0, 1}, {1, 3}, {2, 1}, {3, 3}, {4, 1}, {1, 2}, {1, 4}, {3, 2},
             {3, 4}, {0, 2}, {0, 3}, {1, 0}, {2, 3}, {3, 0}, {4, 3}}};
}

PuzzleBonusMinigame::Cells PuzzleBonusMinigame::Moved(Cells cells, int arrow)
{
    const mv::core::CPoint direction = Direction(arrow);
    for (mv::core::CPoint& cell : cells)
    {
        if (OnLine(cell, arrow))
            cell = mv::core::CPoint(Wrapped(cell.x, direction.x), Wrapped(cell.y, direction.y));
    }
    return cells;
}

bool PuzzleBonusMinigame::IsSolution(const Cells& cells)
{
    for (int tile = 0; tile < kTiles; ++tile)
    {
        // A tile's kind, tile / 5, must equal its row, and order within a row is free; e.g. tile
        // 7, of kind 2, must have y = 1.
        if (cells[size_t(tile)].y != tile / kSide)
            return false;
    }
    return true;
}

mv::core::CPointF PuzzleBonusMinigame::CellPosition(const mv::core::CPoint& cell,
                                                    const mv::core::CPointF& size)
{
    // e.g. cell (2, 1) with size (69, 69): x = 225 + 138 + 34.5 = 397.5, y = 85 + 69 + 34.5 =
    // 188.5.
    return mv::core::CPointF(kOrigin.x + kCell * float(cell.x) + size.x / 2.0f,
                             kOrigin.y + kCell * float(cell.y) + size.y / 2.0f);
}

void PuzzleBonusMinigame::Init()
{
    ReadCommonArguments();
    m_MoveTime = GetIntArgument("anim_len", m_MoveTime);
    for (int k = 1; k <= kSide; ++k)
    {
        // k is the outer loop and j the inner, so m_Tiles index 5 (k - 1) + (j - 1) matches the
        // Cells layout.
        for (int j = 1; j <= kSide; ++j)
            m_Tiles.push_back(GetImage(("pict_" + std::to_string(k) + "_copy" + std::to_string(j)).c_str()));
    }
    for (int i = 1; i <= kSide; ++i)
    {
        m_Copies.push_back(GetImage("img_", i));
        parts::Hide(m_Copies.back(), parts::EHide::kAddFlag);
    }
    for (const char* group : kArrowGroups)
    {
        // Loads by group, then by index, so m_Arrows index is group * 5 + i - 1, the numbering
        // that Direction and OnLine read.
        for (int i = 1; i <= kSide; ++i)
            m_Arrows.push_back(GetImage(group, i));
    }
    PlaceTiles();
}

void PuzzleBonusMinigame::Place(qe::CSceneObject* object, const mv::core::CPoint& cell) const
{
    const mv::core::CPointF at = CellPosition(cell, object->GetSize());
    object->SetPosition(at.x, at.y);
}

void PuzzleBonusMinigame::PlaceTiles() const
{
    for (int tile = 0; tile < kTiles; ++tile)
        Place(m_Tiles[size_t(tile)], m_Cells[size_t(tile)]);
}

void PuzzleBonusMinigame::UpdatePuzzle()
{
    if (m_Arrow >= 0)
        RunMove();
    else if (ArrowAt(GetMouse()) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

void PuzzleBonusMinigame::RunMove()
{
    m_Timer += int(CPuzzleClock::GetFrameDelta());
    if (m_Timer >= m_MoveTime)
    {
        EndMove();
        return;
    }
    const float part = float(m_Timer) / float(m_MoveTime);
    const mv::core::CPoint direction = Direction(m_Arrow);
    // Moves linearly from the positions taken in StartMove, including the incoming copy's.
    for (size_t i = 0; i < m_Moving.size(); ++i)
        m_Moving[i]->SetPosition(m_From[i].x + part * float(direction.x) * kCell,
                                 m_From[i].y + part * float(direction.y) * kCell);
}

void PuzzleBonusMinigame::EndMove()
{
    // m_Cells changes only when the slide ends. PlaceTiles then snaps every tile, so the tile that
    // left moves to its new cell while the copy standing in for it is hidden.
    m_Cells = Moved(m_Cells, m_Arrow);
    StopMove();
    PlaceTiles();
    if (IsSolution(m_Cells))
        FinishPuzzle();
}

void PuzzleBonusMinigame::StopMove()
{
    if (m_Arrow >= 0)
        parts::Show(m_Arrows[size_t(m_Arrow)]);
    for (qe::CSceneObject* copy : m_Copies)
        parts::Hide(copy, parts::EHide::kAddFlag);
    m_Arrow = -1;
}

void PuzzleBonusMinigame::OnSolved()
{
    // A move cut short is dropped; a board the player has not solved takes a row of each kind.
    StopMove();
    if (!IsSolution(m_Cells))
    {
        // Tile t goes to (t % 5, t / 5), so kind k fills row k - 1 in copy order.
        for (int tile = 0; tile < kTiles; ++tile)
            m_Cells[size_t(tile)] = mv::core::CPoint(tile % kSide, tile / kSide);
    }
    PlaceTiles();
    // The answer shows the kinds' copies: each waits under a tile of its kind.
    for (size_t kind = 0; kind < m_Copies.size(); ++kind)
        Place(m_Copies[kind], m_Cells[kind * kSide]);
}

bool PuzzleBonusMinigame::OnPress(const mv::core::CPoint& point)
{
    const int arrow = ArrowAt(point);
    if (arrow < 0)
        return false;
    StartMove(arrow);
    PlaySound("locations_m08_driver_button_right");
    PlaySound("locations_m40_port_minigame_move_parts");
    return false;
}

void PuzzleBonusMinigame::StartMove(int arrow)
{
    m_Arrow = arrow;
    m_Timer = 0;
    parts::Hide(m_Arrows[size_t(arrow)], parts::EHide::kAddFlag);
    m_Moving.clear();
    m_From.clear();
    const mv::core::CPoint direction = Direction(arrow);
    // One component of direction is 0, so step is +1 or -1.
    const int step = direction.x + direction.y;
    const ELineShift shift = step > 0 ? ELineShift::kTowardLast : ELineShift::kTowardFirst;
    const int leaving = LeavingCell(kSide, shift);
    // The copy comes in from the cell just off the board beyond the entering cell.
    const int entering = EnteringCell(kSide, shift) - step;
    qe::CSceneObject* copy = nullptr;
    mv::core::CPoint outside;
    for (int tile = 0; tile < kTiles; ++tile)
    {
        const mv::core::CPoint& cell = m_Cells[size_t(tile)];
        if (!OnLine(cell, arrow))
            continue;
        m_Moving.push_back(m_Tiles[size_t(tile)]);
        m_From.push_back(m_Tiles[size_t(tile)]->GetPosition());
        if ((direction.x != 0 ? cell.x : cell.y) == leaving)
        {
            // tile / 5 is the tile's kind, so that kind's copy is the one that slides in.
            copy = m_Copies[size_t(tile / kSide)];
            outside =
                direction.x != 0 ? mv::core::CPoint(entering, cell.y) : mv::core::CPoint(cell.x, entering);
        }
    }
    // With no tile at the leaving coordinate no copy is added, but the line still slides.
    if (!copy)
        return;
    Place(copy, outside);
    parts::Show(copy);
    m_Moving.push_back(copy);
    m_From.push_back(copy->GetPosition());
}

int PuzzleBonusMinigame::ArrowAt(const mv::core::CPoint& point) const
{
    return parts::FirstHit(m_Arrows, ToScene(point));
}

qe::CSceneObject* PuzzleBonusMinigame::GetHintFallback() const
{
    return m_Tiles.empty() ? nullptr : m_Tiles[0];
}

} // namespace game
