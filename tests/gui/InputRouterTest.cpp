#include "gui/InputRouter.h"
#include "core/InputListeners.h"
#include "graphics/CursorManager.h"
#include "graphics/CursorServiceAdapter.h"
#include "gui/CursorService.h"
#include "gui/InputHost.h"
#include "platform/Input.h"
#include "platform/Message.h"
#include "platform/WindowsMessages.h"

#include "tests/gui/GuiFakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

namespace
{

using guitest::CProbeWidget;
using guitest::CProbeWindow;
using guitest::EventLog;
using mv::core::CPoint;
using mv::core::CPointF;
using mv::core::CRectF;
using namespace mv::gui;

using ProbePtr = boost::intrusive_ptr<CProbeWidget>;
using WindowPtr = boost::intrusive_ptr<CProbeWindow>;

// The live input as the tests set it.
struct SFakeInput
{
    std::set<uint32_t> keysDown;
    std::vector<plat::SPoint> cursorMoves;
    int captures = 0;
    int releases = 0;
};

SFakeInput* g_Input = nullptr;

class CFakeCursor : public CCursorService
{
public:
    bool IsMouseInputBlocked() const override { return m_Blocked; }
    // The pointer goes back to the arrow at each move, as the cursor manager's does.
    void SetMousePosition(const CPoint& point) override
    {
        m_Positions.push_back(point);
        m_Current = CURSOR_ARROW;
    }
    void SetCursor(int32_t id) override { m_Current = id; }
    void Update() override { ++m_Updates; }

    bool m_Blocked = false;
    std::vector<CPoint> m_Positions;
    int m_Updates = 0;
    int32_t m_Current = CURSOR_ARROW;
};

// Shows the hand as it updates while the pointer is over it, as a puzzle does over a piece it lets
// the player take.
class CHandAsItUpdates : public CProbeWidget
{
public:
    using CProbeWidget::CProbeWidget;

    bool OnMouseMove(const CPoint& point, uint32_t modifiers, bool pass) override
    {
        m_Under = !pass;
        return CProbeWidget::OnMouseMove(point, modifiers, pass);
    }
    void OnUpdate() override
    {
        if (m_Under)
            GetCursorService()->SetCursor(CURSOR_HAND);
    }

private:
    bool m_Under = false;
};

class CFakeHost : public CInputHost
{
public:
    plat::CWindow* GetMainWindow() override { return nullptr; }
    uint32_t GetLastMessageTime() override { return 1234; }
    bool IsFullscreen() override { return m_Fullscreen; }
    bool IsInputPlayerActive() override { return m_Replaying; }
    void ScreenToClient(plat::SPoint& point) override
    {
        point.x -= 1000;
        point.y -= 500;
    }
    void ClientToScreen(plat::SPoint& point) override
    {
        point.x += 1000;
        point.y += 500;
    }

    bool m_Fullscreen = false;
    bool m_Replaying = false;
};

// Records the points listeners hear.
class CRecordingListener : public mv::core::CInputListener
{
public:
    CRecordingListener() : CInputListener(0, 0) {}
    void OnMouseDown(int x, int y) override
    {
        m_Heard.push_back("down " + std::to_string(x) + "," + std::to_string(y));
    }
    void OnMouseMove(int x, int y) override
    {
        m_Heard.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
    void OnMouseUp(int, int) override { m_Heard.push_back("up"); }
    void Update() override { m_Heard.push_back("update"); }
    void OnPress() override { m_Heard.push_back("press"); }
    std::vector<std::string> m_Heard;
};

int32_t PointParam(int x, int y)
{
    return static_cast<int32_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) |
                                static_cast<uint32_t>(x & 0xFFFF));
}

class CInputRouterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Input = &m_Input;
        plat::SInputFunctions& functions = plat::InputFunctions();
        functions.getAsyncKeyState = [](uint32_t key) -> uint16_t
        { return g_Input->keysDown.count(key) ? plat::KEY_STATE_DOWN : 0; };
        functions.setCursorPos = [](const plat::SPoint& point)
        {
            g_Input->cursorMoves.push_back(point);
            return true;
        };
        functions.setCapture = [](plat::CWindow*)
        {
            ++g_Input->captures;
            return true;
        };
        functions.releaseCapture = []
        {
            ++g_Input->releases;
            return true;
        };
        SetCursorService(&m_Cursor);
        m_Router.SetHost(&m_Host);

        m_Root = WindowPtr(new CProbeWindow("root"));
        m_Root->SetSize(1366, 768);
        m_Button = ProbePtr(new CProbeWidget("button", 0, EVENT_MOUSE_UP, &m_Log));
        m_Button->SetPosition(100, 100);
        m_Button->SetSize(200, 50);
        m_Root->AddChild(m_Button);
        m_Router.SetRootWindow(m_Root);
        m_Router.Update();
        // Window 2732 x 1636: the picture is scaled 2x with 50 pixels of bar above and below.
        m_Router.SetViewport(CRectF(0, 50, 2732, 1536), CPointF(2, 2));
    }
    void TearDown() override
    {
        SetCursorService(nullptr);
        plat::ResetInputFunctions();
        g_Input = nullptr;
    }

    void Send(uint32_t message, uint32_t wParam, int x, int y)
    {
        m_Router.HandleMessage(nullptr, message, wParam, PointParam(x, y));
    }

    SFakeInput m_Input;
    CFakeCursor m_Cursor;
    CFakeHost m_Host;
    CInputRouter m_Router;
    EventLog m_Log;
    WindowPtr m_Root;
    ProbePtr m_Button;
};

TEST_F(CInputRouterTest, ClickArrivesInDesignUnitsInBothPasses)
{
    Send(plat::WM_LBUTTONDOWN, plat::MK_SHIFT, 250, 301);
    Send(plat::WM_LBUTTONUP, 0, 9, 9);
    ASSERT_EQ(m_Log.size(), 2u);
    // Down: hit-tested pass only (its mask lacks the bit); (250, 301) -> (125, 125) -> (25, 25).
    EXPECT_EQ(m_Log[0].kind, "down");
    EXPECT_EQ(m_Log[0].point, CPoint(25, 25));
    EXPECT_EQ(m_Log[0].value, BUTTON_LEFT | (MODIFIER_SHIFT << 8));
    EXPECT_FALSE(m_Log[0].pass);
    // Up far away: not hit, but broadcast to the interested button in its own coordinates.
    EXPECT_EQ(m_Log[1].kind, "up");
    EXPECT_TRUE(m_Log[1].pass);
    EXPECT_EQ(m_Log[1].point, CPoint(-96, -120));
}

TEST_F(CInputRouterTest, ScreenAndGuiPointsConvertBothWays)
{
    CPoint gui;
    m_Router.ScreenToGui(gui, CPoint(201, 151));
    EXPECT_EQ(gui, CPoint(100, 50));
    CPoint window;
    m_Router.GuiToScreen(window, CPoint(100, 50));
    EXPECT_EQ(window, CPoint(200, 150));

    CInputRouter empty;
    empty.ScreenToGui(gui, CPoint(201, 151));
    EXPECT_EQ(gui, CPoint(201, 151));
    empty.OnMouseDown(CPoint(1, 1), 0, 0, 0); // no root: nothing happens
}

TEST_F(CInputRouterTest, WheelNotchesAreWholeDetents)
{
    struct SCase
    {
        int delta;
        uint32_t notches;
    };
    const SCase cases[] = {
        {240, 2}, {-120, static_cast<uint32_t>(-1)}, {60, 0}, {-359, static_cast<uint32_t>(-2)}};
    m_Button->AddEventMask(EVENT_MOUSE_WHEEL);
    for (const SCase& test : cases)
    {
        m_Log.clear();
        const uint32_t wParam = (static_cast<uint32_t>(test.delta) << 16) | plat::MK_CONTROL;
        // Screen point: the host's client origin is (1000, 500).
        Send(plat::WM_MOUSEWHEEL, wParam, 1000 + 250, 500 + 301);
        ASSERT_FALSE(m_Log.empty()) << test.delta;
        EXPECT_EQ(m_Log[0].value, test.notches) << test.delta;
        EXPECT_EQ(m_Log[0].point, CPoint(25, 25));
    }
}

