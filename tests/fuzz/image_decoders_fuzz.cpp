// Feeds every input to the PNG and JPEG decoders and to the PVR reader, plain and compressed.
#include "graphics/ImageDecoder.h"
#include "graphics/JPEGDecoder.h"
#include "graphics/PNGDecoder.h"
#include "graphics/PvrReader.h"

#include <cstddef>
#include <cstdint>

namespace
{

// Large pictures are legal; decoding them only slows the search down.
constexpr uint64_t kMaxFuzzPixels = 1u << 20;

template <class Decoder> void DecodeImage(const uint8_t* data, size_t size)
{
    uint32_t width = 0, height = 0;
    if (!Decoder().ReadHeader(data, size, width, height) || uint64_t(width) * height > kMaxFuzzPixels)
        return;
    mv::misc::imagelib::ImageData image;
    if (Decoder().Decode(data, size, image) && (image.m_Width != width || image.m_Height != height))
        __builtin_trap();
    // Touch every pixel so that a short buffer shows.
    volatile uint32_t sink = 0;
    for (uint64_t i = 0; image.m_Pixels && i < uint64_t(image.m_Width) * image.m_Height; ++i)
        sink = sink + image.m_Pixels[i];
}

void ReadPvr(const uint8_t* data, size_t size, bool compressed)
{
    uint32_t width = 0, height = 0;
    uint8_t format = 0;
    mv::graphics::CPvrReader::ReadInfo(data, size, compressed, &width, &height, &format);
    mv::graphics::PvrLevel level;
    if (mv::graphics::CPvrReader::Load(data, size, compressed, level) &&
        level.m_Data.size() != size_t(level.m_RowBytes) * level.m_Rows)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DecodeImage<mv::misc::imagelib::CPNGDecoder>(data, size);
    DecodeImage<mv::misc::imagelib::CJPEGDecoder>(data, size);
    ReadPvr(data, size, false);
    ReadPvr(data, size, true);
    return 0;
}
