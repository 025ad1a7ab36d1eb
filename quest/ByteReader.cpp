/*
 * Reads fixed-width values from a borrowed buffer, each one through Take. Take advances the
 * position or, when too few bytes remain, logs once and sets the failed flag; the value then reads
 * as zero.
 */
#include "quest/ByteReader.h"

#include "core/LittleEndian.h"
#include "core/Log.h"
#include "core/StringBlock.h"

#include <cstring>

namespace qe
{

const uint8_t* CByteReader::Take(size_t count)
{
    // Once the reader has failed, each later Take returns null without a further message and
    // without moving.
    if (m_Failed || count > GetRemaining())
    {
        if (!m_Failed)
            mv::core::CLog::Instance().Write("quest", 2, "stream of %zu bytes ends at %zu, %zu more wanted", m_Size,
                                             m_Position, count);
        m_Failed = true;
        return nullptr;
    }
    const uint8_t* bytes = m_Data + m_Position;
    m_Position += count;
    return bytes;
}

void CByteReader::Skip(size_t count)
{
    Take(count);
}

uint8_t CByteReader::ReadU8()
{
    const uint8_t* p = Take(1);
    return p ? p[0] : 0;
}

uint16_t CByteReader::ReadU16()
{
    const uint8_t* p = Take(2);
    return p ? mv::core::bytes::ReadU16(p) : 0;
}

uint32_t CByteReader::ReadU32()
{
    const uint8_t* p = Take(4);
    return p ? mv::core::bytes::ReadU32(p) : 0;
}

int64_t CByteReader::ReadI64()
{
    const uint32_t low = ReadU32();
    const uint32_t high = ReadU32();
    // The low word comes first: low 1 and high 2 give 0x200000001.
    return static_cast<int64_t>((uint64_t(high) << 32) | low);
}

float CByteReader::ReadF32()
{
    const uint8_t* p = Take(4);
    return p ? mv::core::bytes::ReadF32(p) : 0.0f;
}

mv::core::CFixedString CByteReader::ReadFixedString()
{
    mv::core::CFixedString text;
    const uint8_t* p = Take(sizeof(text));
    if (!p)
        return text;
    // The bytes are kept only when the string block is well formed and its capacity matches
    // CFixedString's; the position has already moved past them either way.
    if (!mv::core::CStringBlock::IsWellFormed(p, sizeof(text), 1) ||
        mv::core::CStringBlock::GetCapacity(p) != mv::core::CFixedString::kCapacity)
    {
        mv::core::CLog::Instance().Write("quest", 2, "stream holds a damaged name at %zu", m_Position - sizeof(text));
        m_Failed = true;
        return text;
    }
    std::memcpy(static_cast<void*>(&text), p, sizeof(text));
    return text;
}

} // namespace qe
