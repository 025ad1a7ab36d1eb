// The game application on the desktop host, headless: a real offscreen window and the OpenGL
// device, on the demo's data.

#include "game/shell/GameApplication.h"

#include "core/Log.h"
#include "core/StandaloneApplicationWindows.h"
#include "core/StringTable.h"
#include "game/shell/ProfileManager.h"
#include "graphics/Renderer.h"
#include "platform/WindowsMessages.h"
#include "tests/game/DemoGame.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/XServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using game::CProfileManager;
using mvtest::CDemoGame;

// Alt+Enter as the host passes it on.
void PressAltEnter()
{
    mv::core::CStandaloneApplicationWindows* host = mv::core::CStandaloneApplicationWindows::GetInstance();
    host->WindowProc(host->GetWindowHandle(), plat::WM_SYSCOMMAND, plat::SC_KEYMENU, 13);
}

TEST(GameApplicationTest, FirstStartMakesOneProfileAndWritesItsFilesAtOnce)
{
    CDemoGame game;
    ASSERT_TRUE(game.Start());
    EXPECT_FALSE(game.App().HadProfiles());
    CProfileManager* profiles = CProfileManager::Instance();
    ASSERT_EQ(profiles->GetProfileCount(), 1u);
    const game::CProfile* profile = profiles->GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(std::u16string(profile->GetName().CStr()),
              std::u16string(mv::core::StringTable::Instance().GetString(11)).substr(0, 15));
    // No settings file: full screen at the desktop size; a narrow desktop narrows the design.
    EXPECT_TRUE(game.App().GetRenderer().IsFullscreen());
    uint32_t width = 0, height = 0;
    game.App().GetRenderer().GetSourceSize(width, height);
    EXPECT_EQ(width, std::min(game.App().GetRenderer().GetWidth(), 1366u));
    EXPECT_EQ(height, 768u);

    // The player and the settings are on disk from the start, not only after a clean quit, so that
    // a game killed in the first session finds its player again; the quit writes them again.
    const std::string uid = profile->GetUid().CStr();
    const std::string settings =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GameSettings screen_mode=\"1\" "
        "preserve_aspect_ratio=\"true\" current_profile_uid=\"" +
        uid + "\" />\n";
    EXPECT_TRUE(std::filesystem::exists(game.SavesFile(uid + ".prf")));
    EXPECT_EQ(mvtest::ReadFileBytes(game.SavesFile("settings.xml")), settings);
    game.Quit();
    EXPECT_TRUE(std::filesystem::exists(game.SavesFile(uid + ".prf")));
    EXPECT_EQ(mvtest::ReadFileBytes(game.SavesFile("settings.xml")), settings);
}

// A full-screen start takes the desktop's size, whatever display modes the system lists (the
// headless display lists none), reaches the main menu, and its log says why it took that size.
TEST(GameApplicationTest, AFullScreenStartReachesTheMainMenuAndLogsWhyItTookItsSize)
{
    CDemoGame game;
    ASSERT_TRUE(game.StartAtMenu());
    ASSERT_TRUE(game.App().GetRenderer().IsFullscreen());
    const uint32_t width = game.App().GetRenderer().GetWidth();
    const uint32_t height = game.App().GetRenderer().GetHeight();
    mv::core::CLog::Instance().Flush();
    const std::string log =
        mvtest::ReadFileBytes((game.PlayerFolder() / "data/Miravolt/Clockmaker/log.mvlog").string());
    const std::string why =
        "full screen " + std::to_string(width) + "x" + std::to_string(height) + ": the desktop's size";
    EXPECT_NE(log.find(why), std::string::npos) << log;
}

