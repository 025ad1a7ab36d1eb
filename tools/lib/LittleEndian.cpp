/*
 * Writes values as little-endian 16- or 32-bit words into a byte string. Put overwrites bytes that
 * must already exist, so `at` plus the width must not exceed out.size(). Append first grows the
 * string with zero bytes and then puts the value there.
 */
#include "tools/lib/LittleEndian.h"

namespace mvtools
{

void PutU16(std::string& out, size_t at, uint32_t value)
{
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void PutU32(std::string& out, size_t at, uint32_t value)
{
    // Low half first: 0x12345678 becomes the bytes 78 56 34 12.
    PutU16(out, at, value & 0xFFFF);
    PutU16(out, at + 2, value >> 16);
}

void AppendU16(std::string& out, uint32_t value)
{
    out.append(2, '\0');
    PutU16(out, out.size() - 2, value);
}

void AppendU32(std::string& out, uint32_t value)
{
    out.append(4, '\0');
    PutU32(out, out.size() - 4, value);
}

} // namespace mvtools
