#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat
{

bool HasDisplay()
{
    const char* driver = getenv("SDL_VIDEODRIVER");
    if (driver && (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0))
        return false;
    return getenv("DISPLAY") != nullptr || getenv("WAYLAND_DISPLAY") != nullptr;
}

void ShowMessageBox(const std::string& caption, const std::string& text)
{
    // The caption is the box's window title, which only a window manager shows: it heads the text
    // too, so that a box on a display without one still says what it is.
    const std::string shown = caption.empty() ? text : caption + "\n\n" + text;
    if (!HasDisplay() ||
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), shown.c_str(), nullptr) != 0)
        fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

} // namespace plat
