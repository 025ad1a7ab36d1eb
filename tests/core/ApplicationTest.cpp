/*
 * Tests CApplication against a fake host and a fake GPU adapter: configuration read from game.xml,
 * random seeding, window titles, the order of init and shutdown, single-instance start, window
 * messages, screen and display modes, window fitting, cursor clipping and the per-frame tick. It
 * also checks CFpsCounter and CRenderer::CalculateAspect. Each test gets its own folder, and SetUp
 * and TearDown reset the process-wide string table, graphics device and input functions. Pause
 * counts are read before a test acts, because the time system, log and input player are shared by
 * the whole process. Send plays the host's part: it stores the message in the host, lets the
 * application handle it, and returns the result left there.
 */
#include "core/Application.h"

#include "core/FileSystem.h"
#include "core/FpsCounter.h"
#include "core/InputPlayer.h"
#include "core/InputRecord.h"
#include "core/InputReplayHooks.h"
#include "core/Log.h"
#include "core/Point.h"
#include "core/PointF.h"
#include "core/Random.h"
#include "core/StringTable.h"
#include "core/SystemIntegration.h"
#include "core/TextConversion.h"
#include "core/TimeGroup.h"
#include "core/TimeSystem.h"
#include "graphics/D3DDevice.h"
#include "graphics/Renderer.h"
#include "gui/BaseWindow.h"
#include "platform/Input.h"
#include "platform/WindowsMessages.h"
#include "platform/gpu/FakeAdapter.h"
#include "sound/AudioManager.h"
#include "sound/AudioManagerHooks.h"
#include "tests/support/AppFolder.h"
#include "tests/support/FakeHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using mv::core::CApplication;
using mv::core::CPoint;
using mv::core::CRect;
using mv::core::SWindowMessage;
using mv::graphics::DisplayMode;

using mvtest::CFakeHost;

// An application that counts its hooks.
class CTestApplication : public CApplication
{
public:
    // Each override only records its call, so tests can see which hooks the application ran, with
    // what values and how often.
    void OnQuit() override { ++quits; }
    void OnActivate(bool active) override { activations.push_back(active); }
    void OnScreenModeChanged(bool fullScreen, bool, uint32_t width, uint32_t height) override
    {
        changes.push_back({fullScreen, width, height});
    }
    void Update() override { ++updates; }

    struct SChange
    {
        bool fullScreen;
        uint32_t width;
        uint32_t height;
    };

    int quits = 0;
    int updates = 0;
    std::vector<bool> activations;
    std::vector<SChange> changes;
};

// Read by the adapter factory each time a device makes its adapter; a test sets it before Init to
// choose the listed display modes.
std::vector<plat::gpu::SDisplayMode> g_AdapterModes;

// Each test runs in a folder of its own: the data ("game.xml") in the working folder, the
// user-data and runtime folders below it. Devices are fakes.
class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Enter());
        // The string table, device and time system outlive a test, so the table is emptied and the
        // device released before this test's adapter factory is installed.
        mv::core::StringTable::Instance().Release();
        g_AdapterModes.clear();
        mv::graphics::CD3DDevice::Instance()->Release(false);
        mv::graphics::CD3DDevice::Instance()->SetAdapterFactory(
            []
            {
                auto adapter = std::make_unique<plat::gpu::CFakeAdapter>();
                adapter->SetModes(g_AdapterModes);
                return adapter;
            });
    }

    void TearDown() override
    {
        // Tests replace getAsyncKeyState to fake held modifiers; resetting here keeps that from
        // reaching the next test.
        plat::ResetInputFunctions();
        mv::graphics::CD3DDevice::Instance()->Release(false);
        m_Folder.Leave();
    }

    // An empty string leaves the settings element without attributes, the case where every default
    // stays.
    void WriteGame(const std::string& attributes)
    {
        m_Folder.Dir().Write("game.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<game><settings " +
                                             attributes + "/></game>");
    }

    // The replay file "replay": one mouse move to (x, y). Returns its path.
    std::string WriteReplayOfOneMove(int16_t x, int16_t y)
    {
        mv::core::SInputRecord move;
        move.type = mv::core::INPUT_MOUSE_MOVE;
        move.x = x;
        move.y = y;
        const std::vector<uint8_t> bytes = mv::core::EncodeInputFile({move});
        return m_Folder.Dir().Write("replay", std::string(bytes.begin(), bytes.end()));
    }

    std::string UserFolder(const std::string& company, const std::string& product) const
    {
        return (m_Folder.Dir().Path() / "data" / company / product).string();
    }

    // Hands one message to the application as the host would.
    static int32_t Send(CApplication& app, CFakeHost& host, uint32_t message, uint32_t wParam = 0,
                        int32_t lParam = 0)
    {
        // The tests expect 77 as the result wherever the message also reached the host's default
        // handler.
        host.current = SWindowMessage{nullptr, message, wParam, lParam, 0, 1};
        app.OnWindowMessage();
        return host.current.result;
    }

    // This is a process-wide count, so tests compare it with a value read before they act.
    static int PauseCount() { return mv::core::CTimeSystem::Instance().GetRootGroup()->GetPauseCount(); }

    // Game time moves on by `ms`, whatever readings earlier tests gave the process's time system: a
    // pause and resume at a reading of our own first drop the time since its last update.
    static void StepGameTime(double ms)
    {
        mv::core::CTimeSystem& time = mv::core::CTimeSystem::Instance();
        const double now = 1.0e7;
        time.PauseAt(true, now);
        time.PauseAt(false, now);
        // For example, ms = 100000 updates at 10,100,000 and moves game time on by 100 seconds.
        time.UpdateAt(now + ms);
    }

    mvtest::CAppFolder m_Folder;
};

