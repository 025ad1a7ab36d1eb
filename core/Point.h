#pragma once

namespace mv::core
{

class CPointF;

// Integer point or size (pixels, design units, input positions).
class CPoint
{
public:
    int x = 0;
    int y = 0;

    CPoint() = default;
    CPoint(int px, int py) : x(px), y(py) {}
    // Each coordinate truncated toward zero.
    explicit CPoint(const CPointF& point);

    CPoint operator+(const CPoint& other) const { return CPoint(x + other.x, y + other.y); }
    CPoint operator-(const CPoint& other) const { return CPoint(x - other.x, y - other.y); }
    CPoint& operator+=(const CPoint& other)
    {
        x += other.x;
        y += other.y;
        return *this;
    }
    CPoint& operator-=(const CPoint& other)
    {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    CPoint operator*(int factor) const { return CPoint(x * factor, y * factor); }
    // Truncating division; callers never divide by 0.
    CPoint operator/(int divisor) const { return CPoint(x / divisor, y / divisor); }

    bool operator==(const CPoint&) const = default;
};

} // namespace mv::core
