/*
 * Tests label layout and the window tool tip against fake rendering and input. The label cases
 * parse XML nodes into a CLabelWidget against a template group and check its text flags, preferred
 * size, font scale and text resolution. The tool-tip cases load a window, whose template asks for
 * a tool tip, into a router bench. The bench moves the pointer and advances the clock frame by
 * frame, so showing and hiding the tip follow from timing and from what lies under the pointer.
 */
#include "gui/LabelWidget.h"
#include "gui/ToolTipHelperWidget.h"
#include "gui/Window.h"

#include "graphics/FontBuilder.h"
#include "tests/gui/GuiFakes.h"
#include "tests/support/StoredFont.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

using guitest::CRouterBench;
using guitest::ParseNode;
using mv::core::CFixedString;
using mv::core::CPointF;
using mv::core::CRect;
using mv::core::CSettings;
using namespace mv::gui;

TEST(LabelWidget, JustificationWordsGiveTheirFlags)
{
    struct SCase
    {
        const char* text;
        uint32_t flags;
    };
    // "center" sets both the horizontal and the vertical centring flag, while an empty attribute
    // leaves the flags at zero.
    const SCase cases[] = {
        {"right bottom", CLabelWidget::kRight | CLabelWidget::kBottom},
        {"center", CLabelWidget::kCentre | CLabelWidget::kMiddle},
        {"left", CLabelWidget::kLeft},
        {"", 0},
    };
    CSettings templates;
    auto group = ParseNode(templates, "<GUITemplates/>");
    for (const SCase& test : cases)
    {
        CSettings document;
        auto node = ParseNode(document, std::string("<label_widget justification=\"") + test.text + "\"/>");
        CLabelWidget label;
        label.Load(*node, *group);
        EXPECT_EQ(label.GetTextFlags(), test.flags) << test.text;
    }
}

TEST(LabelWidget, WithoutFontPrefersNothing)
{
    CLabelWidget label(nullptr, u"text", CFixedString(), 0, 0);
    EXPECT_EQ(label.GetPreferredSize(), CPointF());
    // AdjustSize(false) keeps a size set by hand; AdjustSize(true) replaces it with the preferred
    // size, which is zero without a font.
    label.SetSize(50.0f, 20.0f);
    label.AdjustSize(false);
    EXPECT_EQ(label.GetSize(), CPointF(50.0f, 20.0f));
    label.AdjustSize(true);
    EXPECT_EQ(label.GetSize(), CPointF());
}

TEST(LabelWidget, FontScaleShrinksTheTextRectAndIsBounded)
{
    CLabelWidget label;
    label.SetFontScale(2.0f);
    label.SetSize(200.0f, 40.0f);
    // The text rect is the widget size divided by the font scale: 200 x 40 at scale 2 gives 100 x
    // 20.
    EXPECT_EQ(label.GetTextRect(), CRect(0, 0, 100, 20));
    CSettings templates;
    auto group = ParseNode(templates, R"(<GUITemplates><label_template id="t" label_font_scale="500"/>
        </GUITemplates>)");
    CSettings document;
    // The template asks for 500 and the widget for 0.0005; the expected 100 shows the loaded scale
    // is held inside a bound.
    auto node = ParseNode(document, R"(<label_widget label_template="t" label_font_scale="0.0005"/>)");
    label.Load(*node, *group);
    EXPECT_EQ(label.GetFontScale(), 100.0f);
}

TEST(LabelWidget, RawTextIsNotResolved)
{
    CLabelWidget label;
    label.SetRawText(u"$12");
    EXPECT_EQ(label.GetText(), u"$12");
    // SetText resolves the text, turning "$$" into a single "$", while SetRawText keeps "$12" as
    // given.
    label.SetText(u"$$5");
    EXPECT_EQ(label.GetText(), u"$5");
}

