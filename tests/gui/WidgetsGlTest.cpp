// The widgets drawn on the OpenGL device, headless, and read back: what a player sees of the
// states that the logic tests check.
#include "gui/ButtonWidget.h"
#include "gui/CheckboxWidget.h"
#include "gui/EditWidget.h"
#include "gui/ImageWidget.h"
#include "gui/LabelWidget.h"
#include "gui/ProgressBarWidget.h"
#include "gui/Window.h"

#include "tests/gui/GuiFakes.h"
#include "tests/gui/GuiFonts.h"
#include "tests/gui/GuiGlBench.h"

#include <gtest/gtest.h>

namespace
{

using guitest::CGuiGlBench;
using guitest::CRouterBench;
using guitest::CTestFont;
using guitest::ParseNode;
using mv::core::CFixedString;
using mv::core::CPointF;
using mv::core::CRect;
using mv::core::CSettings;
using namespace mv::gui;

// Colours are written alpha first; the checks mask each one with 0xFFFFFF because Pixel returns
// only the three colour channels.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kGrey = 0xFF808080u;
constexpr uint32_t kClear = 0x00000000u;

// A root window of 320 x 200 fed through the input router and drawn on the device.
class CWidgetsGlTest : public ::testing::Test
{
protected:
    // Every test needs a working headless device; the root window of 320 x 200 is handed to the
    // input router.
    void SetUp() override
    {
        ASSERT_TRUE(m_Gl.IsValid());
        m_Root = new guitest::CProbeWindow("root");
        m_Root->SetSize(320.0f, 200.0f);
        m_Bench.SetRoot(m_Root);
    }

    // Parses the templates, wraps the widget markup in a window element, loads it into the root,
    // and runs one frame so the new widgets settle before the first check.
    void Load(const std::string& templatesXml, const std::string& widgetXml)
    {
        m_Templates = ParseNode(m_TemplatesDocument, templatesXml);
        auto node = ParseNode(m_Document, "<window>" + widgetXml + "</window>");
        m_Root->Load(*node, *m_Templates);
        m_Bench.Frame();
    }

    // Searches the whole tree; the dynamic_cast yields null when the widget found is of another
    // type.
    template <class T> T* Child(const char* id)
    {
        return dynamic_cast<T*>(m_Root->FindChild(mv::core::CAtom(CFixedString(id)), true).get());
    }

    const std::vector<uint32_t>& Draw() { return m_Gl.Draw(*m_Root); }

    CRouterBench m_Bench;
    CGuiGlBench m_Gl{320, 200};
    boost::intrusive_ptr<guitest::CProbeWindow> m_Root;
    CSettings m_TemplatesDocument;
    CSettings m_Document;
    mv::core::SettingsGroupPtr m_Templates;
};

// The four colours of the strip show up in turn for the normal, over, pressed and disabled states
// of a button placed at (100, 50).
TEST_F(CWidgetsGlTest, ButtonShowsTheFrameOfItsState)
{
    m_Gl.AddTexture("strip", 160, 20, {kRed, kGreen, kBlue, kGrey});
    Load(R"(<GUITemplates><button_template id="b" image="strip"/></GUITemplates>)",
         R"(<button_widget id="ok" button_template="b" abs_pos="true" x="100" y="50"/>)");
    Draw();
    EXPECT_EQ(m_Gl.Pixel(120, 60), kRed & 0xFFFFFFu) << "normal";
    m_Bench.Move(120, 60);
    m_Bench.Frame();
    Draw();
    EXPECT_EQ(m_Gl.Pixel(120, 60), kGreen & 0xFFFFFFu) << "over";
    m_Bench.Press(120, 60);
    m_Bench.Frame();
    Draw();
    EXPECT_EQ(m_Gl.Pixel(120, 60), kBlue & 0xFFFFFFu) << "pressed";
    Child<CButtonWidget>("ok")->SetDisabled(true);
    m_Bench.Frame();
    Draw();
    EXPECT_EQ(m_Gl.Pixel(120, 60), kGrey & 0xFFFFFFu) << "disabled";
    // x 99 is one pixel left of the button.
    EXPECT_EQ(m_Gl.Pixel(99, 60), 0u) << "nothing outside";
}

// The first 300 ms let the button settle; with a fade time of 200, the 100 ms after the hover fall
// halfway, so red and green each sit near half strength.
TEST_F(CWidgetsGlTest, CrossFadeShowsBothImagesHalfWay)
{
    m_Gl.AddTexture("strip", 160, 20, {kRed, kGreen, kBlue, kGrey});
    Load(R"(<GUITemplates><button_template id="b" image="strip" image_fade_time="200"/></GUITemplates>)",
         R"(<button_widget button_template="b" abs_pos="true" x="100" y="50"/>)");
    m_Bench.Frame(300);
    m_Bench.Move(120, 60);
    m_Bench.Frame(100);
    Draw();
    // The normal image at half strength over the over image.
    const uint32_t pixel = m_Gl.Pixel(120, 60);
    EXPECT_NEAR(static_cast<int>(pixel >> 16), 127, 3);
    EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), 128, 3);
}

