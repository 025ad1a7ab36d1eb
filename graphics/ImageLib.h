#pragma once

#include <cstdint>

namespace mv::misc::imagelib
{

struct ImageData;

// The decoder is chosen by the text after the last "." of the path, compared case-insensitively
// with ".png" and ".jpg"; any other extension, or none, gives false.
bool ReadImageInfo(const char* path, uint32_t& width, uint32_t& height);
bool LoadImage(const char* path, ImageData& image);

// Box-filter shrink of 0xAARRGGBB pixels into a target no larger than the source: each target
// pixel is the per-channel integer average of the source block it covers. Does nothing for an
// empty or larger target.
void ShrinkImage(const uint32_t* source, uint32_t sourceWidth, uint32_t sourceHeight, uint32_t* target,
                 uint32_t targetWidth, uint32_t targetHeight);

} // namespace mv::misc::imagelib
