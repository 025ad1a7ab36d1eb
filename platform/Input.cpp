/*
 * Answers Windows-style input queries (key state, cursor position, pointer moves, mouse capture)
 * from SDL. The public functions call through one replaceable table, g_InputFunctions, which
 * starts as the SDL implementations. InputFunctions lets a caller swap single entries, and
 * ResetInputFunctions copies the SDL table back. Mouse buttons are read from the global button
 * mask. Keys are found by scanning the scancodes that are down and mapping each back to a virtual
 * key.
 */
#include "platform/Input.h"

#include "platform/EventTranslator.h"
#include "platform/WindowsMessages.h"

#include <SDL.h>

namespace plat
{

namespace
{

// Left and right modifier keys each match only their own scancode, so VK_LSHIFT is not reported
// while only right shift is held. Every other key is matched through the translator's mapping from
// the SDL key and scancode.
bool IsScancodeOfKey(SDL_Scancode scancode, uint32_t virtualKey)
{
    switch (virtualKey)
    {
    case VK_LSHIFT:
        return scancode == SDL_SCANCODE_LSHIFT;
    case VK_RSHIFT:
        return scancode == SDL_SCANCODE_RSHIFT;
    case VK_LCONTROL:
        return scancode == SDL_SCANCODE_LCTRL;
    case VK_RCONTROL:
        return scancode == SDL_SCANCODE_RCTRL;
    case VK_LMENU:
        return scancode == SDL_SCANCODE_LALT;
    case VK_RMENU:
        return scancode == SDL_SCANCODE_RALT;
    default:
        return CEventTranslator::VirtualKeyFromSdl(SDL_GetKeyFromScancode(scancode), scancode) == virtualKey;
    }
}

// The result is only ever 0 or KEY_STATE_DOWN. A mouse button uses the global mask, so it reads as
// down even when held outside the window.
uint16_t SdlGetAsyncKeyState(uint32_t virtualKey)
{
    if (virtualKey == VK_LBUTTON || virtualKey == VK_RBUTTON || virtualKey == VK_MBUTTON)
    {
        const uint32_t buttons = SDL_GetGlobalMouseState(nullptr, nullptr);
        // Only the three mouse keys reach here. For example, VK_RBUTTON picks SDL_BUTTON_RMASK,
        // and VK_MBUTTON falls through to the middle mask.
        const uint32_t mask = virtualKey == VK_LBUTTON   ? SDL_BUTTON_LMASK
                              : virtualKey == VK_RBUTTON ? SDL_BUTTON_RMASK
                                                         : SDL_BUTTON_MMASK;
        return (buttons & mask) ? KEY_STATE_DOWN : 0;
    }
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    // Only the keys that are down are mapped, so the scan stays short in practice.
    for (int scancode = 0; scancode < count; ++scancode)
    {
        // The scan returns at the first scancode that is down and maps to virtualKey; scancodes
        // that are up are never mapped.
        if (keys[scancode] && IsScancodeOfKey(static_cast<SDL_Scancode>(scancode), virtualKey))
            return KEY_STATE_DOWN;
    }
    return 0;
}

// Both paths return true. With a focused window, the screen point is the window position plus the
// position inside it: a window at (100,50) with the mouse at (10,20) gives (110,70).
bool SdlGetCursorPos(SPoint& screenPoint)
{
    // Over our window, the place its own mouse events gave is exact. The global query can lag far
    // behind: on X11 it is refreshed only by raw input events, which not every pointer sends.
    if (SDL_Window* focus = SDL_GetMouseFocus())
    {
        int left = 0, top = 0;
        SDL_GetWindowPosition(focus, &left, &top);
        SDL_GetMouseState(&screenPoint.x, &screenPoint.y);
        screenPoint.x += left;
        screenPoint.y += top;
        return true;
    }
    SDL_GetGlobalMouseState(&screenPoint.x, &screenPoint.y);
    return true;
}

// False only when the global warp fails and no window has mouse focus. The in-window warp
// subtracts the window position, so (110,70) with the window at (100,50) warps to (10,20); its own
// outcome is not checked.
bool SdlSetCursorPos(const SPoint& screenPoint)
{
    if (SDL_WarpMouseGlobal(screenPoint.x, screenPoint.y) == 0)
        return true;
    // Drivers without a global warp can still move the pointer inside our window.
    SDL_Window* focus = SDL_GetMouseFocus();
    if (!focus)
        return false;
    int x = 0, y = 0;
    SDL_GetWindowPosition(focus, &x, &y);
    SDL_WarpMouseInWindow(focus, screenPoint.x - x, screenPoint.y - y);
    return true;
}

bool SdlSetCapture(CWindow* window)
{
    // The window pointer is only tested for null and is never passed to SDL.
    return window && SDL_CaptureMouse(SDL_TRUE) == 0;
}

bool SdlReleaseCapture()
{
    return SDL_CaptureMouse(SDL_FALSE) == 0;
}

const SInputFunctions kSdlInputFunctions = {SdlGetAsyncKeyState, SdlGetCursorPos, SdlSetCursorPos,
                                            SdlSetCapture, SdlReleaseCapture};

// The public functions read this copy on every call, so an entry replaced through InputFunctions
// takes effect at once and stays until ResetInputFunctions.
SInputFunctions g_InputFunctions = kSdlInputFunctions;

} // namespace

SInputFunctions& InputFunctions()
{
    return g_InputFunctions;
}

void ResetInputFunctions()
{
    g_InputFunctions = kSdlInputFunctions;
}

uint16_t GetAsyncKeyState(uint32_t virtualKey)
{
    return g_InputFunctions.getAsyncKeyState(virtualKey);
}

bool GetCursorPos(SPoint& screenPoint)
{
    return g_InputFunctions.getCursorPos(screenPoint);
}

bool SetCursorPos(const SPoint& screenPoint)
{
    return g_InputFunctions.setCursorPos(screenPoint);
}

bool SetCapture(CWindow* window)
{
    return g_InputFunctions.setCapture(window);
}

bool ReleaseCapture()
{
    return g_InputFunctions.releaseCapture();
}

} // namespace plat
