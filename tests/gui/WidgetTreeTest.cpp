/*
 * These tests check how widgets form a tree and what the tree does with them. Children are kept
 * sorted by layer, and a parent routes mouse and key events to them and converts points into each
 * child's own coordinates. Flags gate input and updates, anchors lay children out again when their
 * parent is resized, and rendering pushes transforms, colours and clips onto a renderer. The probe
 * widgets and the recording renderer write what they receive into logs and counters, and the tests
 * compare those records with the expected order, points and values.
 */
#include "gui/ApplicationSettings.h"
#include "gui/ToolTipMaker.h"

#include "tests/gui/GuiFakes.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using guitest::CProbeWidget;
using guitest::CRecordingRenderer;
using guitest::EventLog;
using mv::core::CPoint;
using mv::core::CPointF;
using mv::core::Matrix3;
using namespace mv::gui;

using ProbePtr = boost::intrusive_ptr<CProbeWidget>;

// Returns an intrusive pointer, so the parent that adopts the probe shares ownership with the
// test; the event mask and the log decide which events the probe records.
ProbePtr Probe(const char* name, int32_t layer = 0, uint32_t mask = 0, EventLog* log = nullptr)
{
    return ProbePtr(new CProbeWidget(name, layer, mask, log));
}

// Makes a layer-0 probe with a position and a size set, so it can be hit-tested and laid out.
ProbePtr Placed(const char* name, float x, float y, float w, float h, EventLog* log, uint32_t mask = 0)
{
    ProbePtr probe = Probe(name, 0, mask, log);
    probe->SetPosition(x, y);
    probe->SetSize(w, h);
    return probe;
}

// Lists the child ids in list order, front first, so that layer ordering can be compared as plain
// strings.
std::vector<std::string> Order(const CBaseWidget& parent)
{
    std::vector<std::string> names;
    for (const auto& child : parent.GetChildren())
        names.push_back(child->GetId().CStr());
    return names;
}

// Each case adds children with the given layers and then one more, and checks the layer it ends
// with and where it lands in the descending-order list.
TEST(WidgetTree, ChildrenKeepLayerOrder)
{
    struct SCase
    {
        std::vector<int32_t> existing;
        int32_t added;
        int32_t expectedLayer;
        size_t expectedIndex;
    };
    // With existing layers {5, 3} the list reads [5, 3]; adding layer 4 lands between them at
    // index 1, and adding layer 0 takes layer 5 and goes ahead of the existing 5 at index 0.
    const SCase cases[] = {
        {{}, 0, 1, 0},       // empty parent: layer 1
        {{-1, -1}, 0, 1, 2}, // only -1 layers: layer 1, after them (-1 is the highest unsigned)
        {{5, 3}, 0, 5, 0},   // takes the first real layer and goes ahead of its equals
        {{5, 3}, 4, 4, 1},   // between
        {{5, 3}, -1, -1, 0}, // -1 sorts first
        {{5, 3}, 2, 2, 2},   // lowest goes last
    };
    for (const SCase& test : cases)
    {
        ProbePtr parent = Probe("parent");
        for (size_t i = 0; i < test.existing.size(); ++i)
            parent->AddChild(Probe(("c" + std::to_string(i)).c_str(), test.existing[i]));
        ProbePtr added = Probe("added", test.added);
        parent->AddChild(added);
        EXPECT_EQ(added->GetLayer(), test.expectedLayer);
        ASSERT_EQ(parent->GetChildren().size(), test.existing.size() + 1);
        EXPECT_EQ(parent->GetChildren()[test.expectedIndex], added);
        // Adding a child also sets its parent pointer to the adopting widget.
        EXPECT_EQ(added->GetParent(), parent.get());
    }
}

// Re-adding a child it already holds and adding a null pointer both leave the list at one entry.
TEST(WidgetTree, AddingTwiceOrEmptyIsIgnored)
{
    ProbePtr parent = Probe("parent");
    ProbePtr child = Probe("child");
    parent->AddChild(child);
    parent->AddChild(child);
    parent->AddChild(CBaseWidget::WidgetPtr());
    EXPECT_EQ(parent->GetChildren().size(), 1u);
}