TEST(GameApplicationTest, AltEnterSwitchesBetweenWindowAndFullScreen)
{
    CDemoGame game;
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.App().GetRenderer().IsFullscreen());
    const int designWidth = game.App().GetRenderer().GetSourceSize().x;
    PressAltEnter();
    EXPECT_FALSE(game.App().GetRenderer().IsFullscreen());
    EXPECT_EQ(CProfileManager::Instance()->GetScreenMode(), 0u);
    EXPECT_NE(mvtest::ReadFileBytes(game.SavesFile("settings.xml")).find("screen_mode=\"0\""),
              std::string::npos);
    // A window keeps the design width that the full screen set last.
    EXPECT_EQ(game.App().GetRenderer().GetSourceSize().x, designWidth);
    PressAltEnter();
    EXPECT_TRUE(game.App().GetRenderer().IsFullscreen());
    EXPECT_NE(mvtest::ReadFileBytes(game.SavesFile("settings.xml")).find("screen_mode=\"1\""),
              std::string::npos);
}

// A process that has ended and can be looked up no more.
std::string EndedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return std::to_string(child);
}

// The next start also clears what writes cut short by a kill left in the player's folders (a
// temporary beside each of the game's files the write was to replace), and only that: a file of
// the player's own under such a name stays.
TEST(GameApplicationTest, TheNextStartKeepsThePlayerAndTheWindowAndClearsCutWrites)
{
    mvtest::CTempDir player;
    std::string uid;
    {
        CDemoGame game(player.Path());
        ASSERT_TRUE(game.Start());
        uid = CProfileManager::Instance()->GetCurrentProfile()->GetUid().CStr();
        // The level's opening scripts at rest: the quit writes a save.
        game.PlayUntilIdle();
        PressAltEnter();
        game.Quit();
    }
    CDemoGame game(player.Path());
    const std::string save = mvtest::ReadFileBytes(game.SavesFile(uid + ".save"));
    ASSERT_FALSE(save.empty());
    const std::filesystem::path userData =
        std::filesystem::path(game.SavesFile("")).parent_path().parent_path();
    const std::string ended = EndedProcess();
    const struct
    {
        std::filesystem::path path;
        bool removed;
    } files[] = {
        {game.SavesFile(uid + ".save." + ended + ".0.tmp"), true},
        {game.SavesFile(uid + ".prf." + ended + ".1.tmp"), true},
        {userData / ("log.mvlog." + ended + ".2.tmp"), true},
        {userData / ("wallpaper.bmp." + ended + ".3.tmp"), true},
        {game.SavesFile(uid + ".saveb.bp." + ended + ".4.tmp"), true},
        {game.SavesFile("settings.xml." + ended + ".5.tmp"), true},
        {game.SavesFile("notes.txt." + ended + ".6.tmp"), false},
        {game.SavesFile(uid + ".txt." + ended + ".7.tmp"), false},
        {userData / ("photo.png." + ended + ".8.tmp"), false},
        // A writer that still runs (another program's here) may yet rename its file into place.
        {game.SavesFile("settings.xml." + std::to_string(getppid()) + ".0.tmp"), false},
        {game.SavesFile("notes.txt"), false},
    };
    for (const auto& file : files)
        std::ofstream(file.path) << save;

    ASSERT_TRUE(game.StartAtMenu());
    for (const auto& file : files)
        EXPECT_EQ(std::filesystem::exists(file.path), !file.removed) << file.path;
    EXPECT_EQ(mvtest::ReadFileBytes(game.SavesFile(uid + ".save")), save);
    EXPECT_TRUE(game.App().HadProfiles());
    EXPECT_EQ(CProfileManager::Instance()->GetProfileCount(), 1u);
    EXPECT_EQ(std::string(CProfileManager::Instance()->GetCurrentProfile()->GetUid().CStr()), uid);
    EXPECT_FALSE(game.App().GetRenderer().IsFullscreen());
    ASSERT_TRUE(game.EnterPlay());
}

