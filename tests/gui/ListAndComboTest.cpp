/*
 * Tests the list widget and the combo box that wraps one, driven through a router bench that turns
 * fake mouse input into widget messages. Fixed texture sizes and a test font give the expected
 * sizes. CListTest sets up a 1366 x 768 root window, registers the textures and parses the shared
 * template document once per test. LoadList builds a list, loads it against those templates, adds
 * it to the root and clears the recorded child events, so each test sees only events caused by its
 * own actions. CComboTest reuses the fixture; its LoadCombo adds the box before loading and also
 * clears recorded sounds. Row positions are written as multiples of the font's pixel height.
 */
#include "gui/ButtonWidget.h"
#include "gui/ComboBoxWidget.h"
#include "gui/ImageWidget.h"
#include "gui/LabelWidget.h"
#include "gui/ListWidget.h"
#include "gui/ScrollWidget.h"

#include "tests/gui/GuiFakes.h"
#include "tests/gui/GuiFonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{

using guitest::CRouterBench;
using guitest::CTestFont;
using guitest::ParseNode;
using mv::core::CColor;
using mv::core::CFixedString;
using mv::core::CPointF;
using mv::core::CSettings;
using namespace mv::gui;

using ListPtr = boost::intrusive_ptr<CListWidget>;

// The list templates differ on purpose: list has a scroll bar, a select sound and right-bottom
// justification; chosen adds a colour for a selected row under the pointer; plain has no scroll
// bar and insets of 8 and 6. Each colour state uses distinct values, so a test can tell which one
// a row took.
const char* kTemplates = R"(<GUITemplates>
    <scroll_template id="bar" thumb_image="thumb" back_image="track" top_image="arrow" bottom_image="arrow"/>
    <list_template id="list" font="font_test" scroll_template="bar" sound_on_select="pick"
        color_text_normal="#255 1 1 1" color_text_selected="#255 2 2 2" color_text_over="#255 3 3 3"
        color_selection="#255 4 4 4" justification="right bottom"/>
    <list_template id="chosen" font="font_test" scroll_template="bar" color_text_normal="#255 1 1 1"
        color_text_selected="#255 2 2 2" color_text_over="#255 3 3 3" color_selection="#255 4 4 4"
        color_text_selected_over="#255 5 5 5"/>
    <list_template id="plain" font="font_test">
        <named_object name="insets"><insets left="8" top="6" right="8" bottom="6"/></named_object>
    </list_template>
    <label_template id="text" font="font_test"/>
    <button_template id="drop" image="arrow"/>
    <combobox_template id="combo" label_template="text" button_template="drop" list_template="list"
        back_image="back" sound_on_open="open" sound_on_select="chosen"/>
    </GUITemplates>)";

class CListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Touches the test font singleton before any template that names font_test is loaded.
        CTestFont::Instance();
        auto& textures = m_Bench.m_Images.m_Textures;
        textures["arrow"] = CPointF(64.0f, 16.0f);
        textures["thumb"] = CPointF(64.0f, 8.0f);
        textures["track"] = CPointF(16.0f, 10.0f);
        textures["back"] = CPointF(100.0f, 20.0f);
        m_Root = new guitest::CProbeWindow("root");
        m_Root->SetSize(1366.0f, 768.0f);
        m_Bench.SetRoot(m_Root);
        m_Templates = ParseNode(m_TemplatesDocument, kTemplates);
        // Every row-based expectation scales from this height, so the tests hold for any font
        // height.
        m_RowHeight = static_cast<float>(CTestFont::Instance().Font()->GetPixHeight());
    }

    ListPtr LoadList(const std::string& xml)
    {
        auto node = ParseNode(m_Document, xml);
        ListPtr list(new CListWidget(*MakeImageSource(""), nullptr, CFixedString(), 0, 0));
        list->Load(*node, *m_Templates);
        // The list is added after Load, and the events recorded before this point are then
        // cleared.
        m_Root->AddChild(list);
        m_Root->m_ChildEvents.clear();
        return list;
    }

    CRouterBench m_Bench;
    boost::intrusive_ptr<guitest::CProbeWindow> m_Root;
    CSettings m_TemplatesDocument;
    CSettings m_Document;
    mv::core::SettingsGroupPtr m_Templates;
    float m_RowHeight = 0.0f;
};