// Children of equal layer go in newest-first, so the front of the list is hit-tested first and
// drawn last, on top.
TEST(WidgetTree, LaterChildOfEqualLayerIsHitFirstAndDrawnOnTop)
{
    EventLog log;
    ProbePtr parent = Placed("parent", 0, 0, 100, 100, nullptr);
    parent->m_PassOn = true;
    ProbePtr first = Placed("first", 0, 0, 50, 50, &log);
    ProbePtr second = Placed("second", 0, 0, 50, 50, &log);
    // Both children are set to take the click, so only the first one hit logs it.
    first->m_Takes = second->m_Takes = true;
    parent->AddChild(first);
    parent->AddChild(second);
    EXPECT_EQ(Order(*parent), (std::vector<std::string>{"second", "first"}));
    // Both children cover (10, 10), and "second" is ahead in the list, so it alone records the
    // click.
    EXPECT_TRUE(parent->OnMouseDown(CPoint(10, 10), 0, 0, false));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].widget, "second");

    // The one that declines passes the click to the next under the point.
    log.clear();
    second->m_Takes = false;
    // The parent still reports the click as handled once "first" takes it after "second" declined.
    EXPECT_TRUE(parent->OnMouseDown(CPoint(10, 10), 0, 0, false));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].widget, "first");
}

// Removal only marks the child and clears its size and insets; the list keeps it, and its parent
// pointer stays set, until the parent's next Update.
TEST(WidgetTree, RemoveChildMarksAndUpdatePurges)
{
    ProbePtr parent = Probe("parent");
    ProbePtr other = Probe("other");
    ProbePtr child = Placed("child", 0, 0, 30, 20, nullptr);
    child->SetInsets(CInsetsF(1, 2, 3, 4));
    parent->AddChild(child);
    // Asking a widget that is not the parent to remove the child fails and sets none of its flags.
    EXPECT_FALSE(other->RemoveChild(child.get()));
    EXPECT_EQ(child->GetFlags(), 0u);
    EXPECT_TRUE(parent->RemoveChild(child));
    EXPECT_EQ(child->GetSize(), CPointF());
    EXPECT_EQ(child->GetInsets(), CInsetsF());
    // The removed child still sits in the list after RemoveChild returns.
    EXPECT_EQ(parent->GetChildren().size(), 1u);
    parent->Update();
    EXPECT_TRUE(parent->GetChildren().empty());
    EXPECT_EQ(child->GetParent(), nullptr);
}

// The hidden flag does not stop input or updates here, but the disabled flag stops both for the
// widget itself while its own children still update.
TEST(WidgetTree, DisabledChildGetsNoInputNorUpdateButItsChildrenUpdate)
{
    EventLog log;
    ProbePtr parent = Placed("parent", 0, 0, 100, 100, nullptr);
    parent->m_PassOn = true;
    ProbePtr hidden = Placed("hidden", 0, 0, 50, 50, &log);
    ProbePtr disabled = Placed("disabled", 50, 50, 50, 50, &log);
    ProbePtr grandchild = Placed("grandchild", 0, 0, 10, 10, &log);
    disabled->AddChild(grandchild);
    parent->AddChild(hidden);
    parent->AddChild(disabled);
    hidden->AddFlags(WIDGET_HIDDEN);
    disabled->AddFlags(WIDGET_DISABLED);

    parent->OnMouseDown(CPoint(10, 10), 0, 0, false);
    // This point falls only inside the disabled child, so nothing is logged for it.
    parent->OnMouseDown(CPoint(60, 60), 0, 0, false);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].widget, "hidden");

    parent->Update();
    // Each enabled widget is updated exactly once in a single Update pass.
    EXPECT_EQ(hidden->m_Updates, 1);
    EXPECT_EQ(disabled->m_Updates, 0);
    EXPECT_EQ(grandchild->m_Updates, 1);
}

