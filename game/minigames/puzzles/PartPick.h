#pragma once

#include "core/PointF.h"

#include <vector>

namespace mv::core
{
class CPoint;
}
namespace qe
{
class CSceneObject;
class CSceneView;
} // namespace qe

namespace game
{

// The design point as a scene point of the view, unrounded (the point itself without a view).
mv::core::CPointF ToScenePoint(const qe::CSceneView* view, const mv::core::CPoint& point);

// The first of the centres, in index order, strictly closer to the scene point than `radius`; -1 for
// none. Where two circles overlap, the lower index wins, not the one drawn on top.
int FindCentreWithin(const std::vector<mv::core::CPointF>& centres, const mv::core::CPointF& scenePoint,
                     float radius);

// The first of the parts, in index order, whose hit test takes the scene point; -1 for none.
int FindFirstHit(const std::vector<qe::CSceneObject*>& parts, const mv::core::CPoint& scenePoint);

// The hand cursor while the pointer is over a part that a press would move.
void ShowHandCursorIf(bool overPart);

} // namespace game
