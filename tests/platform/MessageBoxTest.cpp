// A message box on a display is modal. A stop asked for while it is up (SIGTERM, SIGINT) closes it
// and then reaches, once, whatever handled that signal before: the game's handler turns it into the
// game's leave. A stop nobody handles ends the process, as it would without a box, and takes the box
// with it.
#include "platform/MessageBox.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/XServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

// When the stop comes: the test sends it once the box is up; the program showing the box raises it
// itself while SDL starts the box's process, just before or just after the fork.
enum class EWhen
{
    BoxUp,
    BeforeTheBoxProcess,
    AsTheBoxProcessStarts,
};

struct SStopCase
{
    const char* name;
    int signal;
    bool handled;
    EWhen when;
};

// The box is shown by this program started again with the case in this variable ("signal handled
// when" as numbers), so that it runs on the test's X server in a process of its own.
constexpr const char* kChildMark = "MV_TEST_BOX_STOP";
constexpr const char* kBoxComing = "the box comes up";

volatile sig_atomic_t g_Stops = 0;
int g_RaisedSignal = 0;

void CountStop(int)
{
    g_Stops = g_Stops + 1;
}

void RaiseStopOnce()
{
    if (g_RaisedSignal != 0)
        raise(g_RaisedSignal);
    g_RaisedSignal = 0;
}

// In the started program: the box, then the stops its handler saw as the exit status.
[[noreturn]] void ShowBoxAndTellTheStops(const char* mark)
{
    int signal = 0, handled = 0, when = 0;
    if (sscanf(mark, "%d %d %d", &signal, &handled, &when) != 3)
        _exit(2);
    if (handled != 0)
    {
        struct sigaction action = {};
        action.sa_handler = CountStop;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
    if (static_cast<EWhen>(when) != EWhen::BoxUp)
        g_RaisedSignal = signal;
    if (static_cast<EWhen>(when) == EWhen::BeforeTheBoxProcess)
        pthread_atfork(RaiseStopOnce, nullptr, nullptr);
    if (static_cast<EWhen>(when) == EWhen::AsTheBoxProcessStarts)
        pthread_atfork(nullptr, RaiseStopOnce, nullptr);
    // The test's stop waits for this line: processes started before it (a session bus launcher
    // started as the video came up) are not the box.
    printf("%s\n", kBoxComing);
    fflush(stdout);
    plat::ShowMessageBox("Warning", "Cannot initialize audio subsystem.");
    _exit(10 + g_Stops);
}

std::string Self()
{
    char self[4096] = {};
    return readlink("/proc/self/exe", self, sizeof(self) - 1) > 0 ? self : "";
}

TEST(MessageBoxStop, AStopWhileTheBoxIsUpClosesItAndReachesItsHandlerOnce)
{
    if (const char* mark = std::getenv(kChildMark))
        ShowBoxAndTellTheStops(mark);
    mvtest::CXServer server("640x480x24");
    if (!server.IsRunning())
        GTEST_SKIP() << "no X server of the test's own (Xvfb) started";
    const SStopCase cases[] = {
        {"SIGTERM, handled", SIGTERM, true, EWhen::BoxUp},
        {"SIGINT, handled", SIGINT, true, EWhen::BoxUp},
        {"SIGTERM, not handled", SIGTERM, false, EWhen::BoxUp},
        {"SIGTERM, handled, before the box's process", SIGTERM, true, EWhen::BeforeTheBoxProcess},
        {"SIGTERM, handled, as the box's process starts", SIGTERM, true, EWhen::AsTheBoxProcessStarts},
    };
    for (const SStopCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        mvtest::CTempDir dir;
        const std::string mark = std::string(kChildMark) + "=" + std::to_string(c.signal) + " " +
                                 std::to_string(c.handled) + " " + std::to_string(static_cast<int>(c.when));
        mvtest::CChildProcess shower(
            {Self(), "--gtest_filter=MessageBoxStop.*"},
            {mark, "SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "DISPLAY=" + server.Display()},
            dir.File("output.txt"));
        ASSERT_TRUE(shower.IsStarted());
        pid_t box = -1;
        if (c.when == EWhen::BoxUp)
        {
            // SDL shows the box in a process of its own, the newest one.
            const auto boxShown = [&]
            {
                return mvtest::ReadFileBytes(dir.File("output.txt")).find(kBoxComing) != std::string::npos &&
                       !shower.Children().empty();
            };
            mvtest::WaitUntil([&] { return boxShown() || !shower.IsRunning(); });
            ASSERT_TRUE(boxShown()) << "no box came up: " << mvtest::ReadFileBytes(dir.File("output.txt"));
            const std::vector<pid_t> children = shower.Children();
            box = *std::max_element(children.begin(), children.end());
            kill(shower.Pid(), c.signal);
        }
        const std::optional<int> status = shower.WaitForEnd();
        ASSERT_TRUE(status.has_value()) << "the stop was ignored while the box was up";
        if (c.handled)
        {
            ASSERT_TRUE(WIFEXITED(*status)) << *status;
            EXPECT_EQ(WEXITSTATUS(*status), 11)
                << "the handler saw the stop " << WEXITSTATUS(*status) - 10 << " times";
        }
        else
        {
            ASSERT_TRUE(WIFSIGNALED(*status)) << *status;
            EXPECT_EQ(WTERMSIG(*status), c.signal);
        }
        const bool boxGone = box < 0 || mvtest::WaitUntil([&] { return kill(box, 0) != 0; });
        EXPECT_TRUE(boxGone) << "the box stays on the screen";
        if (!boxGone)
            kill(box, SIGKILL);
    }
}

} // namespace
