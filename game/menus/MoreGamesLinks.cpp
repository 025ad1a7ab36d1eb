/*
 * Picks the link under a click and remembers it as selected.
 */
#include "game/menus/MoreGamesLinks.h"

namespace game
{

std::u16string CMoreGamesLinks::HitTest(const mv::core::CPoint& point)
{
    // A count above kMaxLinks reads no further than the arrays.
    for (int32_t i = 0; i < count && i < kMaxLinks; ++i)
    {
        if (rects[i].Contains(point.x, point.y))
        {
            selected = i;
            return urls[i];
        }
    }
    selected = -1;
    return std::u16string();
}

} // namespace game
