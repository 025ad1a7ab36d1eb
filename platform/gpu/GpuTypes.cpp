/*
 * Answers size and kind questions about the engine's pixel formats by switching on their numbers;
 * a format outside them gives false or a pitch of 0.
 */
#include "platform/gpu/GpuTypes.h"

namespace plat::gpu
{

bool IsBlockFormat(uint32_t format)
{
    return format == FMT_DXT1 || format == FMT_DXT3 || format == FMT_DXT5;
}

bool IsKnownFormat(uint32_t format)
{
    switch (format)
    {
    case FMT_A8R8G8B8:
    case FMT_X8R8G8B8:
    case FMT_R5G6B5:
    case FMT_A1R5G5B5:
    case FMT_A4R4G4B4:
        return true;
    default:
        return IsBlockFormat(format);
    }
}

uint32_t RowPitch(uint32_t format, uint32_t width)
{
    switch (format)
    {
    case FMT_A8R8G8B8:
    case FMT_X8R8G8B8:
        return width * 4;
    case FMT_R5G6B5:
    case FMT_A1R5G5B5:
    case FMT_A4R4G4B4:
        return width * 2;
    case FMT_DXT1:
        // Four-pixel-wide blocks of 8 bytes, rounded up: a width of 10 takes 3 blocks, which is 24
        // bytes.
        return (width + 3) / 4 * 8;
    case FMT_DXT3:
    case FMT_DXT5:
        return (width + 3) / 4 * 16;
    default:
        return 0;
    }
}

uint32_t RowCount(uint32_t format, uint32_t height)
{
    // Block rows round up the same way: a height of 10 gives 3.
    return IsBlockFormat(format) ? (height + 3) / 4 : height;
}

} // namespace plat::gpu
