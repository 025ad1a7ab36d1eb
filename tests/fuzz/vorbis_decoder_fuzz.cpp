// Feeds arbitrary bytes to the Vorbis stream decoder as a whole sound file: open, measure, read,
// seek, rewind and read again. Any out-of-bounds read or undefined behaviour is a finding.

#include "sound/OggVorbisStream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{

std::vector<uint8_t> g_File;

const uint8_t* ReadFuzzFile(const char*, uint32_t* size)
{
    *size = static_cast<uint32_t>(g_File.size());
    return g_File.data();
}

void FreeFuzzFile(const uint8_t*) {}

// Enough to cover several pages without letting one input run for long.
constexpr int kMaxBlocks = 64;

void ReadSome(mv::sound::COggVorbisStream& stream)
{
    int16_t block[4096];
    for (int i = 0; i < kMaxBlocks && stream.Read(block, sizeof(block)) > 0; ++i)
    {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    // An exact-size copy, so that the sanitizer catches a read past the block's end.
    g_File.assign(data, data + size);
    g_File.shrink_to_fit();
    mv::sound::COggVorbisStream::SetFileSource(&ReadFuzzFile, &FreeFuzzFile);

    mv::sound::COggVorbisStream stream(size % 2 ? 8192 : 512);
    if (!stream.Open("fuzz.ogg"))
        return 0;
    const double duration = stream.GetDuration();
    ReadSome(stream);
    if (stream.SeekTime(duration / 2))
        ReadSome(stream);
    if (stream.Rewind())
        ReadSome(stream);
    stream.Close();
    return 0;
}
