/*
 * Maps scene points to cells and cells back to object positions. CellAt and Contains share the
 * same bounds, with columns and rows exclusive at the far edge.
 */
#include "game/minigames/puzzles/BoardGrid.h"

#include "quest/SceneObject.h"

namespace game
{

CBoardGrid::CBoardGrid(const mv::core::CPointF& origin, const mv::core::CPointF& cellSize, int columns,
                       int rows)
    : m_Origin(origin), m_CellSize(cellSize), m_Columns(columns), m_Rows(rows)
{
}

mv::core::CPoint CBoardGrid::CellAt(const mv::core::CPointF& scenePoint) const
{
    const float fx = (scenePoint.x - m_Origin.x) / m_CellSize.x;
    const float fy = (scenePoint.y - m_Origin.y) / m_CellSize.y;
    // Tested before truncation, because int(-0.5) is 0. Example: origin (100, 50), 40 x 40 cells,
    // 5 x 4: (185, 95) gives 2.125 and 1.125, so cell (2, 1); (99, 60) gives kNoCell.
    if (fx < 0.0f || fy < 0.0f || fx >= float(m_Columns) || fy >= float(m_Rows))
        return kNoCell;
    return mv::core::CPoint(int(fx), int(fy));
}

bool CBoardGrid::Contains(const mv::core::CPoint& cell) const
{
    return cell.x >= 0 && cell.y >= 0 && cell.x < m_Columns && cell.y < m_Rows;
}

mv::core::CPointF CBoardGrid::PositionOf(const mv::core::CPoint& cell,
                                         const mv::core::CPointF& objectSize) const
{
    // Example on that grid: cell (2, 1) with a 30 x 20 object gives (195, 100).
    return mv::core::CPointF(m_Origin.x + float(cell.x) * m_CellSize.x + objectSize.x / 2.0f,
                             m_Origin.y + float(cell.y) * m_CellSize.y + objectSize.y / 2.0f);
}

void CBoardGrid::Place(qe::CSceneObject* object, const mv::core::CPoint& cell) const
{
    const mv::core::CPointF position = PositionOf(cell, object->GetSize());
    object->SetPosition(position.x, position.y);
}

} // namespace game
