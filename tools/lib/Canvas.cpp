/*
 * Paints smoothed shapes into a 0xAARRGGBB buffer. Each filled shape becomes a point list for
 * FillPolygon, which scans each pixel row in four sub-rows, measures how much of every pixel the
 * polygon covers and hands that fraction to Blend, which composites with straight alpha.
 * ClearRoundRect writes pixels directly, and AddBrushTexture changes only fully opaque pixels, so
 * it affects only what was painted before it.
 */
#include "tools/lib/Canvas.h"

#include <algorithm>
#include <cmath>

namespace mvtools
{

namespace
{

// Sub-rows per pixel row of the polygon scan: enough for smooth edges on painted shapes.
constexpr int kSubRows = 4;

// The byte at `shift`: 0 blue, 8 green, 16 red, 24 alpha.
uint32_t Channel(uint32_t colour, int shift)
{
    return (colour >> shift) & 0xFF;
}

// Gives steps + 1 points with both ends included, so a full turn repeats its first point.
std::vector<SPointF> EllipsePoints(float cx, float cy, float rx, float ry, float start, float end, int steps)
{
    std::vector<SPointF> points;
    for (int i = 0; i <= steps; ++i)
    {
        const float angle = start + (end - start) * float(i) / float(steps);
        points.push_back({cx + rx * std::cos(angle), cy + ry * std::sin(angle)});
    }
    return points;
}

} // namespace

// size_t keeps width × height from overflowing 32 bits.
CCanvas::CCanvas(uint32_t width, uint32_t height, uint32_t fill)
    : m_Width(width), m_Height(height), m_Pixels(size_t(width) * height, fill)
{
}

// All four channels, alpha too, are rounded to nearest: Mix(0xFF000000, 0xFFFFFFFF, 0.5) gives
// 0xFF808080, as 127.5 + 0.5 truncates to 128.
uint32_t CCanvas::Mix(uint32_t a, uint32_t b, float t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const float value = float(Channel(a, shift)) * (1 - t) + float(Channel(b, shift)) * t;
        out |= uint32_t(std::clamp(value + 0.5f, 0.0f, 255.0f)) << shift;
    }
    return out;
}

// Alpha is kept and the other channels are truncated: Shade(0xFF102030, 0.5) gives 0xFF081018.
uint32_t CCanvas::Shade(uint32_t colour, float factor)
{
    uint32_t out = colour & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= uint32_t(std::clamp(float(Channel(colour, shift)) * factor, 0.0f, 255.0f)) << shift;
    return out;
}

void CCanvas::Blend(int x, int y, uint32_t colour, float coverage)
{
    if (x < 0 || y < 0 || x >= int(m_Width) || y >= int(m_Height) || coverage <= 0)
        return;
    const float alpha = std::min(coverage, 1.0f) * float(Channel(colour, 24)) / 255.0f;
    uint32_t& pixel = m_Pixels[size_t(y) * m_Width + x];
    const float below = float(Channel(pixel, 24)) / 255.0f;
    const float outAlpha = alpha + below * (1 - alpha);
    // Both alphas were zero here, and the division below would be by zero.
    if (outAlpha <= 0)
        return;
    uint32_t out = uint32_t(outAlpha * 255.0f + 0.5f) << 24;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const float value =
            (float(Channel(colour, shift)) * alpha + float(Channel(pixel, shift)) * below * (1 - alpha)) /
            outAlpha;
        out |= uint32_t(std::clamp(value + 0.5f, 0.0f, 255.0f)) << shift;
    }
    pixel = out;
}

