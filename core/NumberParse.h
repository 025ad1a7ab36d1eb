#pragma once

#include <cstdint>

namespace mv::core
{

// Decimal text as the data files write it: leading white space, an optional sign, digits; reading
// stops at the first other character. Values beyond the 32-bit range saturate at its limits, as the
// data was made to expect (long is 64-bit here, so atoi would not). Null or no digits gives 0.
int32_t ParseInt(const char* text);

// A decimal (or scientific) number in the "C" locale, as atof reads it; null or no number gives 0.
double ParseFloat(const char* text);

} // namespace mv::core
