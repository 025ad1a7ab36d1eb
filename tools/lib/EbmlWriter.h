#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mvtools
{

// Builds an EBML document (the container of WebM files) in memory. Master elements are opened
// and closed like brackets; their sizes are written as 8-byte numbers when they close.
class CEbmlWriter
{
public:
    void Open(uint32_t id);
    void Close();
    void UInt(uint32_t id, uint64_t value);
    void Float(uint32_t id, double value);
    void String(uint32_t id, const std::string& value);
    void Binary(uint32_t id, const std::string& bytes);

    // The document so far; every opened element must be closed.
    const std::string& Bytes() const { return m_Bytes; }
    bool IsBalanced() const { return m_Open.empty(); }

private:
    void Id(uint32_t id);
    void Size(uint64_t size);

    std::string m_Bytes;
    std::vector<size_t> m_Open;
};

} // namespace mvtools
