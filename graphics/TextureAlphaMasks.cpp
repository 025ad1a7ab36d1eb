/*
 * Answers per-pixel opacity from a precomputed dump read in place. Instance makes one object on
 * first use and loads the file; Load reads it through the file system and hands it to LoadDump,
 * which checks the tag and then every entry with CheckEntries before keeping the pointer, so later
 * queries only bound the coordinates. A query binary-searches the name-sorted entries and then
 * walks the entry's run list until the pixel's linear index falls inside a run. Clear hands a
 * file-system block back; bytes given to LoadDump directly are never freed here.
 */
#include "graphics/TextureAlphaMasks.h"

#include "core/FileSystem.h"
#include "core/LittleEndian.h"
#include "core/Log.h"
#include "core/StringBlock.h"
#include "graphics/Texture.h"
#include "graphics/TextureInfo.h"

namespace mv::graphics
{

using namespace core::bytes;

namespace
{

constexpr const char* kChannel = "textures_alpha";
constexpr size_t kNameBytes = 96;
constexpr size_t kWidthOffset = 96;
constexpr size_t kHeightOffset = 98;
constexpr size_t kRunsOffset = 100;
constexpr size_t kRunsSizeOffset = 104;
constexpr size_t kUniformOffset = 108;
constexpr size_t kUniformValueOffset = 109;
constexpr size_t kOrderOffset = 110;
// The high bit marks an opaque run and the low 15 bits give its length, so one run covers at most
// 32767 pixels.
constexpr uint16_t kRunOpaque = 0x8000;
constexpr uint16_t kRunLength = 0x7FFF;

// Logs at level 3 and returns false, so every check can end in return Reject(...).
bool Reject(const char* why)
{
    core::CLog::Instance().Write(kChannel, 3, "Textures alpha bindump is damaged: %s", why);
    return false;
}

// Every entry's name terminated within its capacity and every run list whole inside the file,
// after the entries, in whole 16-bit runs.
bool CheckEntries(const uint8_t* data, size_t size)
{
    // Counts are widened to 64 bits so kEntrySize times a huge count exceeds any size instead of
    // wrapping.
    const uint64_t count = ReadU32(data + 4);
    const uint64_t entriesEnd = CTextureAlphaMasks::kHeaderSize + CTextureAlphaMasks::kEntrySize * count;
    if (entriesEnd > size)
        return Reject("its entry count passes the end of the file");
    for (uint64_t i = 0; i < count; ++i)
    {
        const uint8_t* entry = data + CTextureAlphaMasks::kHeaderSize + CTextureAlphaMasks::kEntrySize * i;
        if (!core::CStringBlock::IsWellFormed(entry, kNameBytes, 1))
            return Reject("a texture name is not terminated within its capacity");
        const uint64_t runs = ReadU32(entry + kRunsOffset);
        const uint64_t runsSize = ReadU32(entry + kRunsSizeOffset);
        // A size of 0 means no list and its offset is not checked; an odd size cannot hold whole
        // 16-bit runs. Example: a list at 200 of 10 bytes in a 208-byte file ends at 210 and is
        // rejected; one starting before entriesEnd would overlap the entry table.
        if (runsSize % 2 != 0 || (runsSize != 0 && (runs < entriesEnd || runs + runsSize > size)))
            return Reject("a run list lies outside the file");
    }
    return true;
}

} // namespace

CTextureAlphaMasks& CTextureAlphaMasks::Instance()
{
    // The lambda runs once during static initialisation; the object is never deleted, and a failed
    // load leaves it unloaded so every query answers transparent.
    static CTextureAlphaMasks* s_Instance = []
    {
        auto* masks = new CTextureAlphaMasks();
        masks->Load();
        return masks;
    }();
    return *s_Instance;
}

CTextureAlphaMasks::~CTextureAlphaMasks()
{
    Clear();
}

bool CTextureAlphaMasks::Load()
{
    Clear();
    core::CFileSystem& files = core::CFileSystem::Instance();
    uint32_t size = 0;
    // A missing file gives null and returns false here without a log line.
    const void* data = files.ReadFile(kFileName, size);
    if (data == nullptr)
        return false;
    if (!LoadDump(data, size))
    {
        // LoadDump kept nothing on failure, so the block goes back to the file system.
        files.FreeFile(data);
        return false;
    }
    // Only now is the block the masks' own, so Clear will hand it back.
    m_FromFileSystem = true;
    return true;
}

bool CTextureAlphaMasks::LoadDump(const void* data, size_t size)
{
    Clear();
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // A file that ends before its header does is cut short, not of another version.
    if (bytes == nullptr || (size < kHeaderSize && (size < 4 || ReadU32(bytes) == kTag)))
    {
        core::CLog::Instance().Write(kChannel, 3, "Textures alpha bindump is cut short: %zu bytes",
                                     bytes != nullptr ? size : 0);
        return false;
    }
    // A tag match also needs a whole header; any other first word has its top byte logged as the
    // dump's revision.
    const bool tagged = bytes != nullptr && size >= kHeaderSize && ReadU32(bytes) == kTag;
    if (!tagged)
    {
        const uint32_t revision = ReadU32(bytes) >> 24;
        core::CLog::Instance().Write(
            kChannel, 3,
            "Textures alpha bindump is corrupted or has another version. Current revision: "
            "%u, bindump's revision%u",
            kVersion, revision);
        return false;
    }
    // A dump of this version that fails a check has already said how it is damaged.
    if (!CheckEntries(bytes, size))
        return false;
    // The bytes are not copied: queries read the caller's or the file system's block in place.
    m_Data = bytes;
    m_Size = size;
    return true;
}

void CTextureAlphaMasks::Clear()
{
    // Clear runs before every load and from the destructor, so a block is returned at most once.
    if (m_FromFileSystem)
        core::CFileSystem::Instance().FreeFile(m_Data);
    m_FromFileSystem = false;
    m_Data = nullptr;
    m_Size = 0;
}

const uint8_t* CTextureAlphaMasks::FindEntry(const void* name) const
{
    if (m_Data == nullptr)
        return nullptr;
    // The file may lie in read-only memory: missing hashes are computed, never stored.
    int64_t low = 0;
    // Signed so that zero entries give high -1 and the search does not run.
    int64_t high = static_cast<int64_t>(ReadU32(m_Data + 4)) - 1;
    while (low <= high)
    {
        const int64_t middle = low + (high - low) / 2;
        const uint8_t* entry = m_Data + kHeaderSize + kEntrySize * static_cast<size_t>(middle);
        // Entries must be sorted by this same block order or the search misses; an equal order is
        // confirmed by EqualsReadOnly before the entry is returned.
        const int order = core::CStringBlock::CompareBlock(entry, name, 1);
        if (order < 0)
            low = middle + 1;
        else if (order > 0)
            high = middle - 1;
        else
            return core::CStringBlock::EqualsReadOnly(entry, name, 1) ? entry : nullptr;
    }
    return nullptr;
}

bool CTextureAlphaMasks::IsPixelOpaqueAt(const uint8_t* entry, int x, int y) const
{
    // A uniform entry answers without bounds or runs, even for coordinates outside the mask.
    if (entry[kUniformOffset] == 1)
        return entry[kUniformValueOffset] != 0;
    const int width = ReadU16(entry + kWidthOffset);
    const int height = ReadU16(entry + kHeightOffset);
    // Outside the mask no pixel is hit; in row order x past the width would fold into the next row.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return false;
    // Linear index of the pixel: with width 4 and height 3, pixel (1, 2) is 2 × 4 + 1 = 9 in row
    // order and 1 × 3 + 2 = 5 in column order.
    const uint64_t index = entry[kOrderOffset] == 1 ? static_cast<uint64_t>(width) * y + x
                                                    : static_cast<uint64_t>(height) * x + y;
    const uint8_t* runs = m_Data + ReadU32(entry + kRunsOffset);
    const size_t count = ReadU32(entry + kRunsSizeOffset) / 2;
    // start is the running end of the runs so far. Example: a transparent run of 5 then an opaque
    // run of 3; index 6 is not below 5 but is below 8, so it answers opaque.
    uint64_t start = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const uint16_t run = ReadU16(runs + 2 * i);
        start += run & kRunLength;
        if (index < start)
            return (run & kRunOpaque) != 0;
    }
    // Pixels past the last run answer transparent.
    return false;
}

bool CTextureAlphaMasks::IsPixelOpaqueByName(const core::CFixedString& name, int x, int y) const
{
    const uint8_t* entry = FindEntry(name.Block());
    return entry != nullptr && IsPixelOpaqueAt(entry, x, y);
}

bool CTextureAlphaMasks::IsPixelOpaque(const TextureInfo& info, int x, int y) const
{
    const uint8_t* entry = FindEntry(info.GetNameBlock());
    return entry != nullptr && IsPixelOpaqueAt(entry, x, y);
}

bool CTextureAlphaMasks::IsPixelOpaque(const CTexture& texture, int x, int y) const
{
    // A handle without record answers transparent.
    return texture.GetInfo() != nullptr && IsPixelOpaque(*texture.GetInfo(), x, y);
}

} // namespace mv::graphics
