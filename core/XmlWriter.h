#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace mv::core
{

// An XML document built in memory and saved in one go (the player's profiles and settings).
// Output goes into large chunks so nothing is moved while the document grows.
class CXmlWriter
{
public:
    static constexpr size_t kChunkSize = 262144;

    // With `withDeclaration` the document begins with the UTF-8 XML declaration and a line break.
    explicit CXmlWriter(bool withDeclaration);
    ~CXmlWriter();
    CXmlWriter(const CXmlWriter&) = delete;
    CXmlWriter& operator=(const CXmlWriter&) = delete;

    // Appends `length` bytes of `text`, or the whole zero-terminated text when `length` is -1.
    void Write(const char* text, ptrdiff_t length = -1);
    // Appends a wide text converted to UTF-8 and escaped for XML.
    void WriteEscaped(const char16_t* text);

    // Writes the document to a temporary file beside `fileName` and renames it over the file, so a
    // failed save leaves the old file whole. False (and a log line) when any step fails.
    bool SaveToFile(const std::u16string& fileName) const;

    // All bytes written so far.
    std::string GetBuffer() const;

private:
    std::vector<std::unique_ptr<char[]>> m_Chunks;
    size_t m_Used = 0;
};

} // namespace mv::core
