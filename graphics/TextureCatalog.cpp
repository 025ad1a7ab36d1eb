/*
 * Holds the texture catalogue as one read-only blob: a header, surface records, group records,
 * texture entries sorted by name and variable-size information records, each table found by offset
 * arithmetic over the header's counts. Load prefers the binary dump, which LoadDump checks whole
 * through CheckDump before adopting it, and builds the blob from the XML when the dump is missing
 * or damaged but not when it is of another version. Release drops the current blob, but while
 * m_Referenced is set it moves the blob to m_SetAside instead of freeing it, so pointers already
 * handed out into it stay valid; FreeSetAside and the destructor free those later. Name lookups
 * binary-search the entries; offset lookups turn an offset back into a record index.
 */
#include "graphics/TextureCatalog.h"

#include "core/FileSystem.h"
#include "core/LittleEndian.h"
#include "core/Log.h"
#include "core/StringBlock.h"
#include "graphics/TextureCatalogBuilder.h"
#include "graphics/TextureInfo.h"
#include "platform/FileOps.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace mv::graphics
{

using namespace core::bytes;

namespace
{

constexpr const char* kChannel = "texman";

const char* NameChars(const void* block)
{
    return static_cast<const char*>(core::CStringBlock::GetChars(block));
}

// The regions of a dump as its header declares them, in 64-bit arithmetic so that no count can wrap.
struct SLayout
{
    uint64_t m_Surfaces = 0;
    uint64_t m_Groups = 0;
    uint64_t m_Entries = 0;
    uint64_t m_Infos = 0;
    // Byte offsets where each table starts; the information records follow the entries.
    uint64_t m_GroupsStart = 0;
    uint64_t m_EntriesStart = 0;
    uint64_t m_InfosStart = 0;
};

// Counts sit at bytes 4, 8 and 12; each table starts at the previous start plus its count times
// its record size, widened so no product wraps.
SLayout ReadLayout(const uint8_t* data)
{
    SLayout layout;
    layout.m_Surfaces = ReadU32(data + 4);
    layout.m_Groups = ReadU32(data + 8);
    layout.m_Entries = ReadU32(data + 12);
    layout.m_GroupsStart = CTextureCatalog::kHeaderSize + SSurfaceRecord::kSize * layout.m_Surfaces;
    layout.m_EntriesStart = layout.m_GroupsStart + SGroupRecord::kSize * layout.m_Groups;
    layout.m_InfosStart = layout.m_EntriesStart + STextureEntry::kSize * layout.m_Entries;
    return layout;
}

// True when `offset` is 0 or the start of one record of `count` records of `size` from `start`.
bool IsRecordOffset(uint32_t offset, uint64_t start, uint64_t count, uint64_t size)
{
    // Offset 0 is accepted as none. Example: start 100, count 3, size 20: 140 is accepted, 150 is
    // not a record start and 160 is past the last record.
    return offset == 0 || (offset >= start && offset < start + count * size && (offset - start) % size == 0);
}

bool Reject(const char* why)
{
    core::CLog::Instance().Write(kChannel, 3, "Textures bindump is damaged: %s", why);
    return false;
}

// Everything the catalogue later reads in place: the record tables inside the block, every name
// terminated within its capacity, every offset at a record of the right kind, and every
// information record whole and consistent.
bool CheckDump(const uint8_t* data, size_t size)
{
    const SLayout layout = ReadLayout(data);
    // m_InfosStart is the end of the fixed tables, so counts claiming more records than the file
    // holds are refused before any table is read.
    if (layout.m_InfosStart > size)
        return Reject("its record counts pass the end of the file");
    for (uint64_t i = 0; i < layout.m_Surfaces; ++i)
    {
        if (!core::CStringBlock::IsWellFormed(data + CTextureCatalog::kHeaderSize + SSurfaceRecord::kSize * i,
                                              SSurfaceRecord::kNameBytes, 1))
            return Reject("a surface name is not terminated within its capacity");
    }
    for (uint64_t i = 0; i < layout.m_Groups; ++i)
    {
        const uint8_t* group = data + layout.m_GroupsStart + SGroupRecord::kSize * i;
        if (!core::CStringBlock::IsWellFormed(group, TextureInfo::kNameBytes, 1))
            return Reject("a group name is not terminated within its capacity");
        // A parent offset must be 0 or the start of a group record, so GetGroupAt can follow it
        // later.
        if (!IsRecordOffset(ReadU32(group + SGroupRecord::kParentOffset), layout.m_GroupsStart,
                            layout.m_Groups, SGroupRecord::kSize))
            return Reject("a group's parent offset is not a group record");
    }
    for (uint64_t i = 0; i < layout.m_Entries; ++i)
    {
        const uint8_t* entry = data + layout.m_EntriesStart + STextureEntry::kSize * i;
        if (!core::CStringBlock::IsWellFormed(entry, TextureInfo::kNameBytes, 1))
            return Reject("a texture name is not terminated within its capacity");
        if (!IsRecordOffset(ReadU32(entry + STextureEntry::kGroupOffset), layout.m_GroupsStart,
                            layout.m_Groups, SGroupRecord::kSize))
            return Reject("a texture's group offset is not a group record");
        const uint32_t infoOffset = ReadU32(entry + STextureEntry::kInfoOffset);
        // The record must begin after the fixed tables and inside the file; its length is then
        // checked against the bytes left.
        if (infoOffset < layout.m_InfosStart || infoOffset >= size)
            return Reject("a texture's information offset lies outside the information records");
        const char* why = nullptr;
        // IsWellFormed fills why with the reason, which Reject logs.
        if (!TextureInfo::IsWellFormed(data + infoOffset, size - infoOffset, &why))
            return Reject(why);
        const TextureInfo& info = *reinterpret_cast<const TextureInfo*>(data + infoOffset);
        // Offsets stored inside the information record are checked too; surface records are
        // counted from the end of the header.
        if (!IsRecordOffset(info.GetGroupOffset(), layout.m_GroupsStart, layout.m_Groups,
                            SGroupRecord::kSize) ||
            !IsRecordOffset(info.GetSurfaceOffset(), CTextureCatalog::kHeaderSize, layout.m_Surfaces,
                            SSurfaceRecord::kSize))
            return Reject("an information record's group or surface offset is not a record of that kind");
    }
    return true;
}

} // namespace

// Record accessors read little-endian fields at fixed offsets of the record's bytes; for a loaded
// dump CheckDump has verified that each name ends within its capacity.
const char* SSurfaceRecord::GetName() const
{
    return NameChars(m_Bytes);
}

uint16_t SSurfaceRecord::GetWidth() const
{
    return ReadU16(m_Bytes + kWidthOffset);
}

uint16_t SSurfaceRecord::GetHeight() const
{
    return ReadU16(m_Bytes + kHeightOffset);
}

uint16_t SSurfaceRecord::GetFormat() const
{
    return ReadU16(m_Bytes + kFormatOffset);
}

uint16_t SSurfaceRecord::GetFlags() const
{
    return ReadU16(m_Bytes + kFlagsOffset);
}

const char* SGroupRecord::GetName() const
{
    return NameChars(m_Bytes);
}

uint32_t SGroupRecord::GetFlags() const
{
    return ReadU32(m_Bytes + kFlagsOffset);
}

uint32_t SGroupRecord::GetParentOffset() const
{
    return ReadU32(m_Bytes + kParentOffset);
}

const char* STextureEntry::GetName() const
{
    return NameChars(m_Bytes);
}

uint32_t STextureEntry::GetInfoOffset() const
{
    return ReadU32(m_Bytes + kInfoOffset);
}

uint32_t STextureEntry::GetGroupOffset() const
{
    return ReadU32(m_Bytes + kGroupOffset);
}

// The pointer is never deleted, so the blob outlives every handle pointing into it.
CTextureCatalog& CTextureCatalog::Instance()
{
    // Texture handles point into the blob until the process ends, so the catalogue is never destroyed.
    static CTextureCatalog* s_Instance = new CTextureCatalog();
    return *s_Instance;
}

CTextureCatalog::CTextureCatalog() = default;

CTextureCatalog::~CTextureCatalog()
{
    // Cleared first so Release frees the current blob instead of setting it aside again, then
    // every set-aside blob is freed.
    m_Referenced = false;
    Release();
    for (SBlob& blob : m_SetAside)
        Free(blob);
}

void CTextureCatalog::FreeSetAside(const uint8_t* blob)
{
    // Blobs are matched by their data pointer; an unknown pointer is ignored.
    const auto found = std::find_if(m_SetAside.begin(), m_SetAside.end(),
                                    [blob](const SBlob& aside) { return aside.m_Data == blob; });
    if (found == m_SetAside.end())
        return;
    Free(*found);
    m_SetAside.erase(found);
}

bool CTextureCatalog::LoadDefault()
{
    return Load(kDumpName);
}

bool CTextureCatalog::Load(const char* path)
{
    // Released first, so a failed load leaves the catalogue empty.
    Release();
    core::CFileSystem& files = core::CFileSystem::Instance();
    uint32_t size = 0;
    const void* dump = files.ReadFile(path, size);
    const bool hadDump = dump != nullptr;
    if (dump != nullptr)
    {
        // LoadDump adopted the block without owning it; the flag makes Free hand it back to the
        // file system.
        if (LoadDump(dump, size))
        {
            m_FromFileSystem = true;
            return true;
        }
        // A dump of another version is no damage: it belongs to other data than the XML beside it.
        const bool otherVersion =
            size >= 4 && core::bytes::IsOtherVersionOf(ReadU32(static_cast<const uint8_t*>(dump)), kTag);
        files.FreeFile(dump);
        if (otherVersion)
            return false;
    }
    const void* xml = files.ReadFile(kXmlName, size);
    if (xml == nullptr)
    {
        // Only a refused dump is logged; with neither file present the load just returns false.
        if (hadDump)
            core::CLog::Instance().Write(
                kChannel, 3, "Textures bindump \"%s\" refused and no \"%s\" beside it", path, kXmlName);
        return false;
    }
    // The dump is only the XML made quick to read: without it the game would draw nothing at all.
    if (hadDump)
        core::CLog::Instance().Write(kChannel, 2, "Textures bindump \"%s\" refused, building from \"%s\"",
                                     path, kXmlName);
    // The XML block is freed straight after building, so the built blob must not point into it.
    const bool built = BuildFromXml(static_cast<const char*>(xml), size);
    files.FreeFile(xml);
    return built;
}

bool CTextureCatalog::LoadDump(const void* data, size_t size)
{
    Release();
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // A file of this tag that ends before its header does is cut short, not of another version.
    if (bytes == nullptr || (size < kHeaderSize && (size < 4 || ReadU32(bytes) == kTag)))
    {
        core::CLog::Instance().Write(kChannel, 3, "Textures bindump is cut short: %zu bytes",
                                     bytes != nullptr ? size : 0);
        return false;
    }
    // Sizes above 32 bits are refused because m_Size and every stored offset are 32-bit.
    if (ReadU32(bytes) != kTag || size < kHeaderSize || size > UINT32_MAX)
    {
        // The top byte of the first word is logged as the dump's revision.
        const uint32_t revision = ReadU32(bytes) >> 24;
        core::CLog::Instance().Write(
            kChannel, 3,
            "Textures bindump is corrupted or has another version. Current revision: %u, "
            "bindump's revision%u",
            kVersion, revision);
        return false;
    }
    // A dump of this version that fails a check has already said how it is damaged.
    if (!CheckDump(bytes, size))
        return false;
    // No owner: the block belongs to the caller or, through Load, to the file system.
    Adopt(bytes, static_cast<uint32_t>(size), nullptr);
    return true;
}

bool CTextureCatalog::BuildFromXml(const char* data, size_t size)
{
    Release();
    std::vector<uint8_t> blob;
    CTextureCatalogBuilder builder;
    // A failed build leaves the catalogue empty, as Release left it.
    if (!builder.Build(data, size, blob))
        return false;
    // The vector's bytes are copied into an array that m_Owned takes over, since the vector dies
    // when this method returns; a built blob does not go through CheckDump.
    std::unique_ptr<uint8_t[]> owned(new uint8_t[blob.size()]);
    std::memcpy(owned.get(), blob.data(), blob.size());
    const uint8_t* start = owned.get();
    Adopt(start, static_cast<uint32_t>(blob.size()), std::move(owned));
    return true;
}

bool CTextureCatalog::SaveDump(const char* path) const
{
    // Nothing is written unless OwnsBlob allows it and a path is given.
    if (!OwnsBlob() || path == nullptr)
        return false;
    if (plat::WriteFileAtomic(path, m_Blob, m_Size, plat::EFileAccess::AsUmask))
        return true;
    // Any write failure is logged and answers false.
    core::CLog::Instance().Write(kChannel, 3, "Cannot write the textures bindump \"%s\"", path);
    return false;
}

void CTextureCatalog::Clear()
{
    Release();
}

void CTextureCatalog::Release()
{
    // All three pieces of ownership are moved out together, so the members are empty before the
    // old blob is kept or freed.
    SBlob blob{m_Blob, std::move(m_Owned), m_FromFileSystem};
    m_Blob = nullptr;
    m_Size = 0;
    m_FromFileSystem = false;
    // A blob that may still be pointed into is kept aside; a null blob has nothing to keep.
    if (m_Referenced && blob.m_Data != nullptr)
        m_SetAside.push_back(std::move(blob));
    else
        Free(blob);
    // The next blob starts unreferenced.
    m_Referenced = false;
}

void CTextureCatalog::Free(SBlob& blob)
{
    // File-system blocks are handed back and built blobs freed by the reset; bytes given to
    // LoadDump by a caller are neither.
    if (blob.m_FromFileSystem)
        core::CFileSystem::Instance().FreeFile(blob.m_Data);
    blob.m_Owned.reset();
    blob.m_Data = nullptr;
}

void CTextureCatalog::Adopt(const uint8_t* blob, uint32_t size, std::unique_ptr<uint8_t[]> owned)
{
    // m_FromFileSystem is left as Release set it; Load raises it after a successful LoadDump.
    m_Owned = std::move(owned);
    m_Blob = blob;
    m_Size = size;
}

uint32_t CTextureCatalog::GetSurfaceCount() const
{
    // Without a blob every count is 0, so the index getters below answer null.
    return m_Blob != nullptr ? ReadU32(m_Blob + 4) : 0;
}

uint32_t CTextureCatalog::GetGroupCount() const
{
    return m_Blob != nullptr ? ReadU32(m_Blob + 8) : 0;
}

uint32_t CTextureCatalog::GetTextureCount() const
{
    return m_Blob != nullptr ? ReadU32(m_Blob + 12) : 0;
}

uint32_t CTextureCatalog::GetGroupsStart() const
{
    return static_cast<uint32_t>(kHeaderSize + SSurfaceRecord::kSize * GetSurfaceCount());
}

uint32_t CTextureCatalog::GetEntriesStart() const
{
    return static_cast<uint32_t>(GetGroupsStart() + SGroupRecord::kSize * GetGroupCount());
}

// Bounded by the count, so a null blob or an index past the table gives null.
const SSurfaceRecord* CTextureCatalog::GetSurface(uint32_t index) const
{
    if (index >= GetSurfaceCount())
        return nullptr;
    return reinterpret_cast<const SSurfaceRecord*>(m_Blob + GetSurfacesStart() +
                                                   SSurfaceRecord::kSize * index);
}

const SGroupRecord* CTextureCatalog::GetGroup(uint32_t index) const
{
    if (index >= GetGroupCount())
        return nullptr;
    return reinterpret_cast<const SGroupRecord*>(m_Blob + GetGroupsStart() + SGroupRecord::kSize * index);
}

const STextureEntry* CTextureCatalog::GetEntry(uint32_t index) const
{
    if (index >= GetTextureCount())
        return nullptr;
    return reinterpret_cast<const STextureEntry*>(m_Blob + GetEntriesStart() + STextureEntry::kSize * index);
}

int CTextureCatalog::GetSurfaceIndex(uint32_t offset) const
{
    // Only the exact start of a surface record maps to an index; anything else gives -1.
    if (offset < GetSurfacesStart() || offset >= GetGroupsStart() ||
        (offset - GetSurfacesStart()) % SSurfaceRecord::kSize != 0)
        return -1;
    return static_cast<int>((offset - GetSurfacesStart()) / SSurfaceRecord::kSize);
}

const SSurfaceRecord* CTextureCatalog::GetSurfaceAt(uint32_t offset) const
{
    const int index = GetSurfaceIndex(offset);
    return index < 0 ? nullptr : GetSurface(static_cast<uint32_t>(index));
}

const SGroupRecord* CTextureCatalog::GetGroupAt(uint32_t offset) const
{
    const uint32_t start = GetGroupsStart();
    // The upper bound is left to GetGroup, which refuses an index at or past the group count.
    if (m_Blob == nullptr || offset < start || (offset - start) % SGroupRecord::kSize != 0)
        return nullptr;
    return GetGroup((offset - start) / SGroupRecord::kSize);
}

const TextureInfo* CTextureCatalog::GetInfo(const STextureEntry& entry) const
{
    // Every entry's offset was checked when the blob was taken.
    return reinterpret_cast<const TextureInfo*>(m_Blob + entry.GetInfoOffset());
}

int CTextureCatalog::FindEntryIndex(const core::CFixedString& name) const
{
    // Names in the blob may lie in read-only memory: their missing hashes are computed, not stored.
    int low = 0;
    // Zero entries give high -1, so an empty catalogue finds nothing.
    int high = static_cast<int>(GetTextureCount()) - 1;
    while (low <= high)
    {
        const int middle = low + (high - low) / 2;
        // middle stays within 0 to count - 1, so GetEntry cannot answer null here.
        const void* candidate = GetEntry(static_cast<uint32_t>(middle))->GetNameBlock();
        // Entries must be sorted in this block order; an equal order is confirmed by
        // EqualsReadOnly, and a mismatch answers -1 without searching further.
        const int order = core::CStringBlock::CompareBlock(candidate, name.Block(), 1);
        if (order < 0)
            low = middle + 1;
        else if (order > 0)
            high = middle - 1;
        else
            return core::CStringBlock::EqualsReadOnly(candidate, name.Block(), 1) ? middle : -1;
    }
    return -1;
}

const STextureEntry* CTextureCatalog::FindEntry(const core::CFixedString& name) const
{
    const int index = FindEntryIndex(name);
    // A negative index becomes null.
    return index < 0 ? nullptr : GetEntry(static_cast<uint32_t>(index));
}

} // namespace mv::graphics
