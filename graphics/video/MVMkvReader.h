#pragma once

#include <webm/reader.h>

#include <cstdint>
#include <cstdio>

namespace mv::graphics
{

// The bytes of one WebM file: a slice of a pack file, a file on disk or a block in memory. The
// parser reads it in order through the webm::Reader operations; frames are read by position with
// ReadAt. Used by one thread at a time.
class MVMkvReader : public webm::Reader
{
public:
    MVMkvReader() = default;
    ~MVMkvReader() override;
    MVMkvReader(const MVMkvReader&) = delete;
    MVMkvReader& operator=(const MVMkvReader&) = delete;

    // The data file (found as the file system finds data on disk); 0, or -1 on any failure.
    int OpenFile(const char* name);
    // Takes over an open pack file whose data lies at offset..offset + size; -1 when the file is
    // null or a source is already open (the file is then closed).
    int OpenInPack(FILE* file, int64_t offset, int64_t size);
    // Reads from a block the caller keeps alive; -1 when it is null or a source is open.
    int OpenMemory(const uint8_t* block, int64_t size);
    void Close();

    // Exactly `length` bytes at `position`: 0; -1 for a negative or out-of-range request, a short
    // read or no source.
    int ReadAt(int64_t position, long length, uint8_t* buffer);
    // The data's length in both outputs: 0; -1 without a source.
    int Length(int64_t* total, int64_t* available) const;
    int64_t GetLength() const { return m_Length; }

    // Sequential access for the parser, from position 0 after an open.
    webm::Status Read(std::size_t count, std::uint8_t* buffer, std::uint64_t* done) override;
    webm::Status Skip(std::uint64_t count, std::uint64_t* done) override;
    std::uint64_t Position() const override { return m_Cursor; }

private:
    bool HasSource() const { return m_File || m_Memory; }

    FILE* m_File = nullptr;
    int64_t m_Base = 0;
    int64_t m_Length = 0;
    const uint8_t* m_Memory = nullptr;
    uint64_t m_Cursor = 0;
};

} // namespace mv::graphics
