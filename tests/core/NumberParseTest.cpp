/*
 * Tests the integer and float text parsers. Leading space and a sign are accepted, reading stops
 * at the first invalid character, empty or null text gives 0, and integers saturate at the 32-bit
 * limits.
 */
#include "core/NumberParse.h"

#include <gtest/gtest.h>

namespace
{

TEST(NumberParse, IntegersReadLikeAtoiAndSaturateAt32Bits)
{
    struct Case
    {
        const char* text;
        int32_t expected;
    };
    // A sign separated from its digits reads as 0. Values past the range, however long, clamp to
    // INT32_MAX or INT32_MIN.
    const Case cases[] = {
        {"42", 42},
        {"  \t-17x", -17},
        {"+5", 5},
        {"007", 7},
        {"", 0},
        {"abc", 0},
        {"- 5", 0},
        {"12 34", 12},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"4294967295", INT32_MAX},
        {"-1", -1},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"99999999999999999999999999999", INT32_MAX},
        {"-99999999999999999999999999999", INT32_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mv::core::ParseInt(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(mv::core::ParseInt(nullptr), 0);
}

TEST(NumberParse, FloatsReadWithAPointAsDecimalSeparator)
{
    struct Case
    {
        const char* text;
        double expected;
    };
    // "3,5" reads as 3, because only a point separates the decimals.
    const Case cases[] = {
        {"1.5", 1.5}, {" -2.25e1", -22.5}, {"3,5", 3.0}, {".5f", 0.5}, {"", 0.0}, {"x1", 0.0}, {"7", 7.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(mv::core::ParseFloat(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(mv::core::ParseFloat(nullptr), 0.0);
}

} // namespace