// The width 10.9 is cut down to 10, so x 0 to 9 hit and x 10 misses; the height of 5 covers y 0 to
// 4, and negative points miss.
TEST(WidgetTree, HitTestCutsFractionalSize)
{
    ProbePtr widget = Placed("w", 0, 0, 10.9f, 5.0f, nullptr);
    struct SCase
    {
        CPoint point;
        bool inside;
    };
    const SCase cases[] = {
        {{9, 0}, true}, {{10, 0}, false}, {{0, 4}, true}, {{0, 5}, false}, {{-1, 0}, false}};
    for (const SCase& test : cases)
        EXPECT_EQ(widget->HitTest(test.point), test.inside) << test.point.x << "," << test.point.y;
}

// ToLocal subtracts the position and rounds halves away from zero; under a 2x scale, (7, 8)
// becomes (3.5, 4) and rounds to (4, 4), and ToParent maps (4, 4) back to (8, 8).
TEST(WidgetTree, ToLocalRoundsHalvesAwayFromZero)
{
    ProbePtr widget = Probe("w");
    widget->SetPosition(10.5f, -3.5f);
    CPoint local;
    widget->ToLocal(local, CPoint(12, 0));
    EXPECT_EQ(local, CPoint(2, 4)); // 1.5 -> 2, 3.5 -> 4
    widget->ToLocal(local, CPoint(9, -7));
    EXPECT_EQ(local, CPoint(-2, -4)); // -1.5 -> -2, -3.5 -> -4

    widget->SetPosition(0, 0);
    widget->SetTransform(Matrix3::Scaling(2.0f, 2.0f));
    widget->ToLocal(local, CPoint(7, 8));
    EXPECT_EQ(local, CPoint(4, 4));
    widget->ToParent(local, CPoint(4, 4));
    EXPECT_EQ(local, CPoint(8, 8));
}

// A pass-through mouse-up goes to every widget whose mask asks for it, whether or not it lies
// under the point, and each gets the point in its own coordinates.
TEST(WidgetTree, BroadcastPassReachesInterestedDescendantsOnly)
{
    EventLog log;
    ProbePtr root = Placed("root", 0, 0, 100, 100, nullptr);
    root->m_PassOn = true;
    ProbePtr plain = Placed("plain", 10, 10, 20, 20, &log);
    // "deep" sits inside "plain", so (90, 90) reaches it as 90 - 10 - 5 = 75 on each axis.
    ProbePtr deep = Placed("deep", 5, 5, 5, 5, &log, EVENT_MOUSE_UP);
    ProbePtr other = Placed("other", 50, 50, 20, 20, &log, EVENT_MOUSE_UP);
    ProbePtr deaf = Placed("deaf", 0, 0, 20, 20, &log);
    plain->AddChild(deep);
    root->AddChild(plain);
    root->AddChild(other);
    root->AddChild(deaf);
    other->m_Takes = true;

    // The event mask of "plain" includes the masks of its descendants, while its own mask stays
    // empty, so the broadcast goes down into it without "plain" itself logging anything.
    EXPECT_EQ(plain->GetEventMask(), EVENT_MOUSE_UP);
    EXPECT_EQ(plain->GetOwnEventMask(), 0u);
    // Far from everyone, yet every interested widget hears it in its own coordinates.
    EXPECT_TRUE(root->OnMouseUp(CPoint(90, 90), 0, 0, true));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].widget, "other");
    EXPECT_EQ(log[0].point, CPoint(40, 40));
    EXPECT_TRUE(log[0].pass);
    EXPECT_EQ(log[1].widget, "deep");
    EXPECT_EQ(log[1].point, CPoint(75, 75));
}