void CCanvas::FillPolygon(const std::vector<SPointF>& points, uint32_t colour)
{
    if (points.size() < 3)
        return;
    float top = points[0].y;
    float bottom = points[0].y;
    for (const SPointF& p : points)
    {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const int firstRow = std::max(0, int(std::floor(top)));
    const int lastRow = std::min(int(m_Height) - 1, int(std::ceil(bottom)));
    std::vector<float> coverage(m_Width + 2, 0.0f);
    std::vector<float> crossings;
    for (int row = firstRow; row <= lastRow; ++row)
    {
        std::fill(coverage.begin(), coverage.end(), 0.0f);
        int minX = int(m_Width);
        int maxX = -1;
        for (int sub = 0; sub < kSubRows; ++sub)
        {
            // Samples at 0.125, 0.375, 0.625 and 0.875 of the row, each weighing a quarter.
            const float y = float(row) + (float(sub) + 0.5f) / kSubRows;
            crossings.clear();
            for (size_t i = 0; i < points.size(); ++i)
            {
                const SPointF& a = points[i];
                const SPointF& b = points[(i + 1) % points.size()];
                // The half-open test counts a vertex on the sample line once and skips horizontal
                // edges, so b.y - a.y is never zero in the division.
                if ((a.y <= y && b.y > y) || (b.y <= y && a.y > y))
                    crossings.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            // Pairing the sorted crossings fills by the even-odd rule: areas a self-crossing
            // outline encloses twice stay empty.
            std::sort(crossings.begin(), crossings.end());
            for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            {
                const float from = std::clamp(crossings[i], 0.0f, float(m_Width));
                const float to = std::clamp(crossings[i + 1], 0.0f, float(m_Width));
                if (to <= from)
                    continue;
                const int left = int(from);
                const int right = std::min(int(to), int(m_Width) - 1);
                minX = std::min(minX, left);
                maxX = std::max(maxX, right);
                // A span from 2.25 to 4.5 adds 0.75, 1 and 0.5 to pixels 2, 3 and 4, each divided
                // by four.
                for (int x = left; x <= right; ++x)
                {
                    const float span = std::min(to, float(x + 1)) - std::max(from, float(x));
                    coverage[x] += std::max(span, 0.0f) / kSubRows;
                }
            }
        }
        // A row without spans keeps minX above maxX and blends nothing.
        for (int x = minX; x <= maxX; ++x)
            Blend(x, row, colour, coverage[x]);
    }
}

void CCanvas::FillRect(float x, float y, float w, float h, uint32_t colour)
{
    FillPolygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, colour);
}

void CCanvas::FillRoundRect(float x, float y, float w, float h, float radius, uint32_t colour)
{
    radius = std::min({radius, w / 2, h / 2});
    const float pi = 3.14159265f;
    std::vector<SPointF> points;
    const auto corner = [&](float cx, float cy, float start)
    {
        const std::vector<SPointF> arc = EllipsePoints(cx, cy, radius, radius, start, start + pi / 2, 8);
        points.insert(points.end(), arc.begin(), arc.end());
    };
    // Four nine-point quarter arcs, clockwise on screen from the top right corner, form one
    // 36-point outline; the radius clamped above keeps opposite arcs from crossing.
    corner(x + w - radius, y + radius, -pi / 2);
    corner(x + w - radius, y + h - radius, 0);
    corner(x + radius, y + h - radius, pi / 2);
    corner(x + radius, y + radius, pi);
    FillPolygon(points, colour);
}

void CCanvas::FillEllipse(float cx, float cy, float rx, float ry, uint32_t colour)
{
    // Roughly one step per pixel of mean radius, kept within 24 to 180: radii of 10 give 24 steps,
    // radii of 100 give 100.
    const int steps = std::clamp(int((rx + ry) / 2), 24, 180);
    FillPolygon(EllipsePoints(cx, cy, rx, ry, 0, 2 * 3.14159265f, steps), colour);
}

void CCanvas::ClearRoundRect(float x, float y, float w, float h, float radius)
{
    radius = std::min({radius, w / 2, h / 2});
    // The whole canvas is scanned; pixels whose centres lie inside are set to 0, with no smoothed
    // edge.
    for (uint32_t row = 0; row < m_Height; ++row)
    {
        for (uint32_t column = 0; column < m_Width; ++column)
        {
            const float px = float(column) + 0.5f;
            const float py = float(row) + 0.5f;
            // Distance beyond the rectangle shrunk by the radius: inside when within the radius.
            const float dx = std::max({x + radius - px, px - (x + w - radius), 0.0f});
            const float dy = std::max({y + radius - py, py - (y + h - radius), 0.0f});
            if (px >= x && px < x + w && py >= y && py < y + h && dx * dx + dy * dy <= radius * radius)
                m_Pixels[size_t(row) * m_Width + column] = 0;
        }
    }
}

void CCanvas::DrawLine(float x0, float y0, float x1, float y1, float thickness, uint32_t colour)
{
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0)
        return;
    // The normal is scaled to half the thickness, so the quad reaches that far on each side of the
    // line; a zero-length line has already returned above.
    const float nx = -dy / length * thickness / 2;
    const float ny = dx / length * thickness / 2;
    FillPolygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, colour);
}