// The entry point itself: "--version" anywhere shows the box (on standard error when headless)
// and ends before anything else runs.
TEST(GameApplicationTest, VersionAnywhereInTheCommandLineShowsOnlyTheBox)
{
    const char* tools = std::getenv("MV_TEST_TOOLS_DIR");
    ASSERT_NE(tools, nullptr);
    mvtest::CTempDir dir;
    const std::string out = dir.File("version.txt");
    const std::string command = "XDG_DATA_HOME=" + dir.File("data") + " '" + std::string(tools) +
                                "/miravolt' x--versiony 2>'" + out + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const std::string text = mvtest::ReadFileBytes(out);
    // The template's title, the engine's banner and the quest engine's, one per line.
    EXPECT_EQ(text, "Version: Quorel HOPA Engine Game Template Rev.\n"
                    "Miravolt Framework Library 1.4.2:14138 (stable, branches)\n"
                    "Miravolt Framework Quest Engine 2.1.2:14090 (stable, branches)\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("data/Miravolt")));
}

// A display number no X server listens on.
std::string UnusedDisplay()
{
    struct stat info;
    for (int number = 900 + getpid() % 50;; ++number)
    {
        if (stat(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), &info) != 0)
            return ":" + std::to_string(number);
    }
}

// The time in a log line's prefix "[hh:mm:ss:mmm]", in ms; -1 when the line is not in the log.
long LoggedMs(const std::string& log, const std::string& text)
{
    const size_t at = log.find(text);
    const size_t start = at == std::string::npos ? at : log.rfind("\n[", at);
    int h = 0, m = 0, s = 0, ms = 0;
    if (start == std::string::npos || sscanf(log.c_str() + start + 1, "[%d:%d:%d:%d]", &h, &m, &s, &ms) != 4)
        return -1;
    return ((h * 60L + m) * 60L + s) * 1000L + ms;
}

// A start on a display that cannot be opened waits for it, then gives up: the player is told, the
// status says the start failed, and the log shows when it waited and when it gave up.
TEST(GameApplicationTest, AStartWithoutADisplayFailsAndItsLogTellsWhenItWaited)
{
    const char* tools = std::getenv("MV_TEST_TOOLS_DIR");
    ASSERT_NE(tools, nullptr);
    mvtest::CTempDir dir;
    const std::string err = dir.File("err.txt");
    const std::string command = "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=" + UnusedDisplay() +
                                " XDG_DATA_HOME=" + dir.File("data") + " '" + std::string(tools) +
                                "/miravolt' 2>'" + err + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(mvtest::ReadFileBytes(err).find("Error: The game cannot open the display."), std::string::npos)
        << mvtest::ReadFileBytes(err);
    const std::string log = mvtest::ReadFileBytes(dir.File("data/Miravolt/Clockmaker/log.mvlog"));
    const long waiting = LoggedMs(log, "cannot be opened yet; waiting for it");
    const long gaveUp = LoggedMs(log, "no display could be opened");
    ASSERT_GE(waiting, 0) << log;
    // Nineteen pauses of 250 ms lie between the two lines, however fast the machine.
    EXPECT_GE(gaveUp - waiting, 19 * 250) << log;
}

// The real program as a player runs it: on an X server of the test's own (the game's own log tells the
// player's folders apart), with a runtime folder of its own, so that it never meets a copy of the
// game started elsewhere.
struct SPlayerDesktop
{
    SPlayerDesktop() { std::filesystem::create_directories(dir.Path() / "run"); }

    // For a machine whose OpenAL driver is `soundDriver`.
    std::vector<std::string> Environment(const std::string& soundDriver) const
    {
        return {"SDL_VIDEODRIVER",
                "WAYLAND_DISPLAY",
                "DISPLAY=" + server.Display(),
                "ALSOFT_DRIVERS=" + soundDriver,
                "XDG_DATA_HOME=" + dir.File("data"),
                "XDG_RUNTIME_DIR=" + dir.File("run")};
    }
    // The log as far as the game has written it out.
    std::string Log() const { return mvtest::ReadFileBytes(dir.File("data/Miravolt/Clockmaker/log.mvlog")); }

    mvtest::CXServer server{"1366x768x24"};
    mvtest::CTempDir dir;
};

std::string Program()
{
    const char* tools = std::getenv("MV_TEST_TOOLS_DIR");
    return tools ? std::string(tools) + "/miravolt" : "";
}