// Within every 40-pixel run the first 20 texels are clear, so a click at x 105, which is local x
// 5, falls on transparency, while x 135, which is local x 35, hits red.
TEST_F(CWidgetsGlTest, AlphaTestedButtonIgnoresClicksOnTransparentPixels)
{
    // Left half transparent, right half opaque, in all four frames.
    std::vector<uint32_t> pixels(160 * 20);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (i % 40) < 20 ? kClear : kRed;
    m_Gl.AddPixels("half", 160, 20, pixels);
    Load(R"(<GUITemplates><button_template id="b" image="half"/></GUITemplates>)",
         R"(<button_widget button_template="b" use_alpha="true" abs_pos="true" x="100" y="50"/>)");
    m_Bench.Click(105, 60);
    EXPECT_TRUE(m_Root->m_ChildEvents.empty());
    m_Bench.Click(135, 60);
    EXPECT_EQ(m_Root->m_ChildEvents, (std::vector<std::string>{"pressed"}));
}

TEST_F(CWidgetsGlTest, LabelDrawsItsTextInTheFontAndTint)
{
    ASSERT_TRUE(CTestFont::Instance().AttachTexture());
    Load(R"(<GUITemplates><label_template id="t" font="font_test"/></GUITemplates>)",
         R"(<label_widget label_template="t" text="AB" justification="left top" color="#255 255 0 0"
              abs_pos="true" x="20" y="30"/>)");
    Draw();
    // Two 8 x 12 boxes, tinted red by the label's colour.
    EXPECT_EQ(m_Gl.Count(CRect(15, 25, 40, 25), kRed & 0xFFFFFFu), 2 * 8 * 12);
    EXPECT_EQ(m_Gl.Pixel(21, 31), kRed & 0xFFFFFFu);
    EXPECT_EQ(m_Gl.Pixel(29, 31), 0u) << "the gap between the boxes";
}