void CCanvas::FrameRect(float x, float y, float w, float h, float thickness, uint32_t colour)
{
    FillRect(x, y, w, thickness, colour);
    FillRect(x, y + h - thickness, w, thickness, colour);
    // The side strips run only between the top and bottom ones, so no corner pixel is blended
    // twice, which a translucent colour would show.
    FillRect(x, y + thickness, thickness, h - 2 * thickness, colour);
    FillRect(x + w - thickness, y + thickness, thickness, h - 2 * thickness, colour);
}

void CCanvas::FillGradient(float x, float y, float w, float h, uint32_t top, uint32_t bottom)
{
    const int firstRow = std::max(0, int(y));
    const int lastRow = std::min(int(m_Height), int(y + h));
    const int left = std::max(0, int(x));
    const int right = std::min(int(m_Width), int(x + w));
    for (int row = firstRow; row < lastRow; ++row)
    {
        // Row y takes `top` and row y + h - 1 takes `bottom`; a height of 1 or less uses `top`
        // only.
        const uint32_t colour = Mix(top, bottom, h > 1 ? (float(row) - y) / (h - 1) : 0);
        for (int column = left; column < right; ++column)
            Blend(column, row, colour, 1.0f);
    }
}

void CCanvas::AddBrushTexture(uint32_t seed, int strength)
{
    // Horizontal strokes of slowly varying brightness, plus a little grain.
    uint32_t state = seed * 2654435761u + 1;
    const auto next = [&state]()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    std::vector<float> strokes(m_Height);
    float value = 0;
    // A smoothed random walk per row, keeping 85% of the last value plus noise within ±0.3, gives
    // slowly changing horizontal bands.
    for (float& stroke : strokes)
    {
        value = value * 0.85f + (float(next() % 1000) / 1000.0f - 0.5f) * 0.6f;
        stroke = value;
    }
    for (uint32_t y = 0; y < m_Height; ++y)
    {
        for (uint32_t x = 0; x < m_Width; ++x)
        {
            uint32_t& pixel = m_Pixels[size_t(y) * m_Width + x];
            // Skipped pixels take no number from the sequence; changed ones stay at alpha 255.
            if (Channel(pixel, 24) < 255)
                continue;
            const float wave = std::sin(float(x) * 0.021f + strokes[y] * 6.0f) * 0.5f;
            const float grain = float(next() % 1000) / 1000.0f - 0.5f;
            // One delta shifts red, green and blue alike, scaled by `strength` and clamped to
            // 0..255.
            const float delta = (strokes[y] + wave * 0.6f + grain * 0.5f) * float(strength);
            uint32_t out = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8)
                out |= uint32_t(std::clamp(float(Channel(pixel, shift)) + delta, 0.0f, 255.0f)) << shift;
            pixel = out;
        }
    }
}

} // namespace mvtools
