/*
 * Builds EBML bytes in memory. Id and Size write element headers, the typed writers emit whole
 * leaf elements, and Open and Close bracket a master element. Open leaves an 8-byte size
 * placeholder and pushes its offset on m_Open; Close pops the latest offset and fills in the bytes
 * written since, so closes pair with opens in reverse order.
 */
#include "tools/lib/EbmlWriter.h"

#include <cstring>

namespace mvtools
{

namespace
{

constexpr size_t kSizeBytes = 8;

} // namespace

void CEbmlWriter::Id(uint32_t id)
{
    // An id keeps its length marker, so its bytes are written as they are.
    int bytes = 4;
    // Leading zero bytes are dropped: 0x1A45DFA3 keeps four, 0x81 keeps one.
    while (bytes > 1 && (id >> (8 * (bytes - 1))) == 0)
        --bytes;
    for (int i = bytes - 1; i >= 0; --i)
        m_Bytes.push_back(char((id >> (8 * i)) & 0xFF));
}

void CEbmlWriter::Size(uint64_t size)
{
    int bytes = 1;
    // The shortest length that stays below the all-ones value: 126 is 0xFE, but 127 needs 0x40
    // 0x7F.
    while (bytes < 8 && size >= (uint64_t(1) << (7 * bytes)) - 1)
        ++bytes;
    for (int i = bytes - 1; i >= 0; --i)
    {
        uint8_t byte = uint8_t((size >> (8 * i)) & 0xFF);
        if (i == bytes - 1)
            byte |= uint8_t(0x80 >> (bytes - 1));
        m_Bytes.push_back(char(byte));
    }
}

void CEbmlWriter::Open(uint32_t id)
{
    Id(id);
    m_Open.push_back(m_Bytes.size());
    m_Bytes.append(kSizeBytes, '\0');
}

void CEbmlWriter::Close()
{
    if (m_Open.empty())
        return;
    const size_t at = m_Open.back();
    m_Open.pop_back();
    const uint64_t size = m_Bytes.size() - at - kSizeBytes;
    // 0x01 marks an 8-byte size; the next seven bytes hold the count's low 56 bits, big-endian.
    m_Bytes[at] = char(0x01);
    for (size_t i = 1; i < kSizeBytes; ++i)
        m_Bytes[at + i] = char((size >> (8 * (kSizeBytes - 1 - i))) & 0xFF);
}

void CEbmlWriter::UInt(uint32_t id, uint64_t value)
{
    int bytes = 1;
    while (bytes < 8 && (value >> (8 * bytes)) != 0)
        ++bytes;
    Id(id);
    Size(uint64_t(bytes));
    for (int i = bytes - 1; i >= 0; --i)
        m_Bytes.push_back(char((value >> (8 * i)) & 0xFF));
}

void CEbmlWriter::Float(uint32_t id, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    Id(id);
    Size(8);
    for (int i = 7; i >= 0; --i)
        m_Bytes.push_back(char((bits >> (8 * i)) & 0xFF));
}

void CEbmlWriter::String(uint32_t id, const std::string& value)
{
    Binary(id, value);
}

void CEbmlWriter::Binary(uint32_t id, const std::string& bytes)
{
    Id(id);
    Size(bytes.size());
    m_Bytes += bytes;
}

} // namespace mvtools
