/*
 * Ties a surface to its device texture. The texture is made on demand through the texture manager.
 * A use moves the surface to the front of the manager's used list at most once per time value.
 * Release undoes the counted memory, the list link and the pixel copy together. Uploads lock level
 * 0 and copy row by row when the device pitch is wider than the data; read-backs fill the 32-bit
 * pixel copy only from a 32-bit texture of the surface's size.
 */
#include "graphics/Surface.h"

#include "core/TimeSystem.h"
#include "graphics/D3DDevice.h"
#include "graphics/TextureManager.h"
#include "platform/gpu/GpuTypes.h"
#include "platform/gpu/Texture.h"

#include <cstring>

namespace mv::graphics
{

// Format codes not listed give 0, which makes Upload fail.
uint32_t CSurface::GetBitsPerPixel(uint8_t format)
{
    switch (format)
    {
    case 1:
    case 2:
        return 32;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        return 16;
    case 8:
    case 10:
    case 11:
        return 4;
    case 9:
        return 2;
    case 13:
    case 15:
        return 8;
    default:
        return 0;
    }
}

uint32_t CSurface::GetDeviceFormat(uint8_t format)
{
    switch (format)
    {
    case kFormatARGB8888:
        return plat::gpu::FMT_A8R8G8B8;
    case kFormatARGB4444:
        return plat::gpu::FMT_A4R4G4B4;
    case kFormatRGB565:
        return plat::gpu::FMT_R5G6B5;
    case kFormatARGB1555:
        return plat::gpu::FMT_A1R5G5B5;
    case kFormatDXT1:
        return plat::gpu::FMT_DXT1;
    case kFormatDXT3:
        return plat::gpu::FMT_DXT3;
    case kFormatDXT5:
        return plat::gpu::FMT_DXT5;
    default:
        return 0;
    }
}

bool CSurface::IsBlockFormat(uint8_t format)
{
    return format == kFormatDXT1 || format == kFormatDXT3 || format == kFormatDXT5;
}

CSurface::CSurface(uint16_t width, uint16_t height, uint8_t flags)
    : m_Width(width), m_Height(height), m_Flags(flags)
{
}

CSurface::~CSurface()
{
    Release();
}

plat::gpu::CTexture* CSurface::GetDeviceTexture()
{
    if (!m_DeviceTexture)
    {
        CTextureManager::Instance().LoadSurface(this);
        // The released mark is cleared even when loading fails; MarkUsed then does nothing for the
        // missing texture.
        m_Flags &= uint8_t(~kFlagReleased);
    }
    MarkUsed();
    return m_DeviceTexture;
}

void CSurface::MarkUsed()
{
    // A surface whose texture could not be made has nothing to evict.
    if (!m_DeviceTexture)
        return;
    const uint32_t frame = core::CTimeSystem::Instance().GetTime();
    // Relinking happens at most once per time value, and the list check still lets a surface
    // outside the list be added when its stamp equals the current time.
    if (m_InUsedList && m_LastUsed == frame)
        return;
    m_LastUsed = frame;
    CTextureManager::Instance().MoveToFront(this);
}

bool CSurface::UploadPixels(const uint32_t* pixels)
{
    return Upload(pixels, size_t(m_Width) * m_Height * 4, m_Width, m_Height);
}

bool CSurface::Upload(const void* data, size_t size, uint32_t width, uint32_t height)
{
    if (!m_DeviceTexture || !data || width != m_Width || height != m_Height)
        return false;
    const uint32_t bits = GetBitsPerPixel(m_Format);
    const bool blocks = IsBlockFormat(m_Format);
    // A row of pixels, or of 4 x 4 blocks for the block formats.
    const size_t rowBytes = blocks ? size_t(bits) * width / 2 : size_t(bits) * width / 8;
    const size_t rows = blocks ? height / 4 : height;
    // An unknown format gives 0 bytes per row and fails here, before anything is locked.
    if (rowBytes == 0 || size < rowBytes * rows)
        return false;
    plat::gpu::SLockedRect locked;
    if (CheckResult(m_DeviceTexture->LockRect(0, locked, plat::gpu::LOCK_NOSYSLOCK | plat::gpu::LOCK_DISCARD),
                    "LockRect", 3))
        return false;
    const auto* source = static_cast<const uint8_t*>(data);
    auto* target = static_cast<uint8_t*>(locked.bits);
    // Equal pitch allows one copy of the whole level, and a wider pitch needs one copy per row. A
    // narrower pitch copies nothing, and the call returns false after unlocking.
    if (size_t(locked.pitch) == rowBytes)
        std::memcpy(target, source, rowBytes * rows);
    else if (size_t(locked.pitch) > rowBytes)
        for (size_t row = 0; row < rows; ++row)
            std::memcpy(target + row * size_t(locked.pitch), source + row * rowBytes, rowBytes);
    CheckResult(m_DeviceTexture->UnlockRect(0), "UnlockRect", 3);
    return size_t(locked.pitch) >= rowBytes;
}

bool CSurface::UploadPixelCopy()
{
    return m_PixelCopy && m_DeviceTexture && UploadPixels(m_PixelCopy.get());
}

bool CSurface::AllocPixelCopy()
{
    FreePixelCopy();
    // The copy is made only for a surface that has, or can get, its device texture.
    if (!m_DeviceTexture && !GetDeviceTexture())
        return false;
    m_PixelCopy = std::make_unique<uint32_t[]>(size_t(m_Width) * m_Height);
    return true;
}

void CSurface::FreePixelCopy()
{
    m_PixelCopy.reset();
}

bool CSurface::ReadBack()
{
    if (!m_DeviceTexture || !m_PixelCopy)
        return false;
    plat::gpu::SSurfaceDesc desc;
    if (CheckResult(m_DeviceTexture->GetLevelDesc(0, desc), "GetLevelDesc", 3))
        return false;
    // The copy holds 32-bit pixels: only textures of that layout can fill it.
    if ((desc.format != plat::gpu::FMT_A8R8G8B8 && desc.format != plat::gpu::FMT_X8R8G8B8) ||
        desc.width != m_Width || desc.height != m_Height)
        return false;
    plat::gpu::SLockedRect locked;
    if (CheckResult(m_DeviceTexture->LockRect(0, locked, plat::gpu::LOCK_READONLY), "LockRect", 3))
        return false;
    const size_t rowBytes = size_t(m_Width) * 4;
    // Rows are read at the device pitch and packed at width x 4 bytes; a narrower pitch copies
    // nothing and returns false.
    const bool fits = size_t(locked.pitch) >= rowBytes;
    if (fits)
    {
        const auto* source = static_cast<const uint8_t*>(locked.bits);
        for (size_t row = 0; row < m_Height; ++row)
            std::memcpy(m_PixelCopy.get() + row * m_Width, source + row * size_t(locked.pitch), rowBytes);
    }
    CheckResult(m_DeviceTexture->UnlockRect(0), "UnlockRect", 3);
    return fits;
}

void CSurface::Release()
{
    if (!m_DeviceTexture)
        return;
    // Without a device texture nothing is done, so a second call, or the destructor after an
    // eviction, changes nothing.
    m_DeviceTexture->Release();
    m_DeviceTexture = nullptr;
    CTextureManager& manager = CTextureManager::Instance();
    manager.SubMemory(m_CountedBytes);
    m_CountedBytes = 0;
    manager.Unlink(this);
    FreePixelCopy();
}

void CSurface::EvictRelease()
{
    Release();
    // Only this flag tells an eviction apart from a plain Release.
    m_Flags |= kFlagReleased;
}

bool CSurface::Reload()
{
    const bool loaded = CTextureManager::Instance().LoadSurface(this);
    // The mark is cleared whether or not the load succeeded.
    m_Flags &= uint8_t(~kFlagReleased);
    return loaded;
}

void CSurface::ReleaseRef()
{
    // Stops at zero, so a surplus release never wraps the 16-bit count.
    if (m_RefCount > 0)
        --m_RefCount;
}

} // namespace mv::graphics
