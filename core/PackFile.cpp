/*
 * Mounts one pack file. The constructor maps the whole file, runs Validate over the header and
 * every directory entry, logs names whose stored hash is wrong, and for an overlay pack finds once
 * the run of entries under the language prefix. Lookups binary-search the sorted directory, trying
 * the language-prefixed name before the plain one. Read returns pointers straight into the mapped
 * view, which stay valid until the pack is destroyed. One shared background thread can touch the
 * view's pages ahead of use, and the destructor calls Forget on it before unmapping.
 */
#include "core/PackFile.h"

#include "core/DataPath.h"
#include "core/FileMapping.h"
#include "core/FixedString.h"
#include "core/LittleEndian.h"
#include "core/Log.h"
#include "core/StringBlock.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace mv::core
{

using namespace bytes;

namespace
{

const char kChannel[] = "gamepack";
const uint8_t kMagic[4] = {'M', 'V', 'P', 0x01};
// The two u32 words sit at the end of each 128-byte entry, after the name block.
constexpr uint32_t kSizeOffset = 120;
constexpr uint32_t kOffsetOffset = 124;

bool StartsWith(const uint8_t* entry, const char* text, size_t textLength)
{
    // Compares only the first textLength bytes, so the name must be at least that long; a name
    // equal to the whole prefix counts as a match.
    return static_cast<size_t>(CStringBlock::GetLength(entry)) >= textLength &&
           std::memcmp(CStringBlock::GetChars(entry), text, textLength) == 0;
}

// Checks one directory entry on its own; `dataStart` is where file data may begin.
const char* CheckEntry(const uint8_t* entry, uint64_t dataStart, const uint8_t* file, uint64_t fileSize)
{
    if (!CStringBlock::IsWellFormed(entry, kSizeOffset, 1) ||
        CStringBlock::GetCapacity(entry) != CPackFile::kNameCapacity)
        return "a name is not terminated inside its capacity";
    const int length = CStringBlock::GetLength(entry);
    const char* chars = static_cast<const char*>(CStringBlock::GetChars(entry));
    // Names are handed out as C strings by EntryName and in the logs, so an inner zero would make
    // that view disagree with the stored length.
    if (std::memchr(chars, 0, length) != nullptr)
        return "a name holds a zero character";
    const uint64_t size = ReadU32(entry + kSizeOffset);
    const uint64_t offset = ReadU32(entry + kOffsetOffset);
    // Requiring offset >= dataStart + 4 keeps the size word before the data out of the directory,
    // and the 64-bit sums cannot wrap. With 2 entries, dataStart is 12 + 256 = 268, so the first
    // data may begin at 272.
    if (offset < dataStart + 4 || offset + size > fileSize)
        return "a file lies outside the pack";
    if (ReadU32(file + offset - 4) != size)
        return "a file's size word does not match its entry";
    return nullptr;
}

// Lookups trust the stored hash of a name, so an entry whose hash is wrong can never be found;
// say which, since nothing else would.
void LogWrongHashes(const uint8_t* directory, uint32_t count, const std::string& packName)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* entry = directory + static_cast<size_t>(i) * CPackFile::kEntrySize;
        const uint16_t stored = CStringBlock::GetStoredHash(entry);
        const uint16_t computed =
            CStringBlock::ComputeHash(CStringBlock::GetChars(entry), CStringBlock::GetLength(entry), 1);
        // Entries whose stored hash is 0 are not reported.
        if (stored != 0 && stored != computed)
            CLog::Instance().Write(kChannel, 3,
                                   "%s: the entry '%s' has a wrong name hash and cannot be found",
                                   packName.c_str(), static_cast<const char*>(CStringBlock::GetChars(entry)));
    }
}

// One thread for the whole program reads packs ahead; a pack that goes away waits for it.
class CPrefetcher
{
public:
    static CPrefetcher& Instance()
    {
        static CPrefetcher prefetcher;
        return prefetcher;
    }

    ~CPrefetcher() { Join(); }

    // Does nothing while a pass is running. Otherwise it joins the finished thread before starting
    // another, so at most one prefetch thread exists.
    void Start(const uint8_t* view, uint32_t size)
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        if (m_Running)
            return;
        if (m_Thread.joinable())
            m_Thread.join();
        m_View = view;
        m_Running = true;
        m_Thread = std::thread([this, view, size] { Run(view, size); });
    }

    // Called before a view is unmapped.
    void Forget(const uint8_t* view)
    {
        // When the current or last pass was over this view, it is joined under the lock, so the
        // unmap that follows in the destructor comes only after its reads end.
        std::lock_guard<std::mutex> guard(m_Lock);
        if (m_View == view && m_Thread.joinable())
            m_Thread.join();
        if (m_View == view)
            m_View = nullptr;
    }

