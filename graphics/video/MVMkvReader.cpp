/*
 * Serves one byte range from a file found on disk, a slice of a pack file starting at m_Base, or a
 * memory block. Each open records the source and m_Length, which bounds every access. ReadAt
 * serves positioned reads and Read uses it for sequential ones, so both keep the same bounds; Skip
 * only moves m_Cursor.
 */
#include "graphics/video/MVMkvReader.h"

#include "core/DataPath.h"

#include <algorithm>
#include <cstring>

namespace mv::graphics
{

MVMkvReader::~MVMkvReader()
{
    Close();
}

int MVMkvReader::OpenFile(const char* name)
{
    // A source already open is refused rather than replaced, so Close must come first.
    if (!name || HasSource())
        return -1;
    std::string path;
    if (!core::FindDataFile(name, path))
        return -1;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return -1;
    long length = -1;
    // The length comes from seeking to the end; a failed seek or tell, or a failed rewind, closes
    // the file and fails.
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0)
    {
        std::fclose(file);
        return -1;
    }
    m_File = file;
    m_Base = 0;
    m_Length = length;
    m_Cursor = 0;
    return 0;
}

int MVMkvReader::OpenInPack(FILE* file, int64_t offset, int64_t size)
{
    if (!file || HasSource() || offset < 0 || size < 0)
    {
        // The passed file is closed on any refusal, so the caller never keeps it after this call.
        if (file)
            std::fclose(file);
        return -1;
    }
    m_File = file;
    m_Base = offset;
    m_Length = size;
    m_Cursor = 0;
    return 0;
}

int MVMkvReader::OpenMemory(const uint8_t* block, int64_t size)
{
    if (!block || HasSource() || size < 0)
        return -1;
    m_Memory = block;
    m_Length = size;
    m_Cursor = 0;
    return 0;
}

void MVMkvReader::Close()
{
    if (m_File)
        std::fclose(m_File);
    m_File = nullptr;
    m_Memory = nullptr;
    m_Base = m_Length = 0;
    m_Cursor = 0;
}

int MVMkvReader::ReadAt(int64_t position, long length, uint8_t* buffer)
{
    if (position < 0 || length < 0 || !HasSource() || (length > 0 && !buffer))
        return -1;
    if (length == 0)
        return 0;
    // Written as a subtraction so position + length cannot overflow; with m_Length 100, position
    // 90 and length 20, 20 > 10 fails.
    if (position >= m_Length || length > m_Length - position)
        return -1;
    if (m_Memory)
    {
        std::memcpy(buffer, m_Memory + position, size_t(length));
        return 0;
    }
    if (std::fseek(m_File, long(m_Base + position), SEEK_SET) != 0)
        return -1;
    return std::fread(buffer, 1, size_t(length), m_File) == size_t(length) ? 0 : -1;
}

int MVMkvReader::Length(int64_t* total, int64_t* available) const
{
    if (!HasSource())
        return -1;
    if (total)
        *total = m_Length;
    if (available)
        *available = m_Length;
    return 0;
}

webm::Status MVMkvReader::Read(std::size_t count, std::uint8_t* buffer, std::uint64_t* done)
{
    *done = 0;
    // With 10 bytes left and 16 asked, 10 are read and kOkPartial returned; with none left,
    // kEndOfFile.
    const uint64_t left = m_Cursor < uint64_t(m_Length) ? uint64_t(m_Length) - m_Cursor : 0;
    const uint64_t bytes = std::min<uint64_t>(count, left);
    if (bytes == 0)
        return webm::Status(webm::Status::kEndOfFile);
    if (ReadAt(int64_t(m_Cursor), long(bytes), buffer) != 0)
        return webm::Status(webm::Status::kEndOfFile);
    m_Cursor += bytes;
    *done = bytes;
    return webm::Status(bytes == count ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
}

webm::Status MVMkvReader::Skip(std::uint64_t count, std::uint64_t* done)
{
    *done = 0;
    const uint64_t left = m_Cursor < uint64_t(m_Length) ? uint64_t(m_Length) - m_Cursor : 0;
    const uint64_t bytes = std::min(count, left);
    if (bytes == 0)
        return webm::Status(webm::Status::kEndOfFile);
    m_Cursor += bytes;
    *done = bytes;
    return webm::Status(bytes == count ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
}

} // namespace mv::graphics
