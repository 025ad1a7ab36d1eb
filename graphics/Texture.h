#pragma once

#include "graphics/TextureInfo.h"

#include <cstdint>

namespace mv::graphics
{

class CSurface;

// What everything drawable holds: a surface and the information record that cuts it into frames
// and says how they play. The handle counts itself in its surface's reference count. A record
// flagged shared (or one that lives in the catalogue) is only pointed at; a record the handle made
// is its own and goes with it, and copying such a handle copies the record.
class CTexture
{
public:
    CTexture() = default;
    // Over an existing surface, with a one-frame record of the surface's size.
    explicit CTexture(CSurface* surface);
    // Over a surface with a one-frame record of its own: the name and the frame size given.
    CTexture(CSurface* surface, const char* name, int frameWidth, int frameHeight);
    // Over a surface with a record owned elsewhere (the catalogue's), which must outlive the handle.
    CTexture(CSurface* surface, const TextureInfo* info);
    CTexture(const CTexture& other);
    CTexture& operator=(const CTexture& other);
    ~CTexture();

    // Replaces the surface only, moving the reference counts.
    void SetSurface(CSurface* surface);
    CSurface* GetSurface() const { return m_Surface; }
    const TextureInfo* GetInfo() const { return m_Info; }

    // The frame size from the record (a frame of an animated grid, not the surface); 0 without.
    int GetWidth() const;
    int GetHeight() const;
    // Asked for every image at every tick: answered from the handle, not from the record.
    bool IsAnimated() const { return m_Animated; }
    // The UV rectangle of the index; an index outside the rectangles gives rectangle 0.
    SUVRect GetFrameUV(int frame) const;
    // Rectangle 0, or (0, 0, 1, 1) when the record has none.
    SUVRect GetUVRect() const;
    // The frame index shown `ms` milliseconds into the animation; -1 when none is defined.
    int GetFrameAtTime(int ms) const;
    // Milliseconds at which frame-map position `position` starts; 0 outside the map.
    int GetFrameStartTime(int position) const;

    // Pixel access over the surface's system-memory copy.
    bool EnsurePixelCopy();
    bool ReadPixelsFromDevice();
    // The 32-bit pixel (x, y) of the frame (-1: the first UV rectangle); null without surface or copy,
    // or outside the frame.
    uint32_t* GetPixelPtr(int x, int y, int frame);
    const uint32_t* GetPixelPtrConst(int x, int y, int frame) const;
    bool UploadPixelCopy();
    void FreePixelCopy();
    // Releases the surface as eviction does.
    void Evict();

private:
    // The handle's own copy of the record.
    static TextureInfo* CopyRecord(const TextureInfo& info);
    void TakeRecord(const TextureInfo* info);
    // Every record the handle holds comes through here, so the answers kept from it follow it.
    void SetRecord(const TextureInfo* info, bool owns);
    void FreeRecord();

    CSurface* m_Surface = nullptr;
    const TextureInfo* m_Info = nullptr;
    // The record was made by this handle and is freed with it.
    bool m_OwnsInfo = false;
    // The record has more than one frame; records never change under a handle.
    bool m_Animated = false;
};

} // namespace mv::graphics
