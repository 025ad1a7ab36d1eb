/*
 * Hand-rolled decimal parsing: ParseInt skips white space and one sign, then gathers digits in 64
 * bits held at the 32-bit limit, while ParseFloat hands the text to strtod.
 */
#include "core/NumberParse.h"

#include <cstdlib>

namespace mv::core
{

namespace
{

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

int32_t ParseInt(const char* text)
{
    if (text == nullptr)
        return 0;
    while (IsSpace(*text))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    // Accumulate the magnitude in 64 bits and stop growing once past the limit.
    const int64_t limit = negative ? -int64_t(INT32_MIN) : int64_t(INT32_MAX);
    int64_t magnitude = 0;
    for (; IsDigit(*text); ++text)
    {
        magnitude = magnitude * 10 + (*text - '0');
        // Holding the magnitude at the limit after each digit keeps the 64-bit product from
        // overflowing; for "-9999999999" it sticks at 2147483648, and negating that gives
        // INT32_MIN.
        if (magnitude > limit)
            magnitude = limit;
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

double ParseFloat(const char* text)
{
    if (text == nullptr)
        return 0.0;
    return std::strtod(text, nullptr);
}

} // namespace mv::core
