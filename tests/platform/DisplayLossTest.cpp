/*
 * Checks that when the X server goes away, the process ends with status 1 and without running exit
 * handlers. The test starts a private Xvfb server and forks a child that opens a window on it,
 * tells the parent through the "ready" pipe, and then pumps events. The parent kills the server
 * and waits for the child. An atexit handler in the child writes to the "exits" pipe, so any byte
 * there means the exit handlers ran. The test is skipped when video is already started or when
 * Xvfb cannot be launched.
 */
#include "platform/Display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawnp so the spawned server inherits this process's environment.
extern char** environ;

namespace
{

// Write end of the "exits" pipe. It is set only in the forked child, before the child registers
// its handler.
int g_ExitPipe = -1;

// Stands for the static destructors that exit() would run while the game's threads still work.
void ReportExitHandlers()
{
    const char mark = 'E';
    (void)!write(g_ExitPipe, &mark, 1);
}

pid_t StartXServer(const std::string& display)
{
    // The server listens only on its local socket, because of "-nolisten tcp", and it has one
    // small 24-bit screen.
    const std::string args[] = {"Xvfb", display, "-nolisten", "tcp", "-screen", "0", "320x240x24"};
    char* argv[] = {const_cast<char*>(args[0].c_str()), const_cast<char*>(args[1].c_str()),
                    const_cast<char*>(args[2].c_str()), const_cast<char*>(args[3].c_str()),
                    const_cast<char*>(args[4].c_str()), const_cast<char*>(args[5].c_str()),
                    const_cast<char*>(args[6].c_str()), nullptr};
    pid_t server = -1;
    if (posix_spawnp(&server, "Xvfb", nullptr, nullptr, argv, environ) != 0)
        return -1;
    // The server is treated as ready once its local socket file exists.
    const std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
    struct stat info;
    // Polls up to 200 times at 50 ms each, about 10 seconds. If the socket never appears, the
    // server's pid is still returned, and the child's failure to open a window shows up later as
    // opened being false.
    for (int attempt = 0; attempt < 200 && stat(socket.c_str(), &info) != 0; ++attempt)
        usleep(50000);
    return server;
}

// Runs in the child: opens a window on the display, says so, then pumps events until the display goes.
[[noreturn]] void RunOnDisplay(const std::string& display, int readyPipe)
{
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // Registered before video starts, so any return through exit() after this point writes 'E'.
    atexit(&ReportExitHandlers);
    const char* driver = plat::InitVideo() ? SDL_GetCurrentVideoDriver() : nullptr;
    if (driver == nullptr || std::string(driver) != "x11" ||
        SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_SHOWN) == nullptr)
        _exit(3);
    const char ready = 'R';
    (void)!write(readyPipe, &ready, 1);
    // The loop never ends by itself: the child can only end through whatever happens when the
    // display goes away.
    for (;;)
    {
        SDL_PumpEvents();
        usleep(10000);
    }
}

} // namespace

TEST(DisplayLossTest, QuitsWithoutRunningExitHandlersWhenTheXServerGoes)
{
    // Video starts once per process; the child must start it on the X server.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "video already started in this process; run this test on its own";
    // The display number falls in :300 to :899 and depends on the pid, so runs happening at the
    // same time rarely pick the same one.
    const std::string display = ":" + std::to_string(300 + getpid() % 600);
    const pid_t server = StartXServer(display);
    if (server < 0)
        GTEST_SKIP() << "Xvfb is not installed";
    int ready[2];
    int exits[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(exits), 0);
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    // Only the child takes this branch, and RunOnDisplay never returns.
    if (game == 0)
    {
        g_ExitPipe = exits[1];
        RunOnDisplay(display, ready[1]);
    }
    // The parent closes its copies of the write ends, so that once the child is gone both reads
    // see end-of-file instead of blocking forever.
    close(ready[1]);
    close(exits[1]);
    char mark = 0;
    // Returns 0 at end-of-file when the child exits without writing 'R', so opened is false.
    const bool opened = read(ready[0], &mark, 1) == 1;
    // The server is killed only after the child reported its window, so the display is lost while
    // the window is open.
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    int status = 0;
    waitpid(game, &status, 0);
    ASSERT_TRUE(opened) << "no window on " << display << ", child status " << status;
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // A read of 0 means end-of-file with no 'E' written, so the exit handlers never ran.
    EXPECT_EQ(read(exits[0], &mark, 1), 0) << "exit handlers ran after the display was lost";
    close(ready[0]);
    close(exits[0]);
}
