#pragma once

#include "core/Rect.h"

#include <cstdint>
#include <functional>

namespace mvtest
{

enum class EArrowWay
{
    Neither,
    Left,
    Right,
};

// Which way an arrow drawn in a box of a frame points, read from its pixels (0xAARRGGBB by design
// point). Its ink is every pixel that stands apart from the box's top-left corner, the ground around
// it. An arrow that points sideways is the same above and below its middle line and ends in a tip on
// the side it points to, far narrower than its other end; the mouse pointer's arrow points neither way.
EArrowWay ReadArrowWay(const std::function<uint32_t(int x, int y)>& pixel, const mv::core::CRect& box);

const char* ArrowWayName(EArrowWay way);

} // namespace mvtest
