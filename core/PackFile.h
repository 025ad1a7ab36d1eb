#pragma once

#include "core/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace mv::core
{

// One mounted resource pack: the whole file mapped read-only and read in place.
//   offset 0   "MVP" and the version byte 0x01
//   offset 4   u32 entry count N
//   offset 8   u32 size of the whole file
//   offset 12  N directory entries of 128 bytes, sorted by name in unsigned byte order:
//              a fixed string of capacity 112 (hash always stored), u32 data size, u32 data offset
// The u32 before each file's data repeats its size. All values are little-endian.
class CPackFile
{
public:
    static constexpr uint32_t kHeaderSize = 12;
    static constexpr uint32_t kEntrySize = 128;
    static constexpr int kNameCapacity = 112;
    static constexpr uint32_t kNotFound = 0xFFFFFFFF;

    // Maps and checks the pack; a pack that fails a check is left unmapped (see IsMapped).
    // `language` and `overlay` are the file system's at mount time.
    CPackFile(const std::string& fileName, const std::string& language, bool overlay);
    ~CPackFile();
    CPackFile(const CPackFile&) = delete;
    CPackFile& operator=(const CPackFile&) = delete;

    // True when `size` bytes are a pack that can be read safely: header, directory inside the file,
    // sorted names terminated inside their capacity, every file's data and the size word before it
    // inside the file and after the directory. Files may share their data (a builder may store equal
    // files once); a name whose stored hash is wrong is only never found (the mount logs it). `reason` tells
    // the first failed check.
    static bool Validate(const uint8_t* data, size_t size, const char*& reason);

    bool IsMapped() const { return m_View != nullptr; }
    const std::string& GetFileName() const { return m_FileName; }
    uint32_t GetEntryCount() const { return m_Count; }

    // The file's data and size: the overlay's translation first, then the name itself.
    bool Read(const std::string& name, const void*& data, uint32_t& size) const;
    bool Contains(const std::string& name) const;
    // The overlay's translation of the name is in this pack.
    bool HasLocalized(const std::string& name) const;
    // Offset of the data from the start of the pack and its size, as Read finds them.
    bool Locate(const std::string& name, uint32_t& offset, uint32_t& size) const;

    // The pointer lies in this pack's view (a block Read gave).
    bool Owns(const void* data) const;
    // The size word stored before a block Read gave.
    static uint32_t GetDataSize(const void* data);
    // The pack file opened with fopen "rb"; the caller closes it.
    FILE* OpenStream() const;

    // Calls back with every name for an empty mask, else with the names that begin with it.
    void Enumerate(const char* mask, EnumerateCallback callback, void* user) const;
    // The run of entries whose names begin with `text` (a binary search can only find a
    // contiguous run, so this is a prefix match): the count, the first and one past the last.
    uint32_t FindRange(const char* text, uint32_t& first, uint32_t& end, EnumerateCallback callback = nullptr,
                       void* user = nullptr) const;

    // Touches every page of the view on the background thread, unless that thread is busy.
    void StartPrefetch() const;

private:
    const uint8_t* Entry(uint32_t index) const;
    const char* EntryName(uint32_t index) const;
    // Exact lookup among the entries [first, end).
    bool FindEntry(const char* name, uint32_t first, uint32_t end, uint32_t& index) const;
    bool LocateLocalized(const std::string& name, uint32_t& index) const;

    std::string m_FileName;
    std::string m_DiskPath;
    std::string m_Language;
    bool m_Overlay = false;
    const uint8_t* m_View = nullptr;
    uint32_t m_Size = 0;
    uint32_t m_Count = 0;
    uint32_t m_LanguageFirst = 0;
    uint32_t m_LanguageEnd = 0;
};

} // namespace mv::core
