#pragma once

#include "core/FixedString.h"
#include "graphics/Sprite.h"
#include "graphics/SystemCursor.h"

#include <cstdint>

namespace mv::graphics
{
class CTexture;
}

namespace mv::gui
{

// One cursor the game can ask for by number: the image drawn in its place, an icon shown beside the
// system cursor, and the system cursor used when the game draws no cursor of its own. The sprites
// are built from the texture names once, when the cursor manager resolves the descriptor.
class CCursorDescriptor
{
public:
    CCursorDescriptor();
    CCursorDescriptor(int32_t id, const char* cursorTexture, const char* accessoryTexture,
                      const CSystemCursor& systemCursor);
    CCursorDescriptor(const CCursorDescriptor& other) = default;
    CCursorDescriptor& operator=(const CCursorDescriptor& other) = default;

    // Builds the sprites from the texture manager's newest table the first time, and again once
    // another table is built (another start in the process); a texture missing then stays missing.
    void Resolve();

    int32_t GetId() const { return m_Id; }
    const core::CFixedString& GetCursorTextureName() const { return m_CursorTextureName; }
    const core::CFixedString& GetAccessoryTextureName() const { return m_AccessoryTextureName; }
    const CSystemCursor& GetSystemCursor() const { return m_SystemCursor; }
    bool IsResolved() const { return m_Resolved; }
    graphics::CSprite& GetCursorSprite() { return m_CursorSprite; }
    graphics::CSprite& GetAccessorySprite() { return m_AccessorySprite; }
    // The texture named after the cursor texture with "_acc" appended, for the hardware cursor; null
    // when there is none.
    graphics::CTexture* GetDeviceCursorTexture() const { return m_DeviceCursorTexture; }

private:
    void LoadSprites();

    int32_t m_Id = -1;
    core::CFixedString m_CursorTextureName;
    core::CFixedString m_AccessoryTextureName;
    CSystemCursor m_SystemCursor;
    bool m_Resolved = false;
    // The texture manager's table stamp the sprites were built from.
    uint32_t m_TableStamp = 0;
    graphics::CSprite m_CursorSprite;
    graphics::CSprite m_AccessorySprite;
    graphics::CTexture* m_DeviceCursorTexture = nullptr;
};

} // namespace mv::gui
