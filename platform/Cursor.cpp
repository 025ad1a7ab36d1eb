/*
 * Maps the IDC_ cursor ids onto SDL system cursors, creating each SDL cursor once and keeping it
 * for the run. Also wraps SDL's cursor visibility and its confinement of the mouse to a window
 * rectangle.
 */
#include "platform/Cursor.h"

#include "platform/Window.h"
#include "platform/WindowsMessages.h"

#include "core/Log.h"

#include <SDL.h>

namespace plat
{

namespace
{

SDL_SystemCursor SdlCursorOf(uint32_t cursorId)
{
    switch (cursorId)
    {
    case IDC_HAND:
        return SDL_SYSTEM_CURSOR_HAND;
    case IDC_IBEAM:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case IDC_WAIT:
        return SDL_SYSTEM_CURSOR_WAIT;
    default:
        // Every other id falls back to the arrow.
        return SDL_SYSTEM_CURSOR_ARROW;
    }
}

} // namespace

bool SetSystemCursor(uint32_t cursorId)
{
    // One cursor of each kind for the whole run, like Windows' shared system cursors.
    static SDL_Cursor* s_Cursors[SDL_NUM_SYSTEM_CURSORS] = {};
    static bool s_Reported[SDL_NUM_SYSTEM_CURSORS] = {};
    // Setting a cursor also makes it visible.
    ShowCursor(true);
    const SDL_SystemCursor kind = SdlCursorOf(cursorId);
    if (!s_Cursors[kind])
        s_Cursors[kind] = SDL_CreateSystemCursor(kind);
    if (!s_Cursors[kind])
    {
        // Reported once: the cursor is set on every mouse move.
        if (!s_Reported[kind])
            mv::core::CLog::Instance().Write("platform", 2, "system cursor %u not available: %s", cursorId,
                                             SDL_GetError());
        // Creation is retried on later calls; only the log message is limited to once per kind.
        s_Reported[kind] = true;
        return false;
    }
    SDL_SetCursor(s_Cursors[kind]);
    return true;
}

void ShowCursor(bool show)
{
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool IsCursorShown()
{
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

bool ClipCursor(const CWindow& window, const SRect* screenRect)
{
    SDL_Window* sdlWindow = window.GetSdlWindow();
    if (!sdlWindow)
        return false;
    if (!screenRect)
        return SDL_SetWindowMouseRect(sdlWindow, nullptr) == 0;
    // The rectangle arrives in screen coordinates while SDL confines in window coordinates, so
    // only its corner is converted; width and height carry over.
    SPoint origin{screenRect->x, screenRect->y};
    window.ScreenToClient(origin);
    const SDL_Rect rect{origin.x, origin.y, screenRect->width, screenRect->height};
    return SDL_SetWindowMouseRect(sdlWindow, &rect) == 0;
}

} // namespace plat
