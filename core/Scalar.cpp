/*
 * Clamps that accept their bounds in either order, thin float wrappers over <cmath>, and
 * saturating conversions to int.
 */
#include "core/Scalar.h"

#include <algorithm>
#include <cmath>

namespace mv::core
{

namespace
{

template <class T> T ClampOrdered(T value, T bound1, T bound2)
{
    // For example, Clamp(15, 10, 0) gives low 0 and high 10, so it returns 10. A NaN float fails
    // both tests and comes back unchanged.
    const T low = std::min(bound1, bound2);
    const T high = std::max(bound1, bound2);
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

} // namespace

int Clamp(int value, int bound1, int bound2)
{
    return ClampOrdered(value, bound1, bound2);
}

uint32_t Clamp(uint32_t value, uint32_t bound1, uint32_t bound2)
{
    return ClampOrdered(value, bound1, bound2);
}

float Clamp(float value, float bound1, float bound2)
{
    return ClampOrdered(value, bound1, bound2);
}

float Sqrt(float value)
{
    return std::sqrt(value);
}

float Acos(float value)
{
    return std::acos(value);
}

int ClampToInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int TruncateToInt(float value)
{
    // 2^31 is exactly representable; every float below it fits in an int after truncation.
    constexpr float kLimit = 2147483648.0f;
    // NaN must be caught first, since it fails both limit comparisons and would reach the cast.
    if (std::isnan(value))
        return 0;
    if (value >= kLimit)
        return INT32_MAX;
    // -2^31 is INT32_MIN itself, so <= loses nothing. For example, 3e9f gives INT32_MAX and -2.7f
    // gives -2.
    if (value <= -kLimit)
        return INT32_MIN;
    return static_cast<int>(value);
}

} // namespace mv::core
