/*
 * Maps a scene point to its board cell by flooring the biased offset from the origin over the cell
 * size.
 */
#include "game/minigames/puzzles/GridSnap.h"

#include <cmath>

namespace game
{

mv::core::CPoint CGridSnap::CellAt(const mv::core::CPointF& point) const
{
    const float column = std::floor((point.x - m_Origin.x + m_Bias.x) / m_CellSize.x);
    const float row = std::floor((point.y - m_Origin.y + m_Bias.y) / m_CellSize.y);
    return mv::core::CPoint(int(column), int(row));
}

} // namespace game
