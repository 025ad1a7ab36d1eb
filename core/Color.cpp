/*
 * Converts between packed 0xAARRGGBB values and four 16-bit channels. It also multiplies colors
 * channel by channel with 255 as unity, clamping to 0..255 when packing and after each product.
 */
#include "core/Color.h"

#include "core/Scalar.h"

#include <initializer_list>

namespace mv::core
{

namespace
{

uint32_t PackChannel(int16_t value, int shift)
{
    // Clamping before the shift keeps a red of 300 from carrying into the alpha byte: it packs as
    // 0xFF.
    return static_cast<uint32_t>(Clamp(int(value), 0, 255)) << shift;
}

int16_t ModulateChannel(int16_t x, int16_t y)
{
    const int product = int(x) * int(y);
    // The product is divided in floating point and truncated: 128 × 128 = 16384, and 16384 / 255 =
    // 64.25, so the result is 64.
    return static_cast<int16_t>(Clamp(static_cast<int>(product / 255.0), 0, 255));
}

} // namespace

CColor::CColor(uint32_t argb)
    : r(static_cast<int16_t>((argb >> 16) & 0xFF)), g(static_cast<int16_t>((argb >> 8) & 0xFF)),
      b(static_cast<int16_t>(argb & 0xFF)), a(static_cast<int16_t>(argb >> 24))
{
}

// Each uint16_t is cast to int16_t, so values above 32767 become negative channels.
CColor::CColor(uint16_t alpha, uint16_t red, uint16_t green, uint16_t blue)
    : r(static_cast<int16_t>(red)), g(static_cast<int16_t>(green)), b(static_cast<int16_t>(blue)),
      a(static_cast<int16_t>(alpha))
{
}

uint32_t CColor::ToARGB() const
{
    return PackChannel(a, 24) | PackChannel(r, 16) | PackChannel(g, 8) | PackChannel(b, 0);
}

CColor& CColor::Clamp()
{
    for (int16_t* channel : {&r, &g, &b, &a})
        *channel = static_cast<int16_t>(mv::core::Clamp(int(*channel), 0, 255));
    return *this;
}

CColor& CColor::Modulate(const CColor& other)
{
    r = ModulateChannel(r, other.r);
    g = ModulateChannel(g, other.g);
    b = ModulateChannel(b, other.b);
    a = ModulateChannel(a, other.a);
    return *this;
}

CColor CColor::Modulated(const CColor& other) const
{
    CColor result = *this;
    result.Modulate(other);
    return result;
}

} // namespace mv::core
