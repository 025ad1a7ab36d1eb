#pragma once

#include "graphics/SystemCursor.h"

#include <cstdint>
#include <string>

namespace plat
{
class CWindow;
}

namespace mv::core
{

class CApplication;
class CPoint;
class CRect;

// One window message while the window procedure works on it. The host keeps one record per
// nesting level, so a message that arrives while another is handled sees its own record.
struct SWindowMessage
{
    plat::CWindow* window = nullptr;
    uint32_t message = 0;
    uint32_t wParam = 0;
    int32_t lParam = 0;
    int32_t result = 0;
    uint8_t inHandling = 0;
};

// Everything the application needs of the operating system: the main window and its styles, the
// message loop, the single-instance check, coordinates, the system cursor and the default message
// handling. The application reaches the system only through this interface.
class CSystemIntegration
{
public:
    virtual ~CSystemIntegration() = default;

    virtual bool Init() = 0;
    virtual void Run() = 0;
    // The loop ends after the current pass; no further message is taken.
    virtual void RequestQuit() = 0;
    virtual void Shutdown() = 0;
    // True when this process may run; false when another instance runs (it was asked to come to
    // the front).
    virtual bool CheckSingleInstance() = 0;
    virtual void RunModal() = 0;
    virtual void EndModal() = 0;
    // Creates the main window on the first call and restyles it on later ones.
    virtual bool SetWindowMode(bool fullScreen, bool is32Bit, uint32_t width, uint32_t height) = 0;
    virtual bool GetDesktopResolution(uint32_t& width, uint32_t& height) = 0;
    virtual SWindowMessage& GetCurrentMessage() = 0;
    // The system's own handling of the current message; its result becomes the record's result.
    virtual void CallDefaultHandler() = 0;
    // (0, 0, client width, client height).
    virtual void GetClientRect(CRect& rect) = 0;
    // Grows the rectangle's size from a client size to the outer size of a windowed window.
    virtual void AdjustWindowSize(CRect& rect) = 0;
    // (0, 0, width, height) of the desktop's work area.
    virtual void GetWorkArea(CRect& rect) = 0;
    virtual void ScreenToClient(CPoint& point) = 0;
    virtual void ClientToScreen(CPoint& point) = 0;
    virtual void NotifyHost(uint32_t id, bool flag);
    virtual bool QueryHost(uint32_t id);
    virtual void SetCursorPos(const CPoint& screenPoint) = 0;
    virtual void GetCursorPos(CPoint& screenPoint) = 0;
    virtual void SetSystemCursor(const mv::gui::CSystemCursor& cursor, bool apply) = 0;
    virtual mv::gui::CSystemCursor GetSystemCursor() const = 0;
    virtual void ShowSystemCursor(bool show) = 0;
    virtual bool IsSystemCursorShown() const = 0;
    // Queues a message for the main window; the loop takes it before the system's own messages.
    virtual void PostWindowMessage(uint32_t message, uint32_t wParam, int32_t lParam) = 0;
    // Confines the mouse to a rectangle in screen coordinates; null releases it.
    virtual void ClipCursor(const CRect* screenRect) = 0;

protected:
    // The application's side of the loop and of the window state.
    static void TickApplication(CApplication& application);
    static void RenderApplicationFrame(CApplication& application);
    // Each calls UpdateActiveState only when the flag changes.
    static void SetApplicationFocused(CApplication& application, bool focused);
    static void SetApplicationMinimized(CApplication& application, bool minimized);
};

} // namespace mv::core
