#pragma once

#include "core/Point.h"
#include "core/RectF.h"

#include <cstdint>
#include <string>

namespace game
{

// The click areas of the more-games picture and where they lead, in the dialog's own coordinates.
struct CMoreGamesLinks
{
    static constexpr int32_t kMaxLinks = 20;

    mv::core::CRectF rects[kMaxLinks];
    std::u16string urls[kMaxLinks];
    int32_t count = 0;
    int32_t selected = -1;

    // The first link in list order whose area holds the point becomes selected and its URL is the
    // result; none: nothing selected and an empty result.
    std::u16string HitTest(const mv::core::CPoint& point);
};

} // namespace game
