/*
 * Interns settings value texts in a single pool that is created on first use and never freed, with
 * one map per length bucket from text to reference count. Each handle points straight at its map
 * entry: constructors acquire an entry, copies add a reference, and destruction or assignment
 * releases one. The pool keeps two byte totals: one for every entry it holds and one for the
 * entries that still have references. After each release the pool may sweep out entries whose
 * count is zero, so an unreferenced text stays reusable until that sweep happens.
 */
#include "core/SettingsRefCountedConstString.h"

#include "core/Log.h"

#include <map>

namespace mv::core
{

namespace
{

// Below these the pool is left alone: collecting small or mostly live pools gains nothing.
constexpr std::size_t kCollectMinBytes = 4096;
// Together with kCollectMinBytes, a sweep needs more than 4096 pooled bytes, more than 10 percent
// of them dead.
constexpr std::size_t kCollectDeadPercent = 10;

// Entries whose count is zero are kept in the maps, so a text that is acquired again revives its
// entry without a new allocation.
struct SPool
{
    std::map<std::string, uint32_t> buckets[CSettingsRefCountedConstString::kBucketCount];
    std::size_t allBytes = 0;
    std::size_t liveBytes = 0;
    // Reused for zero-terminated texts so that a lookup does not allocate each time.
    std::string conversion;

    SPool() { conversion.reserve(1024); }

    void CollectIfWasteful()
    {
        // Example: 5000 bytes in all and 4400 live leave 600 dead, and 600 * 100 / 5000 = 12 > 10,
        // so the sweep runs. With 4096 bytes or fewer it never runs.
        if (allBytes <= kCollectMinBytes || (allBytes - liveBytes) * 100 / allBytes <= kCollectDeadPercent)
            return;
        CLog::Instance().Write("core", 0, "CSettingsRefCountedConstString strings gc start. bytes: %u",
                               static_cast<unsigned>(allBytes));
        for (auto& bucket : buckets)
        {
            for (auto it = bucket.begin(); it != bucket.end();)
            {
                if (it->second != 0)
                {
                    ++it;
                    continue;
                }
                // Subtracts the same length + 1 that Acquire added for the entry.
                allBytes -= it->first.size() + 1;
                it = bucket.erase(it);
            }
        }
        CLog::Instance().Write("core", 0, "CSettingsRefCountedConstString strings gc end. bytes: %u",
                               static_cast<unsigned>(allBytes));
    }
};

// Never destroyed: settings trees held by static objects release their values during exit, in
// an order relative to this pool that nothing controls.
SPool& Pool()
{
    static SPool* pool = new SPool;
    return *pool;
}

} // namespace

// The empty text is pooled and counted like any other value.
CSettingsRefCountedConstString::CSettingsRefCountedConstString() : m_Entry(AcquireChars("")) {}

CSettingsRefCountedConstString::CSettingsRefCountedConstString(const std::string& text)
    : m_Entry(Acquire(text))
{
}

CSettingsRefCountedConstString::CSettingsRefCountedConstString(const char* text)
    : m_Entry(AcquireChars(text ? text : ""))
{
}

CSettingsRefCountedConstString::CSettingsRefCountedConstString(const CSettingsRefCountedConstString& other)
    : m_Entry(other.m_Entry)
{
    // A copy shares the entry and only raises its count.
    AddRef(m_Entry);
}

CSettingsRefCountedConstString&
CSettingsRefCountedConstString::operator=(const CSettingsRefCountedConstString& other)
{
    // Referencing the new text first keeps it alive when both handles share it.
    Entry* old = m_Entry;
    m_Entry = other.m_Entry;
    AddRef(m_Entry);
    Release(old);
    return *this;
}

CSettingsRefCountedConstString::~CSettingsRefCountedConstString()
{
    Release(m_Entry);
}

int CSettingsRefCountedConstString::BucketOf(std::size_t length)
{
    // Example: a length of 5 goes to bucket 5, and any length of 16 or more goes to bucket 16.
    return length < kBucketCount - 1 ? static_cast<int>(length) : kBucketCount - 1;
}

std::size_t CSettingsRefCountedConstString::GetAllBytes()
{
    return Pool().allBytes;
}

std::size_t CSettingsRefCountedConstString::GetLiveBytes()
{
    return Pool().liveBytes;
}

uint32_t CSettingsRefCountedConstString::GetRefCount(const std::string& text)
{
    const auto& bucket = Pool().buckets[BucketOf(text.size())];
    const auto it = bucket.find(text);
    return it == bucket.end() ? 0 : it->second;
}

CSettingsRefCountedConstString::Entry* CSettingsRefCountedConstString::Acquire(const std::string& text)
{
    SPool& pool = Pool();
    // A new entry starts at count 0 and becomes live through the AddRef below; an existing dead
    // entry is revived without adding bytes.
    auto [it, inserted] = pool.buckets[BucketOf(text.size())].try_emplace(text, 0u);
    if (inserted)
        pool.allBytes += text.size() + 1;
    // A std::map node keeps its address until it is erased, and the sweep erases only entries with
    // count zero, so the pointer stays valid while the handle holds a reference.
    Entry* entry = &*it;
    AddRef(entry);
    return entry;
}

CSettingsRefCountedConstString::Entry* CSettingsRefCountedConstString::AcquireChars(const char* text)
{
    std::string& conversion = Pool().conversion;
    // The text is copied into the reused buffer first; a map key is created from it only when the
    // text is new.
    conversion.assign(text);
    return Acquire(conversion);
}

void CSettingsRefCountedConstString::AddRef(Entry* entry)
{
    // Only the step from 0 to 1 references adds the entry's bytes to the live total.
    if (entry->second++ == 0)
        Pool().liveBytes += entry->first.size() + 1;
}

void CSettingsRefCountedConstString::Release(Entry* entry)
{
    SPool& pool = Pool();
    if (--entry->second == 0)
        pool.liveBytes -= entry->first.size() + 1;
    // Runs on every release; below the thresholds it returns after a simple arithmetic check.
    pool.CollectIfWasteful();
}

} // namespace mv::core
