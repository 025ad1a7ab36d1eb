#pragma once

#include <cstdint>

namespace mv::core
{

// Four signed 16-bit channels in which 255 is full. Arithmetic may leave a channel outside
// 0..255; Clamp brings it back explicitly.
class CColor
{
public:
    int16_t r = 255;
    int16_t g = 255;
    int16_t b = 255;
    int16_t a = 255;

    // Opaque white.
    CColor() = default;
    // From 0xAARRGGBB.
    explicit CColor(uint32_t argb);
    // Note the order: alpha first.
    CColor(uint16_t alpha, uint16_t red, uint16_t green, uint16_t blue);

    // 0xAARRGGBB; channels outside 0..255 are packed as their nearest limit so that one channel
    // can never spill into its neighbour.
    uint32_t ToARGB() const;
    CColor& Clamp();
    // Channel-wise product in which 255 counts as 1; the result is clamped.
    CColor& Modulate(const CColor& other);
    CColor Modulated(const CColor& other) const;

    bool operator==(const CColor&) const = default;
};

} // namespace mv::core
