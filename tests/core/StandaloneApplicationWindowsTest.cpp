/*
 * Runs the application on the desktop host with a real offscreen window and the OpenGL device. The
 * tests check letterboxed rendering, mouse input mapped into design units, the message loop and
 * quitting, nested messages, display changes, the single-instance check and the host ids sent
 * during Init. Before each test the fixture writes a game.xml naming the company and product, and
 * it releases the process-wide string table and device. It also has the device build OpenGL
 * adapters. Start then calls Init and switches to a 640 x 480 window for a 1366 x 768 design.
 */
#include "core/StandaloneApplicationWindows.h"

#include "core/Application.h"
#include "core/Color.h"
#include "core/FileSystem.h"
#include "core/FixedString.h"
#include "core/Log.h"
#include "core/Quad.h"
#include "core/Rect.h"
#include "core/StringTable.h"
#include "graphics/D3DDevice.h"
#include "graphics/Renderer.h"
#include "gui/BaseWindow.h"
#include "platform/WindowsMessages.h"
#include "platform/gpu/GlAdapter.h"
#include "tests/support/AppFolder.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using mv::core::CApplication;
using mv::core::CPoint;
using mv::core::CStandaloneApplicationWindows;

// A root window that remembers where the mouse went down.
class CClickWindow : public mv::gui::CBaseWindow
{
public:
    CClickWindow() : CBaseWindow(mv::core::CFixedString("click_root")) {}

    // Records the point only when pass is false, and reports every press as handled.
    bool OnMouseDown(const CPoint& point, uint32_t, uint32_t, bool pass) override
    {
        if (!pass)
            clicks.push_back(point);
        return true;
    }

    std::vector<CPoint> clicks;
};

// Fills the whole design area white under the GUI, so that the letterbox bars stand out.
class CPaintingApplication : public CApplication
{
public:
    void Render(mv::graphics::CRenderer& renderer) override
    {
        renderer.FillQuad(mv::core::CQuad(0.0f, 0.0f, 1366.0f, 768.0f), mv::core::CColor(0xFFFFFFFFu));
        CApplication::Render(renderer);
    }
    void Update() override { ++updates; }
    void OnQuit() override { ++quits; }
    void OnScreenModeChanging(bool, bool, uint32_t width, uint32_t height) override
    {
        changing.push_back(CPoint(int(width), int(height)));
    }
    void OnWindowMessage() override
    {
        CStandaloneApplicationWindows* host = CStandaloneApplicationWindows::GetInstance();
        const uint32_t message = host->GetCurrentMessage().message;
        seen.push_back(message);
        // On WM_USER, sends WM_USER + 1 through WindowProc inside this handler, then records the
        // current message again once that call returns.
        if (message == plat::WM_USER)
        {
            host->WindowProc(host->GetWindowHandle(), plat::WM_USER + 1, 0, 0);
            seen.push_back(host->GetCurrentMessage().message);
        }
        CApplication::OnWindowMessage();
    }

    int updates = 0;
    int quits = 0;
    std::vector<CPoint> changing;
    std::vector<uint32_t> seen;
};

// The application on the desktop host with a real (offscreen) window and the OpenGL device, in a
// folder of its own holding "game.xml" and the user-data and runtime folders.
class StandaloneApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Enter());
        m_Folder.Dir().Write("game.xml",
                             "<?xml version=\"1.0\"?>\n<game><settings company=\"Acme\" product=\"" +
                                 m_Product + "\" version=\"102\"/></game>");
        // Releases what an earlier test left in the string table and device, so Init in this test
        // starts again; the factory makes the device build OpenGL adapters.
        mv::core::StringTable::Instance().Release();
        mv::graphics::CD3DDevice::Instance()->Release(false);
        mv::graphics::CD3DDevice::Instance()->SetAdapterFactory(
            [] { return std::make_unique<plat::gpu::CGlAdapter>(); });
    }

    void TearDown() override { m_Folder.Leave(); }

    // Init and a windowed 640 x 480 window for the 1366 x 768 design.
    void Start(CApplication& app, CStandaloneApplicationWindows& host)
    {
        app.SetSystemIntegration(&host);
        ASSERT_TRUE(app.Init());
        app.GetRenderer().SetSourceSize(1366, 768);
        app.SetScreenMode(false, true, 640, 480);
        ASSERT_EQ(app.GetRenderer().GetWidth(), 640u);
        ASSERT_EQ(app.GetRenderer().GetHeight(), 480u);
    }

    static uint32_t Pixel(const std::vector<uint32_t>& frame, uint32_t width, uint32_t x, uint32_t y)
    {
        return frame[size_t(y) * width + x];
    }

    mvtest::CAppFolder m_Folder;
    std::string m_Product = "Lantern";
};

