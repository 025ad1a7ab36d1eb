#pragma once

#include "core/Point.h"

#include <array>
#include <functional>

namespace game
{

class CBoardGrid;

// The cells a piece on a board may go to next, one per direction, in the order up, right, down,
// left (the order its move arrows are numbered in). A direction without a move holds (-1, -1).
class CFourWayMoves
{
public:
    static constexpr int kCount = 4;
    // One step in each direction, in that order.
    static const std::array<mv::core::CPoint, kCount> kSteps;

    using FreeTest = std::function<bool(const mv::core::CPoint&)>;

    CFourWayMoves() { Clear(); }

    // The neighbours of `cell` on the board that `isFree` accepts, tested in direction order.
    void Fill(const mv::core::CPoint& cell, const CBoardGrid& board, const FreeTest& isFree);
    // Whether `cell` has any such neighbour; stops at the first.
    static bool HasAny(const mv::core::CPoint& cell, const CBoardGrid& board, const FreeTest& isFree);
    void Clear();

    bool IsEmpty() const;
    bool Contains(const mv::core::CPoint& cell) const;
    bool Has(int direction) const { return m_Moves[direction].x != -1; }
    const mv::core::CPoint& operator[](int direction) const { return m_Moves[direction]; }

private:
    std::array<mv::core::CPoint, kCount> m_Moves;
};

} // namespace game
