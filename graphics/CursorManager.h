#pragma once

#include "core/Point.h"
#include "graphics/CursorSet.h"
#include "gui/CursorService.h"

#include <cstdint>

namespace mv::core
{
class CApplication;
class CSystemIntegration;
} // namespace mv::core

namespace mv::graphics
{
class CRenderer;
}

namespace mv::gui
{

// Decides what the mouse pointer looks like. Widgets and game parts name the cursor they want by
// number; the manager finds its descriptor and shows it either as the system cursor (with an
// optional icon beside it) or, with custom cursors, as an image the renderer draws at the mouse.
// It also keeps the mouse position in design units and the flags the input router and the game
// consult. The host, the renderer's mode and the active state come from the application. Main
// thread only.
class CCursorManager
{
public:
    // The process's manager, made on first use and kept until the process ends. Make the first use
    // after the textures are built: a descriptor is resolved only once.
    static CCursorManager& Instance();

    // Holds the engine's four cursors, resolved.
    CCursorManager();
    CCursorManager(const CCursorManager&) = delete;
    CCursorManager& operator=(const CCursorManager&) = delete;

    void SetCursor(int32_t id);
    // The cursor wanted now.
    int32_t GetCursor() const { return m_CurrentId; }
    // Keeps the current cursor through mouse moves and hides it.
    void SetLocked(bool locked) { m_Locked = locked; }
    bool IsLocked() const { return m_Locked; }
    // The player's option; the current cursor is applied again at once in the new style.
    void SetCustomCursors(bool custom);
    bool IsCustomCursors() const { return m_CustomCursors; }
    // Adds the engine's cursors first when the manager holds none, then the set's, and resolves them.
    // A set that would overflow the manager's keeps what fits.
    void AddCursors(const CCursorSet& cursors);
    void ReplaceCursors(const CCursorSet& cursors);
    const CCursorSet& GetCursors() const { return m_Cursors; }

    // Per mouse move, in design units: unless locked or waiting (hourglass), the cursor goes back
    // to the pointer, and the widget under the mouse sets its own during the move.
    void SetMousePosition(const core::CPoint& point);
    core::CPoint GetMousePosition() const { return m_MousePosition; }

    // Applies the current cursor.
    void Update();
    // The same, when the system asks for the cursor.
    void Refresh() { Update(); }
    // Draws the cursor image (custom cursors) or the icon beside the system cursor.
    void Render(graphics::CRenderer* renderer);

    bool IsMouseInputBlocked() const { return m_MouseInputBlocked; }
    void SetMouseInputBlocked(bool blocked) { m_MouseInputBlocked = blocked; }
    bool IsFrozen() const { return m_Frozen; }
    void SetFrozen(bool frozen) { m_Frozen = frozen; }
    // With custom cursors, the device's hardware cursor for descriptors that have its texture.
    void SetDeviceCursor(bool deviceCursor) { m_DeviceCursor = deviceCursor; }

private:
    void AddEngineCursors();
    void ResolveCursors();
    // The cursors' sprites are built again from a texture table built since they were.
    void FollowTextureTable();
    void ApplySystemCursor(CCursorDescriptor& descriptor, core::CSystemIntegration* host);
    void ApplyDrawnCursor(CCursorDescriptor& descriptor, core::CSystemIntegration* host);
    void ApplyDeviceCursor(CCursorDescriptor& descriptor);
    void RenderAccessory(graphics::CRenderer* renderer);
    void RenderDrawnCursor(graphics::CRenderer* renderer);

    bool m_Resolved = false;
    uint32_t m_TableStamp = 0;
    CCursorSet m_Cursors;
    int32_t m_CurrentId = CURSOR_ARROW;
    graphics::CSprite* m_DrawnSprite = nullptr;
    graphics::CSprite* m_AccessorySprite = nullptr;
    bool m_Locked = false;
    bool m_MouseInputBlocked = false;
    bool m_Frozen = false;
    bool m_CustomCursors = false;
    bool m_DeviceCursor = false;
    bool m_LastFullScreen = false;
    int32_t m_AppliedDeviceCursorId = -1;
    core::CPoint m_MousePosition;
};

// Fills the application's cursor hooks (update, refresh, render) with the process's manager.
void InstallCursorManagerHooks(core::CApplication& application);

} // namespace mv::gui