TEST_F(ApplicationTest, ReadsTheConfigurationAndMakesThePrivateUserDataFolder)
{
    // version 102 and debug 3 come back as numbers; no window size is given here, so 1024 x 768 is
    // the default.
    WriteGame("company=\"Acme Games\" product=\"Lantern\" version=\"102\" debug=\"3\"");
    CApplication app;
    EXPECT_EQ(CApplication::GetInstance(), &app);
    EXPECT_EQ(app.GetCompany(), u"Acme Games");
    EXPECT_EQ(app.GetProduct(), u"Lantern");
    EXPECT_EQ(app.GetVersion(), 102u);
    EXPECT_EQ(app.GetDebugLevel(), 3);
    const std::string folder = UserFolder("Acme Games", "Lantern");
    EXPECT_EQ(app.GetUserDataPath(), mv::core::Utf8ToWide(folder));
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    const auto rights = std::filesystem::status(folder).permissions();
    // The owner has read, write and search rights, and group and others have none: mode 0700.
    EXPECT_EQ(rights & std::filesystem::perms::all, std::filesystem::perms::owner_all);
    uint32_t width = 0, height = 0;
    app.GetWindowSize(width, height);
    EXPECT_EQ(width, 1024u);
    EXPECT_EQ(height, 768u);
    EXPECT_EQ(app.GetState(), uint32_t(CApplication::StateCreated));
}

TEST_F(ApplicationTest, AFixedSeedRepeatsTheRandomNumbersAndZeroGoesBackToTheClock)
{
    // The reference: the first random number after seeding with a given value.
    auto firstAfter = [](unsigned seed)
    {
        mv::core::SeedRand(seed);
        return mv::core::Rand();
    };
    CApplication::SetRandomSeed(77);
    int fixed = 0;
    {
        CApplication app;
        // This is the first number drawn after construction, so the application must already have
        // seeded the generator.
        fixed = mv::core::Rand();
    }
    EXPECT_EQ(fixed, firstAfter(77));
    CApplication::SetRandomSeed(0);
    // The clock can tick between these two readings, so a seed from either second is accepted.
    const auto before = static_cast<unsigned>(std::time(nullptr));
    int clock = 0;
    {
        CApplication app;
        clock = mv::core::Rand();
    }
    const auto after = static_cast<unsigned>(std::time(nullptr));
    EXPECT_TRUE(clock == firstAfter(before) || clock == firstAfter(after));
}

TEST_F(ApplicationTest, TitleRules)
{
    struct SCase
    {
        const char* attributes;
        const char16_t* title;
    };
    // The numbers split as version / 100 and version % 100, so 102 shows as 1.2 and 1510 as 15.10;
    // full_version replaces the number, window_title replaces the whole title, and an empty
    // product still leaves the space before 0.0.
    const SCase cases[] = {
        {"product=\"Lantern\" version=\"102\"", u"Lantern 1.2"},
        {"product=\"Lantern\" version=\"1510\"", u"Lantern 15.10"},
        {"product=\"Lantern\" version=\"102\" full_version=\"1.0.2 beta\"", u"Lantern 1.0.2 beta"},
        {"product=\"Lantern\" version=\"102\" window_title=\"The Lantern\"", u"The Lantern"},
        {"", u" 0.0"},
    };
    for (const SCase& c : cases)
    {
        // Each application is made after its file is written, so each case reads its own settings.
        WriteGame(c.attributes);
        CApplication app;
        EXPECT_EQ(app.GetWindowTitle(), c.title) << c.attributes;
    }
}

TEST_F(ApplicationTest, WithoutGameXmlTheDefaultsStay)
{
    CApplication app;
    EXPECT_EQ(app.GetWindowTitle(), u" 0.0");
    EXPECT_TRUE(app.GetProduct().empty());
    EXPECT_EQ(app.GetVersion(), 0u);
    EXPECT_EQ(app.GetDebugLevel(), 0);
}

