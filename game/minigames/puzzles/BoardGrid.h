#pragma once

#include "core/Point.h"
#include "core/PointF.h"

namespace qe
{
class CSceneObject;
}

namespace game
{

// A board of equal cells laid over a puzzle's scene: its top-left corner, the size of one cell and
// columns x rows. Cells are (column, row); (-1, -1) stands for no cell.
class CBoardGrid
{
public:
    CBoardGrid(const mv::core::CPointF& origin, const mv::core::CPointF& cellSize, int columns, int rows);

    static inline const mv::core::CPoint kNoCell{-1, -1};

    // The cell under a scene point, kNoCell off the board.
    mv::core::CPoint CellAt(const mv::core::CPointF& scenePoint) const;
    bool Contains(const mv::core::CPoint& cell) const;
    // Where an object of `objectSize` stands on the cell: the cell's corner plus half the object.
    mv::core::CPointF PositionOf(const mv::core::CPoint& cell, const mv::core::CPointF& objectSize) const;
    // Puts the object on the cell by its own size.
    void Place(qe::CSceneObject* object, const mv::core::CPoint& cell) const;

    const mv::core::CPointF& GetCellSize() const { return m_CellSize; }
    int GetColumns() const { return m_Columns; }
    int GetRows() const { return m_Rows; }

private:
    mv::core::CPointF m_Origin;
    mv::core::CPointF m_CellSize;
    int m_Columns;
    int m_Rows;
};

} // namespace game
