#include "platform/Display.h"

#include "core/Log.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace plat
{

namespace
{

constexpr int kPrimaryDisplay = 0;
constexpr float kDefaultDpi = 96.0f;
// How long a display that cannot be opened is waited for: a display server that is starting, or
// too busy to answer, usually comes within a few seconds.
constexpr int kDisplayAttempts = 20;
constexpr Uint32 kDisplayRetryMs = 250;

SDisplayMode ToMode(const SDL_DisplayMode& sdlMode)
{
    SDisplayMode mode;
    mode.width = static_cast<uint32_t>(sdlMode.w);
    mode.height = static_cast<uint32_t>(sdlMode.h);
    // Bytes, not significant bits: a desktop of 8-bit channels counts as 32 bits, as Windows says.
    mode.bitsPerPixel = SDL_BYTESPERPIXEL(sdlMode.format) * 8;
    mode.refreshRate = static_cast<uint32_t>(sdlMode.refresh_rate);
    return mode;
}

// Xlib's own handler for a lost display connection calls exit(), which runs the static destructors
// (sound pool, OpenAL, Mesa) while the game's threads still use them and corrupts the heap. The game
// cannot go on without its display, and it saves as it plays: leave at once instead.
int OnDisplayLost(void*)
{
    mv::core::CLog::Instance().Write("platform", 3, "display connection lost; quitting");
    _exit(1);
}

// SDL loads Xlib itself, so its handler hook is looked up in the library SDL loaded.
void HandleDisplayLoss()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || SDL_strcmp(driver, "x11") != 0)
        return;
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr)
        return;
    using IoErrorHandler = int (*)(void*);
    using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
    auto setHandler = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    if (setHandler != nullptr)
        setHandler(&OnDisplayLost);
    dlclose(xlib);
}

// SDL's drivers that show nothing on any screen.
bool IsScreenless(const char* driver)
{
    return driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
           std::strcmp(driver, "evdev") == 0;
}

bool IsDriverAsked()
{
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked != nullptr && asked[0] != 0;
}

const char* DisplayName()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr ? display : "(none)";
}

// When no display can be opened SDL quietly falls back to its offscreen driver: the game would then
// draw where nobody sees it and wait for ever for input that cannot come. Only a run that asks for
// a driver (headless tests ask for the offscreen one) goes on without a screen; any other waits a
// while for its display, then gives up.
bool StartVideoOnScreen()
{
    mv::core::CLog& log = mv::core::CLog::Instance();
    for (int attempt = 1;; ++attempt)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            log.Write("platform", 3, "SDL video init failed: %s", SDL_GetError());
            return false;
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!IsScreenless(driver) || IsDriverAsked())
            return true;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (attempt == kDisplayAttempts)
        {
            log.Write("platform", 3,
                      "no display could be opened (DISPLAY=%s) in %u ms; SDL offers only its '%s' "
                      "driver, which shows nothing",
                      DisplayName(), unsigned(kDisplayAttempts * kDisplayRetryMs), driver ? driver : "");
            return false;
        }
        if (attempt == 1)
            log.Write("platform", 2, "the display (DISPLAY=%s) cannot be opened yet; waiting for it",
                      DisplayName());
        SDL_Delay(kDisplayRetryMs);
    }
}

void LogVideoStart()
{
    SDL_DisplayMode desktop = {};
    SDL_GetDesktopDisplayMode(kPrimaryDisplay, &desktop);
    mv::core::CLog::Instance().Write("platform", 1, "video driver %s, desktop %ix%i, %i display modes listed",
                                     SDL_GetCurrentVideoDriver(), desktop.w, desktop.h,
                                     SDL_GetNumDisplayModes(kPrimaryDisplay));
}

} // namespace

bool InitVideo()
{
    // A display that could not be opened is not waited for again by every later query.
    static bool s_Tried = false;
    static bool s_Started = false;
    if (s_Tried)
        return s_Started;
    s_Tried = true;
    if (!StartVideoOnScreen())
        return false;
    HandleDisplayLoss();
    LogVideoStart();
    s_Started = true;
    return true;
}

void PreferThreadedGl()
{
    setenv("mesa_glthread", "true", 0);
}

bool GetDesktopMode(SDisplayMode& mode)
{
    SDL_DisplayMode sdlMode;
    // InitVideo has said why it could not start.
    if (!InitVideo())
        return false;
    if (SDL_GetDesktopDisplayMode(kPrimaryDisplay, &sdlMode) != 0)
    {
        mv::core::CLog::Instance().Write("platform", 3, "no desktop display mode: %s", SDL_GetError());
        return false;
    }
    mode = ToMode(sdlMode);
    return true;
}

std::vector<SDisplayMode> GetDisplayModes()
{
    std::vector<SDisplayMode> modes;
    if (!InitVideo())
        return modes;
    const int count = SDL_GetNumDisplayModes(kPrimaryDisplay);
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode sdlMode;
        if (SDL_GetDisplayMode(kPrimaryDisplay, i, &sdlMode) == 0)
            modes.push_back(ToMode(sdlMode));
    }
    return modes;
}

bool GetWorkArea(SRect& area)
{
    SDL_Rect bounds;
    if (!InitVideo() || SDL_GetDisplayUsableBounds(kPrimaryDisplay, &bounds) != 0)
    {
        mv::core::CLog::Instance().Write("platform", 3, "no work area: %s", SDL_GetError());
        return false;
    }
    area = SRect{bounds.x, bounds.y, bounds.w, bounds.h};
    return true;
}

void GetDisplayDpi(float& horizontal, float& vertical)
{
    // Our windows are not high-DPI windows: one window pixel is one logical pixel, so the logical
    // resolution is the standard 96. SDL's own figure is the monitor's physical density, which
    // would shrink or grow the window by whatever the monitor's size happens to be.
    horizontal = kDefaultDpi;
    vertical = kDefaultDpi;
}

} // namespace plat
