#pragma once

#include "core/FixedString.h"

#include <cstdint>
#include <memory>

namespace qe
{

// The save-state image: a zero-filled buffer of a size computed in advance, written front to back
// in the order its readers will read it. The stream has no tags or lengths of its own. A write
// that would pass the end writes nothing and marks the buffer overrun, so the owner can refuse the
// snapshot instead of storing a cut one.
class CStateBuffer
{
public:
    CStateBuffer() = default;
    CStateBuffer(const CStateBuffer&) = delete;
    CStateBuffer& operator=(const CStateBuffer&) = delete;

    // Drops any old data and allocates `size` zero bytes; the write position is left as it is.
    void Allocate(uint32_t size);
    void Rewind();

    const uint8_t* GetData() const { return m_Data.get(); }
    uint32_t GetSize() const { return m_Size; }
    uint32_t GetPosition() const { return m_Position; }
    bool IsOverrun() const { return m_Overrun; }

    CStateBuffer& WriteU8(uint8_t value);
    // A 32-bit word, 0 or 1.
    CStateBuffer& WriteBool(bool value);
    CStateBuffer& WriteU32(uint32_t value);
    // The low word first.
    CStateBuffer& WriteI64(int64_t value);
    // The bit pattern through the u32 write.
    CStateBuffer& WriteF32(float value);
    // The whole 96-byte image of the string.
    CStateBuffer& WriteFixedString(const mv::core::CFixedString& text);
    // A u32 count, then the bytes.
    CStateBuffer& WriteBlob(const void* data, uint32_t size);

private:
    // The next `count` bytes to write, or null when they would pass the end.
    uint8_t* Reserve(uint32_t count);

    std::unique_ptr<uint8_t[]> m_Data;
    uint32_t m_Size = 0;
    uint32_t m_Position = 0;
    bool m_Overrun = false;
};

// The write side of the state stream is the buffer itself.
using CStateWriter = CStateBuffer;

} // namespace qe
