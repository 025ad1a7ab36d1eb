/*
 * Appends little-endian values byte by byte to one vector. The wider writes split into halves, low
 * half first, and the patch calls overwrite bytes already appended.
 */
#include "quest/ByteWriter.h"

#include <cstring>

namespace qe
{

void CByteWriter::WriteU8(uint8_t value)
{
    m_Bytes.push_back(value);
}

void CByteWriter::WriteU16(uint16_t value)
{
    WriteU8(static_cast<uint8_t>(value & 0xFF));
    // E.g. 0x1234 becomes the byte 0x34 followed by 0x12.
    WriteU8(static_cast<uint8_t>(value >> 8));
}

void CByteWriter::WriteU32(uint32_t value)
{
    WriteU16(static_cast<uint16_t>(value & 0xFFFF));
    WriteU16(static_cast<uint16_t>(value >> 16));
}

void CByteWriter::WriteI64(int64_t value)
{
    const uint64_t bits = static_cast<uint64_t>(value);
    WriteU32(static_cast<uint32_t>(bits & 0xFFFFFFFFu));
    WriteU32(static_cast<uint32_t>(bits >> 32));
}

void CByteWriter::WriteF32(float value)
{
    uint32_t bits;
    // The float's bit pattern is stored unchanged, copied with memcpy rather than converted.
    std::memcpy(&bits, &value, sizeof(bits));
    WriteU32(bits);
}

void CByteWriter::WriteFixedString(const mv::core::CFixedString& text)
{
    // Readers trust a stored hash and the dump is read from read-only memory, so the image carries
    // the computed one.
    mv::core::CFixedString image(text);
    // The hash is computed on a copy, so the caller's string is left as it was.
    image.UpdateHash();
    WriteBytes(&image, sizeof(image));
}

void CByteWriter::WriteZeros(size_t count)
{
    m_Bytes.insert(m_Bytes.end(), count, 0);
}

void CByteWriter::WriteBytes(const void* data, size_t count)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_Bytes.insert(m_Bytes.end(), bytes, bytes + count);
}

void CByteWriter::PatchU16(size_t offset, uint16_t value)
{
    // The offset must leave room inside what is already written: offset plus 2 (plus 4 for
    // PatchU32) may be at most GetPosition().
    m_Bytes[offset] = static_cast<uint8_t>(value & 0xFF);
    m_Bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void CByteWriter::PatchU32(size_t offset, uint32_t value)
{
    PatchU16(offset, static_cast<uint16_t>(value & 0xFFFF));
    PatchU16(offset + 2, static_cast<uint16_t>(value >> 16));
}

} // namespace qe