TEST_F(CListTest, LoadsRowsAndSelectsTheFirstByDefault)
{
    ListPtr list = LoadList(R"(<list_widget list_template="list" list_height="0">
        <named_object name="strings"><strings><string text="one"/><string text="two"/><other text="x"/>
        </strings></named_object></list_widget>)");
    // Only string elements become rows, so the other element is skipped.
    EXPECT_EQ(list->GetLineCount(), 2);
    EXPECT_EQ(list->GetSelectedIndex(), 0);
    EXPECT_EQ(list->GetLineText(1), u"two");
    // Rows from "strings" keep the justification they were made with; later rows take the loaded one.
    EXPECT_EQ(list->GetLine(0)->GetTextFlags(), CLabelWidget::kCentre | CLabelWidget::kMiddle);
    list->AddLine(u"three");
    EXPECT_EQ(list->GetLine(2)->GetTextFlags(), CLabelWidget::kRight | CLabelWidget::kBottom);
    // With list_height 0 the list is still five rows tall.
    EXPECT_EQ(list->GetSize().y, 5.0f * m_RowHeight);
}

TEST_F(CListTest, ScrollBarShowsOnceTheRowsFillTheList)
{
    ListPtr list = LoadList(R"(<list_widget list_template="list" list_height="5"/>)");
    for (int i = 0; i < 4; ++i)
        list->AddLine(u"row");
    // Four rows in a five-row list leave the bar hidden, and the background then spans the list's
    // full width.
    EXPECT_TRUE(list->GetScrollBar()->GetFlags() & WIDGET_HIDDEN);
    EXPECT_EQ(list->GetBackground()->GetSize().x, list->GetSize().x);
    list->AddLine(u"row");
    EXPECT_FALSE(list->GetScrollBar()->GetFlags() & WIDGET_HIDDEN);
    // The bar appears at the fifth row, with the total and page both counted in rows.
    EXPECT_EQ(list->GetScrollBar()->GetTotal(), 5.0f);
    EXPECT_EQ(list->GetScrollBar()->GetPageSize(), 5.0f);
    for (int i = 0; i < 5; ++i)
        list->AddLine(u"row");
    list->SetScrollPosition(2);
    // Scrolling by two rows offsets by 2 x row height and moves row 2 to the top.
    EXPECT_EQ(list->GetScrollOffset(), 2.0f * m_RowHeight);
    EXPECT_EQ(list->GetLine(2)->GetPosition().y, 0.0f);
}

TEST_F(CListTest, RowsAddedWithoutAScrollBarTakeTheirPlaces)
{
    ListPtr list = LoadList(R"(<list_widget list_template="plain" list_height="4"/>)");
    // The plain template names no scroll template, so no bar is created.
    ASSERT_EQ(list->GetScrollBar(), nullptr);
    for (const char16_t* text : {u"a", u"b", u"c"})
        list->AddLine(text);
    for (int32_t row = 0; row < 3; ++row)
    {
        // Rows start below the top inset of 6; for example, row 2 sits at 6 + 2 x row height.
        EXPECT_EQ(list->GetLine(row)->GetPosition().y, 6.0f + static_cast<float>(row) * m_RowHeight);
        EXPECT_EQ(list->GetLine(row)->GetSize(), CPointF(list->GetSize().x, m_RowHeight));
    }
}