TEST_F(ApplicationTest, LogLinesInOrderAndShutdownRunsOnce)
{
    WriteGame("company=\"Acme\" product=\"Lantern\"");
    CFakeHost host;
    const std::string log = UserFolder("Acme", "Lantern") + "/log.mvlog";
    {
        CApplication app;
        app.SetSystemIntegration(&host);
        ASSERT_TRUE(app.Init());
        // The second Shutdown must do nothing: the host sees one call and the log one shutdown
        // line.
        app.Shutdown();
        app.Shutdown();
        EXPECT_TRUE(app.IsShutDown());
        EXPECT_EQ(app.GetState(), uint32_t(CApplication::StateShutDown));
    }
    EXPECT_EQ(host.shutdownCalls, 1);
    // The log is the process's: it may begin with what earlier applications of the process wrote.
    const std::string whole = mvtest::ReadFileBytes(log);
    // If the line is missing, rfind gives npos, which is clamped to the size, so substr yields an
    // empty text and the search below fails instead of throwing.
    const std::string text = whole.substr(std::min(whole.size(), whole.rfind("[app][1]: app created")));
    size_t at = 0;
    for (const char* line :
         {"[app][1]: app created", "[app][1]: app init...", "[app][1]: app init complete...",
          "[app][0]: shutdown...", "[app][1]: shutdown complete...", "[app][1]: app destroyed"})
    {
        // Each line is searched from just past the previous one, so the lines must appear in this
        // order.
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << text;
        at = found + 1;
    }
    // A second "shutdown..." after the first would mean the second Shutdown ran again.
    EXPECT_EQ(text.find("shutdown...", text.find("shutdown...") + 1), std::string::npos) << text;
}

TEST_F(ApplicationTest, ASecondInstanceFailsInitAndLeavesTheLogAlone)
{
    WriteGame("company=\"Acme\" product=\"Lantern\"");
    const std::string log = UserFolder("Acme", "Lantern") + "/log.mvlog";
    // A line already in the log; finding it alone afterwards shows the second start left the log
    // untouched.
    m_Folder.Dir().Write("data/Acme/Lantern/log.mvlog", "first instance\n");
    CFakeHost host;
    // The host reports that another instance is already running.
    host.singleInstance = false;
    CApplication app;
    app.SetSystemIntegration(&host);
    EXPECT_FALSE(app.Init());
    // It woke the running game: a start that ends with a success status.
    EXPECT_TRUE(app.IsHandedToRunningInstance());
    EXPECT_EQ(host.initCalls, 0);
    EXPECT_EQ(mvtest::ReadFileBytes(log), "first instance\n");
}

TEST_F(ApplicationTest, HostInitFailureFailsInit)
{
    WriteGame("company=\"Acme\" product=\"Lantern\"");
    CFakeHost host;
    host.initResult = false;
    CApplication app;
    app.SetSystemIntegration(&host);
    EXPECT_FALSE(app.Init());
    EXPECT_FALSE(app.IsHandedToRunningInstance());
    app.Shutdown();
    // Flushed first, so the file read below holds every line written so far.
    mv::core::CLog::Instance().Flush();
    EXPECT_NE(mvtest::ReadFileBytes(UserFolder("Acme", "Lantern") + "/log.mvlog")
                  .find("[app][3]: error in m_SystemIntegration->Init"),
              std::string::npos);
}

TEST_F(ApplicationTest, InitHandsAllOnDemandToTheManagers)
{
    // all_on_demand="0" must reach the texture manager's hook and the audio manager's hook, once
    // each, as false.
    WriteGame("all_on_demand=\"0\"");
    CFakeHost host;
    CApplication app;
    app.SetSystemIntegration(&host);
    std::vector<bool> seen;
    app.GetHooks().textureManagerSetAllOnDemand = [&](bool on) { seen.push_back(on); };
    app.GetHooks().audioManagerSetPreloadSounds = [&](bool on) { seen.push_back(on); };
    ASSERT_TRUE(app.Init());
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
}

TEST_F(ApplicationTest, TheAudioManagerTakesTheDebugLevelAndSoundStopsAfterTheRootWindows)
{
    WriteGame("debug=\"3\"");
    CFakeHost host;
    CApplication app;
    app.SetSystemIntegration(&host);
    mv::sound::InstallAudioManagerHooks(app);
    ASSERT_TRUE(app.Init());
    EXPECT_EQ(mv::sound::CAudioManager::Instance().GetDebugLevel(), 3);

    std::vector<std::string> order;
    // The installed hook is kept and called from the wrapper so sound still stops; the wrapper
    // records the application's state at that moment.
    auto stopSound = app.GetHooks().audioManagerShutdown;
    ASSERT_TRUE(stopSound);
    app.GetHooks().audioManagerShutdown = [&]
    {
        order.push_back(app.GetRootWindow() ? "root still held" : "sound stopped");
        order.push_back(host.shutdownCalls == 0 ? "before the host" : "after the host");
        stopSound();
    };
    app.Shutdown();
    // The root window is released before sound stops, and sound stops before the host shuts down.
    EXPECT_EQ(order, (std::vector<std::string>{"sound stopped", "before the host"}));
}

