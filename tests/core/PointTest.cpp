/*
 * Tests the integer and float point types: converting floats to integers, per-coordinate
 * arithmetic, and float length and dot product.
 */
#include "core/Point.h"
#include "core/PointF.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using mv::core::CPoint;
using mv::core::CPointF;

TEST(Point, IntegerPointTruncatesEachCoordinateTowardZero)
{
    struct Case
    {
        CPointF from;
        CPoint expected;
    };
    // Truncation goes toward zero (-1.9 gives -1). Values beyond the int32 range saturate to
    // INT32_MAX or INT32_MIN, and NaN becomes 0.
    const Case cases[] = {
        {{1.9f, 2.1f}, {1, 2}},
        {{-1.9f, -0.5f}, {-1, 0}},
        {{3e9f, -3e9f}, {INT32_MAX, INT32_MIN}},
        {{std::numeric_limits<float>::quiet_NaN(), 7.0f}, {0, 7}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPoint(c.from), c.expected) << c.from.x << ", " << c.from.y;
}

TEST(Point, IntegerArithmeticWorksPerCoordinate)
{
    CPoint p(7, -7);
    EXPECT_EQ(p + CPoint(1, 2), CPoint(8, -5));
    EXPECT_EQ(p - CPoint(1, 2), CPoint(6, -9));
    // Integer division truncates toward zero in each coordinate: 7/2 is 3 and -7/2 is -3.
    EXPECT_EQ(p / 2, CPoint(3, -3));
    EXPECT_EQ(p * 3, CPoint(21, -21));
    p += CPoint(3, 3);
    EXPECT_EQ(p, CPoint(10, -4));
    p -= CPoint(10, 1);
    EXPECT_EQ(p, CPoint(0, -5));
}

TEST(Point, FloatPointArithmeticAndLength)
{
    const float raw[2] = {3.0f, 4.0f};
    const CPointF p(raw);
    EXPECT_EQ(p, CPointF(3.0f, 4.0f));
    EXPECT_FLOAT_EQ(p.Length(), 5.0f);
    // (3,4)·(2,-1) = 6 - 4 = 2.
    EXPECT_FLOAT_EQ(p.Dot(CPointF(2.0f, -1.0f)), 2.0f);
    EXPECT_EQ(p * 2.0f, CPointF(6.0f, 8.0f));
    EXPECT_EQ(0.5f * p, CPointF(1.5f, 2.0f));
    EXPECT_EQ(p / 2.0f, CPointF(1.5f, 2.0f));
    EXPECT_EQ(p + CPointF(1.0f, 1.0f), CPointF(4.0f, 5.0f));
    EXPECT_EQ(p - CPointF(1.0f, 1.0f), CPointF(2.0f, 3.0f));
    CPointF q = CPoint(-2, 5);
    EXPECT_EQ(q, CPointF(-2.0f, 5.0f));
    q += p;
    q -= CPointF(0.5f, 0.5f);
    q /= 2.0f;
    // (-2,5) plus (3,4) is (1,9). Minus 0.5 each gives (0.5,8.5), and halving gives (0.25,4.25).
    EXPECT_EQ(q, CPointF(0.25f, 4.25f));
}

} // namespace