// Key-down reaches both children whose masks ask for it, even after "a" takes it, and skips the
// child that only wants characters; root still returns false.
TEST(WidgetTree, KeysGoToEveryInterestedChild)
{
    EventLog log;
    ProbePtr root = Probe("root");
    ProbePtr a = Probe("a", 0, EVENT_KEY_DOWN, &log);
    ProbePtr b = Probe("b", 0, EVENT_KEY_DOWN, &log);
    ProbePtr c = Probe("c", 0, EVENT_CHAR, &log);
    a->m_Takes = true;
    root->AddChild(a);
    root->AddChild(b);
    root->AddChild(c);
    EXPECT_FALSE(root->OnKeyDown(65, 0, 0, false));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].pass);
    EXPECT_EQ(log[1].value, 65u);
}

// SetFlags calls the hidden and disabled hooks before it stores the new flags, so the first hook
// sees flags of 0; AddFlags with an unrelated flag calls no hook.
TEST(WidgetTree, SetFlagsCallsHooksBeforeStoring)
{
    struct CHooked : CProbeWidget
    {
        CHooked() : CProbeWidget("h", 0, 0, nullptr) {}
        void OnHiddenChanged(bool hidden) override { calls.push_back({"hidden", hidden, GetFlags()}); }
        void OnDisabledChanged(bool disabled) override
        {
            calls.push_back({"disabled", disabled, GetFlags()});
        }
        struct SCall
        {
            std::string hook;
            bool value;
            uint32_t flagsSeen;
        };
        std::vector<SCall> calls;
    };
    boost::intrusive_ptr<CHooked> widget(new CHooked());
    widget->SetFlags(WIDGET_HIDDEN | WIDGET_DISABLED);
    ASSERT_EQ(widget->calls.size(), 2u);
    EXPECT_EQ(widget->calls[0].hook, "hidden");
    EXPECT_EQ(widget->calls[0].flagsSeen, 0u);
    EXPECT_EQ(widget->calls[1].hook, "disabled");
    widget->AddFlags(WIDGET_CLIP);
    EXPECT_EQ(widget->calls.size(), 2u);
    widget->RemoveFlags(WIDGET_HIDDEN);
    // Removing the hidden flag calls the hidden hook once more, with false, and leaves the other
    // two flags set.
    ASSERT_EQ(widget->calls.size(), 3u);
    EXPECT_FALSE(widget->calls[2].value);
    EXPECT_EQ(widget->GetFlags(), WIDGET_DISABLED | WIDGET_CLIP);
}

// FindChild reaches grandchildren only when asked to search recursively; MoveChildBefore gives the
// moved child its target's layer and puts it just ahead of that target.
TEST(WidgetTree, FindChildMoveBeforeAndSort)
{
    ProbePtr root = Probe("root");
    ProbePtr a = Probe("a", 3);
    ProbePtr b = Probe("b", 2);
    ProbePtr c = Probe("c", 1);
    ProbePtr deep = Probe("deep");
    root->AddChild(a);
    root->AddChild(b);
    root->AddChild(c);
    b->AddChild(deep);
    EXPECT_EQ(root->FindChild(mv::core::CAtom(mv::core::CFixedString("deep")), false), nullptr);
    EXPECT_EQ(root->FindChild(mv::core::CAtom(mv::core::CFixedString("deep")), true), deep);

    root->MoveChildBefore(c.get(), a.get());
    EXPECT_EQ(c->GetLayer(), 3);
    EXPECT_EQ(Order(*root), (std::vector<std::string>{"c", "a", "b"}));

    // Changing a layer does not reorder the list by itself; the list is sorted again on the next
    // Update.
    a->SetLayer(0);
    root->Update(); // re-sorts: a goes last
    EXPECT_EQ(Order(*root), (std::vector<std::string>{"c", "b", "a"}));
}