TEST_F(CListTest, ClicksSelectAndHoverWinsOverSelection)
{
    ListPtr list = LoadList(R"(<list_widget list_template="list" x="100" y="100">
        <named_object name="strings"><strings><string text="a"/><string text="b"/></strings></named_object>
        </list_widget>)");
    // The list template has no top inset, so 1.5 row heights below the list's y is the middle of
    // the second row.
    const int rowTwo = 100 + static_cast<int>(m_RowHeight * 1.5f);
    m_Bench.Move(110, rowTwo);
    m_Bench.Click(110, rowTwo);
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    EXPECT_EQ(m_Root->m_ChildEvents, (std::vector<std::string>{"line_selected"}));
    EXPECT_EQ(m_Bench.m_Host.m_Sounds, (std::vector<std::string>{"pick"}));
    // Hovering the selected row shows the over colour (3), not the selected colour (2).
    EXPECT_EQ(list->GetLine(1)->GetColor(), CColor(255, 3, 3, 3));
    m_Bench.Move(110, 100 + static_cast<int>(m_RowHeight / 2));
    EXPECT_EQ(list->GetLine(1)->GetColor(), CColor(255, 2, 2, 2));
    // Below the last row: nothing is selected, but the click is taken.
    m_Root->m_ChildEvents.clear();
    // Four row heights down falls below the two rows.
    m_Bench.Click(110, 100 + static_cast<int>(m_RowHeight * 4));
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    EXPECT_TRUE(m_Root->m_ChildEvents.empty());
}

// A list whose selection bar would swallow the hover colour names its own for the selected row.
TEST_F(CListTest, TheSelectedRowUnderThePointerTakesItsOwnColourWhereTheTemplateNamesOne)
{
    ListPtr list = LoadList(R"(<list_widget list_template="chosen" x="100" y="100">
        <named_object name="strings"><strings><string text="a"/><string text="b"/></strings></named_object>
        </list_widget>)");
    const int rowOne = 100 + static_cast<int>(m_RowHeight / 2);
    m_Bench.Move(110, rowOne);
    // The chosen template names a selected-over colour (5), so hovering the selected row shows
    // that colour instead of the over colour.
    EXPECT_EQ(list->GetLine(0)->GetColor(), CColor(255, 5, 5, 5)) << "selected and hovered";
    m_Bench.Move(110, 100 + static_cast<int>(m_RowHeight * 1.5f));
    EXPECT_EQ(list->GetLine(0)->GetColor(), CColor(255, 2, 2, 2)) << "selected";
    EXPECT_EQ(list->GetLine(1)->GetColor(), CColor(255, 3, 3, 3)) << "hovered";
}

// A click anywhere on a row as it is drawn (below the list's top inset) selects that row, and
// the selection bar is drawn over the pixel clicked.
TEST_F(CListTest, ClicksAtTheTopMiddleAndBottomOfEachDrawnRowSelectIt)
{
    ListPtr list = LoadList(R"(<list_widget list_template="plain" list_height="4" x="100" y="100"/>)");
    for (const char16_t* text : {u"a", u"b", u"c"})
        list->AddLine(text);
    list->SetSize(120.0f, list->GetSize().y);
    const int height = static_cast<int>(m_RowHeight);
    // A height above 2 keeps the top, middle and bottom offsets distinct.
    ASSERT_GT(height, 2);
    // 106 is the list's y of 100 plus the plain template's top inset of 6.
    const int firstTop = 100 + 6;
    for (int32_t row = 0; row < 3; ++row)
    {
        for (const int offset : {0, height / 2, height - 1})
        {
            // For example, row 1 at its bottom offset is 106 + height + height - 1.
            const int y = firstTop + row * height + offset;
            SCOPED_TRACE("pixel row " + std::to_string(y));
            // Clearing the selection first means a stale selection cannot pass the check.
            list->SetSelectedIndex(-1, false);
            m_Bench.Click(150, y);
            ASSERT_EQ(list->GetSelectedIndex(), row);
            guitest::CRecordingRenderer renderer;
            list->RenderChild(&renderer);
            ASSERT_FALSE(renderer.m_Fills.empty());
            // The last fill recorded is taken as the selection bar; its top and bottom corners
            // must bracket the clicked pixel.
            const mv::core::CQuad& bar = renderer.m_Fills.back();
            EXPECT_LE(bar.corners[0].y, static_cast<float>(y));
            EXPECT_GT(bar.corners[2].y, static_cast<float>(y));
        }
    }
}