TEST_F(ApplicationTest, DeactivationPausesOnceAndReactivationResumesOnce)
{
    CFakeHost host;
    CTestApplication app;
    app.SetSystemIntegration(&host);
    int soundPauses = 0, soundResumes = 0;
    app.GetHooks().audioManagerPauseAll = [&](bool pause) { ++(pause ? soundPauses : soundResumes); };
    const int pausesBefore = PauseCount();

    // Deactivation pauses game time and sound once, shows the cursor, and does not go to the
    // default handler.
    EXPECT_EQ(Send(app, host, plat::WM_ACTIVATEAPP, 0), 0);
    EXPECT_FALSE(app.IsActive());
    EXPECT_EQ(PauseCount(), pausesBefore + 1);
    EXPECT_EQ(soundPauses, 1);
    EXPECT_EQ(host.shownCursor, std::vector<bool>{true});
    EXPECT_EQ(host.defaultCalls, 0);

    // Minimizing while already inactive adds no second pause.
    Send(app, host, plat::WM_SIZE, plat::SIZE_MINIMIZED);
    EXPECT_EQ(PauseCount(), pausesBefore + 1);
    EXPECT_EQ(soundPauses, 1);

    // Restoring and then reactivating takes the pause back and resumes sound once.
    Send(app, host, plat::WM_SIZE, plat::SIZE_RESTORED);
    Send(app, host, plat::WM_ACTIVATEAPP, 1);
    EXPECT_TRUE(app.IsActive());
    EXPECT_EQ(PauseCount(), pausesBefore);
    EXPECT_EQ(soundPauses, 1);
    EXPECT_EQ(soundResumes, 1);
    EXPECT_EQ(app.activations, (std::vector<bool>{false, true}));
}

// The clock is the process's: an application that ends while deactivated gives back the pause it
// made, so the next one (a restart in the same process) does not start frozen.
TEST_F(ApplicationTest, AnApplicationEndedWhileInactiveLeavesTheClockRunning)
{
    const int pausesBefore = PauseCount();
    {
        CFakeHost host;
        CTestApplication app;
        app.SetSystemIntegration(&host);
        Send(app, host, plat::WM_ACTIVATEAPP, 0);
        ASSERT_EQ(PauseCount(), pausesBefore + 1);
    }
    EXPECT_EQ(PauseCount(), pausesBefore);
}

TEST_F(ApplicationTest, SessionLockDeactivatesWithoutChangingIsActive)
{
    CFakeHost host;
    CTestApplication app;
    app.SetSystemIntegration(&host);
    // A locked session tells the application's hooks it is inactive, yet IsActive stays true;
    // unlocking reports it active again.
    EXPECT_EQ(Send(app, host, plat::WM_WTSSESSION_CHANGE, plat::WTS_SESSION_LOCK), 0);
    EXPECT_EQ(app.activations, std::vector<bool>{false});
    EXPECT_TRUE(app.IsActive());
    Send(app, host, plat::WM_WTSSESSION_CHANGE, plat::WTS_SESSION_UNLOCK);
    EXPECT_EQ(app.activations, (std::vector<bool>{false, true}));
}

TEST_F(ApplicationTest, MaximizingRestoresInstead)
{
    CFakeHost host;
    CTestApplication app;
    app.SetSystemIntegration(&host);
    // Maximizing posts a restore command to the window instead of passing the message on.
    Send(app, host, plat::WM_SIZE, plat::SIZE_MAXIMIZED);
    ASSERT_EQ(host.posted.size(), 1u);
    EXPECT_EQ(host.posted[0].first, plat::WM_SYSCOMMAND);
    EXPECT_EQ(host.posted[0].second, plat::SC_RESTORE);
    EXPECT_EQ(host.defaultCalls, 0);
}

TEST_F(ApplicationTest, CloseQuitsAndTheMenuKeyDoesNothing)
{
    CFakeHost host;
    CTestApplication app;
    app.SetSystemIntegration(&host);
    // Close runs OnQuit, asks the host to quit, and still reaches the default handler.
    EXPECT_EQ(Send(app, host, plat::WM_CLOSE), 77);
    EXPECT_EQ(app.quits, 1);
    EXPECT_EQ(host.quitRequests, 1);
    EXPECT_EQ(host.defaultCalls, 1);
    // The menu-key command is swallowed; other system commands, such as minimize, reach the
    // default handler.
    Send(app, host, plat::WM_SYSCOMMAND, plat::SC_KEYMENU);
    EXPECT_EQ(host.defaultCalls, 1);
    Send(app, host, plat::WM_SYSCOMMAND, plat::SC_MINIMIZE);
    EXPECT_EQ(host.defaultCalls, 2);
}

// Reports Alt and Control as held and every other key as up.
uint16_t AltAndControlDown(uint32_t key)
{
    return (key == plat::VK_MENU || key == plat::VK_CONTROL) ? plat::KEY_STATE_DOWN : 0;
}

