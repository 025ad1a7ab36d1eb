#pragma once

#include <cstddef>
#include <cstdint>

struct vpx_image;

namespace mv::graphics
{

// Turns planar YUV 4:2:0 frames (studio range) into 32-bit pixels 0xAARRGGBB, rows of width x 4
// bytes one after the other. Strides are signed: a decoder may hand out its rows bottom-up. No
// state: safe on any thread.
class CYuvConverter
{
public:
    // Writes blue, green and red of every pixel; the alpha bytes keep what they held.
    static void Convert(uint8_t* destination, uint32_t width, uint32_t height, int32_t yStride, int32_t uStride,
                        int32_t vStride, const uint8_t* yPlane, const uint8_t* uPlane, const uint8_t* vPlane);
    // The same, with each pixel's alpha from the alpha video's luma sample at the same place.
    static void ConvertWithAlpha(uint8_t* destination, uint32_t width, uint32_t height, int32_t yStride,
                                 int32_t uStride, int32_t vStride, const uint8_t* yPlane, const uint8_t* uPlane,
                                 const uint8_t* vPlane, int32_t alphaStride, const uint8_t* alphaPlane);

    // Adapters over a libvpx image (its display size, planes and strides).
    static void Convert(uint8_t* destination, const vpx_image& image);
    static void ConvertWithAlpha(uint8_t* destination, const vpx_image& image, const vpx_image& alpha);
};

} // namespace mv::graphics
