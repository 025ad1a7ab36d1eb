#pragma once

#include <bit>
#include <cstdint>

namespace mv::core::bytes
{

// Little-endian fields of the files' records, read and written byte by byte so that records may
// lie at any address of a file or dump and never depend on the compiler's struct layout.

inline uint16_t ReadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline int16_t ReadI16(const uint8_t* p)
{
    return static_cast<int16_t>(ReadU16(p));
}

inline int32_t ReadI32(const uint8_t* p)
{
    return static_cast<int32_t>(ReadU32(p));
}

inline void WriteU16(uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value & 0xFF);
    p[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

inline void WriteU32(uint8_t* p, uint32_t value)
{
    WriteU16(p, value & 0xFFFF);
    WriteU16(p + 2, value >> 16);
}

inline float ReadF32(const uint8_t* p)
{
    return std::bit_cast<float>(ReadU32(p));
}

inline void WriteF32(uint8_t* p, float value)
{
    WriteU32(p, std::bit_cast<uint32_t>(value));
}

// A dump's first word is three letters naming its kind and, in its high byte, the version of its
// layout. A word with the right letters and another version belongs to other data than the XML
// beside it; any other wrong word is damage.
inline bool IsOtherVersionOf(uint32_t word, uint32_t tag)
{
    return word != tag && (word & 0x00FFFFFFu) == (tag & 0x00FFFFFFu);
}

} // namespace mv::core::bytes
