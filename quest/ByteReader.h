#pragma once

#include "core/FixedString.h"

#include <cstddef>
#include <cstdint>

namespace qe
{

// Little-endian reads over bytes it does not own. Every read checks the bytes left; a read past
// the end reads zero, logs once and marks the reader failed, so a caller checks IsFailed once
// after a run of reads instead of before each one.
class CByteReader
{
public:
    CByteReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    uint8_t ReadU8();
    uint16_t ReadU16();
    uint32_t ReadU32();
    int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
    int64_t ReadI64();
    float ReadF32();
    // A 96-byte fixed-string image of capacity 88; a malformed image fails the reader and reads
    // as the empty string.
    mv::core::CFixedString ReadFixedString();
    // Steps over `count` bytes.
    void Skip(size_t count);
    // The next `count` bytes in place, or null (and failed) when fewer are left.
    const uint8_t* Take(size_t count);

    size_t GetPosition() const { return m_Position; }
    size_t GetSize() const { return m_Size; }
    size_t GetRemaining() const { return m_Size - m_Position; }
    const uint8_t* GetData() const { return m_Data; }
    bool IsFailed() const { return m_Failed; }
    void Fail() { m_Failed = true; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
    bool m_Failed = false;
};

} // namespace qe