// The parent grows by 200 x 100 and doubles in size, and each case states where the child ends up
// under its anchors.
TEST(WidgetTree, ResizeMovesChildrenByAnchors)
{
    struct SCase
    {
        uint32_t anchors;
        CPointF position;
        CPointF size;
    };
    // Parent 200 x 100 -> 400 x 200; the child at (20, 10), 50 x 30.
    const SCase cases[] = {
        {ANCHOR_LEFT | ANCHOR_TOP, {20, 10}, {50, 30}},
        {ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM, {20, 10}, {250, 130}},
        {0, {40, 20}, {100, 60}},
        {ANCHOR_RIGHT | ANCHOR_BOTTOM, {220, 110}, {50, 30}},
    };
    for (const SCase& test : cases)
    {
        ProbePtr parent = Placed("parent", 0, 0, 200, 100, nullptr);
        ProbePtr child = Placed("child", 20, 10, 50, 30, nullptr);
        child->SetAnchors(test.anchors);
        parent->AddChild(child);
        // The counters are reset after the child is set up, so they count only calls made by the
        // resize.
        child->m_SetPositionCalls = child->m_SetSizeCalls = 0;
        parent->SetSize(400, 200);
        EXPECT_EQ(child->GetPosition(), test.position) << test.anchors;
        EXPECT_EQ(child->GetSize(), test.size) << test.anchors;
        // With left and top anchors the resize calls neither setter.
        if (test.anchors == (ANCHOR_LEFT | ANCHOR_TOP))
        {
            EXPECT_EQ(child->m_SetPositionCalls, 0);
            EXPECT_EQ(child->m_SetSizeCalls, 0);
        }
    }
}

// With no parent, the absolute position is just the widget's own position, and focus changes,
// child events and parent resizes go nowhere and leave it in place.
TEST(WidgetTree, DetachedWidgetIgnoresParentDuties)
{
    ProbePtr widget = Probe("w");
    widget->SetPosition(7, 8);
    widget->SetAnchors(0);
    EXPECT_EQ(widget->GetAbsolutePosition(true), CPointF(7, 8));
    widget->SetFocusedWidget(widget.get());
    widget->OnChildEvent("click", widget.get());
    widget->OnParentResized(10, 10);
    EXPECT_EQ(widget->GetPosition(), CPointF(7, 8));
}

TEST(WidgetTree, ChildEventsClimbToTheWindow)
{
    boost::intrusive_ptr<guitest::CProbeWindow> window(new guitest::CProbeWindow("window"));
    ProbePtr panel = Probe("panel");
    ProbePtr button = Probe("button");
    panel->AddChild(button);
    window->AddChild(panel);
    // A child event climbs from the button through the panel up to the window, and each of them
    // records it once.
    button->OnChildEvent("clicked", button.get());
    EXPECT_EQ(panel->m_ChildEvents, (std::vector<std::string>{"clicked"}));
    EXPECT_EQ(window->m_ChildEvents, (std::vector<std::string>{"clicked"}));
}

// Rendering truncates a fractional position toward zero, from (10.7, -3.2) to (10, -3), unless
// WIDGET_KEEP_FRACTION is set; the widget's colour goes to the renderer, and WIDGET_CLIP pushes
// one clip rectangle.
TEST(WidgetTree, RenderPlacesWholeUnitsModulatesColourAndClips)
{
    boost::intrusive_ptr<guitest::CProbeWindow> window(new guitest::CProbeWindow("window"));
    ProbePtr cut = Placed("cut", 10.7f, -3.2f, 20, 10, nullptr);
    ProbePtr exact = Placed("exact", 10.5f, 0, 20, 10, nullptr);
    exact->AddFlags(WIDGET_KEEP_FRACTION | WIDGET_CLIP);
    cut->SetColor(mv::core::CColor(255, 255, 0, 0));
    window->AddChild(cut);
    window->AddChild(exact);

    struct CSpy : CRecordingRenderer
    {
        void MultiplyTransform(const Matrix3& matrix) override
        {
            CRecordingRenderer::MultiplyTransform(matrix);
            // Elements 6 and 7 of the matrix hold its translation, so each entry in moves is the
            // offset of one child.
            moves.push_back(CPointF(matrix.m[6], matrix.m[7]));
        }
        void SetColor(const mv::core::CColor& color) override
        {
            CRecordingRenderer::SetColor(color);
            colors.push_back(color);
        }
        std::vector<CPointF> moves;
        std::vector<mv::core::CColor> colors;
    } renderer;
    window->Render(&renderer);
    // Lowest first: "cut" was added first and sits lower in the list.
    ASSERT_EQ(renderer.moves.size(), 2u);
    EXPECT_EQ(renderer.moves[0], CPointF(10, -3));
    EXPECT_EQ(renderer.moves[1], CPointF(10.5f, 0));
    EXPECT_EQ(renderer.colors[0], mv::core::CColor(255, 255, 0, 0));
    ASSERT_EQ(renderer.m_Clips.size(), 1u);
    // The clip's far corner is the position plus the size: (10.5 + 20, 0 + 10).
    EXPECT_EQ(renderer.m_Clips[0].corners[2], CPointF(30.5f, 10));
    EXPECT_EQ(renderer.m_Transforms.size(), 1u); // every push was popped
}

