#pragma once

#include "platform/Message.h"

#include <cstdint>
#include <vector>

namespace plat
{

struct SDisplayMode
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bitsPerPixel = 0;
    uint32_t refreshRate = 0;
};

// Starts SDL's video subsystem once per process; every window and display query needs it. Unless
// the run asks for a video driver (SDL_VIDEODRIVER), only a driver that shows on a screen will do:
// a display that cannot be opened is waited for a few seconds, then the start fails (logged) rather
// than drawing where nobody sees it. Later calls give the first call's answer at once.
bool InitVideo();

// Asks Mesa's OpenGL drivers to run the GL calls on a thread of their own, so that the main thread
// only records them and goes on with the next frame's work. Call before any other thread starts
// and before the first GL context (it sets an environment variable); a value the user set stays.
void PreferThreadedGl();

// The primary display's current mode.
bool GetDesktopMode(SDisplayMode& mode);

// The primary display's modes as SDL lists them (largest first); empty when unavailable.
std::vector<SDisplayMode> GetDisplayModes();

// The part of the primary display that windows may use (without panels and docks), screen coordinates.
bool GetWorkArea(SRect& area);

// Logical pixels per inch of the primary display.
void GetDisplayDpi(float& horizontal, float& vertical);

} // namespace plat
