#include "graphics/FontTextureFinder.h"

#include "core/Atom.h"
#include "core/FontManager.h"
#include "graphics/Surface.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"

namespace mv::graphics
{

bool FindFontTexture(const core::CAtom& image, core::SFontTexture& texture)
{
    CTexture* handle = CTextureManager::Instance().FindTexture(image.CStr());
    // The glyphs' texture coordinates divide by the surface's size: a texture without surface has
    // no size to divide by.
    if (!handle || !handle->GetSurface())
        return false;
    texture.m_Texture = handle;
    texture.m_Width = handle->GetSurface()->GetWidth();
    texture.m_Height = handle->GetSurface()->GetHeight();
    return true;
}

void InstallTextureFinder()
{
    core::CFontManager::Instance().SetTextureFinder(&FindFontTexture);
}

} // namespace mv::graphics
