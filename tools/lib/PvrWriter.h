#pragma once

#include <cstdint>
#include <string>

namespace mvtools
{

// A PVR file (version 2 header): 52 header bytes then `data`. The header states data.size() as
// the data size unless `statedSize` is given (damaged files for tests).
std::string BuildPvr(uint32_t pixelType, uint32_t width, uint32_t height, const std::string& data,
                     uint32_t mipCount = 0);
std::string BuildPvr(uint32_t pixelType, uint32_t width, uint32_t height, const std::string& data,
                     uint32_t mipCount, uint32_t statedSize);

// A ".pvrlzo" file: `pvr` compressed as one LZO1X stream, then an eight-byte trailer (the
// compressed size, then the uncompressed size, little-endian u32 each).
bool CompressPvrLzo(const std::string& pvr, std::string& out);

} // namespace mvtools