// A multi-line label measures its height to the bottom of its last character: a font whose lines
// are as tall as the int range allows gives a size at the limit, not an overflow.
TEST(LabelWidget, MultiLineTextInAFontOfHugeLinesPrefersABoundedSize)
{
    // Line height and line gap are both INT32_MAX, so adding up two lines would overflow an int
    // without a bound.
    const std::string xml = "<?xml version=\"1.0\"?><Font PixHeight=\"2147483647\" LineGap=\"2147483647\" "
                            "Version=\"2\"><Char Code=\"A\" Width=\"10\" Rect=\"0 0 10 12\"/></Font>";
    std::string remembered;
    mv::graphics::CFontBuilder builder(remembered);
    builder.Parse(xml.data(), xml.size());
    const std::vector<unsigned char> block = builder.Build(64, 64);
    mvtest::CStoredFont font;
    ASSERT_TRUE(font.Load(block.data(), block.size()));
    CLabelWidget label(&font.Font(), u"A\nA", CFixedString(), 0, 0);
    label.SetMultiLine(true);
    label.SetSize(100.0f, 40.0f);
    const CPointF size = label.GetPreferredSize();
    // The width stays at the 100 set on the widget; only the height reaches the limit.
    EXPECT_EQ(size.x, 100.0f);
    EXPECT_EQ(size.y, float(INT32_MAX));
}

// A window with a tool-tip look and one widget carrying a tool-tip text.
class CToolTipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The bench's image fake reports a 30 x 30 texture for "frame", the tool-tip background
        // named in the template.
        m_Bench.m_Images.m_Textures["frame"] = CPointF(30.0f, 30.0f);
        auto templates = ParseNode(m_Templates, R"(<GUITemplates>
            <label_template id="tip"/>
            <window_template id="w" label_template="tip" tool_tip_background="frame"
                tool_tip_color="#255 10 20 30">
              <named_object name="tool_tip_background_insets">
                <tool_tip_background_insets left="4" top="2" right="4" bottom="2"/></named_object>
            </window_template></GUITemplates>)");
        // The label spans x 50..150 and y 60..100, so the move to (70, 70) is over it and (300,
        // 250) is not.
        auto node = ParseNode(m_Document, R"(<window window_template="w" width="400" height="300">
            <label_widget id="pic" abs_pos="true" x="50" y="60" width="100" height="40" tool_tip_text="Hello"/></window>)");
        m_Window = new CWindow();
        m_Window->Load(*node, *templates);
        m_Window->UpdateLayout();
        m_Bench.SetRoot(m_Window);
    }

    // A tip counts as shown just when the label's hidden flag is clear.
    bool TipShown() const { return !(m_Window->GetToolTipLabel()->GetFlags() & WIDGET_HIDDEN); }

    CRouterBench m_Bench;
    CSettings m_Templates;
    CSettings m_Document;
    boost::intrusive_ptr<CWindow> m_Window;
};

TEST_F(CToolTipTest, ShowsAfterMoreThan500MsAndHidesOnLeaving)
{
    ASSERT_NE(m_Window->GetToolTipLabel(), nullptr);
    EXPECT_EQ(m_Window->GetToolTipLabel()->GetColor(), mv::core::CColor(255, 10, 20, 30));
    m_Bench.Move(70, 70);
    // At exactly 500 ms the tip is still hidden; one more millisecond shows it, so the delay must
    // be strictly exceeded.
    m_Bench.Frame(500);
    EXPECT_FALSE(TipShown());
    m_Bench.Frame(1);
    EXPECT_TRUE(TipShown());
    EXPECT_EQ(m_Window->GetToolTipLabel()->GetText(), u"Hello");
    // Centred on the pointer, 30 below it (the label is empty-sized without a font).
    EXPECT_EQ(m_Window->GetToolTipLabel()->GetPosition(), CPointF(70.0f, 100.0f));
    // The pointer leaving the label hides the tip at once, with no frame in between.
    m_Bench.Move(300, 250);
    EXPECT_FALSE(TipShown());
}

TEST_F(CToolTipTest, NeverShowsUnderAPopup)
{
    boost::intrusive_ptr<CWindow> popup(new CWindow());
    m_Window->ShowPopup(popup);
    // The fake host now reports the popup as the top window, which is what keeps the tip away.
    m_Bench.m_Host.m_Top = popup;
    // The popup takes the input: move the pointer over the picture through the helper directly.
    auto* helper = dynamic_cast<CToolTipHelperWidget*>(
        m_Window->FindChild(mv::core::CAtom(CFixedString("ToolTipHelperWidget")), true).get());
    ASSERT_NE(helper, nullptr);
    // The move reaches the helper as a hit-tested pass (pass false), just as a routed move would.
    helper->OnMouseMove(mv::core::CPoint(5, 5), 0, false);
    m_Bench.Frame(600);
    EXPECT_FALSE(TipShown());
}

} // namespace
