#pragma once

#include "core/PointF.h"

#include <functional>
#include <span>

namespace game
{

// Whether a point lying exactly at the radius is within it.
enum class ERadiusEdge
{
    kInside,
    kOutside,
};

// Picks among fixed positions (discs, points, places) by the distance from a scene point: the first
// position in index order within `radius` of `point` that `accept` takes (every one when `accept` is
// empty); -1 when there is none.
int PickByDistance(std::span<const mv::core::CPointF> positions, const mv::core::CPointF& point, float radius,
                   ERadiusEdge edge, const std::function<bool(int)>& accept = {});
// Whether one position is within `radius` of `point`, for pickers whose positions move.
bool IsWithinRadius(const mv::core::CPointF& position, const mv::core::CPointF& point, float radius,
                    ERadiusEdge edge);

} // namespace game