TEST_F(ApplicationTest, AltControlPTogglesReplayAndSwallowsTheKey)
{
    CFakeHost host;
    CTestApplication app;
    app.SetSystemIntegration(&host);
    bool playing = false;
    std::string loaded;
    app.GetHooks().inputPlayerIsActive = [&] { return playing; };
    app.GetHooks().inputPlayerLoadAndStart = [&](const char* file)
    {
        loaded = file;
        playing = true;
    };
    app.GetHooks().inputPlayerStop = [&] { playing = false; };

    // Without the modifiers the key is an ordinary one.
    EXPECT_EQ(Send(app, host, plat::WM_KEYDOWN, 0x50), 77);
    EXPECT_TRUE(loaded.empty());

    plat::InputFunctions().getAsyncKeyState = AltAndControlDown;
    // With Alt and Control held, P loads and starts the file named "replay" and returns 1 instead
    // of passing the key on.
    EXPECT_EQ(Send(app, host, plat::WM_KEYDOWN, 0x50), 1);
    EXPECT_EQ(loaded, "replay");
    EXPECT_TRUE(playing);
    // While playing, another key with the modifiers stops playback, and that key is also
    // swallowed.
    EXPECT_EQ(Send(app, host, plat::WM_KEYDOWN, 0x70), 1);
    EXPECT_FALSE(playing);
    // The one default call is the unmodified P from the start.
    EXPECT_EQ(host.defaultCalls, 1);
    // A key with the modifiers that is not a replay key goes on as usual.
    EXPECT_EQ(Send(app, host, plat::WM_KEYDOWN, 0x51), 77);
}

TEST_F(ApplicationTest, InstalledReplayHooksPlayTheReplayFileAndMoveTheCursor)
{
    WriteReplayOfOneMove(30, 40);
    CFakeHost host;
    CTestApplication app;
    app.SetSystemIntegration(&host);
    mv::core::InstallInputReplayHooks(app);
    mv::core::SApplicationHooks& hooks = app.GetHooks();
    plat::InputFunctions().getAsyncKeyState = AltAndControlDown;

    EXPECT_EQ(Send(app, host, plat::WM_KEYDOWN, 0x50), 1);
    EXPECT_TRUE(hooks.inputPlayerIsActive());
    // The replay holds the one mouse move written above.
    EXPECT_EQ(mv::core::CInputPlayer::Instance().GetCount(), 1u);
    // This is far past the only record, so one update plays it and the playback ends.
    StepGameTime(100000.0);
    hooks.inputPlayerUpdate(&app.GetInputRouter());
    // Design units are window pixels here (no letterbox); the host adds the client origin.
    EXPECT_EQ(host.cursorSets, (std::vector<CPoint>{CPoint(130, 90)}));
    EXPECT_FALSE(hooks.inputPlayerIsActive());

    // The second replay key starts playback again and then stops it, toggling on each press.
    EXPECT_EQ(Send(app, host, plat::WM_KEYDOWN, 0x70), 1);
    EXPECT_TRUE(hooks.inputPlayerIsActive());
    EXPECT_EQ(Send(app, host, plat::WM_KEYDOWN, 0x70), 1);
    EXPECT_FALSE(hooks.inputPlayerIsActive());
    // The player is process-wide; clearing it keeps this recording out of later tests.
    mv::core::CInputPlayer::Instance().Clear();
}

TEST_F(ApplicationTest, TheReplayKeyWithoutAReplayFileReplaysNothing)
{
    const std::string replay = WriteReplayOfOneMove(30, 40);
    CFakeHost host;
    CTestApplication app;
    app.SetSystemIntegration(&host);
    mv::core::InstallInputReplayHooks(app);
    mv::core::SApplicationHooks& hooks = app.GetHooks();
    plat::InputFunctions().getAsyncKeyState = AltAndControlDown;
    EXPECT_EQ(Send(app, host, plat::WM_KEYDOWN, 0x50), 1);
    StepGameTime(100000.0);
    hooks.inputPlayerUpdate(&app.GetInputRouter());
    ASSERT_FALSE(hooks.inputPlayerIsActive());
    host.cursorSets.clear();

    // The file is gone: the key must not play the recording that was loaded before.
    std::filesystem::remove(replay);
    // The key is still swallowed, but with nothing loaded no cursor moves.
    EXPECT_EQ(Send(app, host, plat::WM_KEYDOWN, 0x50), 1);
    StepGameTime(100000.0);
    hooks.inputPlayerUpdate(&app.GetInputRouter());
    EXPECT_TRUE(host.cursorSets.empty());
    EXPECT_FALSE(hooks.inputPlayerIsActive());
    mv::core::CInputPlayer::Instance().Clear();
}

TEST_F(ApplicationTest, AfterShutdownMessagesGoStraightToTheDefaultHandler)
{
    CFakeHost host;
    CTestApplication app;
    app.SetSystemIntegration(&host);
    app.Shutdown();
    // After Shutdown, neither message reaches the application's hooks; both go only to the default
    // handler.
    Send(app, host, plat::WM_CLOSE);
    Send(app, host, plat::WM_ACTIVATEAPP, 0);
    EXPECT_EQ(app.quits, 0);
    EXPECT_TRUE(app.activations.empty());
    EXPECT_EQ(host.defaultCalls, 2);
}

