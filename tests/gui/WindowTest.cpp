/*
 * Tests that a GUI window loaded from XML takes its look, sounds, show effect and moving rules
 * from a window template, and that dragging it keeps it inside the design area. The fixture parses
 * one shared template document in SetUp, and Load then parses each window's own XML against it.
 * Each loaded window is laid out before its test sees it. The drag tests install the window as the
 * bench's root and drive it with presses, moves and releases through the bench's router. The
 * effect test registers into the process-wide effect registry, so it empties the registry again
 * when it is done.
 */
#include "gui/Window.h"
#include "gui/ButtonWidget.h"
#include "gui/EffectRegistry.h"
#include "gui/ImageWidget.h"

#include "tests/gui/GuiFakes.h"

#include <gtest/gtest.h>

namespace
{

using guitest::CRouterBench;
using guitest::ParseNode;
using mv::core::CPointF;
using mv::core::CSettings;
using namespace mv::gui;

// Counts how often it was attached.
class CCountingEffect : public CWidgetEffect
{
public:
    void Attach(CBaseWidget*) override { ++m_Attached; }
    void Update(CBaseWidget*) override {}
    void BeginRender(CBaseWidget*, mv::graphics::CRenderer*) override {}
    void EndRender(CBaseWidget*, mv::graphics::CRenderer*) override {}
    int m_Attached = 0;
};

// Shared templates: "b" gives buttons the "strip" image, and "tiled" gives windows a background, a
// horizontal tile step of 16, open and close sounds, a show effect, insets, and moveable="false".
const char* kTemplates = R"(<GUITemplates>
    <button_template id="b" image="strip"/>
    <window_template id="tiled" background="pattern" tile_step_x="16" open_sound="open" close_sound="close"
        show_effect="fade_in" moveable="false">
      <named_object name="insets"><insets left="5" top="6" right="7" bottom="8"/></named_object>
    </window_template></GUITemplates>)";

class CWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The "pattern" texture's 96 by 96 size becomes the default size of any window using the
        // "tiled" template.
        m_Bench.m_Images.m_Textures["pattern"] = CPointF(96.0f, 96.0f);
        m_Bench.m_Images.m_Textures["strip"] = CPointF(160.0f, 20.0f);
        m_Templates = ParseNode(m_TemplatesDocument, kTemplates);
    }

    // Parses the XML into a new document kept in m_Documents for the rest of the test, loads a
    // window from it against the shared templates, and lays it out before returning it.
    boost::intrusive_ptr<CWindow> Load(const std::string& xml)
    {
        m_Documents.push_back(std::make_unique<CSettings>());
        auto node = ParseNode(*m_Documents.back(), xml);
        boost::intrusive_ptr<CWindow> window(new CWindow());
        window->Load(*node, *m_Templates);
        window->UpdateLayout();
        return window;
    }

    CRouterBench m_Bench;
    CSettings m_TemplatesDocument;
    std::vector<std::unique_ptr<CSettings>> m_Documents;
    mv::core::SettingsGroupPtr m_Templates;
};

TEST_F(CWindowTest, TemplateGivesBackgroundInsetsAndTileSnapping)
{
    // The window gets no size of its own, so its 96 by 96 size can only come from the template
    // background.
    auto window = Load(R"(<window id="w" window_template="tiled"/>)");
    EXPECT_STREQ(window->GetId().CStr(), "w");
    EXPECT_EQ(window->GetSize(), CPointF(96.0f, 96.0f));
    EXPECT_EQ(window->GetInsets(), CInsetsF(5.0f, 6.0f, 7.0f, 8.0f));
    // Width 200 is rounded up to the next multiple of the tile step: 13 × 16 = 208. The height has
    // no step, so 100 stays 100.
    window->SetSize(200.0f, 100.0f);
    EXPECT_EQ(window->GetSize(), CPointF(208.0f, 100.0f));
    EXPECT_EQ(window->GetBackground()->GetSize(), CPointF(208.0f, 100.0f));
    EXPECT_EQ(window->GetBackground()->GetSprite().GetDrawFlags(), IMAGE_NINE_SLICE | IMAGE_WHOLE_PIXELS);
    // Only the node's "moveable" counts.
    EXPECT_TRUE(window->IsMoveable());
}

