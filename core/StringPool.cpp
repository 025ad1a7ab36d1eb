/*
 * Interns narrow fixed strings into a process-wide set ordered by character comparison, so each
 * distinct text is stored once. Intern looks up the caller's block directly through the
 * transparent comparator. Only on a miss does it allocate an arena entry, which copies the
 * characters and the stored hash. The empty entry sits in a member buffer, is inserted at
 * construction, and is also the fallback when allocation fails.
 */
#include "core/StringPool.h"

#include "core/BlockAllocator.h"
#include "core/Log.h"
#include "core/StringBlock.h"

namespace mv::core
{

bool CStringPool::SLess::operator()(const void* a, const void* b) const
{
    return CStringBlock::CompareBlock(a, b, 1) < 0;
}

CStringPool& CStringPool::Instance()
{
    static CStringPool pool;
    return pool;
}

CStringPool::CStringPool()
{
    // A capacity of 2 plus the 8-byte header fills the 10-byte buffer exactly.
    CStringBlock::Init(m_EmptyEntry, 2, 1);
    m_Entries.insert(m_EmptyEntry);
}

unsigned char* CStringPool::Intern(const void* block)
{
    const auto found = m_Entries.find(block);
    if (found != m_Entries.end())
        return *found;

    const int length = CStringBlock::GetLength(block);
    // Length 5 gives capacity 6 and a 14-byte entry; an empty source still gets one character
    // slot.
    const int slots = length > 0 ? length : 1;
    unsigned char* entry = static_cast<unsigned char*>(Allocate(CStringBlock::kHeaderBytes + slots + 1));
    const char* chars = static_cast<const char*>(CStringBlock::GetChars(block));
    if (!entry)
    {
        CLog::Instance().Write("core", 3, "no memory to keep the name '%s'", chars);
        // The caller still receives a valid entry, though not one holding its text.
        return m_EmptyEntry;
    }
    CStringBlock::Init(entry, slots + 1, 1);
    CStringBlock::AssignChars(entry, chars, length, 1);
    // The copy carries the source's hash, computed or not.
    CStringBlock::SetStoredHash(entry, CStringBlock::GetStoredHash(block));
    m_Entries.insert(entry);
    return entry;
}

void* CStringPool::Allocate(std::size_t bytes)
{
    return AllocFromBlocks(m_Arena, kArenaBlockBytes, bytes);
}

} // namespace mv::core
