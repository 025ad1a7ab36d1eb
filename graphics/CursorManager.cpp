#include "graphics/CursorManager.h"

#include "core/Application.h"
#include "core/Log.h"
#include "core/PointF.h"
#include "core/Rect.h"
#include "core/RectF.h"
#include "core/SystemIntegration.h"
#include "graphics/D3DDevice.h"
#include "graphics/Renderer.h"
#include "graphics/Sprite.h"
#include "graphics/TextureManager.h"
#include "graphics/Surface.h"
#include "graphics/Texture.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/GpuTypes.h"

#include <algorithm>

namespace mv::gui
{

namespace
{

// The id no cursor has, which makes the next device-cursor update load its image again.
constexpr int32_t kForceDeviceCursorImage = 104;
// Where the icon beside the system cursor sits, from the mouse position (design units).
constexpr int kAccessoryOffset = 9;

core::CSystemIntegration* Host()
{
    core::CApplication* application = core::CApplication::GetInstance();
    return application != nullptr ? application->GetSystemIntegration() : nullptr;
}

bool IsApplicationActive()
{
    core::CApplication* application = core::CApplication::GetInstance();
    return application != nullptr && application->IsActive();
}

bool IsFullScreen()
{
    core::CApplication* application = core::CApplication::GetInstance();
    return application != nullptr && application->GetRenderer().IsFullscreen();
}

plat::gpu::CDevice* Device()
{
    return graphics::CD3DDevice::Instance()->GetDevice();
}

} // namespace

CCursorManager& CCursorManager::Instance()
{
    // Never destroyed: the sprites' clocks must not outlive the time system at exit.
    static CCursorManager* manager = new CCursorManager();
    return *manager;
}

CCursorManager::CCursorManager()
{
    AddEngineCursors();
    ResolveCursors();
}

void CCursorManager::AddEngineCursors()
{
    m_Cursors.Add(CCursorDescriptor(CURSOR_ARROW, "gui_cursors_pointer", "", CSystemCursor(32512)));
    m_Cursors.Add(CCursorDescriptor(CURSOR_HAND, "gui_cursors_hand", "", CSystemCursor(32649)));
    m_Cursors.Add(CCursorDescriptor(CURSOR_TEXT, "gui_cursors_text", "", CSystemCursor(32513)));
    m_Cursors.Add(CCursorDescriptor(CURSOR_WAIT, "gui_cursors_hourglass", "", CSystemCursor(32514)));
}

void CCursorManager::ResolveCursors()
{
    if (m_Cursors.IsEmpty())
        AddEngineCursors();
    for (int i = 0; i < m_Cursors.Count(); ++i)
        m_Cursors.At(i).Resolve();
    m_TableStamp = graphics::CTextureManager::Instance().GetTableStamp();
    m_Resolved = true;
}

// Another start in the process loads its own table, and the earlier one goes once it is in use.
void CCursorManager::FollowTextureTable()
{
    if (!m_Resolved || graphics::CTextureManager::Instance().GetTableStamp() == m_TableStamp)
        return;
    ResolveCursors();
    // The hardware image applied last came from the earlier table.
    m_AppliedDeviceCursorId = -1;
}

void CCursorManager::SetCursor(int32_t id)
{
    if (!m_Resolved)
        ResolveCursors();
    m_CurrentId = id;
}

void CCursorManager::SetCustomCursors(bool custom)
{
    if (custom != m_CustomCursors)
        m_AppliedDeviceCursorId = -1;
    m_CustomCursors = custom;
    if (!m_Resolved)
        ResolveCursors();
    SetCursor(m_CurrentId);
    // The option is switched from a menu while the mouse is still: show the new style now rather
    // than at the next tick.
    Update();
}

void CCursorManager::AddCursors(const CCursorSet& cursors)
{
    if (m_Cursors.IsEmpty())
        AddEngineCursors();
    for (int i = 0; i < cursors.Count(); ++i)
    {
        if (!m_Cursors.Add(cursors.At(i)))
            break;
    }
    ResolveCursors();
}

void CCursorManager::ReplaceCursors(const CCursorSet& cursors)
{
    m_Cursors = cursors;
    // The sprites and the hardware image applied last belonged to the old descriptors.
    m_DrawnSprite = nullptr;
    m_AccessorySprite = nullptr;
    m_AppliedDeviceCursorId = -1;
    ResolveCursors();
}

void CCursorManager::SetMousePosition(const core::CPoint& point)
{
    if (!m_Locked && m_CurrentId != CURSOR_WAIT)
        m_CurrentId = CURSOR_ARROW;
    m_MousePosition = point;
    if (!m_DeviceCursor)
        return;
    core::CSystemIntegration* host = Host();
    plat::gpu::CDevice* device = Device();
    if (host == nullptr || device == nullptr)
        return;
    core::CPoint screen;
    host->GetCursorPos(screen);
    device->SetCursorPosition(screen.x, screen.y, plat::gpu::CURSOR_IMMEDIATE_UPDATE);
}

void CCursorManager::Update()
{
    FollowTextureTable();
    if (m_Frozen)
        return;
    CCursorDescriptor* descriptor = m_Cursors.Find(m_CurrentId);
    if (descriptor == nullptr)
        return;
    core::CSystemIntegration* host = Host();
    if (!m_CustomCursors)
        ApplySystemCursor(*descriptor, host);
    else if (!m_DeviceCursor || descriptor->GetDeviceCursorTexture() == nullptr)
        ApplyDrawnCursor(*descriptor, host);
    else
        ApplyDeviceCursor(*descriptor);
}

void CCursorManager::ApplySystemCursor(CCursorDescriptor& descriptor, core::CSystemIntegration* host)
{
    if (host != nullptr)
    {
        if (m_Locked)
            host->ShowSystemCursor(false);
        else
            host->SetSystemCursor(descriptor.GetSystemCursor(), true);
    }
    m_AccessorySprite = &descriptor.GetAccessorySprite();
}

void CCursorManager::ApplyDrawnCursor(CCursorDescriptor& descriptor, core::CSystemIntegration* host)
{
    if (!IsApplicationActive())
        return;
    if (host != nullptr)
        host->ShowSystemCursor(false);
    m_DrawnSprite = &descriptor.GetCursorSprite();
}

void CCursorManager::ApplyDeviceCursor(CCursorDescriptor& descriptor)
{
    plat::gpu::CDevice* device = Device();
    if (device == nullptr)
        return;
    device->ShowCursor(true);
    // The hardware cursor replaces the drawn one; an image left from custom mode would show twice.
    m_DrawnSprite = nullptr;
    const bool fullScreen = IsFullScreen();
    if (fullScreen != m_LastFullScreen)
    {
        m_LastFullScreen = fullScreen;
        m_AppliedDeviceCursorId = kForceDeviceCursorImage;
    }
    if (m_AppliedDeviceCursorId == m_CurrentId)
        return;
    graphics::CSurface* surface = descriptor.GetDeviceCursorTexture()->GetSurface();
    plat::gpu::CTexture* image = surface != nullptr ? surface->GetDeviceTexture() : nullptr;
    if (image == nullptr)
        return;
    graphics::CheckResult(device->SetCursorProperties(0, 0, image), "SetCursorProperties", 3);
    m_AppliedDeviceCursorId = m_CurrentId;
}

void CCursorManager::Render(graphics::CRenderer* renderer)
{
    if (renderer == nullptr)
        return;
    FollowTextureTable();
    if (!m_CustomCursors)
        RenderAccessory(renderer);
    else if (m_DrawnSprite != nullptr && !m_Frozen && !m_Locked)
        RenderDrawnCursor(renderer);
}

void CCursorManager::RenderAccessory(graphics::CRenderer* renderer)
{
    if (m_AccessorySprite == nullptr)
        return;
    const core::CPoint size = m_AccessorySprite->GetTextureSize();
    const core::CRectF rect(static_cast<float>(m_MousePosition.x + kAccessoryOffset),
                            static_cast<float>(m_MousePosition.y + kAccessoryOffset), size.x, size.y);
    m_AccessorySprite->RenderInRect(renderer, rect);
}

void CCursorManager::RenderDrawnCursor(graphics::CRenderer* renderer)
{
    core::CSystemIntegration* host = Host();
    if (host == nullptr)
        return;
    core::CPoint window;
    host->GetCursorPos(window);
    host->ScreenToClient(window);
    const core::CRectF viewport = renderer->GetViewportRect();
    const core::CPointF scale = renderer->GetAspectK();
    const float x = static_cast<float>(window.x);
    const float y = static_cast<float>(window.y);
    const float right = viewport.x + viewport.width;
    const float bottom = viewport.y + viewport.height;
    const bool inside = viewport.x <= x && x <= right && viewport.y <= y && y <= bottom;
    // Windowed, the cursor leaves the picture with the mouse; full screen, it sticks to the edge.
    if (!renderer->IsFullscreen() && !inside)
        return;
    const float designX = (std::clamp(x, viewport.x, right) - viewport.x) / scale.x;
    const float designY = (std::clamp(y, viewport.y, bottom) - viewport.y) / scale.y;
    const core::CPoint size = m_DrawnSprite->GetTextureSize();
    const core::CRectF rect(static_cast<float>(static_cast<int>(designX)),
                            static_cast<float>(static_cast<int>(designY)), size.x, size.y);
    m_DrawnSprite->RenderInRect(renderer, rect);
}

void InstallCursorManagerHooks(core::CApplication& application)
{
    core::SApplicationHooks& hooks = application.GetHooks();
    // The manager is reached at call time, so that it is made after the textures are built.
    hooks.cursorManagerUpdate = [] { CCursorManager::Instance().Update(); };
    hooks.cursorManagerRefresh = [] { CCursorManager::Instance().Refresh(); };
    hooks.cursorManagerRender = [&application]
    { CCursorManager::Instance().Render(&application.GetRenderer()); };
}

} // namespace mv::gui
