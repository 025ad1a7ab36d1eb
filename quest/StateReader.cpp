#include "quest/StateReader.h"

#include "core/Log.h"
#include "core/StringBlock.h"

#include <cstring>

namespace qe
{

const uint8_t* CStateReader::Take(uint32_t count)
{
    if (m_Failed || count > m_Size - m_Position)
    {
        if (!m_Failed)
            mv::core::CLog::Instance().Write(
                "quest", 2, "state stream of %u bytes ends at %u, %u more wanted", m_Size, m_Position, count);
        m_Failed = true;
        return nullptr;
    }
    const uint8_t* p = m_Data + m_Position;
    m_Position += count;
    return p;
}

uint8_t CStateReader::ReadU8()
{
    const uint8_t* p = Take(1);
    return p ? p[0] : 0;
}

bool CStateReader::ReadBool()
{
    return ReadU32() != 0;
}

uint32_t CStateReader::ReadU32()
{
    const uint8_t* p = Take(4);
    if (!p)
        return 0;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

int64_t CStateReader::ReadI64()
{
    const uint32_t low = ReadU32();
    const uint32_t high = ReadU32();
    return static_cast<int64_t>((uint64_t(high) << 32) | low);
}

float CStateReader::ReadF32()
{
    const uint32_t bits = ReadU32();
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

mv::core::CFixedString CStateReader::ReadFixedString()
{
    mv::core::CFixedString text;
    const uint8_t* p = Take(sizeof(text));
    if (!p)
        return text;
    if (!mv::core::CStringBlock::IsWellFormed(p, sizeof(text), 1) ||
        mv::core::CStringBlock::GetCapacity(p) != mv::core::CFixedString::kCapacity)
    {
        mv::core::CLog::Instance().Write("quest", 2, "state stream holds a damaged name at %u",
                                         m_Position - uint32_t(sizeof(text)));
        m_Failed = true;
        return text;
    }
    std::memcpy(static_cast<void*>(&text), p, sizeof(text));
    return text;
}

std::vector<uint8_t> CStateReader::ReadBlob()
{
    const uint32_t count = ReadU32();
    const uint8_t* p = Take(count);
    if (!p)
        return {};
    return std::vector<uint8_t>(p, p + count);
}

} // namespace qe
