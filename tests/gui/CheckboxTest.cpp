/*
 * Checks the checkbox widget by loading it from a template that names box and mark images and
 * three sounds. The widget is attached to a probe window and driven with router bench clicks,
 * moves and frames. The tests read the checked state, the root's recorded child events and the
 * host's sounds. They also check the visibility, alpha and position of the box, mark and grey-box
 * images.
 */
#include "gui/CheckboxWidget.h"
#include "gui/ImageWidget.h"
#include "gui/LabelWidget.h"

#include "tests/gui/GuiFakes.h"

#include <gtest/gtest.h>

namespace
{

using guitest::CRouterBench;
using guitest::ParseNode;
using mv::core::CFixedString;
using mv::core::CPointF;
using mv::core::CSettings;
using namespace mv::gui;

using CheckboxPtr = boost::intrusive_ptr<CCheckboxWidget>;

class CCheckboxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The 20 x 20 box sets the checkbox height, and the 10 x 12 mark is centred inside it; the
        // grey box matches the box.
        m_Bench.m_Images.m_Textures["box"] = CPointF(20.0f, 20.0f);
        m_Bench.m_Images.m_Textures["mark"] = CPointF(10.0f, 12.0f);
        m_Bench.m_Images.m_Textures["grey"] = CPointF(20.0f, 20.0f);
        m_Root = new guitest::CProbeWindow("root");
        m_Root->SetSize(1366.0f, 768.0f);
        m_Bench.SetRoot(m_Root);
    }

    // Unlike the button fixture, the widget is attached to the root before Load runs.
    CheckboxPtr Load(const std::string& templateAttributes, const std::string& nodeAttributes)
    {
        m_Templates =
            ParseNode(m_TemplatesDocument,
                      "<GUITemplates><checkbox_template id=\"c\" box_image=\"box\" check_image=\"mark\" "
                      "sound_on_check=\"tick\" sound_on_check_true=\"on\" sound_on_check_false=\"off\" " +
                          templateAttributes + "/></GUITemplates>");
        auto node = ParseNode(m_Document, "<checkbox_widget checkbox_template=\"c\" x=\"10\" y=\"10\" " +
                                              nodeAttributes + "/>");
        CheckboxPtr box(new CCheckboxWidget(*MakeImageSource(""), *MakeImageSource(""), nullptr, u"",
                                            CFixedString(), 0, 0));
        m_Root->AddChild(box);
        box->Load(*node, *m_Templates);
        return box;
    }

    CRouterBench m_Bench;
    boost::intrusive_ptr<guitest::CProbeWindow> m_Root;
    CSettings m_TemplatesDocument;
    CSettings m_Document;
    mv::core::SettingsGroupPtr m_Templates;
};

TEST_F(CCheckboxTest, PressTogglesWithSoundsAndOneEvent)
{
    CheckboxPtr box = Load("", "");
    // Events raised while attaching and loading are dropped, so only the click's events count.
    m_Root->m_ChildEvents.clear();
    m_Bench.Click(15, 15);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(m_Root->m_ChildEvents, (std::vector<std::string>{"check_changed"}));
    // sound_on_check plays on every toggle, followed by the sound for the new value.
    EXPECT_EQ(m_Bench.m_Host.m_Sounds, (std::vector<std::string>{"tick", "on"}));
    m_Bench.Click(15, 15);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(m_Bench.m_Host.m_Sounds.back(), "off");
    // The broadcast pass never toggles.
    box->OnMouseDown(mv::core::CPoint(5, 5), 0, 0, true);
    EXPECT_FALSE(box->IsChecked());
}

TEST_F(CCheckboxTest, CheckTimeFadesTheMark)
{
    // With check_time 300, after 150 ms the mark's alpha is 255 * 150 / 300 = 127, and a further
    // long frame caps it at 255. Unchecking fades back down to 255 * (1 - 100 / 300) = 170 after
    // 100 ms, and the mark stays visible while it fades.
    CheckboxPtr box = Load("check_time=\"300\"", "");
    box->SetChecked(true, false);
    m_Bench.Frame(150);
    EXPECT_EQ(box->GetCheckImage()->GetColor().a, 127);
    m_Bench.Frame(300);
    EXPECT_EQ(box->GetCheckImage()->GetColor().a, 255);
    box->SetChecked(false, false);
    m_Bench.Frame(100);
    EXPECT_EQ(box->GetCheckImage()->GetColor().a, 170);
    EXPECT_FALSE(box->GetCheckImage()->GetFlags() & WIDGET_HIDDEN);
}

TEST_F(CCheckboxTest, ZeroCheckTimeShowsAndHidesAtOnce)
{
    CheckboxPtr box = Load("", "checked=\"true\"");
    EXPECT_TRUE(box->IsChecked());
    EXPECT_FALSE(box->GetCheckImage()->GetFlags() & WIDGET_HIDDEN);
    box->SetChecked(false, false);
    EXPECT_TRUE(box->GetCheckImage()->GetFlags() & WIDGET_HIDDEN);
}

// The swap between grey box and box is checked only after Render, so it follows the disabled flag
// at draw time.
TEST_F(CCheckboxTest, DisabledLookSwapsToTheGreyBox)
{
    CheckboxPtr box = Load("gray_box_image=\"grey\"", "");
    box->AddFlags(WIDGET_DISABLED);
    guitest::CRecordingRenderer renderer;
    box->Render(&renderer);
    EXPECT_FALSE(box->GetGreyBoxImage()->GetFlags() & WIDGET_HIDDEN);
    EXPECT_TRUE(box->GetBoxImage()->GetFlags() & WIDGET_HIDDEN);
    box->RemoveFlags(WIDGET_DISABLED);
    box->Render(&renderer);
    EXPECT_TRUE(box->GetGreyBoxImage()->GetFlags() & WIDGET_HIDDEN);
    EXPECT_FALSE(box->GetBoxImage()->GetFlags() & WIDGET_HIDDEN);
}

TEST_F(CCheckboxTest, TextLeftPutsTheBoxAfterTheTextAndIndent)
{
    CheckboxPtr box = Load("text_loc=\"left\" indent=\"7\"", "");
    // Without a font the label prefers no width: the box follows at the indent.
    EXPECT_EQ(box->GetBoxImage()->GetPosition(), CPointF(7.0f, 0.0f));
    EXPECT_EQ(box->GetCheckImage()->GetPosition(), CPointF(12.0f, 4.0f));
    EXPECT_EQ(box->GetSize(), CPointF(27.0f, 20.0f));
}

TEST_F(CCheckboxTest, LoadingTwiceKeepsOneSetOfParts)
{
    CheckboxPtr box = Load("", "");
    // Loading the same node again must replace the parts rather than add a second set.
    box->Load(*m_Document.GetFirstChild(), *m_Templates);
    EXPECT_EQ(box->GetChildren().size(), 5u);
}

TEST_F(CCheckboxTest, OverAndLostOver)
{
    Load("", "");
    m_Root->m_ChildEvents.clear();
    m_Bench.Move(15, 15);
    // The second move within the box must not repeat overed.
    m_Bench.Move(16, 15);
    m_Bench.Move(500, 500);
    EXPECT_EQ(m_Root->m_ChildEvents, (std::vector<std::string>{"overed", "lost_over"}));
}

} // namespace
