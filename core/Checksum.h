#pragma once

#include <cstddef>
#include <cstdint>

namespace mv::core
{

// The save games' checksum: the reflected CRC-32 table of 0xEDB88320, but starting at 0 and with
// no final inversion, so it differs from zlib's crc32 ("abc" gives 0xCA6598D0, nothing gives 0).
uint32_t Crc32(const void* bytes, size_t length);
uint32_t Crc32Update(uint8_t byte, uint32_t crc);
// Crc32 of a whole file; 0xFFFFFFFF when it cannot be mapped.
uint32_t FileCrc32(const char16_t* name);

// Whole-file gzip (level 6) and its reverse. The target is written to a temporary file and
// renamed into place only when complete.
bool GzipFile(const char16_t* source, const char16_t* target);
bool GunzipFile(const char16_t* source, const char16_t* target);

} // namespace mv::core
