/*
 * Picks fixed positions near a point by straight-line distance, with the edge rule deciding
 * whether a distance equal to the radius counts.
 */
#include "game/minigames/puzzles/DistancePick.h"

#include <cmath>

namespace game
{

int PickByDistance(std::span<const mv::core::CPointF> positions, const mv::core::CPointF& point, float radius,
                   ERadiusEdge edge, const std::function<bool(int)>& accept)
{
    for (size_t i = 0; i < positions.size(); ++i)
    {
        // `accept` is asked only about positions already within the radius.
        if (IsWithinRadius(positions[i], point, radius, edge) && (!accept || accept(int(i))))
            return int(i);
    }
    return -1;
}

bool IsWithinRadius(const mv::core::CPointF& position, const mv::core::CPointF& point, float radius,
                    ERadiusEdge edge)
{
    const mv::core::CPointF d = position - point;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    // kInside takes a distance equal to the radius; kOutside needs strictly less.
    return edge == ERadiusEdge::kInside ? distance <= radius : distance < radius;
}

} // namespace game