TEST_F(CListTest, RemovingRowsMovesTheSelection)
{
    ListPtr list = LoadList(R"(<list_widget list_template="list"/>)");
    for (const char16_t* text : {u"a", u"b", u"c", u"d"})
        list->AddLine(text);
    list->SetSelectedIndex(2, false);
    // Removing a row above the selection shifts the selection from 2 to 1.
    list->RemoveLine(0);
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    // Removing the selected row leaves nothing selected. Both removals report line_selected.
    list->RemoveLine(1);
    EXPECT_EQ(list->GetSelectedIndex(), -1);
    EXPECT_EQ(m_Root->m_ChildEvents, (std::vector<std::string>{"line_selected", "line_selected"}));
    // An index beyond the rows leaves the count at 2.
    list->RemoveLine(7);
    EXPECT_EQ(list->GetLineCount(), 2);
}

TEST_F(CListTest, StaleAndNegativeSelectionsNeverReachARow)
{
    ListPtr list = LoadList(R"(<list_widget list_template="list"/>)");
    list->AddLine(u"a");
    list->AddLine(u"b");
    list->SetSelectedIndex(1, false);
    m_Root->m_ChildEvents.clear();
    list->Clear();
    EXPECT_EQ(list->GetSelectedIndex(), -1);
    // Clear resets the selection without a line_selected event.
    EXPECT_EQ(std::count(m_Root->m_ChildEvents.begin(), m_Root->m_ChildEvents.end(), "line_selected"), 0);
    // Refilled rows come back unselected.
    list->AddLine(u"c");
    list->AddLine(u"d");
    EXPECT_EQ(list->GetSelectedIndex(), -1);
    guitest::CRecordingRenderer renderer;
    // Rendering with no row selected is run before the out-of-range selections below.
    list->RenderChild(&renderer);
    list->SetSelectedIndex(-7, false);
    EXPECT_EQ(list->GetSelectedIndex(), -1);
    // Neither -7 nor 3, which is past the two rows, selects anything, even with notification asked
    // for.
    list->SetSelectedIndex(3, true);
    EXPECT_EQ(list->GetSelectedIndex(), -1);
}

TEST_F(CListTest, WithoutFontTheListStaysEmpty)
{
    auto node = ParseNode(m_Document, "<list_widget/>");
    ListPtr list(new CListWidget(*MakeImageSource(""), nullptr, CFixedString(), 0, 0));
    // The list is loaded with no template and therefore no font, and it is never added to the
    // root.
    list->Load(*node, *m_Templates);
    list->AddLine(u"x");
    EXPECT_EQ(list->GetLineCount(), 0);
    // With no font, rows are not added and any number of lines measures 0 high.
    EXPECT_EQ(list->GetHeightForLines(3), 0.0f);
}

class CComboTest : public CListTest
{
protected:
    boost::intrusive_ptr<CComboBoxWidget> LoadCombo(const std::string& xml)
    {
        auto node = ParseNode(m_Document, xml);
        boost::intrusive_ptr<CComboBoxWidget> combo(new CComboBoxWidget(CFixedString(), 0, 0));
        // Unlike LoadList, the combo box joins the root before Load.
        m_Root->AddChild(combo);
        combo->Load(*node, *m_Templates);
        m_Root->m_ChildEvents.clear();
        m_Bench.m_Host.m_Sounds.clear();
        return combo;
    }
};

TEST_F(CComboTest, LoadsClosedWithTheFirstRowChosen)
{
    auto combo = LoadCombo(R"(<combobox_widget combobox_template="combo" x="50" y="50">
        <named_object name="strings"><strings><string text="red"/><string text="green"/></strings>
        </named_object></combobox_widget>)");
    EXPECT_FALSE(combo->IsListOpen());
    EXPECT_EQ(combo->GetLabel()->GetText(), u"red");
    // Closed, the box is only 16 tall, and the button sits right after the label.
    EXPECT_EQ(combo->GetSize().y, 16.0f);
    EXPECT_EQ(combo->GetButton()->GetPosition().x, combo->GetLabel()->GetSize().x);
}