TEST_F(CInputRouterTest, MovesAreClampedIntoTheLetterbox)
{
    struct SCase
    {
        bool fullscreen;
        CPoint window;
        bool routed;
        CPoint cursorMovedTo;
        CPoint design;
    };
    const SCase cases[] = {
        {false, {250, 301}, true, {}, {125, 125}},
        {false, {250, 10}, true, {}, {125, 0}},      // windowed: clamped to the edge and routed
        {true, {250, 10}, false, {1250, 550}, {}},   // full screen: the cursor goes back onto the picture
        {true, {2732, 1586}, true, {}, {1366, 768}}, // bounds belong to the picture
        {true, {3000, 1600}, false, {3732, 2086}, {}},
    };
    m_Button->AddEventMask(EVENT_MOUSE_MOVE);
    for (const SCase& test : cases)
    {
        m_Log.clear();
        m_Cursor.m_Positions.clear();
        m_Input.cursorMoves.clear();
        m_Host.m_Fullscreen = test.fullscreen;
        Send(plat::WM_MOUSEMOVE, 0, test.window.x, test.window.y);
        EXPECT_EQ(!m_Log.empty(), test.routed) << test.window.x << "," << test.window.y;
        if (test.routed)
        {
            ASSERT_EQ(m_Cursor.m_Positions.size(), 1u);
            EXPECT_EQ(m_Cursor.m_Positions[0], test.design);
            EXPECT_TRUE(m_Input.cursorMoves.empty());
        }
        else
        {
            ASSERT_EQ(m_Input.cursorMoves.size(), 1u);
            EXPECT_EQ(m_Input.cursorMoves[0].x, test.cursorMovedTo.x);
            EXPECT_EQ(m_Input.cursorMoves[0].y, test.cursorMovedTo.y);
            EXPECT_TRUE(m_Cursor.m_Positions.empty());
        }
    }
}

// What lies under a pointer that stands still may change: a popup opening over the window or
// closing down to it, a button's release, a key, or a view that asks. At the end of that frame's
// update the tree gets a move where the pointer last went, in both passes, and the cursor follows;
// a window that a popup now covers first hears, in the broadcast pass, that the pointer left it.
TEST_F(CInputRouterTest, TheTreeTakesTheStillPointerAgainWhenWhatLiesUnderItMayHaveChanged)
{
    m_Button->AddEventMask(EVENT_MOUSE_MOVE);
    const WindowPtr popup(new CProbeWindow("popup"));
    popup->SetSize(1366, 768);
    const ProbePtr covering(new CProbeWidget("covering", 0, EVENT_MOUSE_MOVE, &m_Log));
    covering->SetPosition(100, 100);
    covering->SetSize(200, 50);
    popup->AddChild(covering);
    struct SStep
    {
        const char* what;
        std::function<void()> change;
        // Who heard a move, in order, and in which pass ("button 0"), or that the pointer left it.
        std::vector<std::string> heard;
    };
    const SStep steps[] = {
        {"nothing changes", [] {}, {}},
        {"a popup opens", [&] { m_Root->ShowPopup(popup); }, {"button left", "covering 0", "covering 1"}},
        {"nothing changes under the popup", [] {}, {}},
        {"the popup closes", [&] { popup->AddFlags(WIDGET_CLOSED); }, {"button 0", "button 1"}},
        {"a button's release",
         [&]
         {
             Send(plat::WM_LBUTTONDOWN, 0, 250, 301);
             Send(plat::WM_LBUTTONUP, 0, 250, 301);
         },
         {"button 0", "button 1"}},
        {"a key", [&] { Send(plat::WM_KEYDOWN, plat::VK_RETURN, 0, 0); }, {"button 0", "button 1"}},
        {"a view asks", [&] { m_Router.RequestPointerRefresh(); }, {"button 0", "button 1"}},
    };
    Send(plat::WM_MOUSEMOVE, 0, 250, 301);
    for (const SStep& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.change();
        m_Log.clear();
        m_Cursor.m_Positions.clear();
        const int updates = m_Cursor.m_Updates;
        m_Router.Update();
        std::vector<std::string> heard;
        for (const guitest::SEvent& event : m_Log)
        {
            EXPECT_EQ(event.kind, "move");
            const bool left = event.pass && event.point.x < -1000 && event.point.y < -1000;
            EXPECT_TRUE(left || event.point == CPoint(25, 25));
            heard.push_back(event.widget + (left ? " left" : event.pass ? " 1" : " 0"));
        }
        EXPECT_EQ(heard, step.heard);
        if (step.heard.empty())
            continue;
        EXPECT_EQ(m_Cursor.m_Positions, std::vector<CPoint>{CPoint(125, 125)});
        EXPECT_EQ(m_Cursor.m_Updates, updates + 1);
    }
}

