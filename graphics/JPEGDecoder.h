#pragma once

#include "graphics/ImageDecoder.h"

namespace mv::misc::imagelib
{

// JPEG through libjpeg. Colour and grey files become opaque 32-bit pixels; files the library
// cannot turn into RGB (CMYK) and files cut short give false.
class CJPEGDecoder : public CImageDecoder
{
public:
    bool ReadHeader(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height) override;
    bool Decode(const uint8_t* data, size_t size, ImageData& image) override;
};

} // namespace mv::misc::imagelib
