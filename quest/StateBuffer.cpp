/*
 * Every typed write goes through Reserve, which hands out the next bytes or, once a write would
 * pass the end, refuses that write and every later one until Allocate or Rewind clears the overrun
 * flag. Multi-byte values are stored little-endian, and 64-bit values go out as two 32-bit words,
 * low word first.
 */
#include "quest/StateBuffer.h"

#include "core/Log.h"

#include <cstring>

namespace qe
{

void CStateBuffer::Allocate(uint32_t size)
{
    m_Data = std::make_unique<uint8_t[]>(size);
    m_Size = size;
    m_Overrun = false;
}

void CStateBuffer::Rewind()
{
    m_Position = 0;
    m_Overrun = false;
}

uint8_t* CStateBuffer::Reserve(uint32_t count)
{
    // Allocate keeps the write position, so the position may exceed a smaller new size; the
    // subtraction then wraps, and the last test still refuses. With size 10, position 8 and count
    // 4, 4 > 2 refuses.
    if (m_Overrun || count > m_Size - m_Position || m_Position > m_Size)
    {
        // Only the first overrun is logged.
        if (!m_Overrun)
            mv::core::CLog::Instance().Write("quest", 3, "state buffer of %u bytes overrun at %u", m_Size,
                                             m_Position);
        m_Overrun = true;
        return nullptr;
    }
    uint8_t* p = m_Data.get() + m_Position;
    m_Position += count;
    return p;
}

CStateBuffer& CStateBuffer::WriteU8(uint8_t value)
{
    if (uint8_t* p = Reserve(1))
        p[0] = value;
    return *this;
}

CStateBuffer& CStateBuffer::WriteBool(bool value)
{
    return WriteU32(value ? 1u : 0u);
}

CStateBuffer& CStateBuffer::WriteU32(uint32_t value)
{
    if (uint8_t* p = Reserve(4))
    {
        // Low byte first: 0x11223344 is stored as 44 33 22 11.
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    return *this;
}

CStateBuffer& CStateBuffer::WriteI64(int64_t value)
{
    const uint64_t bits = static_cast<uint64_t>(value);
    WriteU32(static_cast<uint32_t>(bits & 0xFFFFFFFFu));
    return WriteU32(static_cast<uint32_t>(bits >> 32));
}

CStateBuffer& CStateBuffer::WriteF32(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return WriteU32(bits);
}

CStateBuffer& CStateBuffer::WriteFixedString(const mv::core::CFixedString& text)
{
    // A reader may trust the stored hash, so the stream carries the computed one, never 0.
    mv::core::CFixedString image(text);
    image.UpdateHash();
    if (uint8_t* p = Reserve(sizeof(image)))
        std::memcpy(p, static_cast<const void*>(&image), sizeof(image));
    return *this;
}

CStateBuffer& CStateBuffer::WriteBlob(const void* data, uint32_t size)
{
    // A count that fits but bytes that do not leave a partial blob, with the buffer marked
    // overrun.
    WriteU32(size);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (uint32_t i = 0; i < size; ++i)
        WriteU8(bytes[i]);
    return *this;
}

} // namespace qe
