/*
 * Collects the free orthogonal neighbours of a board cell, one slot per direction, with (-1, -1)
 * marking a direction that has no move. Fill records every free neighbour, while HasAny stops at
 * the first one. Both go through VisitFree, which uses the board for bounds and the caller's test
 * for freeness.
 */
#include "game/minigames/puzzles/FourWayMoves.h"

#include "game/minigames/puzzles/BoardGrid.h"

namespace game
{

// Direction index 0 to 3 steps (0, -1), (1, 0), (0, 1), (-1, 0), and m_Moves is indexed the same
// way.
const std::array<mv::core::CPoint, CFourWayMoves::kCount> CFourWayMoves::kSteps = {
    mv::core::CPoint(0, -1), mv::core::CPoint(1, 0), mv::core::CPoint(0, 1), mv::core::CPoint(-1, 0)};

namespace
{
// Calls `visit` with each free neighbour in direction order until it answers false.
void VisitFree(const mv::core::CPoint& cell, const CBoardGrid& board, const CFourWayMoves::FreeTest& isFree,
               const std::function<bool(int, const mv::core::CPoint&)>& visit)
{
    for (int direction = 0; direction < CFourWayMoves::kCount; ++direction)
    {
        const mv::core::CPoint next = cell + CFourWayMoves::kSteps[direction];
        // The board bound is tested first, so isFree is never asked about a cell off the board.
        if (board.Contains(next) && isFree(next) && !visit(direction, next))
            return;
    }
}
} // namespace

void CFourWayMoves::Fill(const mv::core::CPoint& cell, const CBoardGrid& board, const FreeTest& isFree)
{
    // Clearing first stops directions that have no free neighbour now from keeping moves from an
    // earlier Fill.
    Clear();
    VisitFree(cell, board, isFree,
              [this](int direction, const mv::core::CPoint& next)
              {
                  m_Moves[direction] = next;
                  return true;
              });
}

bool CFourWayMoves::HasAny(const mv::core::CPoint& cell, const CBoardGrid& board, const FreeTest& isFree)
{
    bool found = false;
    VisitFree(cell, board, isFree,
              [&found](int, const mv::core::CPoint&)
              {
                  found = true;
                  // Answering false ends the visit at the first free neighbour.
                  return false;
              });
    return found;
}

void CFourWayMoves::Clear()
{
    m_Moves.fill(mv::core::CPoint(-1, -1));
}

bool CFourWayMoves::IsEmpty() const
{
    for (int direction = 0; direction < kCount; ++direction)
        if (Has(direction))
            return false;
    return true;
}

bool CFourWayMoves::Contains(const mv::core::CPoint& cell) const
{
    // x = -1 is the empty-slot marker, so the marker itself never counts as a move.
    if (cell.x == -1)
        return false;
    for (const mv::core::CPoint& move : m_Moves)
        if (move == cell)
            return true;
    return false;
}

} // namespace game
