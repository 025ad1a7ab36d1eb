/*
 * Builds PVR files with a 52-byte version 2 header, and packs them into ".pvrlzo" files. BuildPvr
 * writes the header words in a fixed order and then appends the pixel data. CompressPvrLzo takes
 * any such file and appends a size trailer after its LZO1X stream.
 */
#include "tools/lib/PvrWriter.h"

#include "tools/lib/LittleEndian.h"

#include <lzo/lzo1x.h>
#include <vector>

namespace mvtools
{

namespace
{

uint32_t BitsPerPixel(uint32_t pixelType)
{
    switch (pixelType)
    {
    case 0x05:
    case 0x12:
        // Unlisted pixel types fall to the default and are stated as 16 bits per pixel.
        return 32;
    case 0x18:
        return 2;
    case 0x19:
    case 0x20:
    case 0x36:
        return 4;
    case 0x22:
    case 0x24:
        return 8;
    default:
        return 16;
    }
}

} // namespace

std::string BuildPvr(uint32_t pixelType, uint32_t width, uint32_t height, const std::string& data,
                     uint32_t mipCount)
{
    // This overload states the real data size.
    return BuildPvr(pixelType, width, height, data, mipCount, static_cast<uint32_t>(data.size()));
}

std::string BuildPvr(uint32_t pixelType, uint32_t width, uint32_t height, const std::string& data,
                     uint32_t mipCount, uint32_t statedSize)
{
    std::string file;
    // Seven words are 28 bytes; adding 16 mask bytes, the 4-byte magic and the last word gives the
    // 52 bytes the first word states.
    for (uint32_t word : {52u, height, width, mipCount, pixelType, statedSize, BitsPerPixel(pixelType)})
        AppendU32(file, word);
    file += std::string(16, '\0'); // channel masks
    file += "PVR!";
    AppendU32(file, 1);
    return file + data;
}

bool CompressPvrLzo(const std::string& pvr, std::string& out)
{
    // Cleared first, so every failure returns with out empty.
    out.clear();
    if (lzo_init() != LZO_E_OK)
        return false;
    std::vector<unsigned char> work(LZO1X_1_MEM_COMPRESS);
    // LZO1X's worst-case growth for incompressible input, so the compressor cannot write past the
    // buffer.
    std::vector<unsigned char> packed(pvr.size() + pvr.size() / 16 + 64 + 3);
    // Passed in as the capacity and set by the call to the bytes actually written.
    lzo_uint packedSize = packed.size();
    if (lzo1x_1_compress(reinterpret_cast<const unsigned char*>(pvr.data()), pvr.size(), packed.data(),
                         &packedSize, work.data()) != LZO_E_OK)
        return false;
    out.assign(reinterpret_cast<const char*>(packed.data()), packedSize);
    AppendU32(out, static_cast<uint32_t>(packedSize));
    AppendU32(out, static_cast<uint32_t>(pvr.size()));
    return true;
}

} // namespace mvtools
