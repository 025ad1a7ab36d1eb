#pragma once

#include "core/FixedString.h"

#include <cstddef>
#include <cstdint>

namespace mv::graphics
{

class CTexture;
struct TextureInfo;

// Precomputed opacity of the textures' pixels, so that clicks can be tested without reading
// textures back from the graphics card. The file "properties/texturesalpha.bindump":
//   0  u32 tag "APH" + version 1     4  u32 N entries
//   8  N entries of 112 bytes, sorted by name:
//      0 name (capacity-88 fixed string)  96 u16 width  98 u16 height  100 u32 run-list offset
//      104 u32 run-list size in bytes  108 u8 uniform  109 u8 uniform opacity  110 u8 order (1 rows,
//      else columns)  111 reserved
//   then the run lists: u16 runs, bits 0-14 a length in pixels, bit 15 set for opaque pixels.
// The file is checked whole when it is loaded and then read in place.
class CTextureAlphaMasks
{
public:
    static constexpr uint32_t kTag = 0x01485041;
    static constexpr uint32_t kVersion = 1;
    static constexpr size_t kHeaderSize = 8;
    static constexpr size_t kEntrySize = 112;
    static constexpr const char* kFileName = "properties/texturesalpha.bindump";

    // The game's masks, loaded from the file on first use and kept for the process.
    static CTextureAlphaMasks& Instance();

    CTextureAlphaMasks() = default;
    ~CTextureAlphaMasks();
    CTextureAlphaMasks(const CTextureAlphaMasks&) = delete;
    CTextureAlphaMasks& operator=(const CTextureAlphaMasks&) = delete;

    // Reads the file through the file system; a missing file leaves the masks unloaded quietly, a
    // file of another version or a damaged one is logged and refused.
    bool Load();
    // Uses `data` of `size` bytes in place after checking it whole; the caller keeps the bytes alive
    // and unchanged while the masks are used.
    bool LoadDump(const void* data, size_t size);
    void Clear();

    bool IsLoaded() const { return m_Data != nullptr; }

    // Whether pixel (x, y) of the texture is opaque. A uniform mask answers its opacity anywhere;
    // otherwise a coordinate outside the mask's width and height, a missing name or a pixel past
    // the runs answers transparent.
    bool IsPixelOpaqueByName(const core::CFixedString& name, int x, int y) const;
    // The same for the texture whose information record this is (by the record's name).
    bool IsPixelOpaque(const TextureInfo& info, int x, int y) const;
    // The same for the handle's record; a handle without record answers transparent.
    bool IsPixelOpaque(const CTexture& texture, int x, int y) const;

private:
    // The entry whose name equals the fixed-string block `name`, or null.
    const uint8_t* FindEntry(const void* name) const;
    bool IsPixelOpaqueAt(const uint8_t* entry, int x, int y) const;

    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    // The data is the file system's block, handed back when dropped.
    bool m_FromFileSystem = false;
};

} // namespace mv::graphics
