/*
 * Wraps a surface from the texture manager and a texture made over it. Make replaces any earlier
 * pair, Upload copies a frame's pixels into the surface, and Draw renders through the texture.
 * Drop releases both and asks the manager to purge what is unused.
 */
#include "graphics/video/VideoSurface.h"

#include "core/RectF.h"
#include "graphics/Renderer.h"
#include "graphics/Surface.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"

#include <limits>

namespace mv::graphics
{

CVideoSurface::CVideoSurface() = default;

CVideoSurface::~CVideoSurface()
{
    Drop();
}

bool CVideoSurface::Make(uint32_t width, uint32_t height)
{
    // The old pair is dropped first, so a failed Make leaves nothing behind.
    Drop();
    constexpr uint32_t kLargest = std::numeric_limits<uint16_t>::max();
    // Sides must fit uint16_t for CreateSurface; 70000 wide fails here rather than wrapping to
    // 4464.
    if (width == 0 || height == 0 || width > kLargest || height > kLargest)
        return false;
    CSurface* surface = CTextureManager::Instance().CreateSurface(uint16_t(width), uint16_t(height));
    if (!surface)
        return false;
    m_Surface = surface;
    m_Texture = std::make_unique<CTexture>(surface);
    return true;
}

bool CVideoSurface::Upload(const uint8_t* pixels)
{
    if (!m_Surface || !pixels)
        return false;
    // When PeekDeviceTexture finds none, GetDeviceTexture is asked, and a null from both refuses
    // the upload.
    if (!m_Surface->PeekDeviceTexture() && !m_Surface->GetDeviceTexture())
        return false;
    return m_Surface->UploadPixels(reinterpret_cast<const uint32_t*>(pixels));
}

void CVideoSurface::Drop()
{
    // With nothing held, the manager is not asked to purge.
    if (!m_Texture && !m_Surface)
        return;
    m_Texture.reset();
    m_Surface = nullptr;
    CTextureManager::Instance().PurgeUnused();
}

void CVideoSurface::Draw(CRenderer* renderer, float x, float y, float width, float height,
                         const mv::core::CColor& color) const
{
    if (!renderer || !m_Texture)
        return;
    if (width < 0)
        width = float(GetWidth());
    if (height < 0)
        height = float(GetHeight());
    renderer->DrawImage(m_Texture.get(), mv::core::CRectF(x, y, width, height), 0, color);
}

uint32_t CVideoSurface::GetWidth() const
{
    return m_Surface ? m_Surface->GetWidth() : 0;
}

uint32_t CVideoSurface::GetHeight() const
{
    return m_Surface ? m_Surface->GetHeight() : 0;
}

} // namespace mv::graphics
