/*
 * Runs the real game application headless on the demo data, with a test-owned clock. The
 * constructor points the process at the data folder and the player's folders and resets the engine
 * singletons. Start builds the application and walks from the main menu into play as a player
 * would. Step moves game time by exactly its milliseconds and updates input, can end a running
 * tutorial, and can freeze the game after a counted button release. Input reaches the game two
 * ways: Click and MoveMouse go straight to the input router, while SendMessage and PlayerClick go
 * through the host's window procedure, where releases are counted and frozen input is dropped.
 * Capture, DrawnPixel and PixelAt map design-space points through the renderer's aspect scale and
 * offset.
 */
#include "tests/game/DemoGame.h"

#include "core/Application.h"
#include "core/Color.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "core/StandaloneApplicationWindows.h"
#include "core/StringTable.h"
#include "core/TimeSystem.h"
#include "game/menus/Branch.h"
#include "game/menus/DifficultyWindow.h"
#include "game/menus/MainMenuWindow.h"
#include "game/shell/GameApplication.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "graphics/D3DDevice.h"
#include "graphics/Renderer.h"
#include "gui/InputRouter.h"
#include "platform/FileOps.h"
#include "platform/Input.h"
#include "platform/WindowsMessages.h"
#include "platform/gpu/GlAdapter.h"
#include "platform/gpu/GlDevice.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneView.h"

