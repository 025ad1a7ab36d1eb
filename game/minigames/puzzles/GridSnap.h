#pragma once

#include "core/Point.h"
#include "core/PointF.h"

namespace game
{

// The cell of a board that a scene point falls in, with a bias that decides where a point near a
// border goes: floor((point - origin + bias) / cell size) on each axis. The result is not limited
// to the board; the caller tests its own bounds.
class CGridSnap
{
public:
    CGridSnap(const mv::core::CPointF& origin, const mv::core::CPointF& cellSize,
              const mv::core::CPointF& bias)
        : m_Origin(origin), m_CellSize(cellSize), m_Bias(bias)
    {
    }

    mv::core::CPoint CellAt(const mv::core::CPointF& point) const;

private:
    mv::core::CPointF m_Origin;
    mv::core::CPointF m_CellSize;
    mv::core::CPointF m_Bias;
};

} // namespace game
