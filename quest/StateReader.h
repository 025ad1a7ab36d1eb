#pragma once

#include "core/FixedString.h"

#include <cstdint>
#include <vector>

namespace qe
{

// A read cursor over a save-state image it does not own. Reads are checked against the size: a
// read past the end yields zero and marks the reader failed, which the loaders above treat as a
// failed load.
class CStateReader
{
public:
    CStateReader(const uint8_t* data, uint32_t size) : m_Data(data), m_Size(size) {}

    uint8_t ReadU8();
    // Any non-zero word is true.
    bool ReadBool();
    uint32_t ReadU32();
    int64_t ReadI64();
    float ReadF32();
    // A copy of the 96-byte string image, stored hash included; a malformed image fails the read
    // and gives the empty string.
    mv::core::CFixedString ReadFixedString();
    // A u32 count and that many bytes; a count beyond the bytes left fails the read and gives none.
    std::vector<uint8_t> ReadBlob();

    const uint8_t* GetData() const { return m_Data; }
    uint32_t GetPosition() const { return m_Position; }
    uint32_t GetSize() const { return m_Size; }
    bool IsFailed() const { return m_Failed; }

private:
    const uint8_t* Take(uint32_t count);

    const uint8_t* m_Data;
    uint32_t m_Position = 0;
    uint32_t m_Size;
    bool m_Failed = false;
};

} // namespace qe