TEST(ApplicationDisplayModeTest, MatchesSizeEitherWayAndPrefersTheDepth)
{
    using Modes = std::vector<DisplayMode>;
    struct SCase
    {
        Modes modes;
        uint32_t width, height;
        bool is32Bit;
        uint32_t wantWidth, wantHeight;
        bool want32Bit;
    };
    // The third value is the 32-bit flag the cases expect back.
    const Modes listed = {{800, 600, 1}, {1024, 768, 0}, {1024, 768, 1}, {1280, 720, 1}};
    // An exact match keeps size and depth; 768 x 1024 matches the listed 1024 x 768 and keeps the
    // requested orientation; 800 x 600 is listed only at 32 bits, so the depth changes; unlisted
    // 1366 x 768 takes the last listed mode; and a list of one mode gives that mode at its own
    // depth.
    const SCase cases[] = {
        {listed, 1024, 768, true, 1024, 768, true}, {listed, 1024, 768, false, 1024, 768, false},
        {listed, 768, 1024, true, 768, 1024, true}, {listed, 800, 600, false, 800, 600, true},
        {listed, 1366, 768, true, 1280, 720, true}, {Modes{{1280, 720, 0}}, 640, 480, true, 1280, 720, false},
    };
    for (const SCase& c : cases)
    {
        uint32_t width = c.width, height = c.height;
        bool is32Bit = c.is32Bit;
        EXPECT_TRUE(CApplication::MatchDisplayMode(c.modes, width, height, is32Bit));
        EXPECT_EQ(width, c.wantWidth) << c.width << "x" << c.height;
        EXPECT_EQ(height, c.wantHeight) << c.width << "x" << c.height;
        EXPECT_EQ(is32Bit, c.want32Bit) << c.width << "x" << c.height;
    }
    uint32_t width = 640, height = 480;
    bool is32Bit = true;
    // An empty list fails and leaves the width as it was.
    EXPECT_FALSE(CApplication::MatchDisplayMode({}, width, height, is32Bit));
    EXPECT_EQ(width, 640u);
}

TEST_F(ApplicationTest, FullScreenAtZeroSizeTakesTheDesktopAndUnlistedSizesTheLastMode)
{
    g_AdapterModes = {{1280, 720, 60, plat::gpu::FMT_X8R8G8B8},
                      {1920, 1080, 60, plat::gpu::FMT_X8R8G8B8},
                      {1600, 900, 60, plat::gpu::FMT_X8R8G8B8}};
    CFakeHost host;
    CTestApplication app;
    app.SetSystemIntegration(&host);
    ASSERT_TRUE(app.Init());
    const int pausesBefore = PauseCount();
    // Full screen at zero size must come out at 1920 x 1080 and 32 bits, and report the change to
    // the application once.
    EXPECT_TRUE(app.SetScreenMode(true, false, 0, 0));
    ASSERT_EQ(host.modes.size(), 1u);
    EXPECT_TRUE(host.modes[0].fullScreen);
    EXPECT_TRUE(host.modes[0].is32Bit);
    EXPECT_EQ(host.modes[0].width, 1920u);
    EXPECT_EQ(host.modes[0].height, 1080u);
    EXPECT_TRUE(app.GetRenderer().IsFullscreen());
    ASSERT_EQ(app.changes.size(), 1u);
    EXPECT_EQ(app.changes[0].width, 1920u);
    // A desktop-size request is no window size to come back to.
    uint32_t width = 0, height = 0;
    app.GetWindowSize(width, height);
    EXPECT_EQ(width, 1024u);

    // 1366 x 768 is not listed, so the last listed mode, 1600 x 900, is used; the window size
    // still remembers the 1366 x 768 that was asked for.
    EXPECT_TRUE(app.SetScreenMode(true, true, 1366, 768));
    EXPECT_EQ(host.modes[1].width, 1600u);
    EXPECT_EQ(host.modes[1].height, 900u);
    EXPECT_EQ(app.GetRenderer().GetWidth(), 1600u);
    app.GetWindowSize(width, height);
    EXPECT_EQ(width, 1366u);
    EXPECT_EQ(height, 768u);

    // The same mode again changes nothing.
    EXPECT_FALSE(app.SetScreenMode(true, true, 1366, 768));
    EXPECT_EQ(app.changes.size(), 2u);
    EXPECT_EQ(PauseCount(), pausesBefore);
}