// The application setting debug_render adds four outline lines, drawn in the widget's colour,
// along the widget's layout rectangle.
TEST(WidgetTree, DebugRenderOutlinesLayoutRectangles)
{
    mv::core::CSettings document;
    ASSERT_TRUE(
        document.LoadXmlText("<?xml version=\"1.0\"?><game><settings debug_render=\"true\"/></game>"));
    // The document lives on the stack, so the shared pointer gets a deleter that does nothing; the
    // settings are reset before the document goes out of scope.
    SetApplicationSettings(boost::shared_ptr<mv::core::CSettingsGroup>(&document, [](auto*) {}));
    ProbePtr widget = Placed("w", 0, 0, 40, 20, nullptr);
    widget->SetTransform(Matrix3::Scaling(2.0f, 2.0f));
    widget->SetColor(mv::core::CColor(255, 0, 255, 0));
    CRecordingRenderer renderer;
    widget->RenderChild(&renderer);
    SetApplicationSettings(nullptr);
    ASSERT_EQ(renderer.m_Lines.size(), 4u);
    // Through the widget's own scale, the outline spans its layout size.
    EXPECT_EQ(renderer.m_Lines[1].from, CPointF(0, 0));
    EXPECT_EQ(renderer.m_Lines[1].to, CPointF(40, 0));
    EXPECT_EQ(renderer.m_Lines[2].to, CPointF(40, 20));
    EXPECT_EQ(renderer.m_Lines[0].color, mv::core::CColor(255, 0, 255, 0));

    CRecordingRenderer quiet;
    // Once the settings are cleared, rendering draws no outlines.
    widget->RenderChild(&quiet);
    EXPECT_TRUE(quiet.m_Lines.empty());
}

// An effect is told when it is attached, wraps each render with begin and end, and runs on update;
// once it marks itself finished it is dropped, so the second Update adds nothing to its log.
TEST(WidgetTree, EffectsWrapDrawingAndLeaveWhenFinished)
{
    struct CEffect : CWidgetEffect
    {
        void Attach(CBaseWidget*) override { log.push_back("attach"); }
        void Update(CBaseWidget*) override
        {
            log.push_back("update");
            SetFinished(true);
        }
        void BeginRender(CBaseWidget*, mv::graphics::CRenderer*) override { log.push_back("begin"); }
        void EndRender(CBaseWidget*, mv::graphics::CRenderer*) override { log.push_back("end"); }
        std::vector<std::string> log;
    };
    ProbePtr widget = Probe("w");
    boost::intrusive_ptr<CEffect> effect(new CEffect());
    widget->AttachClip(effect);
    CRecordingRenderer renderer;
    widget->RenderChild(&renderer);
    widget->Update();
    widget->Update();
    EXPECT_EQ(effect->log, (std::vector<std::string>{"attach", "begin", "end", "update"}));
    EXPECT_TRUE(widget->GetClips().empty());
}

// A child that acts on its parent's list while the parent walks it, in its update or its drawing.
class CActingChild : public CWidget
{
public:
    using Act = std::function<void(CBaseWidget& parent, CActingChild& self)>;

