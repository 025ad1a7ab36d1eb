#pragma once

#include <cmath>
#include <limits>

namespace mv::gui
{

// Float to int cut toward zero; values beyond the int range saturate and NaN gives 0, so that a
// broken transform or scale can never make the conversion undefined.
inline int TruncToInt(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483520.0f)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// The nearest whole number, halves away from zero.
inline int RoundHalfAway(float value)
{
    return TruncToInt(value > 0.0f ? value + 0.5f : value - 0.5f);
}

} // namespace mv::gui