private:
    void Join()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        if (m_Thread.joinable())
            m_Thread.join();
    }

    // Storing the sum in m_Sink gives the volatile reads an observable use. Clearing m_Running at
    // the end lets the next Start go ahead.
    void Run(const uint8_t* view, uint32_t size)
    {
        // One byte per page brings the mapping into memory.
        const volatile uint8_t* bytes = view;
        uint8_t sum = 0;
        for (uint32_t at = 0; at < size; at += 4096)
            sum = static_cast<uint8_t>(sum + bytes[at]);
        m_Sink = sum;
        m_Running = false;
    }

    std::mutex m_Lock;
    std::thread m_Thread;
    const uint8_t* m_View = nullptr;
    // Written by the worker without the lock, hence atomic.
    std::atomic<bool> m_Running{false};
    std::atomic<uint8_t> m_Sink{0};
};

} // namespace

bool CPackFile::Validate(const uint8_t* data, size_t size, const char*& reason)
{
    reason = nullptr;
    if (!data || size < kHeaderSize || std::memcmp(data, kMagic, sizeof(kMagic)) != 0)
        reason = "the header is not that of a pack";
    else if (ReadU32(data + 8) != size)
        reason = "the size word differs from the file's size";
    if (reason)
        return false;
    const uint32_t count = ReadU32(data + 4);
    // Computed in 64 bits because a count near 0xFFFFFFFF times 128 would wrap in 32 bits; 3
    // entries give 12 + 384 = 396.
    const uint64_t dataStart = kHeaderSize + static_cast<uint64_t>(count) * kEntrySize;
    if (dataStart > size)
    {
        reason = "the directory does not fit the file";
        return false;
    }
    const uint8_t* directory = data + kHeaderSize;
    for (uint32_t i = 0; i < count && !reason; ++i)
    {
        const uint8_t* entry = directory + static_cast<size_t>(i) * kEntrySize;
        reason = CheckEntry(entry, dataStart, data, size);
        // Rejecting equal neighbours as well as reversed ones makes names strictly increasing, so
        // FindEntry's search can meet at most one match.
        if (!reason && i > 0 && CStringBlock::CompareBlock(entry - kEntrySize, entry, 1) >= 0)
            reason = "the directory is not sorted";
    }
    return reason == nullptr;
}

CPackFile::CPackFile(const std::string& fileName, const std::string& language, bool overlay)
    : m_FileName(fileName), m_Language(language.substr(0, 63)), m_Overlay(overlay)
{
    const void* view = MapFile(fileName.c_str(), m_Size);
    if (view)
    {
        const char* reason = nullptr;
        // On failure m_View stays null and m_Size is reset, so every lookup, FindRange and
        // StartPrefetch returns without touching memory.
        if (Validate(static_cast<const uint8_t*>(view), m_Size, reason))
        {
            m_View = static_cast<const uint8_t*>(view);
            m_Count = ReadU32(m_View + 4);
            LogWrongHashes(m_View + kHeaderSize, m_Count, fileName);
            ResolveDataPath(fileName, m_DiskPath);
        }
        else
        {
            // The message names "game.pack" whatever the pack is called; the next line says which.
            CLog::Instance().Write(kChannel, 3, "game.pack is invalid");
            CLog::Instance().Write(kChannel, 3, "%s: %s", fileName.c_str(), reason);
            UnmapFile(view);
            m_Size = 0;
        }
    }
    // The language run is computed once here, so LocateLocalized searches only that slice.
    // FindRange leaves it at 0, 0 when no entry has the prefix.
    if (m_Overlay)
    {
        CLog::Instance().Write(kChannel, 1, "User preferred language: %s", m_Language.c_str());
        if (m_View)
        {
            // For language "de" the prefix is "!langs/de/".
            const std::string prefix = "!langs/" + m_Language + "/";
            FindRange(prefix.c_str(), m_LanguageFirst, m_LanguageEnd);
        }
    }
}

CPackFile::~CPackFile()
{
    if (!m_View)
        return;
    // Must come before the unmap, or the prefetch thread could read pages that are gone.
    CPrefetcher::Instance().Forget(m_View);
    UnmapFile(m_View);
}

const uint8_t* CPackFile::Entry(uint32_t index) const
{
    return m_View + kHeaderSize + static_cast<size_t>(index) * kEntrySize;
}

const char* CPackFile::EntryName(uint32_t index) const
{
    return static_cast<const char*>(CStringBlock::GetChars(Entry(index)));
}

