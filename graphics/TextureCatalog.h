#pragma once

#include "core/FixedString.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace mv::graphics
{

struct TextureInfo;

// Views of the catalogue's fixed-size records. Like TextureInfo they are only their bytes, read
// little-endian at fixed offsets; the catalogue hands them out only after checking that each lies
// whole inside its blob and that its name is terminated within its capacity.

// One image file (136 bytes): name (capacity 120), u16 width, u16 height, u16 format, u16 flags.
struct SSurfaceRecord
{
    static constexpr size_t kSize = 136;
    static constexpr int kNameCapacity = 120;
    static constexpr size_t kNameBytes = 128;
    static constexpr size_t kWidthOffset = 128;
    static constexpr size_t kHeightOffset = 130;
    static constexpr size_t kFormatOffset = 132;
    static constexpr size_t kFlagsOffset = 134;
    static constexpr uint16_t kFlagNearest = 0x10;
    static constexpr uint16_t kFlagProbe = 0x20;

    uint8_t m_Bytes[kSize];

    const void* GetNameBlock() const { return m_Bytes; }
    const char* GetName() const;
    uint16_t GetWidth() const;
    uint16_t GetHeight() const;
    uint16_t GetFormat() const;
    uint16_t GetFlags() const;
};

// A group that textures are filed under (104 bytes): name (capacity 88), u32 flags (1 = load on
// demand), u32 offset of the enclosing group's record (0 at the top).
struct SGroupRecord
{
    static constexpr size_t kSize = 104;
    static constexpr size_t kFlagsOffset = 96;
    static constexpr size_t kParentOffset = 100;

    uint8_t m_Bytes[kSize];

    const void* GetNameBlock() const { return m_Bytes; }
    const char* GetName() const;
    uint32_t GetFlags() const;
    uint32_t GetParentOffset() const;
};

// A texture's place in the sorted table (104 bytes): name (capacity 88), u32 offset of its
// information record, u32 offset of its group record.
struct STextureEntry
{
    static constexpr size_t kSize = 104;
    static constexpr size_t kInfoOffset = 96;
    static constexpr size_t kGroupOffset = 100;

    uint8_t m_Bytes[kSize];

    const void* GetNameBlock() const { return m_Bytes; }
    const char* GetName() const;
    uint32_t GetInfoOffset() const;
    uint32_t GetGroupOffset() const;
};

// Every texture the game draws by name: surfaces, groups and texture information in one block (the
// blob) whose parts refer to each other by byte offsets from its start. The blob is the dump file
// "properties/resources.bindump" as read, or is built from "properties/resources.xml":
//   0  u32 tag "TEX" + version 1      4  u32 S surfaces   8  u32 G groups   12  u32 T textures
//   16 S surface records (sorted by name), G group records, T entries (sorted by name), then the
//   T information records in the entries' order.
// A dump is checked whole before it is used, and then read in place.
class CTextureCatalog
{
public:
    static constexpr uint32_t kTag = 0x01584554;
    static constexpr uint32_t kVersion = 1;
    static constexpr size_t kHeaderSize = 16;
    // The largest catalogue that the XML build makes.
    static constexpr size_t kMaxBuildSize = 16u * 1024 * 1024;
    static constexpr const char* kDumpName = "properties/resources.bindump";
    static constexpr const char* kXmlName = "properties/resources.xml";

    // The game's catalogue, created empty on first use and kept for the process. Tests and tools
    // may make catalogues of their own.
    static CTextureCatalog& Instance();

    CTextureCatalog();
    ~CTextureCatalog();
    CTextureCatalog(const CTextureCatalog&) = delete;
    CTextureCatalog& operator=(const CTextureCatalog&) = delete;

    // Loads the dump "properties/resources.bindump".
    bool LoadDefault();
    // Loads the dump at `path` through the file system (packs first) and uses it in place; when no
    // such file exists, or the dump is damaged (logged), builds the catalogue from
    // "properties/resources.xml". A dump of another version is logged and leaves the catalogue
    // empty without trying the XML. False, the catalogue empty, when nothing could be used.
    bool Load(const char* path);

    // Uses the dump `data` of `size` bytes in place after checking it whole; the caller keeps the
    // bytes alive and unchanged while the catalogue is used. A bad dump is logged and leaves the
    // catalogue empty (false).
    bool LoadDump(const void* data, size_t size);
    // Builds an owned catalogue from the XML document `data` of `size` bytes.
    bool BuildFromXml(const char* data, size_t size);
    // Writes a catalogue built from XML byte for byte (temporary file renamed over the old one,
    // readable by whoever runs the game as the rest of its data); false for a catalogue that does not own its
    // blob or when the file cannot be written.
    bool SaveDump(const char* path = kDumpName) const;
    // Drops the blob; the catalogue is empty.
    void Clear();
    // The texture manager's surfaces and handles point into the blob from now on: a later load or
    // clear sets the blob aside instead of freeing it, until FreeSetAside.
    void MarkReferenced() { m_Referenced = true; }
    // Frees the blob set aside that `blob` is, once nothing reads it (nothing when no such blob is
    // set aside).
    void FreeSetAside(const uint8_t* blob);
    size_t GetSetAsideCount() const { return m_SetAside.size(); }

    const uint8_t* GetBlob() const { return m_Blob; }
    uint32_t GetBlobSize() const { return m_Size; }
    bool OwnsBlob() const { return m_Owned != nullptr; }

    uint32_t GetSurfaceCount() const;
    uint32_t GetGroupCount() const;
    uint32_t GetTextureCount() const;
    // Record `index`, or null outside the table.
    const SSurfaceRecord* GetSurface(uint32_t index) const;
    const SGroupRecord* GetGroup(uint32_t index) const;
    const STextureEntry* GetEntry(uint32_t index) const;
    // The records that offsets in the blob refer to; null for 0 (none).
    const SSurfaceRecord* GetSurfaceAt(uint32_t offset) const;
    const SGroupRecord* GetGroupAt(uint32_t offset) const;
    const TextureInfo* GetInfo(const STextureEntry& entry) const;
    // Index among the surface records of the record at `offset`, or -1.
    int GetSurfaceIndex(uint32_t offset) const;

    // Binary search of the sorted entries: equal length, hash and characters. Null (or -1) when no
    // texture bears the name or the catalogue is empty.
    const STextureEntry* FindEntry(const core::CFixedString& name) const;
    int FindEntryIndex(const core::CFixedString& name) const;

private:
    void Adopt(const uint8_t* blob, uint32_t size, std::unique_ptr<uint8_t[]> owned);
    // A blob and who frees it: the heap when owned, the file system when it is the dump's buffer.
    struct SBlob
    {
        const uint8_t* m_Data = nullptr;
        std::unique_ptr<uint8_t[]> m_Owned;
        bool m_FromFileSystem = false;
    };

    // Empties the catalogue before a load; a referenced blob is set aside rather than freed.
    void Release();
    static void Free(SBlob& blob);
    uint32_t GetSurfacesStart() const { return kHeaderSize; }
    uint32_t GetGroupsStart() const;
    uint32_t GetEntriesStart() const;

    const uint8_t* m_Blob = nullptr;
    uint32_t m_Size = 0;
    // The blob when it was built here; null when it is a dump.
    std::unique_ptr<uint8_t[]> m_Owned;
    // The blob is the file system's block of the dump, handed back when dropped.
    bool m_FromFileSystem = false;
    bool m_Referenced = false;
    // Blobs that texture tables still read.
    std::vector<SBlob> m_SetAside;
};

} // namespace mv::graphics
