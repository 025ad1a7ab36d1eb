#include "game/minigames/puzzles/DistancePick.h"

#include <cmath>

namespace game
{

int PickByDistance(std::span<const mv::core::CPointF> positions, const mv::core::CPointF& point, float radius,
                   ERadiusEdge edge, const std::function<bool(int)>& accept)
{
    for (size_t i = 0; i < positions.size(); ++i)
    {
        const mv::core::CPointF d = positions[i] - point;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y);
        const bool within = edge == ERadiusEdge::kInside ? distance <= radius : distance < radius;
        if (within && (!accept || accept(int(i))))
            return int(i);
    }
    return -1;
}

} // namespace game