// With a check time of 300, the mark is about half faded in after 150 ms, which puts red near 127
// and blue near 128; after 350 ms in all it is fully red.
TEST_F(CWidgetsGlTest, CheckMarkFadesInOverTheBoxAndTurnsGreyWhenDisabled)
{
    m_Gl.AddTexture("box", 20, 20, {kBlue});
    m_Gl.AddTexture("mark", 20, 20, {kRed});
    m_Gl.AddTexture("grey_box", 20, 20, {kGrey});
    Load(R"(<GUITemplates><checkbox_template id="c" box_image="box" check_image="mark"
              gray_box_image="grey_box" check_time="300"/></GUITemplates>)",
         R"(<checkbox_widget id="c" checkbox_template="c" abs_pos="true" x="10" y="10"/>)");
    m_Bench.Click(15, 15);
    m_Bench.Frame(150);
    Draw();
    const uint32_t half = m_Gl.Pixel(15, 15);
    EXPECT_NEAR(static_cast<int>(half >> 16), 127, 3);
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 128, 3);
    m_Bench.Frame(200);
    Draw();
    EXPECT_EQ(m_Gl.Pixel(15, 15), kRed & 0xFFFFFFu);
    auto* box = Child<CCheckboxWidget>("c");
    box->SetChecked(false, false);
    m_Bench.Frame(400);
    // Once the box is unchecked and disabled, the grey box image replaces the blue one.
    box->AddFlags(WIDGET_DISABLED);
    Draw();
    EXPECT_EQ(m_Gl.Pixel(15, 15), kGrey & 0xFFFFFFu);
}

// The bar takes its size from the frame texture, 200 x 20; at a value of 0.25, the row at y 15
// shows 50 fill pixels and 150 frame pixels.
TEST_F(CWidgetsGlTest, ProgressBarRevealsTheLeftPartOfItsFill)
{
    m_Gl.AddTexture("frame", 200, 20, {kBlue});
    m_Gl.AddTexture("fill", 200, 20, {kRed});
    Load("<GUITemplates/>", R"(<progress_bar_widget id="p" frame="frame" progress="fill" abs_pos="true"
                                  x="10" y="10"/>)");
    auto* bar = Child<CProgressBarWidget>("p");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetSize(), CPointF(200.0f, 20.0f));
    bar->SetValue(0.25f);
    Draw();
    EXPECT_EQ(m_Gl.Count(CRect(10, 15, 200, 1), kRed & 0xFFFFFFu), 50);
    EXPECT_EQ(m_Gl.Count(CRect(10, 15, 200, 1), kBlue & 0xFFFFFFu), 150);
}

// The left inset of 4 starts the text at x 14, and a click right of the text focuses the edit with
// the caret after all three characters.
TEST_F(CWidgetsGlTest, EditDrawsTheCaretAndTheSelectionBand)
{
    ASSERT_TRUE(CTestFont::Instance().AttachTexture());
    m_Gl.AddTexture("caret", 2, 12, {kGreen});
    Load(R"(<GUITemplates><edit_template id="e" font="font_test" cursor_image="caret"
              color_text="#255 255 255 255" color_selected_text="#255 255 0 0" color_selection="#255 0 0 255">
              <named_object name="insets"><insets left="4"/></named_object></edit_template></GUITemplates>)",
         R"(<edit_widget id="e" edit_template="e" text="abc" width="100" abs_pos="true" x="10" y="10"/>)");
    auto* edit = Child<CEditWidget>("e");
    ASSERT_NE(edit, nullptr);
    // A click right of the text puts the caret after it.
    m_Bench.Click(90, 15);
    EXPECT_TRUE(edit->IsFocused());
    EXPECT_EQ(edit->GetCursorPos(), 3);
    Draw();
    // Three white boxes from x 14 on, the caret centred on x 44 after the last one.
    EXPECT_EQ(m_Gl.Count(CRect(14, 10, 30, 12), 0xFFFFFFu), 3 * 8 * 12);
    EXPECT_EQ(m_Gl.Count(CRect(40, 10, 8, 12), kGreen & 0xFFFFFFu), 2 * 12);
    // Ctrl+A selects all the text, which turns the glyphs red over a blue band.
    m_Bench.Key('A', MODIFIER_CTRL);
    Draw();
    // Selected: red boxes on a blue band.
    EXPECT_EQ(m_Gl.Count(CRect(14, 10, 30, 12), kRed & 0xFFFFFFu), 3 * 8 * 12);
    EXPECT_GT(m_Gl.Count(CRect(14, 10, 30, 12), kBlue & 0xFFFFFFu), 0);
}

} // namespace
