/*
 * Checks the button widget by loading it from XML templates into a probe window and driving it
 * with simulated mouse moves, presses and frames through the router bench. SetUp registers a 400 x
 * 50 texture named strip and a screen-sized root window. Load then builds each button from fresh
 * template and node documents and attaches it to that root, so every child event lands in
 * m_Root->m_ChildEvents. The tests read back state images, the label, colours, the sounds recorded
 * by the bench's host and the number of pressed events.
 */
#include "gui/ButtonWidget.h"
#include "gui/ImageWidget.h"
#include "gui/LabelWidget.h"
#include "gui/Window.h"

#include "tests/gui/GuiFakes.h"

#include <gtest/gtest.h>

namespace
{

using guitest::CFakeImage;
using guitest::CRouterBench;
using guitest::ParseNode;
using mv::core::CColor;
using mv::core::CFixedString;
using mv::core::CPointF;
using mv::core::CRect;
using mv::core::CSettings;
using namespace mv::gui;

using ButtonPtr = boost::intrusive_ptr<CButtonWidget>;

// A root window holding one button at (100, 100), loaded from XML.
class CButtonTest : public ::testing::Test
{
protected:
    // Every button template names the strip image, so its size must be registered before any Load.
    // The root covers 1366 x 768, so every point the tests use lies inside it.
    void SetUp() override
    {
        m_Bench.m_Images.m_Textures["strip"] = CPointF(400.0f, 50.0f);
        m_Root = new guitest::CProbeWindow("root");
        m_Root->SetSize(1366.0f, 768.0f);
        m_Bench.SetRoot(m_Root);
    }

    // Both documents are replaced before parsing, so a loop of Loads parses each case into empty
    // documents. The attributes are spliced into a template with id b and into a node at (100,
    // 100) that uses it. The button is loaded before it is added to the root.
    ButtonPtr Load(const std::string& templateAttributes, const std::string& nodeAttributes)
    {
        m_TemplatesDocument = std::make_unique<CSettings>();
        m_Document = std::make_unique<CSettings>();
        m_Templates =
            ParseNode(*m_TemplatesDocument, "<GUITemplates><button_template id=\"b\" image=\"strip\" " +
                                                templateAttributes + "/></GUITemplates>");
        auto node = ParseNode(*m_Document, "<button_widget button_template=\"b\" x=\"100\" y=\"100\" " +
                                               nodeAttributes + "/>");
        ButtonPtr button(new CButtonWidget(*MakeImageSource(""), nullptr, CFixedString(), 0, 0));
        button->Load(*node, *m_Templates);
        m_Root->AddChild(button);
        return button;
    }

    // Returns the sprite shown for a state. The cast relies on the bench's image source producing
    // CFakeImage sprites, whose m_Source rectangle and m_Flags the tests compare.
    const CFakeImage& Frame(const ButtonPtr& button, int state)
    {
        return static_cast<const CFakeImage&>(button->GetStateImage(state)->GetSprite());
    }

    // Counts the pressed events the root has recorded from its children, repeats included; other
    // events such as overed are skipped.
    int Pressed() const
    {
        int count = 0;
        for (const std::string& event : m_Root->m_ChildEvents)
            count += event == "pressed" ? 1 : 0;
        return count;
    }