TEST_F(CWindowTest, WithoutTemplateTheWindowIsBareAndMoveable)
{
    auto window = Load(R"(<window id="bare"/>)");
    EXPECT_EQ(window->GetSize(), CPointF());
    EXPECT_TRUE(window->IsMoveable());
    EXPECT_EQ(window->GetToolTipLabel(), nullptr);
    // A window without a template has no open sound, so opening it plays nothing.
    window->OnOpen();
    EXPECT_TRUE(m_Bench.m_Host.m_Sounds.empty());
}

TEST_F(CWindowTest, OpenAndCloseSoundsAndTheShowEffectOnce)
{
    boost::intrusive_ptr<CCountingEffect> effect(new CCountingEffect());
    // The registry is process-wide, and it is cleared at the end so later tests do not find this
    // effect.
    CEffectRegistry::Instance().Register(u"fade_in", effect);
    auto window = Load(R"(<window window_template="tiled"/>)");
    window->OnOpen();
    // Opening twice plays the sound twice but attaches the effect only once.
    window->OnOpen();
    EXPECT_TRUE(window->OnClose());
    EXPECT_EQ(m_Bench.m_Host.m_Sounds, (std::vector<std::string>{"open", "open", "close"}));
    EXPECT_EQ(effect->m_Attached, 1);
    // Empties the registry so the counting effect registered above does not stay registered after
    // this test.
    CEffectRegistry::Instance().Clear();
}

TEST_F(CWindowTest, DraggingStaysInsideTheDesignArea)
{
    auto window = Load(R"(<window window_template="tiled" x="100" y="100"/>)");
    m_Bench.SetRoot(window);
    // The router hands points in the root's own coordinates.
    m_Bench.Press(110, 110);
    EXPECT_TRUE(window->IsDragging());
    m_Bench.Move(60, 80);
    // Moving to (60, 80) minus the grab offset (10, 10) places the window at (50, 70).
    EXPECT_EQ(window->GetPosition(), CPointF(50.0f, 70.0f));
    m_Bench.Move(-500, -500);
    EXPECT_EQ(window->GetPosition(), CPointF(0.0f, 0.0f));
    m_Bench.Move(5000, 5000);
    // The far edge clamps to the design size minus the 96-pixel window: 1366 − 96 = 1270 and 768 −
    // 96 = 672.
    EXPECT_EQ(window->GetPosition(), CPointF(1366.0f - 96.0f, 768.0f - 96.0f));
    m_Bench.Release(0, 0);
    EXPECT_FALSE(window->IsDragging());
}

TEST_F(CWindowTest, WindowWiderThanTheDesignAreaStaysBetweenTheNegativeBoundAndZero)
{
    auto window = Load(R"(<window window_template="tiled"/>)");
    // The 50 by 50 design area is smaller than the 96 by 96 window, so the allowed range becomes
    // [50 − 96, 0] = [−46, 0] on each axis.
    m_Bench.m_Host.m_DesignSize = mv::core::CPoint(50, 50);
    m_Bench.SetRoot(window);
    m_Bench.Press(90, 90);
    m_Bench.Move(100, 100);
    // With the grab offset at 90, moving to 100 asks for position 10, which clamps down to 0.
    EXPECT_EQ(window->GetPosition(), CPointF(0.0f, 0.0f));
    m_Bench.Move(0, 0);
    // Moving to 0 asks for −90, which clamps up to −46.
    EXPECT_EQ(window->GetPosition(), CPointF(-46.0f, -46.0f));
}

TEST_F(CWindowTest, PressesThatAChildTakesOrTheSecondPassNeverDrag)
{
    auto window = Load(R"(<window window_template="tiled"><button_widget button_template="b" abs_pos="true"
        x="10" y="10"/></window>)");
    m_Bench.SetRoot(window);
    // (15, 15) falls inside the button at (10, 10), so the button takes the press and the window
    // does not start dragging.
    m_Bench.Press(15, 15);
    EXPECT_FALSE(window->IsDragging());
    m_Bench.Release(15, 15);
    // With the last argument true, the press is refused and no drag starts, even at a point no
    // child covers.
    EXPECT_FALSE(window->OnMouseDown(mv::core::CPoint(60, 60), BUTTON_LEFT, 0, true));
    EXPECT_FALSE(window->IsDragging());
    auto fixed = Load(R"(<window window_template="tiled" moveable="false"/>)");
    // When moveable="false" is set on the node itself, the press is refused.
    EXPECT_FALSE(fixed->OnMouseDown(mv::core::CPoint(60, 60), BUTTON_LEFT, 0, false));
}

} // namespace
