#pragma once

#include "core/FixedString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qe
{

// Little-endian writes appended to a growing byte vector, with patches of values that are known
// only after what follows them is written (sizes, counts, offsets).
class CByteWriter
{
public:
    void WriteU8(uint8_t value);
    void WriteU16(uint16_t value);
    void WriteU32(uint32_t value);
    void WriteI32(int32_t value) { WriteU32(static_cast<uint32_t>(value)); }
    void WriteI64(int64_t value);
    void WriteF32(float value);
    // The 96-byte image of a fixed string of capacity 88 with its hash computed.
    void WriteFixedString(const mv::core::CFixedString& text);
    void WriteZeros(size_t count);
    void WriteBytes(const void* data, size_t count);

    void PatchU16(size_t offset, uint16_t value);
    void PatchU32(size_t offset, uint32_t value);

    size_t GetPosition() const { return m_Bytes.size(); }
    std::vector<uint8_t>& GetBytes() { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

} // namespace qe