    CRouterBench m_Bench;
    boost::intrusive_ptr<guitest::CProbeWindow> m_Root;
    // Held in unique_ptr so Load can swap in fresh documents; the initial ones serve tests that
    // parse into them directly without calling Load.
    std::unique_ptr<CSettings> m_TemplatesDocument = std::make_unique<CSettings>();
    std::unique_ptr<CSettings> m_Document = std::make_unique<CSettings>();
    mv::core::SettingsGroupPtr m_Templates;
};

// Each mask letter takes one equal slice of the 400-wide strip, by integer division: four letters
// give 100-wide frames, three give 133. A state whose letter is absent, state 1 for npd, reuses
// the slice at x 0, while later letters still step by one slice: p at 133, d at 266.
TEST_F(CButtonTest, StripIsCutIntoTheFramesTheMaskNames)
{
    struct SCase
    {
        const char* mask;
        CRect frames[4];
    };
    const SCase cases[] = {
        {"nopd",
         {CRect(0, 0, 100, 50), CRect(100, 0, 100, 50), CRect(200, 0, 100, 50), CRect(300, 0, 100, 50)}},
        {"npd", {CRect(0, 0, 133, 50), CRect(0, 0, 133, 50), CRect(133, 0, 133, 50), CRect(266, 0, 133, 50)}},
        // No state letter at all: the whole texture is one frame.
        {"xyz", {CRect(0, 0, 400, 50), CRect(0, 0, 400, 50), CRect(0, 0, 400, 50), CRect(0, 0, 400, 50)}},
    };
    for (const SCase& test : cases)
    {
        // Load replaces both documents, so each case parses into empty ones.
        ButtonPtr button = Load(std::string("states_mask=\"") + test.mask + "\"", "");
        for (int state = 0; state < 4; ++state)
            EXPECT_EQ(Frame(button, state).m_Source, test.frames[state]) << test.mask << " " << state;
        EXPECT_EQ(Frame(button, 0).m_Flags, IMAGE_NINE_SLICE | IMAGE_WHOLE_PIXELS);
    }
}

// The button spans 100..200 by 100..150, so 120 is inside and 500 outside. Leaving while pressed
// keeps STATE_PRESSED and releasing outside fires nothing; moving back and releasing inside fires
// one pressed and leaves the button hovered.
TEST_F(CButtonTest, PressLeaveReleaseFiresNothingAndComingBackFiresOnce)
{
    ButtonPtr button = Load("", "");
    // With no states_mask the loaded size still equals one 100 x 50 quarter of the strip.
    EXPECT_EQ(button->GetSize(), CPointF(100.0f, 50.0f));
    m_Bench.Press(120, 120);
    EXPECT_EQ(button->GetState(), CButtonWidget::STATE_PRESSED);
    m_Bench.Move(500, 500);
    m_Bench.Release(500, 500);
    EXPECT_EQ(Pressed(), 0);
    EXPECT_EQ(button->GetState(), CButtonWidget::STATE_NORMAL);

    m_Bench.Press(120, 120);
    m_Bench.Move(500, 500);
    EXPECT_EQ(button->GetState(), CButtonWidget::STATE_PRESSED);
    m_Bench.Move(130, 130);
    m_Bench.Release(130, 130);
    EXPECT_EQ(Pressed(), 1);
    EXPECT_EQ(button->GetState(), CButtonWidget::STATE_OVER);
}

TEST_F(CButtonTest, HoverSendsOveredAndLostOverWithSounds)
{
    ButtonPtr button = Load("sound_on_over=\"over\" sound_on_press=\"click\"", "");
    // The second move stays over the button and must not repeat overed; the move to (10, 10)
    // leaves it and sends lost_over.
    m_Bench.Move(150, 110);
    m_Bench.Move(151, 110);
    m_Bench.Move(10, 10);
    m_Bench.Click(150, 110);
    // A press without a move over the button first sends no "overed".
    EXPECT_EQ(m_Root->m_ChildEvents, (std::vector<std::string>{"overed", "lost_over", "pressed"}));
    EXPECT_EQ(m_Bench.m_Host.m_Sounds, (std::vector<std::string>{"over", "click"}));
}

// With image_fade_time 200, a 100 ms frame is half the fade: the normal image falls to 255 / 2 =
// 127 while the over image is already fully opaque, and each label colour component lies halfway,
// 200 to 100 and 100 to 50.
TEST_F(CButtonTest, FadeTimeBlendsTheOverImageAndTheLabelColour)
{
    m_Templates = ParseNode(*m_TemplatesDocument, R"(<GUITemplates><label_template id="l"/>
        <button_template id="b" image="strip" label_template="l" image_fade_time="200"
            color_normal="#255 0 0 0" color_over="#255 200 100 0"/></GUITemplates>)");
    auto node = ParseNode(*m_Document, R"(<button_widget button_template="b" x="100" y="100"/>)");
    ButtonPtr button(new CButtonWidget(*MakeImageSource(""), nullptr, CFixedString(), 0, 0));
    button->Load(*node, *m_Templates);
    m_Root->AddChild(button);
    CImageWidget* normal = button->GetStateImage(CButtonWidget::STATE_NORMAL);
    CImageWidget* over = button->GetStateImage(CButtonWidget::STATE_OVER);
    // A long first frame lets every fade settle before the pointer arrives.
    m_Bench.Frame(300);
    EXPECT_EQ(normal->GetColor().a, 255);
    EXPECT_EQ(over->GetColor().a, 0);
    m_Bench.Move(150, 110);
    m_Bench.Frame(100);
    EXPECT_EQ(normal->GetColor().a, 127);
    EXPECT_EQ(over->GetColor().a, 255);
    EXPECT_EQ(button->GetLabel()->GetColor(), CColor(255, 100, 50, 0));
}

// Without a fade time, one frame after each move swaps the two images' alpha completely, in both
// directions.
TEST_F(CButtonTest, ZeroFadeSwitchesAtOnce)
{
    ButtonPtr button = Load("", "");
    CImageWidget* normal = button->GetStateImage(CButtonWidget::STATE_NORMAL);
    CImageWidget* over = button->GetStateImage(CButtonWidget::STATE_OVER);
    m_Bench.Frame();
    EXPECT_EQ(normal->GetColor().a, 255);
    EXPECT_EQ(over->GetColor().a, 0);
    m_Bench.Move(150, 110);
    m_Bench.Frame();
    EXPECT_EQ(normal->GetColor().a, 0);
    EXPECT_EQ(over->GetColor().a, 255);
    m_Bench.Move(10, 10);
    m_Bench.Frame();
    EXPECT_EQ(normal->GetColor().a, 255);
    EXPECT_EQ(over->GetColor().a, 0);
}

// A disabled button shows only its disabled image, sends no events to the root and plays no over
// sound, but a click still plays its disabled-press sound. After SetDisabled(false) the same click
// fires pressed.
TEST_F(CButtonTest, DisabledButtonIgnoresHoverAndPlaysItsOwnSound)
{
    ButtonPtr button = Load("sound_on_disabled_press=\"nope\" sound_on_over=\"over\"", "disabled=\"true\"");
    EXPECT_EQ(button->GetState(), CButtonWidget::STATE_DISABLED);
    EXPECT_FALSE(button->GetStateImage(CButtonWidget::STATE_DISABLED)->GetFlags() & WIDGET_HIDDEN);
    EXPECT_TRUE(button->GetStateImage(CButtonWidget::STATE_NORMAL)->GetFlags() & WIDGET_HIDDEN);
    m_Bench.Move(150, 110);
    m_Bench.Click(150, 110);
    EXPECT_TRUE(m_Root->m_ChildEvents.empty());
    EXPECT_EQ(m_Bench.m_Host.m_Sounds, (std::vector<std::string>{"nope"}));
    button->SetDisabled(false);
    m_Bench.Click(150, 110);
    EXPECT_EQ(Pressed(), 1);
}

// Disabling changes the look and the answers, not the widget's own disabled flag: the button keeps
// hearing the release for its disabled sound, but leaves the press to whatever lies beneath it.
TEST_F(CButtonTest, DisabledButtonLeavesThePressToTheWidgetBeneath)
{
    // The probe widget is added before the button and covers the same 100..200 by 100..150
    // rectangle; m_Takes makes it accept the press.
    guitest::EventLog log;
    boost::intrusive_ptr<guitest::CProbeWidget> beneath(new guitest::CProbeWidget("beneath", 2, 0, &log));
    beneath->m_Takes = true;
    beneath->SetPosition(100.0f, 100.0f);
    beneath->SetSize(100.0f, 50.0f);
    m_Root->AddChild(beneath);
    ButtonPtr button = Load("", "disabled=\"true\"");
    // The disabled state is kept apart from WIDGET_DISABLED, which stays clear.
    EXPECT_EQ(button->GetFlags() & WIDGET_DISABLED, 0u);
    m_Bench.Click(150, 110);
    EXPECT_EQ(Pressed(), 0);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().kind, "down");
    log.clear();
    button->SetDisabled(false);
    m_Bench.Click(150, 110);
    EXPECT_EQ(Pressed(), 1);
    // Once enabled, the button takes the press and the widget beneath hears nothing.
    EXPECT_TRUE(log.empty());
}