// A release or a key between frames is taken as a move that comes before the frame: what the frame's
// update shows under the still pointer (the hand over a piece) stands, as after a move.
TEST_F(CInputRouterTest, AShapeTheUpdateGivesUnderTheStillPointerStandsAfterAReleaseOrAKey)
{
    const boost::intrusive_ptr<CHandAsItUpdates> piece(new CHandAsItUpdates("piece", 1, 0, &m_Log));
    piece->SetPosition(500, 300);
    piece->SetSize(100, 100);
    m_Root->AddChild(piece);
    Send(plat::WM_MOUSEMOVE, 0, 1100, 701);
    m_Router.Update();
    ASSERT_EQ(m_Cursor.m_Current, CURSOR_HAND) << "after a move";
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a release",
         [&]
         {
             Send(plat::WM_LBUTTONDOWN, 0, 1100, 701);
             Send(plat::WM_LBUTTONUP, 0, 1100, 701);
         }},
        {"a key", [&] { Send(plat::WM_KEYDOWN, plat::VK_RETURN, 0, 0); }},
    };
    for (const auto& [what, change] : changes)
    {
        change();
        m_Router.Update();
        EXPECT_EQ(m_Cursor.m_Current, CURSOR_HAND) << what;
    }
}

TEST_F(CInputRouterTest, KeysBecomeEngineKeyCodesWithLiveModifiers)
{
    boost::intrusive_ptr<CProbeWidget> focus(new CProbeWidget("focus", 0, 0, &m_Log));
    m_Root->AddChild(focus);
    m_Root->SetFocusedWidget(focus.get());
    m_Input.keysDown = {plat::VK_CONTROL, plat::VK_MENU};
    m_Log.clear();
    Send(plat::WM_KEYDOWN, plat::VK_RETURN, 0, 0);
    Send(plat::WM_SYSKEYDOWN, 0x41, 0, 0);
    Send(plat::WM_KEYDOWN, 0x61, 0, 0);
    Send(plat::WM_CHAR, 0x10041, 0, 0);
    Send(plat::WM_DEADCHAR, 0x41, 0, 0);
    ASSERT_EQ(m_Log.size(), 4u);
    EXPECT_EQ(m_Log[0].value, 10012u);
    EXPECT_EQ(m_Log[1].value, 0x41u);
    EXPECT_EQ(m_Log[2].value, 0u);
    EXPECT_EQ(m_Log[3].kind, "char");
    EXPECT_EQ(m_Log[3].value, 0x41u);
    EXPECT_EQ(m_Router.GetKeyModifiers(), MODIFIER_CTRL | MODIFIER_ALT);
    // Shift from the message flags, Alt from the live keyboard.
    EXPECT_EQ(m_Router.GetMouseModifiers(plat::MK_SHIFT), MODIFIER_SHIFT | MODIFIER_ALT);
}

