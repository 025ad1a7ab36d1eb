// Opens every input as a WebM file in memory, then decodes, decodes ahead, seeks and converts frames.
#include "graphics/video/WebMStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{

// Large frames are legal; converting them only slows the search down.
constexpr uint64_t kMaxFuzzPixels = 1u << 18;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    mv::graphics::CWebMStream stream;
    if (!stream.OpenMemory(data, int64_t(size)))
        return 0;
    const uint64_t pixels = uint64_t(stream.GetWidth()) * stream.GetHeight();
    std::unique_ptr<uint8_t[]> frame(pixels <= kMaxFuzzPixels ? new uint8_t[pixels * 4] : nullptr);
    const int64_t duration = stream.GetDuration();
    stream.DecodeNext();
    stream.ConvertImage(frame.get());
    for (int i = 0; i < 4; ++i)
        stream.SkipBlocks(stream.DecodeAhead());
    for (const int64_t t : {duration / 2, duration / 5, duration - 1, int64_t(0), duration})
    {
        stream.SeekTo(t);
        stream.ConvertImage(frame.get());
        stream.CurrentWindow();
        stream.PeekNextLasting();
    }
    return 0;
}
