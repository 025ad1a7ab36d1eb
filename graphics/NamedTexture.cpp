/*
 * Caches the texture manager's handle for a fixed name, repeating the lookup only when the
 * manager's table stamp differs from the stored one.
 */
#include "graphics/NamedTexture.h"

#include "graphics/TextureManager.h"

namespace mv::graphics
{

const CTexture* CNamedTexture::Get()
{
    CTextureManager& manager = CTextureManager::Instance();
    const uint32_t stamp = manager.GetTableStamp();
    if (stamp != m_Stamp)
    {
        m_Texture = manager.FindTexture(m_Name);
        m_Stamp = stamp;
    }
    return m_Texture;
}

} // namespace mv::graphics
