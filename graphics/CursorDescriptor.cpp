#include "graphics/CursorDescriptor.h"

#include "core/Matrix3.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"

namespace mv::gui
{

CCursorDescriptor::CCursorDescriptor() : m_CursorSprite(nullptr), m_AccessorySprite(nullptr) {}

CCursorDescriptor::CCursorDescriptor(int32_t id, const char* cursorTexture, const char* accessoryTexture,
                                     const CSystemCursor& systemCursor)
    : m_Id(id), m_CursorTextureName(cursorTexture), m_AccessoryTextureName(accessoryTexture),
      m_SystemCursor(systemCursor), m_CursorSprite(nullptr), m_AccessorySprite(nullptr)
{
}

void CCursorDescriptor::Resolve()
{
    const uint32_t stamp = graphics::CTextureManager::Instance().GetTableStamp();
    if (m_Resolved && stamp == m_TableStamp)
        return;
    LoadSprites();
    m_TableStamp = stamp;
    m_Resolved = true;
}

void CCursorDescriptor::LoadSprites()
{
    graphics::CTextureManager& textures = graphics::CTextureManager::Instance();
    // A sprite of the earlier table is not kept for a name the newest lacks: that table goes.
    m_CursorSprite = graphics::CSprite(textures.FindTexture(m_CursorTextureName.CStr()));
    // Drawn at a point, the image is centred on it.
    const core::CRectF rect = m_CursorSprite.GetRect();
    m_CursorSprite.SetMatrix(core::Matrix3::Translation(-rect.width / 2.0f, -rect.height / 2.0f));
    m_AccessorySprite = graphics::CSprite(textures.FindTexture(m_AccessoryTextureName.CStr()));
    const core::CFixedString deviceName = m_CursorTextureName + "_acc";
    m_DeviceCursorTexture = textures.FindTexture(deviceName.CStr());
}

} // namespace mv::gui