// The full-screen window covers the desktop at the desktop's own mode, so a list of modes read
// without the desktop's (or none at all) must not shrink the game into a mode it does not fill.
TEST_F(ApplicationTest, FullScreenAtTheDesktopSizeKeepsItWhateverTheModesListedAndSaysWhy)
{
    WriteGame("company=\"Acme\" product=\"Lantern\"");
    using Modes = std::vector<plat::gpu::SDisplayMode>;
    // The lists are: no modes, only a smaller one, larger and smaller without the desktop's, and a
    // list holding the desktop's 1366 x 768.
    const Modes lists[] = {
        {},
        {{1024, 768, 60, plat::gpu::FMT_X8R8G8B8}},
        {{1920, 1080, 60, plat::gpu::FMT_X8R8G8B8}, {1024, 768, 60, plat::gpu::FMT_X8R8G8B8}},
        {{1366, 768, 60, plat::gpu::FMT_X8R8G8B8}, {1024, 768, 60, plat::gpu::FMT_X8R8G8B8}}};
    for (const Modes& modes : lists)
    {
        g_AdapterModes = modes;
        CFakeHost host;
        host.desktopWidth = 1366;
        host.desktopHeight = 768;
        {
            CTestApplication app;
            app.SetSystemIntegration(&host);
            ASSERT_TRUE(app.Init());
            app.SetScreenMode(true, true, 0, 0);
            ASSERT_EQ(host.modes.size(), 1u);
            EXPECT_TRUE(host.modes[0].fullScreen);
            EXPECT_EQ(host.modes[0].width, 1366u) << modes.size() << " modes listed";
            EXPECT_EQ(host.modes[0].height, 768u);
            EXPECT_EQ(app.GetRenderer().GetWidth(), 1366u);
            EXPECT_EQ(app.GetRenderer().GetHeight(), 768u);
        }
        const std::string whole = mvtest::ReadFileBytes(UserFolder("Acme", "Lantern") + "/log.mvlog");
        const std::string text = whole.substr(std::min(whole.size(), whole.rfind("[app][1]: app created")));
        // The log gives the reason and the number of modes listed, 0 to 2 here.
        EXPECT_NE(text.find("full screen 1366x768: the desktop's size (" + std::to_string(modes.size()) +
                            " display modes listed)"),
                  std::string::npos)
            << text;
        // Released so the next list's device makes a new adapter from the factory, which reads
        // g_AdapterModes afresh.
        mv::graphics::CD3DDevice::Instance()->Release(false);
    }
}

TEST_F(ApplicationTest, AFailingWindowModeReportsNoChange)
{
    CFakeHost host;
    host.windowModeResult = false;
    CTestApplication app;
    app.SetSystemIntegration(&host);
    // A failed window mode returns false, calls no hook, and leaves the renderer's size at 0.
    EXPECT_FALSE(app.SetScreenMode(false, true, 800, 600));
    EXPECT_TRUE(app.changes.empty());
    EXPECT_EQ(app.GetRenderer().GetWidth(), 0u);
}

TEST_F(ApplicationTest, FitWindowToWorkArea)
{
    CFakeHost host;
    host.workArea = CRect(0, 0, 1280, 720);
    CApplication app;
    app.SetSystemIntegration(&host);
    app.GetRenderer().SetSourceSize(1366, 768);
    // The platform reports the standard 96 logical pixels per inch: no scaling.
    EXPECT_EQ(app.FitWindowToWorkArea(800, 600), CRect(0, 0, 800, 600));
    // Outer 1382 x 807 does not fit: 1280 - 16 - 15 = 1249 by 720 - 39 - 15 = 666, wider than the
    // design, so the width follows the height: 666 x 1366 / 768 = 1184.6.
    EXPECT_EQ(app.FitWindowToWorkArea(1366, 768), CRect(0, 0, 1184, 666));
    // Too tall: the height follows the width.
    host.workArea = CRect(0, 0, 1000, 2000);
    // 969 wide is 1000 - 16 - 15, and 969 x 768 / 1366 = 544.8, truncated to 544.
    EXPECT_EQ(app.FitWindowToWorkArea(1366, 768), CRect(0, 0, 969, 544));
    // Nothing to fit into: an unknown work area, or one smaller than the frame.
    host.workArea = CRect();
    EXPECT_EQ(app.FitWindowToWorkArea(1366, 768), CRect(0, 0, 1366, 768));
    host.workArea = CRect(0, 0, 20, 40);
    EXPECT_EQ(app.FitWindowToWorkArea(1366, 768), CRect(0, 0, 1366, 768));
    // A windowed mode asks the host for the fitted size.
    host.workArea = CRect(0, 0, 1280, 720);
    app.SetScreenMode(false, true, 1366, 768);
    ASSERT_FALSE(host.modes.empty());
    EXPECT_EQ(host.modes.back().width, 1184u);
    EXPECT_EQ(host.modes.back().height, 666u);
}

TEST_F(ApplicationTest, CursorClipGoesThroughTheLetterbox)
{
    CFakeHost host;
    CApplication app;
    app.SetSystemIntegration(&host);
    app.GetRenderer().SetSourceSize(1366, 768);
    // 1024 x 768 against the 1366 x 768 design gives 1024 x 575 of picture with a 96.5-pixel bar
    // above.
    ASSERT_TRUE(app.SetScreenMode(false, true, 1024, 768));
    host.clips.clear();
    app.SetCursorClip(true, CRect(100, 100, 200, 100));
    ASSERT_EQ(host.clips.size(), 1u);
    // Design (100, 100)-(300, 200) is window (74.96, 171.37)-(224.89, 246.24) with the 96.5 pixel
    // bar above, truncated, then shifted to the screen.
    EXPECT_EQ(host.clips[0], CRect(174, 221, 150, 75));
    app.SetCursorClip(false, CRect());
    // Releasing the clip sends -1 in every field.
    EXPECT_EQ(host.clips.back(), CRect(-1, -1, -1, -1));
}

