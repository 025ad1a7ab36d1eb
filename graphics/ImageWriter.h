#pragma once

#include <cstdint>
#include <string>

namespace mv::misc::imagelib
{

// Writes width x height 0xAARRGGBB pixels as a baseline RGB JPEG (alpha dropped) at quality
// min(quality, 100). False when the file cannot be written.
bool SaveJpeg(const std::u16string& path, const uint32_t* pixels, uint32_t width, uint32_t height,
              int quality);

} // namespace mv::misc::imagelib
