#include "platform/Display.h"

#include "core/Log.h"
#include "tests/support/LogCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// How a child's start of the video ended.
enum EStart
{
    Refused = 10,   // InitVideo false, no video subsystem left running
    OnScreen = 11,  // a driver that shows on a screen
    Screenless = 12 // a driver that shows nothing (offscreen, dummy)
};

// A display number no X server listens on.
std::string UnusedDisplay()
{
    struct stat info;
    for (int number = 900 + getpid() % 50;; ++number)
    {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        if (stat(socket.c_str(), &info) != 0)
            return ":" + std::to_string(number);
    }
}

// Runs in the child: starts the video on the display and reports how.
[[noreturn]] void StartVideo(const std::string& display, const char* askedDriver)
{
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    if (askedDriver != nullptr)
        setenv("SDL_VIDEODRIVER", askedDriver, 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    const bool started = plat::InitVideo();
    const char* driver = SDL_GetCurrentVideoDriver();
    mv::core::CLog::Instance().Flush();
    if (!started)
        _exit(SDL_WasInit(SDL_INIT_VIDEO) == 0 ? Refused : 1);
    const bool screenless =
        driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    _exit(screenless ? Screenless : OnScreen);
}

} // namespace

// A display that cannot be opened made SDL fall back to its offscreen driver: the game drew where
// nobody saw it (a 1024 x 768 desktop) and waited for ever. Only a run that asks for a driver may
// have one without a screen; any other gives up, and its log says why.
TEST(DisplayStartTest, AnUnreachableDisplayIsNoScreenUnlessTheRunAsksForOne)
{
    // Video starts once per process; each child starts it afresh.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "video already started in this process; run this test on its own";
    struct SCase
    {
        const char* askedDriver;
        int want;
    };
    const SCase cases[] = {{"offscreen", Screenless}, {nullptr, Refused}};
    for (const SCase& c : cases)
    {
        mvtest::CLogCapture log;
        const std::string display = UnusedDisplay();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            StartVideo(display, c.askedDriver);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        const std::string asked = c.askedDriver ? c.askedDriver : "(none)";
        // A machine whose console has a screen of its own may start there: that is a screen too.
        if (c.want == Refused && WEXITSTATUS(status) == OnScreen)
            continue;
        EXPECT_EQ(WEXITSTATUS(status), c.want) << "driver asked: " << asked;
        if (c.want == Refused)
            EXPECT_NE(log.Text().find("no display could be opened (DISPLAY=" + display + ")"),
                      std::string::npos)
                << log.Text();
        else
            EXPECT_NE(log.Text().find("video driver offscreen, desktop 1024x768"), std::string::npos)
                << log.Text();
    }
}
