#pragma once

#include <cstddef>
#include <set>

namespace mv::core
{

struct SMemoryBlock;

// Every distinct narrow text interned by atoms, kept once for the life of the process. Entries have
// the fixed-string layout (capacity max(length, 1) + 1) and lie unaligned in an arena of 64 KiB
// blocks; neither entries nor blocks are ever freed, so an entry stays valid to the end.
// Main thread only.
class CStringPool
{
public:
    static constexpr std::size_t kArenaBlockBytes = 65536;

    static CStringPool& Instance();

    // The entry whose characters equal those of `block` (a narrow fixed string of any capacity),
    // made on first request with the source's hash field.
    unsigned char* Intern(const void* block);
    // The shared entry of the empty string.
    unsigned char* GetEmptyEntry() { return m_EmptyEntry; }
    // Memory for a new entry from the arena; null when it cannot be had.
    void* Allocate(std::size_t bytes);

    std::size_t GetEntryCount() const { return m_Entries.size(); }

private:
    CStringPool();
    CStringPool(const CStringPool&) = delete;
    CStringPool& operator=(const CStringPool&) = delete;

    // Unsigned character order of the entries' texts.
    struct SLess
    {
        using is_transparent = void;
        bool operator()(const void* a, const void* b) const;
    };

    std::set<unsigned char*, SLess> m_Entries;
    SMemoryBlock* m_Arena = nullptr;
    // Kept outside the arena so that even a pool that cannot allocate has its empty entry.
    unsigned char m_EmptyEntry[10] = {};
};

} // namespace mv::core