// Without a sound device the game tells the player in a box over its first logo. A stop asked for
// while the box is up (the system's SIGTERM) ends the game at once, as a stop does in play: the box
// closes, and the game leaves and ends with a success status.
TEST(GameApplicationTest, AStopWhileTheNoSoundBoxIsUpEndsTheGameAsALeave)
{
    ASSERT_FALSE(Program().empty());
    SPlayerDesktop desktop;
    if (!desktop.server.IsRunning())
        GTEST_SKIP() << "no X server of the test's own (Xvfb) started";
    const std::string output = desktop.dir.File("output.txt");
    mvtest::CChildProcess game({Program()}, desktop.Environment("none"), output);
    ASSERT_TRUE(game.IsStarted());
    // The box is up: the game has written it to its log, and SDL shows it in a process of its own.
    const std::string box = "message: Cannot initialize audio subsystem.";
    mvtest::WaitUntil(
        [&] {
            return !game.IsRunning() ||
                   (desktop.Log().find(box) != std::string::npos && !game.Children().empty());
        });
    ASSERT_TRUE(game.IsRunning()) << desktop.Log() << mvtest::ReadFileBytes(output);
    ASSERT_FALSE(game.Children().empty()) << "no box came up\n"
                                          << desktop.Log() << mvtest::ReadFileBytes(output);
    kill(game.Pid(), SIGTERM);
    const std::optional<int> status = game.WaitForEnd();
    ASSERT_TRUE(status.has_value()) << "the stop was ignored while the box was up\n" << desktop.Log();
    ASSERT_TRUE(WIFEXITED(*status)) << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 0) << mvtest::ReadFileBytes(output);
    // It ended through the game's leave, which shuts the game down in order.
    const std::string log = desktop.Log();
    EXPECT_NE(log.find("shutdown complete", log.find(box)), std::string::npos) << log;
}

// A second start while the game runs hands over to it: the running game is woken (its window comes to
// the front) and plays on, and the second copy ends at once with a success status, for nothing failed.
TEST(GameApplicationTest, ASecondStartWakesTheRunningGameAndEndsWithSuccess)
{
    ASSERT_FALSE(Program().empty());
    SPlayerDesktop desktop;
    if (!desktop.server.IsRunning())
        GTEST_SKIP() << "no X server of the test's own (Xvfb) started";
    mvtest::CChildProcess first({Program()}, desktop.Environment("null"), desktop.dir.File("first.txt"));
    ASSERT_TRUE(first.IsStarted());
    // The running game listens for a second start.
    mvtest::WaitUntil(
        [&]
        { return !first.IsRunning() || std::filesystem::exists(desktop.dir.File("run/NotifyClockmaker")); });
    ASSERT_TRUE(first.IsRunning()) << mvtest::ReadFileBytes(desktop.dir.File("first.txt"));

    mvtest::CChildProcess second({Program()}, desktop.Environment("null"), desktop.dir.File("second.txt"));
    ASSERT_TRUE(second.IsStarted());
    const std::optional<int> status = second.WaitForEnd();
    ASSERT_TRUE(status.has_value()) << "the second copy runs on";
    ASSERT_TRUE(WIFEXITED(*status)) << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 0) << mvtest::ReadFileBytes(desktop.dir.File("second.txt"));
    EXPECT_TRUE(first.IsRunning());

    // The first copy takes the wake-up before the stop that follows it, and then leaves as on any
    // stop; its log is its own still (the second copy never opened it).
    kill(first.Pid(), SIGTERM);
    const std::optional<int> firstStatus = first.WaitForEnd();
    ASSERT_TRUE(firstStatus.has_value()) << "the running game ignored a stop";
    ASSERT_TRUE(WIFEXITED(*firstStatus)) << *firstStatus;
    EXPECT_EQ(WEXITSTATUS(*firstStatus), 0) << mvtest::ReadFileBytes(desktop.dir.File("first.txt"));
    const std::string log = desktop.Log();
    const size_t woken = log.find("another start of the game woke it");
    EXPECT_NE(woken, std::string::npos) << log;
    EXPECT_LT(woken, log.find("shutdown...")) << log;
    EXPECT_EQ(log.find("app init..."), log.rfind("app init...")) << log;
}

} // namespace
