/*
 * Checks how a window routes input, focus and drawing between itself, its children and one popup.
 * It uses probe widgets and windows from the GUI fakes, which record each event they get into a
 * shared log and count opens, closes and updates. Helpers build 50 x 20 buttons and 400 x 300
 * windows; each test wires a small tree, drives it through the window's event, Update and Render
 * calls, and reads the log or counters.
 */
#include "tests/gui/GuiFakes.h"

#include <gtest/gtest.h>

namespace
{

using guitest::CProbeWidget;
using guitest::CProbeWindow;
using guitest::EventLog;
using mv::core::CPoint;
using mv::core::CPointF;
using namespace mv::gui;

using ProbePtr = boost::intrusive_ptr<CProbeWidget>;
using WindowPtr = boost::intrusive_ptr<CProbeWindow>;

ProbePtr Button(const char* name, float x, float y, EventLog* log, uint32_t mask = 0)
{
    ProbePtr button(new CProbeWidget(name, 0, mask, log));
    button->SetPosition(x, y);
    button->SetSize(50, 20);
    button->m_Takes = true;
    return button;
}

WindowPtr Window(const char* name, float x = 0, float y = 0)
{
    WindowPtr window(new CProbeWindow(name));
    window->SetPosition(x, y);
    window->SetSize(400, 300);
    return window;
}

TEST(BaseWindow, PopupTakesEveryEventWhereverItIs)
{
    EventLog log;
    WindowPtr window = Window("main");
    window->AddChild(Button("ok", 0, 0, &log, EVENT_KEY_DOWN));
    WindowPtr popup = Window("popup", 100, 50);
    popup->AddChild(Button("inner", 0, 0, &log));
    window->ShowPopup(popup);
    EXPECT_EQ(popup->m_Opens, 1);
    EXPECT_EQ(popup->GetOwner(), window.get());

    // Outside the popup (on the window's own button) and inside it.
    EXPECT_TRUE(window->OnMouseDown(CPoint(10, 10), 0, 0, false));
    // Inside, (110, 60) minus the popup's (100, 50) reaches the inner button as (10, 10), the only
    // logged event.
    EXPECT_TRUE(window->OnMouseDown(CPoint(110, 60), 0, 0, false));
    // The key goes to the popup too, whose button has no key mask, so the window's key-listening
    // button still logs nothing.
    EXPECT_TRUE(window->OnKeyDown(65, 0, 0, false));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].widget, "inner");
    EXPECT_EQ(log[0].point, CPoint(10, 10));
}

TEST(BaseWindow, DisabledPopupSwallowsEverything)
{
    EventLog log;
    WindowPtr window = Window("main");
    window->AddChild(Button("ok", 0, 0, &log, EVENT_KEY_DOWN));
    WindowPtr popup = Window("popup");
    popup->AddChild(Button("inner", 0, 0, &log, EVENT_KEY_DOWN));
    window->ShowPopup(popup);
    popup->AddFlags(WIDGET_DISABLED);
    // Each call reports handled while nothing under the disabled popup is reached.
    EXPECT_TRUE(window->OnMouseDown(CPoint(10, 10), 0, 0, false));
    EXPECT_TRUE(window->OnKeyDown(65, 0, 0, false));
    EXPECT_TRUE(window->OnMouseWheel(CPoint(10, 10), 1, 0, true));
    EXPECT_TRUE(log.empty());
}

TEST(BaseWindow, ShowPopupReplacesEvenARefusingPopup)
{
    WindowPtr window = Window("main");
    WindowPtr first = Window("first");
    WindowPtr second = Window("second");
    first->m_MayClose = false;
    window->ShowPopup(first);
    // The first popup is closed once and loses its owner even though it refuses to close.
    window->ShowPopup(second);
    EXPECT_EQ(first->m_Closes, 1);
    EXPECT_EQ(first->GetOwner(), nullptr);
    EXPECT_EQ(window->GetPopup(), second);
    // A null popup does not clear the current one.
    window->ShowPopup(WindowPtr());
    EXPECT_EQ(window->GetPopup(), second);
}

TEST(BaseWindow, RefusingPopupStaysAndIsAskedAgainEachUpdate)
{
    WindowPtr window = Window("main");
    WindowPtr popup = Window("popup");
    popup->m_MayClose = false;
    window->ShowPopup(popup);
    window->ClosePopup();
    EXPECT_EQ(window->GetPopup(), popup);
    popup->AddFlags(WIDGET_CLOSED);
    window->Update();
    window->Update();
    // Three asks: ClosePopup once, then once per Update while the popup carries WIDGET_CLOSED.
    EXPECT_EQ(popup->m_Closes, 3);
    popup->m_MayClose = true;
    window->Update();
    EXPECT_EQ(window->GetPopup(), nullptr);
    EXPECT_EQ(popup->GetOwner(), nullptr);
}

TEST(BaseWindow, PopupTreeIsUpdatedAndDrawnEvenUnderAHiddenWindow)
{
    WindowPtr window = Window("main");
    WindowPtr popup = Window("popup", 30, 40);
    ProbePtr inner = Button("inner", 0, 0, nullptr);
    popup->AddChild(inner);
    window->ShowPopup(popup);
    window->Update();
    EXPECT_EQ(inner->m_Updates, 1);

    // Hidden only after the first Update, which already reached the popup's child once.
    window->AddFlags(WIDGET_HIDDEN);
    struct CSpy : guitest::CRecordingRenderer
    {
        void MultiplyTransform(const mv::core::Matrix3& matrix) override
        {
            CRecordingRenderer::MultiplyTransform(matrix);
            // m[6] and m[7] are recorded as the offset each push applies.
            moves.push_back(CPointF(matrix.m[6], matrix.m[7]));
        }
        std::vector<CPointF> moves;
    } renderer;
    window->Render(&renderer);
    ASSERT_EQ(renderer.moves.size(), 2u); // the popup, then its child
    // The first push is the popup's own position, even though its window is hidden.
    EXPECT_EQ(renderer.moves[0], CPointF(30, 40));
}