TEST_F(CComboTest, LabelOpensWithSoundButtonOpensWithoutAndARowCloses)
{
    auto combo = LoadCombo(R"(<combobox_widget combobox_template="combo" x="50" y="50">
        <named_object name="strings"><strings><string text="red"/><string text="green"/></strings>
        </named_object></combobox_widget>)");
    // The click lands on the label, near the box's top-left corner at 50, 50.
    m_Bench.Click(55, 55);
    EXPECT_TRUE(combo->IsListOpen());
    EXPECT_EQ(combo->GetSize().y, 16.0f + combo->GetList()->GetSize().y);
    EXPECT_EQ(m_Bench.m_Host.m_Sounds, (std::vector<std::string>{"open"}));
    EXPECT_EQ(m_Root->m_ChildEvents, (std::vector<std::string>{"list_showed"}));
    // The second row of the open list, below the box.
    m_Root->m_ChildEvents.clear();
    // 50 + 16 is the top of the list below the box; 1.5 row heights further is the middle of its
    // second row.
    m_Bench.Click(55, 50 + 16 + static_cast<int>(m_RowHeight * 1.5f));
    EXPECT_FALSE(combo->IsListOpen());
    EXPECT_EQ(combo->GetLabel()->GetText(), u"green");
    // Picking a row records line_selected twice, and the last sound is the combo's select sound.
    EXPECT_EQ(m_Root->m_ChildEvents, (std::vector<std::string>{"line_selected", "line_selected"}));
    EXPECT_EQ(m_Bench.m_Host.m_Sounds.back(), "chosen");
    // The button: "pressed", then the list opens without the open sound.
    m_Root->m_ChildEvents.clear();
    m_Bench.m_Host.m_Sounds.clear();
    // Four pixels in from the button's left edge, in window coordinates.
    const int buttonX = 50 + static_cast<int>(combo->GetButton()->GetPosition().x) + 4;
    m_Bench.Click(buttonX, 55);
    EXPECT_TRUE(combo->IsListOpen());
    EXPECT_EQ(m_Root->m_ChildEvents, (std::vector<std::string>{"pressed", "list_showed"}));
    EXPECT_TRUE(m_Bench.m_Host.m_Sounds.empty());
    // A press elsewhere in the window closes it.
    m_Bench.Click(900, 700);
    EXPECT_FALSE(combo->IsListOpen());
}

TEST_F(CComboTest, SilentSelectionAndClear)
{
    auto combo = LoadCombo(R"(<combobox_widget combobox_template="combo">
        <named_object name="strings"><strings><string text="red"/><string text="green"/></strings>
        </named_object></combobox_widget>)");
    combo->SetSelectedIndex(-1, false);
    // A silent -1 blanks the label and records no event.
    EXPECT_EQ(combo->GetLabel()->GetText(), u"");
    EXPECT_TRUE(m_Root->m_ChildEvents.empty());
    combo->SetSelectedIndex(1, false);
    combo->Clear();
    EXPECT_EQ(combo->GetLineCount(), 0);
    EXPECT_EQ(combo->GetSelectedIndex(), -1);
    // The list's scroll bar reports its reset too; the box's own event comes last.
    EXPECT_EQ(m_Root->m_ChildEvents.back(), "line_selected");
}

TEST(ComboBoxWidget, OperationsBeforeLoadDoNothing)
{
    boost::intrusive_ptr<CComboBoxWidget> combo(new CComboBoxWidget(CFixedString(), 0, 0));
    // The box has never been loaded; the test expects these calls to leave it with no lines and a
    // closed list.
    combo->ShowList(true);
    combo->SetSelectedIndex(0, false);
    combo->Clear();
    combo->SetText(u"x");
    combo->AddLine(u"x");
    EXPECT_EQ(combo->GetLineCount(), 0);
    EXPECT_FALSE(combo->IsListOpen());
}

} // namespace
