/*
 * Runs a rack puzzle in which each wire's state is the (column, row) of its leftmost cell in
 * m_Cells, with scene positions derived from it by CentreOf. Init reads the grid origin and cell
 * size, loads wires, shadows and bulbs, and turns each wire's placed position into its starting
 * cell. OnPress takes the wire under the pointer into m_InHand and the carry. DropPiece, or
 * leaving the play area, calls Put, which snaps the wire to a free cell or back to its old one,
 * repositions it with its shadow and relights the bulbs. LightBulbs ignores the wire in hand.
 */
#include "game/minigames/puzzles/ProvodaGame.h"

#include "core/Log.h"
#include "game/minigames/puzzles/GridSnap.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace game
{

namespace
{
constexpr int kLengths[CProvodaGame::kWires] = {4, 6, 2, 5, 7, 10};
// A solution, for a skip: (column, row) of each wire's leftmost cell.
const mv::core::CPoint kSolvedCells[CProvodaGame::kWires] = {{8, 1}, {5, 2}, {3, 2}, {2, 3}, {1, 1}, {0, 0}};
constexpr float kWireDepth = 0.2f;
constexpr float kShadowDepth = 0.1f;
constexpr float kCarriedDepth = 0.5f;
// How far towards the next cell a point may lie and still count for this one, in scene units:
// where the scene placed a wire, what the pointer is over, where a wire is dropped.
constexpr float kStartBias = 10.0f;
constexpr float kPointBias = 5.0f;
constexpr float kDropBias = 2.0f;

// A cell size the data leaves at 0 (or below) would divide by zero.
float ValidCellSize(float size, const char* key)
{
    if (size > 0.0f)
        return size;
    mv::core::CLog::Instance().Write("game", 2, "m04_provoda: %s is %g; 1 is used", key, double(size));
    return 1.0f;
}
} // namespace

// No rack cell has negative coordinates, so (-1, -1) can never be a real drop target.
const mv::core::CPoint CProvodaGame::kNoCell{-1, -1};

CProvodaGame::CProvodaGame()
    : CPuzzleMinigame({.frame = kFullFrame,
                       .speed = kFullSpeedRule,
                       .busyPressHandled = false,
                       .carry = {.lift = {0.0f, 0.0f}, .follow = ECarryFollow::kCursor}})
{
}

int CProvodaGame::GetLength(int wire)
{
    return kLengths[wire];
}

void CProvodaGame::Init()
{
    GetScene()->SetDepthSorting(true);
    ReadCommonArguments();
    // m_Base is the centre of cell (0, 0): CentreOf returns it for a one-cell wire there.
    m_Base = mv::core::CPointF(GetFloatArgument("base_pos_x"), GetFloatArgument("base_pos_y"));
    m_CellSize = mv::core::CPointF(ValidCellSize(GetFloatArgument("cell_size_x"), "cell_size_x"),
                                   ValidCellSize(GetFloatArgument("cell_size_y"), "cell_size_y"));
    for (int column = 0; column < kColumns; ++column)
    {
        m_Bulbs[column] = GetImage("bulb_", column + 1);
        m_Bulbs[column]->SetFlags(qe::kObjectDisabled | qe::kObjectHidden);
    }
    const CGridSnap start(m_Base, m_CellSize, {kStartBias, kStartBias});
    for (int wire = 0; wire < kWires; ++wire)
    {
        const std::string name = NumberedId("wire_", wire + 1);
        m_Wires[wire] = GetImage(name.c_str());
        m_Shadows[wire] = GetImage((name + "_shadow").c_str());
        const mv::core::CPointF at = m_Wires[wire]->GetPosition();
        // Kept so that Place can move the shadow with the wire, at the same relative spot.
        m_ShadowOffsets[wire] = m_Shadows[wire]->GetPosition() - at;
        // The wire's position is its centre, so half the span of its other cells is taken off;
        // e.g. length 4 and cell width 50 give left = at.x - 75, the centre of its leftmost cell.
        const float left = at.x - float(kLengths[wire] - 1) * m_CellSize.x * 0.5f;
        m_Cells[wire] = start.CellAt({left, at.y});
        m_Wires[wire]->SetFlags(qe::kObjectDisabled);
        m_Shadows[wire]->SetFlags(qe::kObjectDisabled);
        m_Wires[wire]->SetDepth(kWireDepth);
        m_Shadows[wire]->SetDepth(kShadowDepth);
    }
    // A start that is already solved waits for a put: the speed rule runs only for a move.
    LightBulbs();
}

mv::core::CPointF CProvodaGame::CentreOf(const mv::core::CPoint& cell, int length) const
{
    // e.g. base (100, 50), cell size (50, 40), cell (2, 1), length 4: x = 100 + 100 + 75 = 275, y
    // = 50 + 40 = 90.
    return mv::core::CPointF(m_Base.x + float(cell.x) * m_CellSize.x +
                                 float(length - 1) * m_CellSize.x * 0.5f,
                             m_Base.y + float(cell.y) * m_CellSize.y);
}

bool CProvodaGame::IsBulbLit(int column) const
{
    return !m_Bulbs[column]->HasFlags(qe::kObjectHidden);
}

bool CProvodaGame::LightBulbs()
{
    bool all = true;
    for (int column = 0; column < kColumns; ++column)
    {
        int ends = 0;
        for (int wire = 0; wire < kWires; ++wire)
        {
            const int first = m_Cells[wire].x;
            const int last = first + kLengths[wire] - 1;
            // The wire in hand is left out, so lifting a wire darkens the bulbs its ends lit until
            // it is put down. With every length above one, a wire adds at most one end per column,
            // and its row does not matter.
            if (wire != m_InHand && (first == column || last == column))
                ++ends;
        }
        if (ends == 1)
            m_Bulbs[column]->RemoveFlags(qe::kObjectHidden);
        else
            m_Bulbs[column]->SetFlags(qe::kObjectHidden);
        // With no wire in hand, six wires give twelve ends for twelve columns, so two ends in one
        // column leave that bulb dark and some other column without an end.
        all = all && ends == 1;
    }
    return all;
}

int CProvodaGame::WireAt(const mv::core::CPoint& scenePoint) const
{
    // Half a cell up and left of m_Base, which puts it at the top-left corner of cell (0, 0).
    const mv::core::CPointF corner(m_Base.x - m_CellSize.x * 0.5f, m_Base.y - m_CellSize.y * 0.5f);
    const mv::core::CPoint cell = CGridSnap(corner, m_CellSize, {kPointBias, kPointBias}).CellAt(scenePoint);
    if (cell.x < 0 || cell.x >= kColumns || cell.y < 0 || cell.y >= kRows)
        return -1;
    for (int wire = 0; wire < kWires; ++wire)
    {
        const mv::core::CPoint& at = m_Cells[wire];
        if (at.y == cell.y && at.x <= cell.x && cell.x < at.x + kLengths[wire])
            return wire;
    }
    return -1;
}

bool CProvodaGame::IsFree(const mv::core::CPoint& cell, int length, int except) const
{
    for (int wire = 0; wire < kWires; ++wire)
    {
        const mv::core::CPoint& at = m_Cells[wire];
        // The half-open ranges overlap only when each starts before the other ends; e.g. a wire at
        // 3 of length 2 and a drop at 5 of length 3 do not. The wire `except` is skipped, so a
        // wire may drop over its own old cells.
        if (wire != except && at.y == cell.y && at.x < cell.x + length && cell.x < at.x + kLengths[wire])
            return false;
    }
    return true;
}

// The drop goes by the wire's leftmost cell, the pointer being at the wire's centre.
mv::core::CPoint CProvodaGame::DropCell(const mv::core::CPoint& scenePoint) const
{
    const int length = kLengths[m_InHand];
    const mv::core::CPointF corner(m_Base.x - m_CellSize.x * 0.5f, m_Base.y - m_CellSize.y * 0.5f);
    const float left = float(scenePoint.x) - float(length - 1) * m_CellSize.x * 0.5f;
    const mv::core::CPoint cell =
        CGridSnap(corner, m_CellSize, {kDropBias, kDropBias}).CellAt({left, float(scenePoint.y)});
    // A wire must end by column 11, so one of length 10 may start only at column 0, 1 or 2.
    if (cell.x < 0 || cell.y < 0 || cell.x > kColumns - length || cell.y >= kRows ||
        !IsFree(cell, length, m_InHand))
        return kNoCell;
    return cell;
}

void CProvodaGame::Place(int wire)
{
    const mv::core::CPointF centre = CentreOf(m_Cells[wire], kLengths[wire]);
    m_Wires[wire]->SetPosition(centre.x, centre.y);
    m_Wires[wire]->SetDepth(kWireDepth);
    const mv::core::CPointF shadow = centre + m_ShadowOffsets[wire];
    m_Shadows[wire]->SetPosition(shadow.x, shadow.y);
    parts::Show(m_Wires[wire]);
    parts::Show(m_Shadows[wire]);
}

bool CProvodaGame::IsInPlayArea(const mv::core::CPoint& scenePoint) const
{
    // A point outside this box counts as off the play area.
    return scenePoint.x >= -100 && scenePoint.x <= 800 && scenePoint.y >= -100 && scenePoint.y <= 600;
}

void CProvodaGame::UpdatePuzzle()
{
    if (m_InHand < 0 && WireAt(ToScene(GetMouse())) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

// Neither the pick-up nor the put-down keeps the press from the game window.
bool CProvodaGame::OnPress(const mv::core::CPoint& point)
{
    const int wire = WireAt(ToScene(point));
    if (wire < 0)
        return false;
    m_InHand = wire;
    PickUp(m_Wires[wire], point, kCarriedDepth, m_Shadows[wire]);
    PlaySound("locations_m04_observatory_wire_take");
    return false;
}

bool CProvodaGame::DropPiece(const mv::core::CPoint& scenePoint)
{
    Put(DropCell(scenePoint));
    return false;
}

void CProvodaGame::Put(const mv::core::CPoint& cell)
{
    m_Carried.PutDown();
    const int wire = m_InHand;
    // kNoCell keeps the old cell, so Place returns the wire to where it lay.
    if (cell != kNoCell)
        m_Cells[wire] = cell;
    Place(wire);
    // Cleared before LightBulbs, so the put wire's ends are counted.
    m_InHand = -1;
    PlaySound("locations_m04_observatory_wire_put");
    if (LightBulbs())
        FinishPuzzle();
}

// A rack the player has solved stays as it is; otherwise the wires lie as the solution above has them.
void CProvodaGame::OnSolved()
{
    m_InHand = -1;
    // A player's own solution is kept; otherwise all six cells are overwritten with kSolvedCells.
    if (!LightBulbs())
        std::copy(std::begin(kSolvedCells), std::end(kSolvedCells), m_Cells.begin());
    for (int wire = 0; wire < kWires; ++wire)
        Place(wire);
    LightBulbs();
}

qe::CSceneObject* CProvodaGame::GetHintFallback() const
{
    return m_Wires[0];
}

} // namespace game
