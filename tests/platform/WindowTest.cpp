#include "platform/Window.h"
#include "platform/Display.h"
#include "platform/WindowsMessages.h"
#include "tests/support/GlDriverKeepAlive.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace
{

using namespace plat;

// Whatever SDL has queued is dropped, so that a test sees only the events it pushes.
void DropQueuedEvents()
{
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// A close request for the SDL window with that id, queued as SDL queues it.
int PushCloseEvent(uint32_t windowId)
{
    SDL_Event close = {};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = windowId;
    return SDL_PushEvent(&close);
}

// SDL_VIDEODRIVER=offscreen (set by ctest) gives windows with real OpenGL contexts and no display.
TEST(WindowTest, CreatesWindowedWithAGlCoreContextAndRestyles)
{
    CWindow window;
    ASSERT_TRUE(window.SetMode(false, 640, 480));
    ASSERT_TRUE(window.IsCreated());
    EXPECT_FALSE(window.IsFullScreen());
    ASSERT_NE(window.GetGlContext(), nullptr);
    int major = 0, minor = 0, profile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_GE(major * 10 + minor, 33);
    EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_CORE);
    int width = 0, height = 0;
    ASSERT_TRUE(window.GetClientSize(width, height));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_FALSE(SDL_GetWindowFlags(window.GetSdlWindow()) & SDL_WINDOW_RESIZABLE);

    ASSERT_TRUE(window.SetMode(true, 640, 480));
    EXPECT_TRUE(window.IsFullScreen());
    EXPECT_TRUE((SDL_GetWindowFlags(window.GetSdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                SDL_WINDOW_FULLSCREEN_DESKTOP);

    ASSERT_TRUE(window.SetMode(false, 800, 600));
    EXPECT_FALSE(window.IsFullScreen());
    EXPECT_FALSE(SDL_GetWindowFlags(window.GetSdlWindow()) & SDL_WINDOW_FULLSCREEN);
    ASSERT_TRUE(window.GetClientSize(width, height));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    window.SwapBuffers();
    window.Destroy();
    EXPECT_FALSE(window.IsCreated());
}

TEST(WindowTest, WindowedIsCentredInTheWorkArea)
{
    SRect work;
    ASSERT_TRUE(GetWorkArea(work));
    CWindow window;
    ASSERT_TRUE(window.SetMode(false, 300, 200));
    const SPoint origin = window.GetClientOrigin();
    EXPECT_EQ(origin.x, work.width / 2 + work.x - 150);
    EXPECT_EQ(origin.y, work.height / 2 + work.y - 100);
    SPoint point{origin.x + 7, origin.y + 9};
    window.ScreenToClient(point);
    EXPECT_EQ(point.x, 7);
    EXPECT_EQ(point.y, 9);
    window.ClientToScreen(point);
    EXPECT_EQ(point.x, origin.x + 7);
}

TEST(WindowTest, RefusesAnEmptySize)
{
    CWindow window;
    EXPECT_FALSE(window.SetMode(false, 0, 480));
    EXPECT_FALSE(window.IsCreated());
}

TEST(WindowTest, PeekMessageTakesOneEventPerPassAndQueuesTheRest)
{
    CWindow window;
    ASSERT_TRUE(window.SetMode(false, 320, 240));
    SMessage message;
    DropQueuedEvents();
    SDL_Event text = {};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = SDL_GetWindowID(window.GetSdlWindow());
    strcpy(text.text.text, "hi");
    ASSERT_EQ(SDL_PushEvent(&text), 1);
    ASSERT_EQ(PushCloseEvent(SDL_GetWindowID(window.GetSdlWindow())), 1);

    ASSERT_TRUE(window.PeekMessage(message));
    EXPECT_EQ(message.message, WM_CHAR);
    EXPECT_EQ(message.wParam, uint32_t('h'));
    EXPECT_EQ(message.window, &window);
    ASSERT_TRUE(window.PeekMessage(message));
    EXPECT_EQ(message.wParam, uint32_t('i'));
    ASSERT_TRUE(window.PeekMessage(message));
    EXPECT_EQ(message.message, WM_CLOSE);
}

TEST(WindowTest, EventsOfAnotherWindowAreNotOurs)
{
    CWindow window;
    ASSERT_TRUE(window.SetMode(false, 320, 240));
    SMessage message;
    DropQueuedEvents();
    ASSERT_EQ(PushCloseEvent(SDL_GetWindowID(window.GetSdlWindow()) + 100), 1);
    EXPECT_FALSE(window.PeekMessage(message));
}

TEST(WindowTest, DesktopModeAndModeList)
{
    SDisplayMode desktop;
    ASSERT_TRUE(GetDesktopMode(desktop));
    EXPECT_GT(desktop.width, 0u);
    EXPECT_GT(desktop.height, 0u);
    EXPECT_EQ(desktop.bitsPerPixel, 32u);
    EXPECT_FALSE(GetDisplayModes().empty());
    float h = 0, v = 0;
    GetDisplayDpi(h, v);
    EXPECT_EQ(h, 96.0f);
    EXPECT_EQ(v, 96.0f);
}

// The leak check names the GL driver's own blocks only while the driver is loaded; the test programs
// keep it loaded past the last window (tests/support/GlDriverKeepAlive.h).
TEST(WindowTest, TheGlDriverStaysLoadedAfterTheLastWindowGoes)
{
    CWindow window;
    ASSERT_TRUE(window.SetMode(false, 64, 64));
    ASSERT_GT(mvtest::MappedGlDriverCount(), 0);
    window.Destroy();
    EXPECT_GT(mvtest::MappedGlDriverCount(), 0);
}

// A block of ours lost beside a window is still reported, and nothing of the driver's is: run only by
// the ctest entry platform.LeakCheckReportsALeakBesideAWindow, which expects exactly this block.
TEST(WindowTest, DISABLED_ABlockLostBesideAWindow)
{
    CWindow window;
    ASSERT_TRUE(window.SetMode(false, 64, 64));
    static char* volatile s_Lost = nullptr;
    s_Lost = new char[4321];
    EXPECT_NE(s_Lost, nullptr);
    s_Lost = nullptr;
}

} // namespace
