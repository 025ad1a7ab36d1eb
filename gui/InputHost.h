#pragma once

#include <cstdint>

namespace plat
{
class CWindow;
struct SPoint;
} // namespace plat

namespace mv::gui
{

// What the input router asks of the application that owns it: the main window (for mouse capture
// and point conversion), the time of the message being handled, the screen mode and whether
// recorded input is being replayed. The GUI may not reach up into the application, so the
// application installs an implementation; without one the router takes the window as the screen,
// windowed, at time 0, with nobody replaying.
class CInputHost
{
public:
    virtual ~CInputHost() = default;

    // The window that takes the mouse capture; may be null.
    virtual plat::CWindow* GetMainWindow() = 0;
    virtual uint32_t GetLastMessageTime() = 0;
    virtual bool IsFullscreen() = 0;
    virtual bool IsInputPlayerActive() = 0;
    // Screen pixels to the main window's client pixels and back, in place.
    virtual void ScreenToClient(plat::SPoint& point) = 0;
    virtual void ClientToScreen(plat::SPoint& point) = 0;
};

} // namespace mv::gui
