/*
 * Accumulates a document in fixed 256 KiB chunks that are appended and never moved or freed while
 * the writer lives, then joins them into one string for saving. Write fills the last chunk and
 * opens a new one only when bytes arrive for a full one, and m_Used counts the bytes in the last
 * chunk alone.
 */
#include "core/XmlWriter.h"

#include "core/Log.h"
#include "core/TextConversion.h"
#include "platform/FileOps.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace mv::core
{

namespace
{

const char* const kChannel = "xmlwriter";

} // namespace

CXmlWriter::CXmlWriter(bool withDeclaration)
{
    m_Chunks.reserve(16);
    // The first chunk exists from the start, so m_Chunks is never empty and the size() - 1 in
    // GetBuffer cannot wrap.
    m_Chunks.push_back(std::make_unique<char[]>(kChunkSize));
    if (withDeclaration)
        Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
}

CXmlWriter::~CXmlWriter() = default;

void CXmlWriter::Write(const char* text, ptrdiff_t length)
{
    if (!text)
        return;
    size_t remaining = length < 0 ? strlen(text) : static_cast<size_t>(length);
    while (remaining > 0)
    {
        if (m_Used == kChunkSize)
        {
            m_Chunks.push_back(std::make_unique<char[]>(kChunkSize));
            m_Used = 0;
        }
        // Example: with 262140 bytes used, writing 10 puts 4 in this chunk, then opens another and
        // puts 6 there, leaving m_Used at 6.
        const size_t n = std::min(remaining, kChunkSize - m_Used);
        memcpy(m_Chunks.back().get() + m_Used, text, n);
        m_Used += n;
        text += n;
        remaining -= n;
    }
}

void CXmlWriter::WriteEscaped(const char16_t* text)
{
    if (!text)
        return;
    const std::string escaped = WideToXmlUtf8(text);
    Write(escaped.data(), static_cast<ptrdiff_t>(escaped.size()));
}

// Written beside the file, flushed to the disk and renamed into place (owner-only, like every file
// the game writes), so that a crash leaves the old file or the new one.
bool CXmlWriter::SaveToFile(const std::u16string& fileName) const
{
    const std::string path = WideToUtf8(fileName);
    const std::string bytes = GetBuffer();
    if (plat::WriteFileAtomic(path, bytes.data(), bytes.size()))
        return true;
    CLog::Instance().Write(kChannel, 3, "Cannot write file to save (\"%s\")", path.c_str());
    return false;
}

std::string CXmlWriter::GetBuffer() const
{
    std::string bytes;
    bytes.reserve((m_Chunks.size() - 1) * kChunkSize + m_Used);
    for (size_t i = 0; i < m_Chunks.size(); ++i)
        bytes.append(m_Chunks[i].get(), i + 1 < m_Chunks.size() ? kChunkSize : m_Used);
    return bytes;
}

} // namespace mv::core
