#pragma once

#include "tools/lib/ImageEncoder.h"

#include <cstdint>
#include <vector>

namespace mvtools
{

struct SPointF
{
    float x = 0;
    float y = 0;
};

// A picture being painted: 0xAARRGGBB pixels, rows top to bottom, every shape blended over
// what lies below with its edges smoothed.
class CCanvas
{
public:
    CCanvas(uint32_t width, uint32_t height, uint32_t fill = 0);

    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    const Pixels& GetPixels() const { return m_Pixels; }

    void FillPolygon(const std::vector<SPointF>& points, uint32_t colour);
    void FillRect(float x, float y, float w, float h, uint32_t colour);
    void FillRoundRect(float x, float y, float w, float h, float radius, uint32_t colour);
    void FillEllipse(float cx, float cy, float rx, float ry, uint32_t colour);
    void DrawLine(float x0, float y0, float x1, float y1, float thickness, uint32_t colour);
    void FrameRect(float x, float y, float w, float h, float thickness, uint32_t colour);
    // Top to bottom blend of two colours over a rectangle.
    void FillGradient(float x, float y, float w, float h, uint32_t top, uint32_t bottom);
    // Makes the inside of a rounded rectangle fully transparent (the middle of a frame).
    void ClearRoundRect(float x, float y, float w, float h, float radius);
    // Blends one pixel; `coverage` 0..1 scales the colour's alpha.
    void Blend(int x, int y, uint32_t colour, float coverage);
    // Soft brush-like variation of the opaque pixels, so that flat areas look painted. The
    // pattern depends on `seed` only.
    void AddBrushTexture(uint32_t seed, int strength);

    static uint32_t Mix(uint32_t a, uint32_t b, float t);
    static uint32_t Shade(uint32_t colour, float factor);

private:
    uint32_t m_Width;
    uint32_t m_Height;
    Pixels m_Pixels;
};

} // namespace mvtools
