#pragma once

#include <cstdint>

namespace mv::core
{

// The bounds may come in either order: callers pass ranges read from data without sorting them.
int Clamp(int value, int bound1, int bound2);
uint32_t Clamp(uint32_t value, uint32_t bound1, uint32_t bound2);
float Clamp(float value, float bound1, float bound2);

float Sqrt(float value);
float Acos(float value);

// Truncates toward zero like a C cast, but saturates at the 32-bit limits and maps NaN to 0, so
// coordinates read from damaged data cannot overflow.
int TruncateToInt(float value);
// Saturates at the 32-bit limits: sums of values read from data are formed in 64 bits and brought
// back with this.
int ClampToInt(int64_t value);

} // namespace mv::core