TEST_F(CButtonTest, UseAlphaCountsOnlyOpaquePixels)
{
    ButtonPtr button = Load("use_alpha=\"true\"", "");
    auto& normal = const_cast<CFakeImage&>(Frame(button, CButtonWidget::STATE_NORMAL));
    // A round button: the corners are transparent.
    normal.m_Transparent = [](int x, int y) { return (x - 50) * (x - 50) + (y - 25) * (y - 25) > 25 * 25; };
    m_Bench.Click(102, 102);
    EXPECT_EQ(Pressed(), 0);
    m_Bench.Click(150, 125);
    EXPECT_EQ(Pressed(), 1);
}

// The node's text wins over the template's: a node without text gives an empty text, not the
// template's. Either way a label is made and sized to the whole button. These buttons are never
// attached to the root.
TEST_F(CButtonTest, LabelTakesTheNodeTextOrNone)
{
    m_Templates = ParseNode(*m_TemplatesDocument, R"(<GUITemplates>
        <label_template id="l"/>
        <button_template id="b" image="strip" label_template="l" text="from template"/></GUITemplates>)");
    for (const char* text : {"", "text=\"Play\""})
    {
        // A local document per iteration keeps each node apart.
        CSettings document;
        auto node = ParseNode(document, std::string("<button_widget button_template=\"b\" ") + text + "/>");
        ButtonPtr button(new CButtonWidget(*MakeImageSource(""), nullptr, CFixedString(), 0, 0));
        button->Load(*node, *m_Templates);
        ASSERT_NE(button->GetLabel(), nullptr);
        EXPECT_EQ(button->GetText(), *text ? u"Play" : u"");
        EXPECT_EQ(button->GetLabel()->GetSize(), button->GetSize());
    }
}

TEST_F(CButtonTest, TileStepSnapsTheMiddlePart)
{
    ButtonPtr button = Load("tile_step_x=\"16\"", "");
    // Corners are a third of the 400 x 50 texture: 133 x 16.
    button->SetSize(300.0f, 60.0f);
    // After two 133-wide corners, the 34 left for the middle rounds up to the next multiple of 16,
    // which is 48. The height has no step, so it stays at 60.
    EXPECT_EQ(button->GetSize(), CPointF(266.0f + 48.0f, 60.0f));
}

} // namespace