    // The log is held by reference and must outlive the widget.
    CActingChild(const char* name, std::vector<std::string>& log, Act act)
        : CWidget(mv::core::CFixedString(name), 0, 0), m_Log(log), m_Act(std::move(act))
    {
    }
    void OnUpdate() override { Visit(); }
    void Render(mv::graphics::CRenderer*) override { Visit(); }

private:
    // The child records its id on every visit and runs its action only while it has a parent.
    void Visit()
    {
        m_Log.push_back(GetId().CStr());
        if (m_Act && GetParent())
            m_Act(*GetParent(), *this);
    }

    std::vector<std::string>& m_Log;
    Act m_Act;
};

// All children share layer 0 and are added newest-first, so the list reads c, b, a; only "b" acts,
// and each case lists the visits seen in both walks and the children left afterwards.
TEST(WidgetTree, ChildrenMayChangeTheListWhileItIsWalked)
{
    using Act = CActingChild::Act;
    struct SCase
    {
        const char* what;
        Act act;
        // Update walks the list in order, drawing from its end (the lowest layer first).
        std::vector<std::string> updated;
        std::vector<std::string> drawn;
        size_t childrenLeft;
    };
    // Removing itself only marks "b", so every child is still visited and all three stay; clearing
    // the list stops the walk right after "b", with 0 left; the 40 layer-9 additions go ahead of
    // the walk's position and are not visited, which leaves 3 + 40.
    const SCase cases[] = {
        {"removes itself",
         [](CBaseWidget& parent, CActingChild& self) { parent.RemoveChild(&self); },
         {"c", "b", "a"},
         {"a", "b", "c"},
         3},
        {"removes every sibling and itself",
         [](CBaseWidget& parent, CActingChild&) { parent.RemoveAllChildren(); },
         {"c", "b"},
         {"a", "b"},
         0},
        {"adds a sibling",
         [](CBaseWidget& parent, CActingChild&)
         {
             // Enough of them to make the list move to new memory.
             for (int i = 0; i < 40; ++i)
                 parent.AddChild(Probe("new", 9));
         },
         {"c", "b", "a"},
         {"a", "b", "c"},
         43},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.what);
        for (const bool drawing : {false, true})
        {
            std::vector<std::string> log;
            ProbePtr parent = Probe("parent");
            // Held by the parent alone, so that a child dropped from the list dies with its last holder.
            for (const char* name : {"a", "b", "c"})
            {
                // Only "b" gets the case's action; the others get an empty one.
                const bool acts = std::string(name) == "b";
                parent->AddChild(
                    CBaseWidget::WidgetPtr(new CActingChild(name, log, acts ? test.act : Act())));
            }
            CRecordingRenderer renderer;
            if (drawing)
                parent->Render(&renderer);
            else
                parent->Update();
            // Drops any "new" entries, so only the three original children are compared.
            std::erase(log, "new");
            EXPECT_EQ(log, drawing ? test.drawn : test.updated);
            EXPECT_EQ(parent->GetChildren().size(), test.childrenLeft);
        }
    }
}

// The installed maker builds the tooltip widget from its text; the tooltip becomes the widget's
// only child, sized to the widget's 40 x 20, and the maker is cleared right after.
TEST(WidgetTree, ToolTipBecomesAChildOfTheWidgetsSize)
{
    SetToolTipMaker([](const std::u16string& text)
                    { return new CProbeWidget(text == u"Hi" ? "tip" : "other", 0, 0, nullptr); });
    ProbePtr widget = Placed("w", 5, 5, 40, 20, nullptr);
    widget->SetToolTip(u"Hi");
    SetToolTipMaker(nullptr);
    ASSERT_EQ(widget->GetChildren().size(), 1u);
    EXPECT_STREQ(widget->GetChildren()[0]->GetId().CStr(), "tip");
    EXPECT_EQ(widget->GetChildren()[0]->GetSize(), CPointF(40, 20));
}

} // namespace