TEST_F(StandaloneApplicationTest, DrawsTheDesignAreaBetweenExactlyBlackBars)
{
    CStandaloneApplicationWindows host;
    CPaintingApplication app;
    Start(app, host);
    // The title joins the product and the version, and 102 shows as 1.2.
    EXPECT_STREQ(SDL_GetWindowTitle(host.GetWindowHandle()->GetSdlWindow()), "Lantern 1.2");
    for (int frame = 0; frame < 3; ++frame)
    {
        app.Tick();
        app.RenderFrame();
    }
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    // An empty rect is passed, and the size checks show the whole 640 x 480 back buffer comes
    // back.
    ASSERT_TRUE(app.GetRenderer().CaptureBackBuffer(pixels, width, height, mv::core::CRect()));
    ASSERT_EQ(width, 640u);
    ASSERT_EQ(height, 480u);
    // 640 / (1366 / 768) leaves 359 rows of picture and a 60.5 row bar above and below.
    for (uint32_t x : {0u, 320u, 639u})
    {
        // Rows inside the bars at the top and bottom must be pure opaque black.
        for (uint32_t y : {0u, 30u, 59u, 421u, 450u, 479u})
            EXPECT_EQ(Pixel(pixels, width, x, y), 0xFF000000u) << x << "," << y;
        // Rows 62 and 418 lie just inside the picture, which spans about rows 60.5 to 419.5.
        for (uint32_t y : {62u, 240u, 418u})
            EXPECT_EQ(Pixel(pixels, width, x, y), 0xFFFFFFFFu) << x << "," << y;
    }
}

TEST_F(StandaloneApplicationTest, AClickReachesTheRootWindowInDesignUnits)
{
    CStandaloneApplicationWindows host;
    CPaintingApplication app;
    Start(app, host);
    boost::intrusive_ptr<CClickWindow> root(new CClickWindow());
    app.SetRootWindow(root);
    // The new root window is not in place until the next Tick.
    EXPECT_FALSE(app.GetRootWindow());
    app.Tick();
    ASSERT_EQ(app.GetRootWindow(), root);
    EXPECT_EQ(app.GetTopWindow(), root);
    host.WindowProc(host.GetWindowHandle(), plat::WM_LBUTTONDOWN, plat::MK_LBUTTON,
                    int32_t(plat::MakeLong(100, 100)));
    host.WindowProc(host.GetWindowHandle(), plat::WM_LBUTTONUP, 0, int32_t(plat::MakeLong(100, 100)));
    // (100, 100) less the viewport origin (0, 60), over 640 / 1366 and 359 / 768 pixels per unit.
    ASSERT_EQ(root->clicks.size(), 1u);
    // 100 * 1366 / 640 = 213.4 and (100 - 60) * 768 / 359 = 85.6, both truncated.
    EXPECT_EQ(root->clicks[0], CPoint(213, 85));
    // Without the focus the GUI sees no input.
    host.WindowProc(host.GetWindowHandle(), plat::WM_ACTIVATEAPP, 0, 0);
    host.WindowProc(host.GetWindowHandle(), plat::WM_LBUTTONDOWN, plat::MK_LBUTTON,
                    int32_t(plat::MakeLong(100, 100)));
    EXPECT_EQ(root->clicks.size(), 1u);
    app.Shutdown();
    EXPECT_FALSE(app.GetRootWindow());
}

TEST_F(StandaloneApplicationTest, RunTakesOneMessagePerPassUntilQuit)
{
    CStandaloneApplicationWindows host;
    CPaintingApplication app;
    Start(app, host);
    // Posted messages come before the system's, one per pass, each pass followed by a tick.
    for (int i = 0; i < 3; ++i)
        host.PostWindowMessage(plat::WM_NULL, 0, 0);
    host.PostWindowMessage(plat::WM_CLOSE, 0, 0);
    // There are four passes: each WM_NULL is followed by an update, then WM_CLOSE quits without
    // another update.
    app.Run();
    EXPECT_EQ(app.updates, 3);
    EXPECT_EQ(app.quits, 1);
    // After a quit no further message is taken.
    host.PostWindowMessage(plat::WM_CLOSE, 0, 0);
    // The second Run takes no message, so quits stays at 1.
    app.Run();
    EXPECT_EQ(app.quits, 1);
}

