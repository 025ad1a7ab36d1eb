#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace plat::gpu
{
class CTexture;
}

namespace mv::graphics
{

class CTextureManager;

// One picture the graphics card samples: a device texture of one level with its size, pixel format,
// an optional system-memory copy of its pixels (width x height 32-bit words) and the path of the file
// it comes from. The texture manager owns every surface; the device texture is made on first draw
// and may be dropped again by eviction, a device reset or shutdown. Main thread only.
class CSurface
{
public:
    static constexpr uint8_t kFlagOnDemand = 0x02;
    static constexpr uint8_t kFlagReleased = 0x04;
    static constexpr uint8_t kFlagRenderTarget = 0x08;
    static constexpr uint8_t kFlagNearest = 0x10;
    static constexpr uint8_t kFlagProbe = 0x20;

    // Pixel format codes (the catalogue's and the PVR reader's); only these have a device format.
    static constexpr uint8_t kFormatARGB8888 = 1;
    static constexpr uint8_t kFormatARGB4444 = 3;
    static constexpr uint8_t kFormatRGB565 = 5;
    static constexpr uint8_t kFormatARGB1555 = 6;
    static constexpr uint8_t kFormatDXT1 = 11;
    static constexpr uint8_t kFormatDXT3 = 13;
    static constexpr uint8_t kFormatDXT5 = 15;

    // Bits per pixel of a format code; 0 for an unknown code.
    static uint32_t GetBitsPerPixel(uint8_t format);
    // The device format of a code; 0 when no device texture can have it.
    static uint32_t GetDeviceFormat(uint8_t format);
    static bool IsBlockFormat(uint8_t format);

    CSurface(uint16_t width, uint16_t height, uint8_t flags);
    // Releases the device texture and the pixel copy.
    ~CSurface();
    CSurface(const CSurface&) = delete;
    CSurface& operator=(const CSurface&) = delete;

    // The device texture, made and loaded when missing; marks the surface used in this frame. Null
    // when it cannot be made.
    plat::gpu::CTexture* GetDeviceTexture();
    // The device texture as it is, without making it or marking the surface used.
    plat::gpu::CTexture* PeekDeviceTexture() const { return m_DeviceTexture; }

    // Copies width x height 32-bit pixels into the device texture.
    bool UploadPixels(const uint32_t* pixels);
    // Copies `size` bytes of level-0 data of the surface's format, for a picture of width x height,
    // into the device texture. False when the size is not the surface's, when `size` is short of one
    // level, or when the texture cannot be locked.
    bool Upload(const void* data, size_t size, uint32_t width, uint32_t height);
    // Uploads the pixel copy when both it and the device texture exist.
    bool UploadPixelCopy();

    // Frees any previous copy, makes sure the device texture exists and allocates a zeroed copy.
    bool AllocPixelCopy();
    void FreePixelCopy();
    uint32_t* GetPixelCopy() { return m_PixelCopy.get(); }
    const uint32_t* GetPixelCopy() const { return m_PixelCopy.get(); }
    // Copies level 0 of the device texture into the existing pixel copy. Only 32-bit textures can be
    // read back; false otherwise, or without texture, copy or lock.
    bool ReadBack();

    // Drops the device texture (its counted memory, its place in the used list and the pixel copy).
    void Release();
    // The same, marking the surface released (it is remade on next use).
    void EvictRelease();
    // Makes and loads the device texture again and clears the released mark.
    bool Reload();

    void SetFlags(uint8_t flags) { m_Flags = flags; }
    uint8_t GetFlags() const { return m_Flags; }
    uint16_t GetWidth() const { return m_Width; }
    uint16_t GetHeight() const { return m_Height; }
    uint8_t GetFormat() const { return m_Format; }
    void SetFormat(uint8_t format) { m_Format = format; }
    // The file the pixels come from; empty for surfaces filled by their users.
    const char* GetName() const { return m_Name; }
    // The text must outlive the surface (the catalogue's record name).
    void SetName(const char* name) { m_Name = name ? name : ""; }
    uint32_t GetCountedBytes() const { return m_CountedBytes; }
    uint32_t GetLastUsed() const { return m_LastUsed; }

    // The number of texture handles holding the surface; frees nothing by itself.
    void AddRef() { ++m_RefCount; }
    void ReleaseRef();
    uint16_t GetRefCount() const { return m_RefCount; }

private:
    friend class CTextureManager;

    void MarkUsed();

    plat::gpu::CTexture* m_DeviceTexture = nullptr;
    std::unique_ptr<uint32_t[]> m_PixelCopy;
    uint16_t m_Width = 0;
    uint16_t m_Height = 0;
    uint16_t m_RefCount = 0;
    uint8_t m_Flags = 0;
    uint8_t m_Format = kFormatARGB8888;
    uint32_t m_CountedBytes = 0;
    uint32_t m_LastUsed = 0;
    const char* m_Name = "";
    // The used list: towards the front (more recently used) and towards the back.
    CSurface* m_MoreRecent = nullptr;
    CSurface* m_LessRecent = nullptr;
    bool m_InUsedList = false;
};

} // namespace mv::graphics