#include <cstring>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace mvtest
{

namespace
{

constexpr unsigned kRandomSeed = 1;

// Where the system reports the pointer once the player's moves move it (screen pixels).
plat::SPoint g_SystemPointer;

// Installed as the platform's cursor query by PointWithDrawnCursor; it never fails and reports the
// last point that SendMessage stored from a move.
bool ReportSystemPointer(plat::SPoint& screenPoint)
{
    screenPoint = g_SystemPointer;
    return true;
}

} // namespace

// m_Dir is declared before m_Player, so the temporary folder already exists when an empty path
// falls back to it.
CDemoGame::CDemoGame(const std::filesystem::path& playerFolder)
    : m_Player(playerFolder.empty() ? m_Dir.Path() : playerFolder)
{
    // MV_TEST_TOOLS_DIR must hold properties/quest.xml; when it is unset, the failure is recorded
    // and the game runs from ".".
    const char* data = std::getenv("MV_TEST_TOOLS_DIR");
    EXPECT_NE(data, nullptr);
    EXPECT_TRUE(std::filesystem::exists(std::string(data ? data : "") + "/properties/quest.xml"));
    plat::GetCurrentFolder(m_OldFolder);
    plat::SetCurrentFolder(data ? data : ".");
    // The environment is set to this player's folders before the file system, log, string table
    // and device singletons are reset below.
    std::filesystem::create_directories(m_Player / "run");
    setenv("XDG_DATA_HOME", (m_Player / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (m_Player / "run").c_str(), 1);
    mv::core::CFileSystem::DestroyInstance();
    // Each game here is one run of the program: its first lines (held until its log opens) go to
    // its own log, not to the one an earlier game left open, and the logos show again.
    mv::core::CLog::Instance().Close();
    game::CMainMenuWindow::SetLogoIntroPending(true);
    // Runs repeat: what the game draws at random is drawn the same way in every run.
    mv::core::CApplication::SetRandomSeed(kRandomSeed);
    mv::core::StringTable::Instance().Release();
    mv::graphics::CD3DDevice::Instance()->Release(false);
    // DrawnPixel casts the device to the GL device, which it only gets because of this factory.
    mv::graphics::CD3DDevice::Instance()->SetAdapterFactory(
        [] { return std::make_unique<plat::gpu::CGlAdapter>(); });
}

CDemoGame::~CDemoGame()
{
    // The platform's cursor query is restored only if PointWithDrawnCursor replaced it.
    if (m_MovesSystemPointer)
        plat::ResetInputFunctions();
    Quit();
    mv::core::CFileSystem::DestroyInstance();
    // The working folder is restored last, after the application and the file system are gone.
    plat::SetCurrentFolder(m_OldFolder);
}

std::string CDemoGame::SavesFile(const std::string& name) const
{
    return (m_Player / "data/Miravolt/Clockmaker/saves" / name).string();
}

void CDemoGame::AskForWindow() const
{
    std::filesystem::create_directories(m_Player / "data/Miravolt/Clockmaker/saves");
    // Tests call this before Start. The saves folder is created first because a fresh player's
    // folder has none.
    std::ofstream(SavesFile("settings.xml"))
        << "<?xml version=\"1.0\"?>\n<GameSettings screen_mode=\"0\" preserve_aspect_ratio=\"true\"/>\n";
}

bool CDemoGame::Start()
{
    // EnterPlay is not run when the main menu never became the root.
    return StartAtMenu() && EnterPlay();
}

bool CDemoGame::StartAtMenu()
{
    m_App = std::make_unique<game::CGameApplication>();
    if (!m_App->Init())
        return false;
    // A frame of zero milliseconds runs one tick without moving game time.
    Step(0);
    return MainMenu() != nullptr;
}

bool CDemoGame::EnterPlay()
{
    game::CMainMenuWindow* menu = MainMenu();
    if (!menu)
        return false;
    // The game window replaces the menu as root, which would release it.
    const boost::intrusive_ptr<mv::gui::CBaseWindow> hold(menu);
    Step(20);
    const uint32_t design = m_App->GetRenderer().GetSourceSize().x;
    // At most 100 rounds of 600 ms plus a click in the design middle, so about a minute of game
    // time. With width 1366 the click lands at (683, 384).
    for (int i = 0; i < 100 && menu->GetLogoIntro(); ++i)
    {
        StepFor(600);
        Click(int(design / 2), 384);
    }
    Step(20);
    const mv::gui::CBaseWidget* skip =
        menu->FindChild(mv::core::CAtom(mv::core::CFixedString("skip_btn")), false).get();
    // The skip button is pressed only while it is visible and more than kButtonsUsableAt of video
    // remains.
    if (menu->GetRemainingVideoTime() > game::CMainMenuWindow::kButtonsUsableAt && skip &&
        (skip->GetFlags() & mv::gui::WIDGET_HIDDEN) == 0)
        ClickWidget(skip);
    // A player presses "play" as soon as it takes presses, while the video fades out.
    const mv::gui::CBaseWidget* play =
        menu->FindChild(mv::core::CAtom(mv::core::CFixedString("play_button")), false).get();
    // Waits up to 6000 frames of 20 ms (120 s of game time). A null "play" skips the wait, and
    // ClickWidget then returns false.
    for (int i = 0;
         i < 6000 && play && (menu->GetLogoIntro() || (play->GetFlags() & mv::gui::WIDGET_DISABLED) != 0);
         ++i)
        Step(20);
    if (!ClickWidget(play))
        return false;
    Step(20);
    // The difficulty popup appears only when the player has chosen no difficulty;
    // AskedForDifficulty reports whether it appeared.
    auto* difficulty = dynamic_cast<game::CDifficultyWindow*>(menu->GetPopup().get());
    m_AskedForDifficulty = difficulty != nullptr;
    if (difficulty)
        ClickWidget(difficulty->FindChild(mv::core::CAtom(mv::core::CFixedString("ok")), false).get());
    for (int i = 0; i < 10 && !Window(); ++i)
        Step(20);
    return Window() != nullptr;
}

void CDemoGame::MoveMouse(int x, int y)
{
    // Bypasses SendMessage, so the freeze and the release count do not apply.
    m_App->GetInputRouter().HandleMessage(nullptr, plat::WM_MOUSEMOVE, 0, WindowPoint(x, y));
}

void CDemoGame::Click(int x, int y)
{
    // All three messages arrive with no Step between them, so the click happens within one frame.
    mv::gui::CInputRouter& router = m_App->GetInputRouter();
    const int32_t where = WindowPoint(x, y);
    router.HandleMessage(nullptr, plat::WM_MOUSEMOVE, 0, where);
    router.HandleMessage(nullptr, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, where);
    router.HandleMessage(nullptr, plat::WM_LBUTTONUP, 0, where);
}

void CDemoGame::Type(const std::u16string& text)
{
    for (char16_t character : text)
        m_App->GetInputRouter().HandleMessage(nullptr, plat::WM_CHAR, character, 0);
}

bool CDemoGame::ClickWidget(const mv::gui::CBaseWidget* widget)
{
    if (!widget)
        return false;
    const mv::core::CPointF at = widget->GetAbsolutePosition(true);
    const mv::core::CPointF size = widget->GetSize();
    // Example: a widget at (100, 200) of size 50 x 20 is clicked at (125, 210).
    Click(int(at.x + size.x / 2.0f), int(at.y + size.y / 2.0f));
    return true;
}

void CDemoGame::Quit()
{
    // Safe to call twice; the destructor calls it again.
    if (!m_App)
        return;
    m_App->Quit();
    m_App->Shutdown();
    m_App.reset();
    game::CProfileManager::DestroyInstance();
}

void CDemoGame::Step(uint32_t ms)
{
    // While frozen, neither time, input, tutorial nor listener advances.
    if (m_Frozen)
        return;
    // Game code drops from game time the real time it spends with game time paused (a video while
    // it opens): paused and resumed at one reading of the test's clock, game time goes on from
    // where the last frame left it, so each frame is exactly its milliseconds whatever the machine.
    mv::core::CTimeSystem& time = mv::core::CTimeSystem::Instance();
    time.PauseAt(true, m_Time);
    time.PauseAt(false, m_Time);
    // Example: with m_Time at 1000 and ms at 20, the time system is updated to 1020 no matter how
    // long the frame took in real time.
    m_Time += ms;
    time.UpdateAt(m_Time);
    m_App->GetInputRouter().Update();
    // The cursor the frame asked for is shown, as the application's frame shows it over its window.
    if (m_MovesSystemPointer && m_App->GetHooks().cursorManagerUpdate)
        m_App->GetHooks().cursorManagerUpdate();
    // Unless KeepTutorial was called, each frame ends any running tutorial (a step of 0 or more).
    game::CGameWindow* window = m_KeepTutorial ? nullptr : Window();
    if (window && window->GetTutorialStep() >= 0)
        window->SkipTutorial();
    if (m_StepListener)
        m_StepListener(ms);
    // Checked at the frame's end. With FreezeAfterRelease(2), the frame after the second release
    // still runs and every later one is dropped. A value of 0 never freezes.
    m_Frozen = m_FreezeAfter > 0 && m_Releases >= m_FreezeAfter;
}

void CDemoGame::Thaw()
{
    m_FreezeAfter = 0;
    m_Frozen = false;
    m_InputWhileFrozen = 0;
}

void CDemoGame::StepFor(uint32_t ms, uint32_t frame)
{
    // The time is rounded up to whole frames: StepFor(50) runs three frames, 60 ms in all. frame
    // must be above zero or the loop never ends.
    for (uint32_t done = 0; done < ms; done += frame)
        Step(frame);
}

void CDemoGame::PlayUntilIdle()
{
    // Needs a game window with a level. 300 frames of 20 ms make six seconds at most.
    for (int i = 0; i < 300 && Window()->GetLevel()->IsScriptBusy(); ++i)
        Step(20);
}

std::vector<uint32_t> CDemoGame::Capture(uint32_t& width, uint32_t& height)
{
    std::vector<uint32_t> pixels;
    // A fresh frame is rendered first, so the capture shows the current state.
    m_App->RenderFrame();
    m_App->GetRenderer().CaptureBackBuffer(pixels, width, height, mv::core::CRect());
    return pixels;
}

std::vector<uint32_t> CDemoGame::CaptureDrawing(const std::function<void(mv::graphics::CRenderer&)>& draw,
                                                uint32_t& width, uint32_t& height)
{
    mv::graphics::CRenderer& renderer = m_App->GetRenderer();
    for (int pass = 0; pass < 2; ++pass)
    {
        // The preload hook runs before each pass, so the second pass draws with what the first
        // requested.
        if (m_App->GetHooks().textureManagerUpdatePreload)
            m_App->GetHooks().textureManagerUpdatePreload();
        EXPECT_TRUE(renderer.BeginFrame());
        renderer.Clear(mv::core::CColor(0xFF000000u));
        draw(renderer);
        EXPECT_TRUE(renderer.EndFrame());
    }
    std::vector<uint32_t> pixels;
    renderer.CaptureBackBuffer(pixels, width, height, mv::core::CRect());
    return pixels;
}

uint32_t CDemoGame::DrawnPixel(int x, int y)
{
    const mv::graphics::CRenderer& renderer = m_App->GetRenderer();
    // Maps a design point to a window pixel, x times the aspect scale plus the offset. Example:
    // scale 0.5, offset 10, x 100 gives 60.
    const int wx = int(float(x) * renderer.GetAspectK().x + renderer.GetAspectOffset().x);
    const int wy = int(float(y) * renderer.GetAspectK().y + renderer.GetAspectOffset().y);
    auto* device = dynamic_cast<plat::gpu::CGlDevice*>(mv::graphics::CD3DDevice::Instance()->GetDevice());
    EXPECT_NE(device, nullptr);
    uint32_t width = 0, height = 0;
    if (device)
        device->GetBackBufferSize(width, height);
    // Checked before drawing, so a point outside the back buffer costs no frame and gives 0.
    if (wx < 0 || wy < 0 || uint32_t(wx) >= width || uint32_t(wy) >= height)
        return 0;
    // The software renderer's cost is in the pixels it fills: a whole frame costs far more.
    device->LimitBackBufferDrawing(uint32_t(wx), uint32_t(wy), 1, 1);
    m_App->RenderFrame();
    // Zeros lift the limit, so later frames draw whole again.
    device->LimitBackBufferDrawing(0, 0, 0, 0);
    std::vector<uint32_t> pixel;
    device->ReadBackBuffer(uint32_t(wx), uint32_t(wy), 1, 1, pixel);
    return pixel.size() == 1 ? pixel[0] : 0;
}

uint32_t CDemoGame::PixelAt(const std::vector<uint32_t>& pixels, uint32_t width, int x, int y)
{
    const mv::graphics::CRenderer& renderer = m_App->GetRenderer();
    const int wx = int(float(x) * renderer.GetAspectK().x + renderer.GetAspectOffset().x);
    const int wy = int(float(y) * renderer.GetAspectK().y + renderer.GetAspectOffset().y);
    // Row-major index. Checking wx against width keeps a point past the right edge from wrapping
    // into the next row, and the size check covers the bottom edge.
    const size_t at = size_t(wy) * width + size_t(wx);
    return wx >= 0 && wy >= 0 && uint32_t(wx) < width && at < pixels.size() ? pixels[at] : 0;
}

void CDemoGame::SendMessage(uint32_t message, uint32_t wParam, int32_t lParam)
{
    if (m_Frozen)
    {
        // Dropped input is counted but never delivered, so a release sent while frozen does not
        // count toward Releases.
        ++m_InputWhileFrozen;
        return;
    }
    if (message == plat::WM_LBUTTONUP)
        ++m_Releases;
    mv::core::CStandaloneApplicationWindows* host = mv::core::CStandaloneApplicationWindows::GetInstance();
    ASSERT_NE(host, nullptr);
    if (m_MovesSystemPointer && message == plat::WM_MOUSEMOVE)
    {
        // lParam holds signed 16-bit x and y halves, as WindowPoint packs them, converted from
        // client to screen pixels.
        mv::core::CPoint screen(int16_t(lParam & 0xFFFF), int16_t(lParam >> 16));
        host->ClientToScreen(screen);
        g_SystemPointer = {screen.x, screen.y};
    }
    host->WindowProc(host->GetWindowHandle(), message, wParam, lParam);
}

int32_t CDemoGame::WindowPoint(int x, int y) const
{
    mv::core::CPoint window;
    m_App->GetInputRouter().GuiToScreen(window, mv::core::CPoint(x, y));
    // Example: window pixel (300, 200) packs as (200 << 16) | 300.
    return (window.y << 16) | (window.x & 0xFFFF);
}

void CDemoGame::PlayerMove(int x, int y)
{
    SendMessage(plat::WM_MOUSEMOVE, 0, WindowPoint(x, y));
}

void CDemoGame::PointWithDrawnCursor()
{
    m_MovesSystemPointer = true;
    // Undone by the destructor through ResetInputFunctions.
    plat::InputFunctions().getCursorPos = ReportSystemPointer;
}

void CDemoGame::PlayerClick(int x, int y, uint32_t ms)
{
    // Each of the three messages is followed by a frame, so with the default 20 ms a click spans
    // 60 ms of game time.
    const int32_t at = WindowPoint(x, y);
    SendMessage(plat::WM_MOUSEMOVE, 0, at);
    Step(ms);
    SendMessage(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, at);
    Step(ms);
    SendMessage(plat::WM_LBUTTONUP, 0, at);
    Step(ms);
}

game::CGameWindow* CDemoGame::Window() const
{
    // Null while the root is something else, such as the main menu.
    return dynamic_cast<game::CGameWindow*>(m_App->GetRootWindow().get());
}

game::CMainMenuWindow* CDemoGame::MainMenu() const
{
    return dynamic_cast<game::CMainMenuWindow*>(m_App->GetRootWindow().get());
}

void UseTheCrankOnTheGrandClock(CDemoGame& game)
{
    game::CGameWindow& window = *game.Window();
    game.PlayUntilIdle();
    window.OpenScene("HALL", false, false);
    game.PlayUntilIdle();
    // The crank is handed straight to the hall's scene at (725, 300), as a click with the item
    // held.
    window.GetSceneStack().GetMainView().GetScene()->OnClick(mv::core::CPoint(725, 300), "l1_cabinet/crank");
}

bool IsLevel(const game::CGameWindow& window, const char* name)
{
    // False when the window has no level.
    return window.GetLevel() && std::strcmp(window.GetLevel()->GetName().CStr(), name) == 0;
}

bool QuitInTheCranksAnswer(const std::filesystem::path& player)
{
    CDemoGame game(player);
    game.AskForWindow();
    if (!game.Start())
        return false;
    UseTheCrankOnTheGrandClock(game);
    // After 1.5 s, level 1 must still be playing for the quit to land inside the answer.
    game.StepFor(1500);
    const bool inTheAnswer = IsLevel(*game.Window(), "level_1");
    // A fresh game's only save is the one its quit writes.
    game.Quit();
    return inTheAnswer;
}

} // namespace mvtest