bool CPackFile::FindEntry(const char* name, uint32_t first, uint32_t end, uint32_t& index) const
{
    // Longer names cannot be in the directory, whose names have 111 bytes at most.
    if (!m_View || first >= end || std::strlen(name) >= static_cast<size_t>(kNameCapacity))
        return false;
    // The key is a fixed string of the directory's capacity with its hash filled in, the same form
    // as an entry's name block.
    const CFixedStringOf<kNameCapacity> key(name);
    key.UpdateHash();
    uint32_t low = first;
    uint32_t high = end;
    while (low < high)
    {
        const uint32_t middle = low + (high - low) / 2;
        const uint8_t* entry = Entry(middle);
        if (CStringBlock::EqualsReadOnly(entry, key.Block(), 1))
        {
            index = middle;
            return true;
        }
        // Ordering compares the plain name while equality compares blocks. An entry with a wrong
        // stored hash fails equality at its own slot, and the search then moves past it.
        if (CStringBlock::Compare(entry, name, 1) > 0)
            high = middle;
        else
            low = middle + 1;
    }
    return false;
}

bool CPackFile::LocateLocalized(const std::string& name, uint32_t& index) const
{
    // Without an overlay or with an empty language run, nothing is searched.
    if (!m_Overlay || m_LanguageFirst >= m_LanguageEnd)
        return false;
    // For name "ui/menu.xml" and language "de", the path is "!langs/de/ui/menu.xml".
    const std::string path = "!langs/" + m_Language + "/" + name;
    return FindEntry(path.c_str(), m_LanguageFirst, m_LanguageEnd, index);
}

bool CPackFile::Locate(const std::string& name, uint32_t& offset, uint32_t& size) const
{
    uint32_t index = 0;
    // The translated entry wins; the whole directory is searched only when it is absent.
    if (!LocateLocalized(name, index) && !FindEntry(name.c_str(), 0, m_Count, index))
        return false;
    size = ReadU32(Entry(index) + kSizeOffset);
    offset = ReadU32(Entry(index) + kOffsetOffset);
    return true;
}

bool CPackFile::Read(const std::string& name, const void*& data, uint32_t& size) const
{
    uint32_t offset = 0;
    if (!Locate(name, offset, size))
        return false;
    // Points into the mapped view. GetDataSize later reads the size word 4 bytes before it.
    data = m_View + offset;
    return true;
}

bool CPackFile::Contains(const std::string& name) const
{
    uint32_t offset = 0;
    uint32_t size = 0;
    return Locate(name, offset, size);
}

bool CPackFile::HasLocalized(const std::string& name) const
{
    uint32_t index = 0;
    return LocateLocalized(name, index);
}

bool CPackFile::Owns(const void* data) const
{
    // An empty file at the very end of the pack gives the pointer one past the view.
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // The start is excluded because Validate puts every file at least 16 bytes into the pack.
    return m_View && bytes > m_View && bytes <= m_View + m_Size;
}

uint32_t CPackFile::GetDataSize(const void* data)
{
    // Only meaningful for a pointer Read returned, whose preceding word Validate checked against
    // the entry size.
    return ReadU32(static_cast<const uint8_t*>(data) - 4);
}

FILE* CPackFile::OpenStream() const
{
    // m_DiskPath is set by ResolveDataPath only for a pack that validated; an unmapped pack gives
    // null.
    return m_View ? std::fopen(m_DiskPath.c_str(), "rb") : nullptr;
}

uint32_t CPackFile::FindRange(const char* text, uint32_t& first, uint32_t& end, EnumerateCallback callback,
                              void* user) const
{
    // Resetting both outputs first makes an empty result read as first == end.
    first = end = 0;
    if (!m_View || !text)
        return 0;
    // The first entry not ordered before the text; every name beginning with it follows in a run.
    uint32_t low = 0;
    uint32_t high = m_Count;
    // A lower-bound search: low ends at the first entry that does not sort before the text.
    while (low < high)
    {
        const uint32_t middle = low + (high - low) / 2;
        if (CStringBlock::Compare(Entry(middle), text, 1) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    const size_t length = std::strlen(text);
    uint32_t last = low;
    // The run ends at the first name lacking the prefix, and the callback sees each name in sorted
    // order.
    while (last < m_Count && StartsWith(Entry(last), text, length))
    {
        if (callback)
            callback(EntryName(last), user);
        ++last;
    }
    if (last == low)
        return 0;
    first = low;
    end = last;
    return end - first;
}

void CPackFile::Enumerate(const char* mask, EnumerateCallback callback, void* user) const
{
    if (!m_View)
        return;
    // A non-empty mask is a prefix and goes through FindRange; a null or empty one lists the whole
    // directory in sorted order.
    if (mask && mask[0] != 0)
    {
        uint32_t first = 0;
        uint32_t end = 0;
        FindRange(mask, first, end, callback, user);
        return;
    }
    for (uint32_t i = 0; i < m_Count; ++i)
        callback(EntryName(i), user);
}

void CPackFile::StartPrefetch() const
{
    // Has no effect on an unmapped pack, and Start ignores the call while another pass is running.
    if (m_View)
        CPrefetcher::Instance().Start(m_View, m_Size);
}

} // namespace mv::core