TEST_F(StandaloneApplicationTest, NestedMessagesSeeTheirOwnRecord)
{
    CStandaloneApplicationWindows host;
    CPaintingApplication app;
    Start(app, host);
    app.seen.clear();
    host.WindowProc(host.GetWindowHandle(), plat::WM_USER, 0, 0);
    // After the nested message returns, the current record is WM_USER again.
    EXPECT_EQ(app.seen, (std::vector<uint32_t>{plat::WM_USER, plat::WM_USER + 1, plat::WM_USER}));
    // Messages of no window of ours go to the default handling only.
    app.seen.clear();
    // A null window handle is not ours, so the close reaches neither OnWindowMessage nor OnQuit.
    host.WindowProc(nullptr, plat::WM_CLOSE, 0, 0);
    EXPECT_TRUE(app.seen.empty());
    EXPECT_EQ(app.quits, 0);
}

TEST_F(StandaloneApplicationTest, ADisplayChangeToTheSameModeIsIgnored)
{
    CStandaloneApplicationWindows host;
    CPaintingApplication app;
    Start(app, host);
    app.changing.clear();
    // The same 640 x 480 mode is handled and returns 1, but no mode change follows at the next
    // frame.
    EXPECT_EQ(host.WindowProc(host.GetWindowHandle(), plat::WM_DISPLAYCHANGE, 32,
                              int32_t(plat::MakeLong(640, 480))),
              1);
    app.RenderFrame();
    EXPECT_TRUE(app.changing.empty());
    EXPECT_EQ(host.WindowProc(host.GetWindowHandle(), plat::WM_DISPLAYCHANGE, 32,
                              int32_t(plat::MakeLong(1920, 1080))),
              1);
    // A different desktop mode causes one change, which is applied at the next frame.
    app.RenderFrame();
    // The pending change puts the window back at the size the player asked for.
    ASSERT_EQ(app.changing.size(), 1u);
    EXPECT_EQ(app.changing[0], CPoint(640, 480));
}

TEST_F(StandaloneApplicationTest, ASecondInstanceWithTheSameProductDoesNotStart)
{
    CStandaloneApplicationWindows host;
    CPaintingApplication app;
    Start(app, host);
    // The log sits under data/, then the company, then the product, inside the test folder.
    const std::string log = (m_Folder.Dir().Path() / "data/Acme/Lantern/log.mvlog").string();
    mv::core::CLog::Instance().Flush();
    const std::string before = mvtest::ReadFileBytes(log);
    ASSERT_NE(before.find("app init complete..."), std::string::npos);
    {
        CStandaloneApplicationWindows secondHost;
        CApplication second;
        second.SetSystemIntegration(&secondHost);
        // The product is the same, so the second Init is refused.
        EXPECT_FALSE(second.Init());
        // The running instance's log was neither truncated nor started again (in this test both
        // share the process's log, which the second one may still write to).
        mv::core::CLog::Instance().Flush();
        const std::string after = mvtest::ReadFileBytes(log);
        // The earlier log is still the start of the file.
        EXPECT_EQ(after.compare(0, before.size(), before), 0);
        // app created appears only once.
        EXPECT_EQ(after.find("app created", after.find("app created") + 1), std::string::npos);
    }
}

// Records the host ids the application announces.
class CListeningHost : public CStandaloneApplicationWindows
{
public:
    void NotifyHost(uint32_t id, bool flag) override
    {
        ids.push_back(id);
        flags.push_back(flag);
    }

    std::vector<uint32_t> ids;
    std::vector<bool> flags;
};

TEST_F(StandaloneApplicationTest, InitAnnouncesTheHostIds)
{
    CListeningHost host;
    CApplication app;
    app.SetSystemIntegration(&host);
    ASSERT_TRUE(app.Init());
    // Init sends the ids 1 to 7, each with a false flag.
    EXPECT_EQ(host.ids, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(host.flags, std::vector<bool>(7, false));
    // After Init, QueryHost gives true for id 3.
    EXPECT_TRUE(app.QueryHost(3));
}

TEST_F(StandaloneApplicationTest, AnEmptyProductDisablesTheCheck)
{
    m_Folder.Dir().Write("game.xml", "<?xml version=\"1.0\"?>\n<game><settings company=\"Acme\"/></game>");
    CStandaloneApplicationWindows host;
    CApplication app;
    app.SetSystemIntegration(&host);
    // With no product attribute the check passes, and it passes again on a second call.
    EXPECT_TRUE(host.CheckSingleInstance());
    EXPECT_TRUE(host.CheckSingleInstance());
}

} // namespace