TEST_F(CInputRouterTest, BlockedMouseStillLetsKeysThrough)
{
    m_Root->AddChild(ProbePtr(new CProbeWidget("keys", 0, EVENT_KEY_DOWN, &m_Log)));
    m_Cursor.m_Blocked = true;
    Send(plat::WM_LBUTTONDOWN, 0, 250, 301);
    Send(plat::WM_MOUSEMOVE, 0, 250, 301);
    EXPECT_EQ(m_Input.captures, 0);
    EXPECT_TRUE(m_Log.empty());
    Send(plat::WM_KEYDOWN, 0x41, 0, 0);
    EXPECT_EQ(m_Log.size(), 1u);
}

TEST_F(CInputRouterTest, TheCursorManagerBlocksTheMouseThroughTheSeam)
{
    mv::gui::CCursorManager manager;
    mv::gui::CCursorServiceAdapter adapter(&manager);
    SetCursorService(&adapter);
    m_Button->AddEventMask(EVENT_MOUSE_MOVE);
    manager.SetMouseInputBlocked(true);
    Send(plat::WM_LBUTTONDOWN, 0, 250, 301);
    Send(plat::WM_LBUTTONDBLCLK, 0, 250, 301);
    Send(plat::WM_MOUSEMOVE, 0, 250, 301);
    Send(plat::WM_MOUSEWHEEL, 120u << 16, 1250, 801);
    EXPECT_TRUE(m_Log.empty());
    EXPECT_EQ(m_Input.captures, 0);
    EXPECT_EQ(manager.GetMousePosition(), CPoint());

    // Unblocked, a move reaches the widgets, stores the design point and starts from the pointer.
    manager.SetMouseInputBlocked(false);
    manager.SetCursor(CURSOR_HAND);
    Send(plat::WM_MOUSEMOVE, 0, 250, 301);
    EXPECT_FALSE(m_Log.empty());
    EXPECT_EQ(manager.GetMousePosition(), CPoint(125, 125));
    EXPECT_EQ(manager.GetCursor(), static_cast<int32_t>(CURSOR_ARROW));
}

TEST_F(CInputRouterTest, ReplayIgnoresRealMessages)
{
    m_Host.m_Replaying = true;
    Send(plat::WM_LBUTTONDOWN, 0, 250, 301);
    Send(plat::WM_KEYDOWN, 0x41, 0, 0);
    EXPECT_TRUE(m_Log.empty());
    // The player itself calls the router directly.
    m_Router.OnMouseDown(CPoint(125, 125), 0, 0, 0);
    EXPECT_EQ(m_Log.size(), 1u);
}

TEST_F(CInputRouterTest, CaptureFollowsHeldButtons)
{
    Send(plat::WM_LBUTTONDOWN, 0, 1, 51);
    Send(plat::WM_RBUTTONDOWN, 0, 1, 51);
    EXPECT_EQ(m_Input.captures, 1);
    // Back to exactly one held button: the capture is taken again.
    Send(plat::WM_RBUTTONUP, 0, 1, 51);
    EXPECT_EQ(m_Input.captures, 2);
    EXPECT_EQ(m_Input.releases, 0);
    Send(plat::WM_LBUTTONUP, 0, 1, 51);
    EXPECT_EQ(m_Input.releases, 1);
    // A middle double click is not routed; its release takes the count below zero, and the next
    // press only brings it back to zero.
    Send(plat::WM_MBUTTONDBLCLK, 0, 1, 51);
    Send(plat::WM_MBUTTONUP, 0, 1, 51);
    EXPECT_EQ(m_Router.GetCaptureCount(), -1);
    Send(plat::WM_LBUTTONDOWN, 0, 1, 51);
    EXPECT_EQ(m_Router.GetCaptureCount(), 0);
    EXPECT_EQ(m_Input.captures, 2);
    // A deactivation resets the count.
    m_Router.ReleaseCapture();
    Send(plat::WM_LBUTTONDOWN, 0, 1, 51);
    EXPECT_EQ(m_Input.captures, 3);
}

