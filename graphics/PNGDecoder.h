#pragma once

#include "graphics/ImageDecoder.h"

namespace mv::misc::imagelib
{

// PNG through libpng. Every colour type and bit depth becomes 32-bit pixels: palettes, grey
// and transparency chunks are expanded, 16-bit channels stripped to 8 and interlaced images
// de-interlaced. A truncated or damaged file gives false.
class CPNGDecoder : public CImageDecoder
{
public:
    bool ReadHeader(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height) override;
    bool Decode(const uint8_t* data, size_t size, ImageData& image) override;
};

} // namespace mv::misc::imagelib
