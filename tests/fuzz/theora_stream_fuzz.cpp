// Parses every input as an Ogg Theora file in memory, measures it, and decodes, restarts and converts
// its frames.
#include "graphics/video/TheoraStreamPart.h"
#include "graphics/video/YuvConverter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mv::graphics::CTheoraStreamPart part;
    if (size > UINT32_MAX || !part.LoadMemory(data, uint32_t(size)))
        return 0;
    part.StartDecoder();
    const uint32_t duration = part.MeasureDuration();
    part.Restart();
    std::vector<uint8_t> frame;
    for (int round = 0; round < 2; ++round)
    {
        part.DecodeUpTo(round == 0 ? duration / 2 : duration + 1000);
        mv::graphics::STheoraPicture picture;
        // Large frames are legal; converting them only slows the search down.
        if (part.TakePicture(picture) && uint64_t(picture.width) * picture.height <= (1u << 18))
        {
            frame.resize(size_t(picture.width) * picture.height * 4);
            mv::graphics::CYuvConverter::Convert(frame.data(), picture.width, picture.height, picture.yStride,
                                                 picture.uvStride, picture.uvStride, picture.y, picture.u,
                                                 picture.v);
        }
        part.Restart();
    }
    return 0;
}
