#include "platform/MessageBox.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <new>
#include <optional>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

namespace plat
{

namespace
{

// SDL shows a box on X11 (and through zenity on Wayland) in a process of its own and waits for that
// process, retrying the wait through every signal, so a stop asked for would reach the game only
// after the player's OK. While a box is up, a stop ends the box's process instead, and once the box
// has returned the stop is raised again for whoever handled it before: the game leaves as it does on
// any stop.
constexpr int kStopSignals[] = {SIGTERM, SIGINT};

// Shared with the box's process, which gets it across its fork: each side writes what the other reads.
struct SBoxShare
{
    std::atomic<pid_t> box{0};
    std::atomic<bool> stopped{false};
};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
                  std::atomic<int>::is_always_lock_free,
              "signal handlers and a freshly forked process use them");

SBoxShare* g_Share = nullptr;
// Only a fork made by the thread showing the box is the box's process.
std::atomic<bool> g_BoxShown{false};
pthread_t g_BoxThread;
// The stop that came while the box was up, 0 for none; the handler may run on any thread.
std::atomic<int> g_StopSignal{0};
// One box at a time, so that a stop ends the box that is up.
std::mutex g_BoxMutex;

// Runs in every child right after fork(): async-signal-safe.
void NoteBoxProcess()
{
    if (!g_BoxShown.load() || !pthread_equal(pthread_self(), g_BoxThread))
        return;
    g_Share->box.store(getpid());
    // A stop that came before the fork found no process to end; SDL takes this as a box that failed.
    if (g_Share->stopped.load())
        _exit(1);
}

void EndBoxOnStop(int signal)
{
    g_StopSignal.store(signal);
    g_Share->stopped.store(true);
    const pid_t box = g_Share->box.load();
    if (box > 0)
        kill(box, SIGKILL);
}

bool PrepareBoxShare()
{
    static const bool prepared = []
    {
        void* page =
            mmap(nullptr, sizeof(SBoxShare), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED)
            return false;
        g_Share = new (page) SBoxShare;
        return pthread_atfork(nullptr, nullptr, NoteBoxProcess) == 0;
    }();
    return prepared;
}

// For its lifetime the stop signals end the box; then they get back what handled them before
// (an ignored signal stays ignored), and a stop that came meanwhile is raised again.
class CStopsEndTheBox
{
public:
    CStopsEndTheBox()
    {
        g_Share->box.store(0);
        g_Share->stopped.store(false);
        g_StopSignal.store(0);
        g_BoxThread = pthread_self();
        g_BoxShown.store(true);
        struct sigaction action = {};
        action.sa_handler = EndBoxOnStop;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        for (size_t i = 0; i < std::size(kStopSignals); ++i)
        {
            sigaction(kStopSignals[i], nullptr, &m_Previous[i]);
            m_Replaced[i] =
                m_Previous[i].sa_handler != SIG_IGN && sigaction(kStopSignals[i], &action, nullptr) == 0;
        }
    }
    ~CStopsEndTheBox()
    {
        for (size_t i = 0; i < std::size(kStopSignals); ++i)
        {
            if (m_Replaced[i])
                sigaction(kStopSignals[i], &m_Previous[i], nullptr);
        }
        g_BoxShown.store(false);
        if (const int signal = g_StopSignal.load())
            raise(signal);
    }
    CStopsEndTheBox(const CStopsEndTheBox&) = delete;
    CStopsEndTheBox& operator=(const CStopsEndTheBox&) = delete;

private:
    struct sigaction m_Previous[std::size(kStopSignals)] = {};
    bool m_Replaced[std::size(kStopSignals)] = {};
};

bool ShowSdlBox(const std::string& caption, const std::string& shown)
{
    std::lock_guard<std::mutex> lock(g_BoxMutex);
    std::optional<CStopsEndTheBox> stops;
    if (PrepareBoxShare())
        stops.emplace();
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), shown.c_str(), nullptr) == 0;
}

} // namespace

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
    if (!HasDisplay() || !ShowSdlBox(caption, shown))
        fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

} // namespace plat