TEST_F(ApplicationTest, TickRunsTheServicesAndARequestedShutdown)
{
    CFakeHost host;
    CTestApplication app;
    app.SetSystemIntegration(&host);
    std::vector<std::string> calls;
    app.GetHooks().audioManagerUpdate = [&] { calls.push_back("audio"); };
    app.GetHooks().textureManagerUpdatePreload = [&] { calls.push_back("texture"); };
    app.GetHooks().cursorManagerUpdate = [&] { calls.push_back("cursor"); };
    // One tick runs the audio, texture-preload and cursor hooks in that order, and Update once.
    app.Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"audio", "texture", "cursor"}));
    EXPECT_EQ(app.updates, 1);
    // Outside the client area the cursor is the system's.
    host.cursor = CPoint(99, 80);
    calls.clear();
    app.Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"audio", "texture"}));

    // A shutdown request takes effect at the next tick.
    app.RequestShutdown();
    app.Tick();
    EXPECT_TRUE(app.IsShutDown());
}

TEST_F(ApplicationTest, InactiveTickDoesNothing)
{
    CFakeHost host;
    CTestApplication app;
    app.SetSystemIntegration(&host);
    Send(app, host, plat::WM_ACTIVATEAPP, 0);
    // While inactive, the tick skips Update.
    app.Tick();
    EXPECT_EQ(app.updates, 0);
}

TEST(FpsCounterTest, MeasuresOverGameTimeAndKeepsTheHistoryNewestFirst)
{
    mv::core::CFpsCounter counter;
    // Ticks 13 ms apart reach 5962 ms, under a second after the first tick, so no rate is measured
    // yet.
    counter.Tick(5000);
    for (uint32_t i = 1; i < 75; ++i)
        counter.Tick(5000 + i * 13);
    EXPECT_EQ(counter.GetRate(), 0);
    // 75 frames after the first tick in 1250 ms make 75 / 1.25 = 60 per second.
    counter.Tick(6250);
    EXPECT_EQ(counter.GetRate(), 60);
    EXPECT_EQ(counter.GetHistory()[0], 60);
    // 2 frames in a second is a stall: measured but not kept.
    counter.Tick(6800);
    counter.Tick(7250);
    EXPECT_EQ(counter.GetRate(), 2);
    EXPECT_EQ(counter.GetHistory()[0], 60);
    // Seventy seconds of 30 frames each fill the history with 30, pushing out the earlier 60.
    for (int second = 0; second < 70; ++second)
    {
        const uint32_t start = 7250 + uint32_t(second) * 1000;
        for (uint32_t frame = 1; frame < 30; ++frame)
            counter.Tick(start + frame * 30);
        counter.Tick(start + 1000);
    }
    EXPECT_EQ(counter.GetRate(), 30);
    for (int16_t rate : counter.GetHistory())
        EXPECT_EQ(rate, 30);
}

TEST(ApplicationAspectTest, WorkedWindowsForTheDesignSize)
{
    struct SCase
    {
        uint32_t width, height;
        bool keep;
        float kx, ky, ox, oy;
    };
    // The design size is 1366 x 768. For 1024 x 768, 1024 / 1366 = 0.749634 across and 575 / 768 =
    // 0.748698 down, centred by a bar of (768 - 575) / 2 = 96.5. For 2560 x 1080 the picture is
    // 1920 wide, leaving (2560 - 1920) / 2 = 320 on each side. 1920 x 1080 is expected with no
    // bar, and without keep each axis scales on its own.
    const SCase cases[] = {
        {1920, 1080, true, 1.4055637f, 1.40625f, 0.0f, 0.0f},
        {1024, 768, true, 0.749634f, 0.748698f, 0.0f, 96.5f},
        {2560, 1080, true, 1.4055637f, 1.40625f, 320.0f, 0.0f},
        {1440, 900, true, 1.0541728f, 1.0533854f, 0.0f, 45.5f},
        {1024, 768, false, 0.749634f, 1.0f, 0.0f, 0.0f},
    };
    for (const SCase& c : cases)
    {
        mv::core::CPointF k, offset;
        mv::graphics::CRenderer::CalculateAspect(1366, 768, c.width, c.height, c.keep, k, offset);
        EXPECT_NEAR(k.x, c.kx, 1e-5) << c.width << "x" << c.height;
        EXPECT_NEAR(k.y, c.ky, 1e-5) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(offset.x, c.ox);
        EXPECT_FLOAT_EQ(offset.y, c.oy);
    }
}

} // namespace