TEST_F(CInputRouterTest, PendingRootIsSwitchedAtUpdate)
{
    WindowPtr first(new CProbeWindow("first"));
    WindowPtr second(new CProbeWindow("second"));
    m_Router.SetRootWindow(first);
    m_Router.SetRootWindow(second);
    EXPECT_EQ(m_Router.GetRootWindow(), m_Root);
    m_Router.Update();
    EXPECT_EQ(m_Root->m_Closes, 1);
    EXPECT_EQ(first->m_Opens, 0);
    EXPECT_EQ(second->m_Opens, 1);
    EXPECT_EQ(m_Router.GetRootWindow(), second);

    // A root that closes itself is dropped at the next update.
    second->AddFlags(WIDGET_CLOSED);
    m_Router.Update();
    EXPECT_EQ(m_Router.GetRootWindow(), nullptr);
}

TEST_F(CInputRouterTest, RootThatDisablesItselfGetsNoSecondPass)
{
    struct CSelfDisabling : CProbeWindow
    {
        CSelfDisabling() : CProbeWindow("self") {}
        bool OnMouseDown(const CPoint&, uint32_t, uint32_t, bool pass) override
        {
            passes.push_back(pass);
            AddFlags(WIDGET_DISABLED);
            return true;
        }
        std::vector<bool> passes;
    };
    boost::intrusive_ptr<CSelfDisabling> root(new CSelfDisabling());
    m_Router.SetRootWindow(root);
    m_Router.Update();
    m_Router.OnMouseDown(CPoint(1, 1), 0, 0, 0);
    EXPECT_EQ(root->passes, (std::vector<bool>{false}));
}

TEST_F(CInputRouterTest, ModalPopupTakesAllInputThroughTheRouter)
{
    WindowPtr popup(new CProbeWindow("popup"));
    popup->SetPosition(500, 300);
    popup->SetSize(200, 100);
    ProbePtr inner(new CProbeWidget("inner", 0, 0, &m_Log));
    inner->SetSize(200, 100);
    inner->m_Takes = true;
    popup->AddChild(inner);
    m_Root->ShowPopup(popup);
    Send(plat::WM_LBUTTONDOWN, 0, 250, 301); // over the root's button
    Send(plat::WM_LBUTTONDOWN, 0, 1010, 650);
    ASSERT_EQ(m_Log.size(), 1u);
    EXPECT_EQ(m_Log[0].widget, "inner");
    EXPECT_EQ(m_Log[0].point, CPoint(5, 0));
}

TEST_F(CInputRouterTest, ListenersHearWindowPointsFirst)
{
    auto listener = std::make_shared<CRecordingListener>();
    m_Router.GetListeners()->Add(listener);
    Send(plat::WM_LBUTTONDOWN, 0, 250, 301);
    Send(plat::WM_MOUSEMOVE, 0, 250, 301);
    Send(plat::WM_LBUTTONDBLCLK, 0, 250, 301);
    m_Router.Update();
    EXPECT_EQ(listener->m_Heard, (std::vector<std::string>{"down 250,300", "move 250,300", "update"}));
}

TEST_F(CInputRouterTest, RenderDrawsOnlyAnActiveRoot)
{
    guitest::CRecordingRenderer renderer;
    m_Router.Render(&renderer);
    m_Root->AddFlags(WIDGET_DISABLED);
    m_Router.Render(&renderer);
    m_Router.Clear();
    EXPECT_EQ(m_Router.GetRootWindow(), nullptr);
    m_Router.Render(&renderer);
    EXPECT_EQ(renderer.m_Transforms.size(), 1u);
}

} // namespace
