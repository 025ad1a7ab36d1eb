/*
 * Converts planar YUV 4:2:0 frames into 4-byte pixels stored blue, green, red, alpha, using
 * fixed-point lookup tables built on the stack for each call. ConvertRow handles one row, two
 * pixels per chroma pair. Convert walks the rows, taking chroma row row / 2 for each.
 * ConvertWithAlpha converts the colour first and then rewrites only byte 3 of each pixel from the
 * alpha image's luma through a range table. The vpx_image overloads pass the display size, planes
 * and strides of the images.
 */
#include "graphics/video/YuvConverter.h"

#include <vpx/vpx_image.h>

#include <cstddef>

namespace mv::graphics
{

namespace
{

// Every luma term plus chroma term, after the 13-bit shift, lands between about -277 (luma 0 with
// blue chroma 0) and 534 (both 255), well inside this range.
constexpr int kClampLow = -320;
constexpr int kClampHigh = 703;

// The fixed-point tables (13 fractional bits) and the clamp table of one conversion.
struct STables
{
    STables()
    {
        for (int i = 0; i < 256; ++i)
        {
            // The 0.5 is added to the scaled constant before the multiply; the product is then
            // truncated. Luma 235 with neutral chroma gives 2088381, which Clamp shifts to 254.
            y[i] = int32_t((1.164 * 8192 + 0.5) * (i - 16));
            rv[i] = int32_t((1.596 * 8192 + 0.5) * (i - 128));
            gu[i] = int32_t((0.391 * 8192 + 0.5) * (i - 128));
            gv[i] = int32_t((0.813 * 8192 + 0.5) * (i - 128));
            bu[i] = int32_t((2.018 * 8192 + 0.5) * (i - 128));
        }
        // One entry per value the shift can yield, saturating everything outside 0..255.
        for (int i = kClampLow; i <= kClampHigh; ++i)
            clamp[i - kClampLow] = uint8_t(i < 0 ? 0 : (i > 255 ? 255 : i));
    }

    // The shift drops the fraction bits; subtracting kClampLow turns a possibly negative result
    // into a table index.
    uint8_t Clamp(int32_t value) const { return clamp[(value >> 13) - kClampLow]; }

    int32_t y[256], rv[256], gu[256], gv[256], bu[256];
    uint8_t clamp[kClampHigh - kClampLow + 1];
};

// One pixel's blue, green and red from its luma and its chroma pair's table terms.
inline void Pixel(const STables& t, uint8_t* out, uint8_t luma, int32_t blue, int32_t green, int32_t red)
{
    const int32_t l = t.y[luma];
    out[0] = t.Clamp(l + blue);
    // Green is the only channel whose chroma terms are subtracted from luma.
    out[1] = t.Clamp(l - green);
    out[2] = t.Clamp(l + red);
}

void ConvertRow(const STables& t, uint8_t* out, uint32_t width, const uint8_t* y, const uint8_t* u,
                const uint8_t* v)
{
    uint32_t x = 0;
    // Two pixels share one chroma pair.
    for (; x + 1 < width; x += 2)
    {
        const uint8_t cb = u[x / 2], cr = v[x / 2];
        // The three chroma terms are looked up once per pair and reused for both pixels.
        const int32_t blue = t.bu[cb], green = t.gu[cb] + t.gv[cr], red = t.rv[cr];
        Pixel(t, out + x * 4, y[x], blue, green, red);
        Pixel(t, out + x * 4 + 4, y[x + 1], blue, green, red);
    }
    // An odd width leaves one pixel; with width 5 it is x = 4, using chroma index 2.
    if (x < width)
    {
        const uint8_t cb = u[x / 2], cr = v[x / 2];
        Pixel(t, out + x * 4, y[x], t.bu[cb], t.gu[cb] + t.gv[cr], t.rv[cr]);
    }
}

// 0 up to 16, 255 from 235, linear between.
struct SAlphaTable
{
    SAlphaTable()
    {
        // Example: 128 maps to 112 * 255 / 219 = 130.
        for (int a = 0; a < 256; ++a)
            value[a] = uint8_t(a <= 16 ? 0 : (a >= 235 ? 255 : (a - 16) * 255 / 219));
    }
    uint8_t value[256];
};

} // namespace

void CYuvConverter::Convert(uint8_t* destination, uint32_t width, uint32_t height, int32_t yStride,
                            int32_t uStride, int32_t vStride, const uint8_t* yPlane, const uint8_t* uPlane,
                            const uint8_t* vPlane)
{
    // Built on each call, about 6 KB on the stack, so calls share nothing.
    const STables tables;
    for (uint32_t row = 0; row < height; ++row)
    {
        // Output rows are packed at width * 4 bytes; strides are multiplied as ptrdiff_t so a
        // negative stride steps backwards through the plane.
        ConvertRow(tables, destination + size_t(row) * width * 4, width, yPlane + ptrdiff_t(row) * yStride,
                   uPlane + ptrdiff_t(row / 2) * uStride, vPlane + ptrdiff_t(row / 2) * vStride);
    }
}

void CYuvConverter::ConvertWithAlpha(uint8_t* destination, uint32_t width, uint32_t height, int32_t yStride,
                                     int32_t uStride, int32_t vStride, const uint8_t* yPlane,
                                     const uint8_t* uPlane, const uint8_t* vPlane, int32_t alphaStride,
                                     const uint8_t* alphaPlane)
{
    // Colour first: Convert leaves byte 3 alone, and the loop below writes only that byte.
    Convert(destination, width, height, yStride, uStride, vStride, yPlane, uPlane, vPlane);
    const SAlphaTable table;
    for (uint32_t row = 0; row < height; ++row)
    {
        // Offset 3 is the alpha byte of the row's first pixel; the loop then steps 4 bytes per
        // pixel.
        uint8_t* out = destination + size_t(row) * width * 4 + 3;
        const uint8_t* alpha = alphaPlane + ptrdiff_t(row) * alphaStride;
        for (uint32_t x = 0; x < width; ++x)
            out[x * 4] = table.value[alpha[x]];
    }
}

void CYuvConverter::Convert(uint8_t* destination, const vpx_image& image)
{
    // d_w and d_h are the displayed size, not the allocated one.
    Convert(destination, image.d_w, image.d_h, image.stride[VPX_PLANE_Y], image.stride[VPX_PLANE_U],
            image.stride[VPX_PLANE_V], image.planes[VPX_PLANE_Y], image.planes[VPX_PLANE_U],
            image.planes[VPX_PLANE_V]);
}

void CYuvConverter::ConvertWithAlpha(uint8_t* destination, const vpx_image& image, const vpx_image& alpha)
{
    // The alpha image's own size is not consulted; its luma plane is read with the colour image's
    // width and height.
    ConvertWithAlpha(destination, image.d_w, image.d_h, image.stride[VPX_PLANE_Y], image.stride[VPX_PLANE_U],
                     image.stride[VPX_PLANE_V], image.planes[VPX_PLANE_Y], image.planes[VPX_PLANE_U],
                     image.planes[VPX_PLANE_V], alpha.stride[VPX_PLANE_Y], alpha.planes[VPX_PLANE_Y]);
}

} // namespace mv::graphics
