#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace mv::core
{

// Handle of one settings value text held in a process-wide pool, so that each distinct text is
// stored once however many attributes hold it. The pool counts the handles of every text; texts no
// handle refers to any more are removed by an occasional collection. Main thread only.
class CSettingsRefCountedConstString
{
public:
    // Pool maps: one per text length 0..15 and one for all longer texts.
    static constexpr int kBucketCount = 17;

    // The empty text.
    CSettingsRefCountedConstString();
    explicit CSettingsRefCountedConstString(const std::string& text);
    // A zero-terminated text; null gives the empty text.
    explicit CSettingsRefCountedConstString(const char* text);
    CSettingsRefCountedConstString(const CSettingsRefCountedConstString& other);
    CSettingsRefCountedConstString& operator=(const CSettingsRefCountedConstString& other);
    ~CSettingsRefCountedConstString();

    const std::string& Get() const { return m_Entry->first; }
    operator const std::string&() const { return m_Entry->first; }

    // Equal texts share one pool entry.
    bool operator==(const CSettingsRefCountedConstString& other) const { return m_Entry == other.m_Entry; }
    bool operator==(const std::string& text) const { return m_Entry->first == text; }
    bool operator<(const CSettingsRefCountedConstString& other) const
    {
        return m_Entry->first < other.m_Entry->first;
    }
    bool operator<(const std::string& text) const { return m_Entry->first < text; }

    static int BucketOf(std::size_t length);
    // Bytes of every pooled text (length + 1 each) and of those still referenced.
    static std::size_t GetAllBytes();
    static std::size_t GetLiveBytes();
    // References held on `text`; 0 when it is not pooled or unreferenced.
    static uint32_t GetRefCount(const std::string& text);

private:
    using Entry = std::pair<const std::string, uint32_t>;

    static Entry* Acquire(const std::string& text);
    static Entry* AcquireChars(const char* text);
    static void AddRef(Entry* entry);
    static void Release(Entry* entry);

    Entry* m_Entry;
};

} // namespace mv::core
