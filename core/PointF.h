#pragma once

#include "core/Point.h"

namespace mv::core
{

class Matrix3;

// Single-precision point, vector or size.
class CPointF
{
public:
    float x = 0.0f;
    float y = 0.0f;

    CPointF() = default;
    CPointF(float px, float py) : x(px), y(py) {}
    // Two floats in memory, x first.
    explicit CPointF(const float* xy) : x(xy[0]), y(xy[1]) {}
    CPointF(const CPoint& point) : x(static_cast<float>(point.x)), y(static_cast<float>(point.y)) {}

    CPointF operator+(const CPointF& other) const { return CPointF(x + other.x, y + other.y); }
    CPointF operator-(const CPointF& other) const { return CPointF(x - other.x, y - other.y); }
    CPointF& operator+=(const CPointF& other)
    {
        x += other.x;
        y += other.y;
        return *this;
    }
    CPointF& operator-=(const CPointF& other)
    {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    CPointF operator*(float factor) const { return CPointF(x * factor, y * factor); }
    CPointF operator/(float divisor) const { return CPointF(x / divisor, y / divisor); }
    CPointF& operator/=(float divisor)
    {
        x /= divisor;
        y /= divisor;
        return *this;
    }

    float Length() const;
    float Dot(const CPointF& other) const { return x * other.x + y * other.y; }

    // This point as a row vector times the matrix, in place.
    CPointF& Transform(const Matrix3& matrix);

    bool operator==(const CPointF&) const = default;
};

inline CPointF operator*(float factor, const CPointF& point)
{
    return point * factor;
}

// A transformed copy of the point.
CPointF TransformedPoint(const CPointF& point, const Matrix3& matrix);

} // namespace mv::core
