/*
 * Picks the PNG or JPEG decoder from a path's extension and shrinks decoded pixels with a box
 * filter. ReadImageInfo and LoadImage both go through KindOf, which looks only at the text from
 * the last dot. An unknown kind gives false, and LoadImage also empties the image. ShrinkImage
 * walks the target and asks BoxAverage for each pixel's source block.
 */
#include "graphics/ImageLib.h"

#include "graphics/ImageDecoder.h"
#include "graphics/JPEGDecoder.h"
#include "graphics/PNGDecoder.h"

#include <algorithm>
#include <cstring>

namespace mv::misc::imagelib
{

namespace
{

enum class ImageKind
{
    None,
    Png,
    Jpeg
};

// Only text is folded to lower case, so the second argument must already be lower case. The result
// is true only when both strings end together, so ".pngx" fails.
bool EqualsIgnoringCase(const char* text, const char* lowerCase)
{
    for (; *text != '\0' && *lowerCase != '\0'; ++text, ++lowerCase)
    {
        const char c = (*text >= 'A' && *text <= 'Z') ? static_cast<char>(*text - 'A' + 'a') : *text;
        if (c != *lowerCase)
            return false;
    }
    return *text == *lowerCase;
}

ImageKind KindOf(const char* path)
{
    // Only the last dot counts, so "map.old.PNG" is a PNG.
    const char* dot = path != nullptr ? std::strrchr(path, '.') : nullptr;
    if (dot == nullptr)
        return ImageKind::None;
    if (EqualsIgnoringCase(dot, ".png"))
        return ImageKind::Png;
    if (EqualsIgnoringCase(dot, ".jpg"))
        return ImageKind::Jpeg;
    return ImageKind::None;
}

uint32_t BoxAverage(const uint32_t* source, uint32_t sourceWidth, uint32_t sourceHeight, double sx, double sy,
                    uint32_t kx, uint32_t ky)
{
    // Sums are 64-bit per channel, with byte 0 being blue; each result channel is the truncated
    // mean over the kx by ky block.
    uint64_t sums[4] = {};
    for (uint32_t j = 0; j < ky; ++j)
    {
        // Accumulated ratios may round past the last row or column.
        const uint32_t row = std::min(static_cast<uint32_t>(sy + j), sourceHeight - 1);
        for (uint32_t i = 0; i < kx; ++i)
        {
            const uint32_t column = std::min(static_cast<uint32_t>(sx + i), sourceWidth - 1);
            const uint32_t pixel = source[static_cast<size_t>(row) * sourceWidth + column];
            for (int c = 0; c < 4; ++c)
                sums[c] += (pixel >> (c * 8)) & 0xFF;
        }
    }
    const uint64_t count = static_cast<uint64_t>(kx) * ky;
    uint32_t result = 0;
    for (int c = 0; c < 4; ++c)
        result |= static_cast<uint32_t>(sums[c] / count) << (c * 8);
    return result;
}

} // namespace

bool ReadImageInfo(const char* path, uint32_t& width, uint32_t& height)
{
    switch (KindOf(path))
    {
    case ImageKind::Png:
        return CPNGDecoder().ReadHeaderFromFile(path, width, height);
    case ImageKind::Jpeg:
        return CJPEGDecoder().ReadHeaderFromFile(path, width, height);
    case ImageKind::None:
        break;
    }
    return false;
}

bool LoadImage(const char* path, ImageData& image)
{
    switch (KindOf(path))
    {
    case ImageKind::Png:
        return CPNGDecoder().DecodeFile(path, image);
    case ImageKind::Jpeg:
        return CJPEGDecoder().DecodeFile(path, image);
    case ImageKind::None:
        break;
    }
    image.Reset();
    return false;
}

void ShrinkImage(const uint32_t* source, uint32_t sourceWidth, uint32_t sourceHeight, uint32_t* target,
                 uint32_t targetWidth, uint32_t targetHeight)
{
    if (source == nullptr || target == nullptr || targetWidth == 0 || targetHeight < 1 ||
        targetWidth > sourceWidth || targetHeight > sourceHeight)
        return;
    // For 5 by 4 into 2 by 2, fx is 2.5 and kx is 2. Target column 1 therefore starts at source
    // column 2 (2.5 truncated) and averages columns 2 and 3.
    const double fx = static_cast<double>(sourceWidth) / targetWidth;
    const double fy = static_cast<double>(sourceHeight) / targetHeight;
    const auto kx = static_cast<uint32_t>(fx);
    const auto ky = static_cast<uint32_t>(fy);
    double sy = 0.0;
    for (uint32_t y = 0; y < targetHeight; ++y, sy += fy)
    {
        double sx = 0.0;
        for (uint32_t x = 0; x < targetWidth; ++x, sx += fx)
            target[static_cast<size_t>(y) * targetWidth + x] =
                BoxAverage(source, sourceWidth, sourceHeight, sx, sy, kx, ky);
    }
}

} // namespace mv::misc::imagelib
