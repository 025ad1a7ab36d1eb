#pragma once

#include "core/PointF.h"

#include <vector>

namespace mv::core
{
class CPoint;
}
namespace qe
{
class CSceneView;
}

namespace game
{

// The design point as a scene point of the view, unrounded (the point itself without a view).
mv::core::CPointF ToScenePoint(const qe::CSceneView* view, const mv::core::CPoint& point);

// The first of the centres, in index order, strictly closer to the scene point than `radius`; -1 for
// none. Where two circles overlap, the lower index wins, not the one drawn on top.
int FindCentreWithin(const std::vector<mv::core::CPointF>& centres, const mv::core::CPointF& scenePoint,
                     float radius);

} // namespace game