TEST(BaseWindow, FocusFollowsTheRules)
{
    EventLog log;
    WindowPtr window = Window("main");
    ProbePtr a = Button("a", 0, 0, &log);
    ProbePtr b = Button("b", 0, 30, &log);
    window->AddChild(a);
    window->AddChild(b);
    a->SetFocusedWidget(a.get()); // climbs to the window
    EXPECT_EQ(window->GetFocusedWidget(), a.get());
    EXPECT_TRUE(a->IsFocused());

    // A disabled widget is stored without being told, and not told when it loses the focus.
    b->AddFlags(WIDGET_DISABLED);
    window->SetFocusedWidget(b.get());
    EXPECT_FALSE(b->IsFocused());
    // Clearing the focus from the disabled b sends it no blur, so only a's two events are logged.
    window->SetFocusedWidget(nullptr);
    std::vector<std::string> seen;
    for (const auto& event : log)
        seen.push_back(event.widget + ":" + event.kind);
    EXPECT_EQ(seen, (std::vector<std::string>{"a:focus", "a:blur"}));
}

TEST(BaseWindow, KeysGoToTheFocusedWidgetThenToInterestedChildren)
{
    EventLog log;
    WindowPtr window = Window("main");
    ProbePtr edit = Button("edit", 0, 0, &log);
    ProbePtr hotkeys = Button("hotkeys", 0, 30, &log, EVENT_KEY_DOWN);
    hotkeys->m_Takes = false;
    window->AddChild(edit);
    window->AddChild(hotkeys);
    window->SetFocusedWidget(edit.get());
    log.clear();
    // The focused edit gets the key first; hotkeys, registered for key-down with m_Takes off,
    // follows with pass set.
    EXPECT_TRUE(window->OnKeyDown(10012, 1, 0, false));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].widget, "edit");
    EXPECT_FALSE(log[0].pass);
    EXPECT_EQ(log[1].widget, "hotkeys");
    EXPECT_TRUE(log[1].pass);
}

TEST(BaseWindow, FocusIsDroppedWhenTheFocusedWidgetLeaves)
{
    struct SCase
    {
        const char* how;
    };
    const SCase cases[] = {{"closed"}, {"purged"}, {"detached"}};
    for (const SCase& test : cases)
    {
        EventLog log;
        WindowPtr window = Window("main");
        ProbePtr panel = Button("panel", 0, 0, &log);
        ProbePtr edit = Button("edit", 0, 0, &log);
        panel->AddChild(edit);
        window->AddChild(panel);
        window->SetFocusedWidget(edit.get());
        const std::string how = test.how;
        // Three ways to take the focused edit out of the tree: removal alone, removal followed by
        // an Update, and clearing all of the panel's children.
        if (how == "closed")
        {
            panel->RemoveChild(edit);
        }
        else if (how == "purged")
        {
            panel->RemoveChild(edit);
            window->Update();
        }
        else
        {
            panel->RemoveAllChildren();
        }
        // Only our handle keeps it alive now; the window must not reach it.
        log.clear();
        window->OnKeyDown(65, 0, 0, false);
        window->OnChar(u'a', 0, 0, false);
        // A blur for the leaving widget is allowed; any key or char event reaching it fails here.
        for (const auto& event : log)
            EXPECT_TRUE(event.kind == "blur") << how << ": " << event.kind;
        EXPECT_EQ(window->GetFocusedWidget(), nullptr) << how;
    }
}

TEST(BaseWindow, FreedFocusedWidgetIsNeverReached)
{
    WindowPtr window = Window("main");
    ProbePtr edit = Button("edit", 0, 0, nullptr);
    window->AddChild(edit);
    window->SetFocusedWidget(edit.get());
    window->RemoveChild(edit);
    edit.reset();
    // The focus may not outlive the widget: after removal and release, neither this Update nor the
    // key event below may touch it.
    window->Update();
    window->OnKeyDown(65, 0, 0, false); // ASan reports a use after free here if the focus dangled
    EXPECT_EQ(window->GetFocusedWidget(), nullptr);
}

TEST(BaseWindow, AbsolutePositionStopsAtTheWindowUnlessAskedForTheScreen)
{
    WindowPtr window = Window("main", 100, 50);
    WindowPtr popup = Window("popup", 10, 20);
    ProbePtr outer = Button("outer", 5, 6, nullptr);
    ProbePtr inner = Button("inner", 7, 8, nullptr);
    outer->AddChild(inner);
    popup->AddChild(outer);
    window->ShowPopup(popup);
    // Without the screen flag the sum stops at the popup, 5 + 7 = 12 and 6 + 8 = 14; with it the
    // popup and window add on, 100 + 10 + 5 + 7 = 122 and 50 + 20 + 6 + 8 = 84.
    EXPECT_EQ(inner->GetAbsolutePosition(false), CPointF(12, 14));
    EXPECT_EQ(inner->GetAbsolutePosition(true), CPointF(122, 84));
}

} // namespace
