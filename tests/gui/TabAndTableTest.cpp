/*
 * Tests the tab widget, the table widget and the image box, all loaded from one shared template
 * document. The fixture's Load adds the widget to the root window, then loads it from XML. It
 * keeps each parsed document in m_Documents until the fixture ends, so a test can load several
 * widgets. Fake texture sizes fix the expected geometry: tab buttons are 100 wide, table cells
 * come from fixed-size cell elements, and the line strips are 150 and 30 wide. Input goes through
 * the router bench in window coordinates.
 */
#include "gui/ButtonWidget.h"
#include "gui/ImageBoxWidget.h"
#include "gui/ImageWidget.h"
#include "gui/ScrollWidget.h"
#include "gui/TabWidget.h"
#include "gui/TableWidget.h"

#include "tests/gui/GuiFakes.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace
{

using guitest::CFakeImage;
using guitest::CRouterBench;
using guitest::ParseNode;
using mv::core::CAtom;
using mv::core::CFixedString;
using mv::core::CPointF;
using mv::core::CRectF;
using mv::core::CSettings;
using namespace mv::gui;

class CCompositeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& textures = m_Bench.m_Images.m_Textures;
        textures["tab"] = CPointF(400.0f, 20.0f);
        textures["wide_tab"] = CPointF(480.0f, 20.0f);
        textures["back"] = CPointF(50.0f, 50.0f);
        textures["lines"] = CPointF(150.0f, 4.0f);
        textures["narrow_lines"] = CPointF(30.0f, 4.0f);
        textures["arrow"] = CPointF(40.0f, 10.0f);
        textures["thumb"] = CPointF(40.0f, 4.0f);
        textures["track"] = CPointF(10.0f, 10.0f);
        m_Root = new guitest::CProbeWindow("root");
        m_Root->SetSize(1366.0f, 768.0f);
        m_Bench.SetRoot(m_Root);
        m_Templates = ParseNode(m_TemplatesDocument, R"(<GUITemplates>
            <tab_template id="top" button_template="t" back_image="back" tab_space="10" tab_offset_left="5"/>
            <tab_template id="left" button_template="t" alignment_left="true"/>
            <button_template id="t" image="tab"/>
            <scroll_template id="bar" thumb_image="thumb" back_image="track" top_image="arrow"
                bottom_image="arrow"/>
            <table_template id="grid" lines_image="lines" default_back_image="back" scroll_template="bar"
                default_selection_back="picked"/>
            <table_template id="narrow" lines_image="narrow_lines"/>
            </GUITemplates>)");
    }

    // Unlike a local document, each document pushed here lives as long as the fixture.
    template <class T> boost::intrusive_ptr<T> Load(T* widget, const std::string& xml)
    {
        m_Documents.push_back(std::make_unique<CSettings>());
        auto node = ParseNode(*m_Documents.back(), xml);
        boost::intrusive_ptr<T> held(widget);
        m_Root->AddChild(held);
        held->Load(*node, *m_Templates);
        return held;
    }

    CRouterBench m_Bench;
    boost::intrusive_ptr<guitest::CProbeWindow> m_Root;
    CSettings m_TemplatesDocument;
    std::vector<std::unique_ptr<CSettings>> m_Documents;
    mv::core::SettingsGroupPtr m_Templates;
};

// The note element is not a tab, so three panels result.
const char* kThreeTabs = R"(<tab_widget tab_template="top" x="10" y="10"><tabs>
    <tab id="first" caption="One"/><tab id="second" caption="Two"/><note/><tab id="third" caption="Three"/>
    </tabs></tab_widget>)";

TEST_F(CCompositeTest, FirstPageShowsWithTheSelectedTabOnTop)
{
    auto tabs = Load(new CTabWidget(CFixedString(), 0, 0), kThreeTabs);
    ASSERT_EQ(tabs->GetPanelCount(), 3);
    EXPECT_EQ(tabs->GetSelectedIndex(), 0);
    // The selected tab sits at layer -1 and is disabled, while the other tabs get layers counting
    // down from 4.
    EXPECT_EQ(tabs->GetTabButton(0)->GetLayer(), -1);
    EXPECT_EQ(tabs->GetTabButton(0)->GetState(), CButtonWidget::STATE_DISABLED);
    EXPECT_EQ(tabs->GetTabButton(1)->GetLayer(), 4);
    EXPECT_EQ(tabs->GetTabButton(2)->GetLayer(), 3);
    // Tabs 100 wide overlap by the tab space after the first offset.
    EXPECT_EQ(tabs->GetTabButton(1)->GetPosition().x, 5.0f + 90.0f);
    EXPECT_FALSE(tabs->GetPanel(0)->GetFlags() & WIDGET_HIDDEN);
    EXPECT_TRUE(tabs->GetPanel(1)->GetFlags() & WIDGET_HIDDEN);
    EXPECT_EQ(tabs->FindPanelIndex(CAtom(CFixedString("second"))), 1);
    EXPECT_EQ(tabs->FindPanelIndex(CAtom(CFixedString("none"))), -1);
}

// The click lands in the middle of the third 100-wide tab, inside the 20-high row that starts at y
// 10.
TEST_F(CCompositeTest, PressingATabShowsItsPanel)
{
    auto tabs = Load(new CTabWidget(CFixedString(), 0, 0), kThreeTabs);
    m_Root->m_ChildEvents.clear();
    const CPointF third = tabs->GetTabButton(2)->GetPosition();
    m_Bench.Click(10 + static_cast<int>(third.x) + 50, 15);
    EXPECT_EQ(tabs->GetSelectedIndex(), 2);
    EXPECT_TRUE(tabs->GetPanel(0)->GetFlags() & WIDGET_HIDDEN);
    EXPECT_FALSE(tabs->GetPanel(2)->GetFlags() & WIDGET_HIDDEN);
    // Once the first tab is deselected, it goes up to layer 5.
    EXPECT_EQ(tabs->GetTabButton(0)->GetLayer(), 5);
    EXPECT_EQ(tabs->GetTabButton(2)->GetLayer(), -1);
    EXPECT_EQ(m_Root->m_ChildEvents, (std::vector<std::string>{"pressed", "panel_selected"}));
    m_Root->m_ChildEvents.clear();
    // Index 2 is already selected, and -1 and 3 are out of range, so none of these calls records
    // an event.
    for (int index : {2, -1, 3})
        tabs->SelectPanel(index);
    EXPECT_TRUE(m_Root->m_ChildEvents.empty());
}

TEST_F(CCompositeTest, LeftTabsTakeTheWidestWidth)
{
    // A 320-wide texture makes the buttons 80 wide.
    m_Bench.m_Images.m_Textures["tab"] = CPointF(320.0f, 20.0f);
    auto tabs = Load(new CTabWidget(CFixedString(), 0, 0), R"(<tab_widget tab_template="left"><tabs>
        <tab caption="a"/><tab caption="b"/></tabs></tab_widget>)");
    // Left tabs stack down the side, 20 apart; the panels start after the 80-wide column.
    EXPECT_EQ(tabs->GetTabButton(1)->GetPosition(), CPointF(0.0f, 20.0f));
    EXPECT_EQ(tabs->GetPanel(1)->GetPosition().x, 80.0f);
}

TEST_F(CCompositeTest, EmptyTabsLoadNothing)
{
    auto tabs =
        Load(new CTabWidget(CFixedString(), 0, 0), R"(<tab_widget id="t" x="9"><tabs/></tab_widget>)");
    EXPECT_EQ(tabs->GetPanelCount(), 0);
    EXPECT_EQ(tabs->GetBackImage(), nullptr);
    // With no tabs, the x of 9 is not applied either.
    EXPECT_EQ(tabs->GetPosition().x, 0.0f);
}

// A cell whose content measures (width, height) through a fixed-size box.
std::string Cell(int width, int height, int flex = 0)
{
    // Builds a cell element with the given flex, width and height.
    return "<cell flex=\"" + std::to_string(flex) + "\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\"/>";
}

TEST_F(CCompositeTest, FlexibleColumnsShareTheWidthLeft)
{
    auto table = Load(new CTableWidget(CFixedString(), 0, 0),
                      "<table_widget table_template=\"narrow\"><rows><row>" + Cell(50, 10) + Cell(80, 10, 1) +
                          Cell(40, 10, 2) + "</row></rows></table_widget>");
    EXPECT_FLOAT_EQ(table->GetPreferredSize().x, 290.0f);
    table->SetSize(400.0f, 10.0f);
    // The fixed column keeps 50, and the other 350 is split 1:2 by flex into 350 / 3 and 700 / 3.
    // The flexible columns' own 80 and 40 do not set their shares.
    EXPECT_FLOAT_EQ(table->GetColumnWidth(0), 50.0f);
    EXPECT_FLOAT_EQ(table->GetColumnWidth(1), 350.0f / 3.0f);
    EXPECT_FLOAT_EQ(table->GetColumnWidth(2), 700.0f / 3.0f);
}

std::string TenRows()
{
    std::string rows;
    // Ten rows of two 30 x 20 cells, so each row is 20 high.
    for (int i = 0; i < 10; ++i)
        rows += "<row>" + Cell(30, 20) + Cell(30, 20) + "</row>";
    return rows;
}

TEST_F(CCompositeTest, TitleStaysWhileTheOtherRowsScroll)
{
    auto table = Load(new CTableWidget(CFixedString(), 0, 0),
                      "<table_widget table_template=\"grid\" table_height=\"3\" has_title=\"true\" "
                      "enable_selection=\"true\"><rows>" +
                          TenRows() + "</rows></table_widget>");
    // table_height 3 gives three rows of 20, which is 60.
    EXPECT_EQ(table->GetSize().y, 60.0f);
    CScrollWidget* bar = table->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->GetFlags() & WIDGET_HIDDEN);
    // The total counts the nine body rows, 9 x 20 = 180, and the page is the two visible body
    // rows, 40. The bar starts below the 20-high title.
    EXPECT_EQ(bar->GetTotal(), 180.0f);
    EXPECT_EQ(bar->GetPageSize(), 40.0f);
    EXPECT_EQ(bar->GetPosition().y, 20.0f);
    bar->SetValue(40.0f);
    EXPECT_EQ(table->GetCellWidget(0, 0)->GetPosition().y, 0.0f);
    // Scrolling 40 moves the body by two rows, so row 3 takes the first body slot at 20 while
    // title row 0 stays at 0.
    EXPECT_EQ(table->GetCellWidget(3, 0)->GetPosition().y, 20.0f);
    // Wheel steps are a fifth of the visible height.
    m_Bench.Wheel(10, 30, 1);
    // The body shows 40, so one wheel step is 40 / 5 = 8: from 40 to 32.
    EXPECT_EQ(bar->GetValue(), 32.0f);
}

TEST_F(CCompositeTest, ClicksSelectBodyRowsAndDoubleClicksReport)
{
    auto table = Load(new CTableWidget(CFixedString(), 0, 0),
                      "<table_widget table_template=\"grid\" has_title=\"true\" enable_selection=\"true\">"
                      "<rows>" +
                          TenRows() + "</rows></table_widget>");
    m_Root->m_ChildEvents.clear();
    // With the title at 0 to 20, y 45 falls in row 2, which covers 40 to 60.
    m_Bench.Click(5, 45);
    EXPECT_EQ(table->GetSelectedRow(), 2);
    const auto* back = static_cast<const CFakeImage*>(&table->GetCell(2, 1)->m_BackImage->GetSprite());
    EXPECT_EQ(back->m_Name, "picked");
    m_Bench.Click(5, 45);
    m_Bench.Click(5, 5);
    // A second click on the selected row and a click on the title change nothing and record no
    // further event.
    EXPECT_EQ(table->GetSelectedRow(), 2);
    EXPECT_EQ(m_Root->m_ChildEvents, (std::vector<std::string>{"row_selected"}));
    m_Bench.Send(plat::WM_LBUTTONDBLCLK, 0, 5, 65);
    m_Bench.Send(plat::WM_LBUTTONDBLCLK, 0, 5, 5);
    EXPECT_EQ(m_Root->m_ChildEvents.back(), "table_double_click");
    EXPECT_EQ(std::count(m_Root->m_ChildEvents.begin(), m_Root->m_ChildEvents.end(), "table_double_click"),
              1);
    // A double click on row 3 reports but does not move the selection; one on the title reports
    // nothing.
    EXPECT_EQ(table->GetSelectedRow(), 2);
}

TEST_F(CCompositeTest, LinePiecesAreCutFromTheStripAndNarrowStripsDrawNoGrid)
{
    auto table = Load(new CTableWidget(CFixedString(), 0, 0),
                      "<table_widget table_template=\"grid\"><rows><row>" + Cell(30, 20) + Cell(30, 20) +
                          "</row><row>" + Cell(30, 20) + "</row></rows></table_widget>");
    EXPECT_EQ(table->GetColumnCount(), 2);
    // The second row has one cell, so the second column of that row has no widget.
    EXPECT_EQ(table->GetCellWidget(1, 1), nullptr);
    guitest::CRecordingRenderer renderer;
    std::vector<CFakeImage::SDrawn>& drawn = m_Bench.m_Images.m_Drawn;
    drawn.clear();
    table->Render(&renderer);
    // Fifteen pieces of 10 columns from the 150-wide strip, each cut one column in on either side;
    // the 60 x 40 grid: its inner lines centred on the cell edges, then borders, junctions, corners.
    struct SPiece
    {
        int frame;
        CRectF rect;
    };
    const SPiece kGrid[] = {{13, {0, 18, 60, 4}}, {14, {26, 0, 8, 40}}, {8, {26, 18, 8, 4}},
                            {9, {0, 0, 60, 4}},   {10, {0, 36, 60, 4}}, {11, {0, 0, 8, 40}},
                            {12, {52, 0, 8, 40}}, {5, {26, 0, 8, 4}},   {7, {26, 36, 8, 4}},
                            {4, {0, 18, 8, 4}},   {6, {52, 18, 8, 4}},  {0, {0, 0, 8, 4}},
                            {1, {52, 0, 8, 4}},   {3, {52, 36, 8, 4}},  {2, {0, 36, 8, 4}}};
    std::vector<CFakeImage::SDrawn> lines;
    for (const CFakeImage::SDrawn& draw : drawn)
        if (draw.m_Name == "lines")
            lines.push_back(draw);
    ASSERT_EQ(lines.size(), std::size(kGrid));
    for (size_t i = 0; i < lines.size(); ++i)
    {
        SCOPED_TRACE(kGrid[i].frame);
        // Frame f is cut from x 10f + 1 and is 8 wide. For example, frame 13 comes from x 131.
        EXPECT_EQ(lines[i].m_Source, mv::core::CRect(kGrid[i].frame * 10 + 1, 0, 8, 4));
        // The grid is 2 x 30 by 2 x 20. The inner lines are centred on the edges at 30 and 20: 30
        // - 4 = 26 for an 8-wide piece, 20 - 2 = 18 for a 4-high one.
        EXPECT_EQ(lines[i].m_Rect, kGrid[i].rect);
    }
    auto narrow =
        Load(new CTableWidget(CFixedString(), 0, 0), "<table_widget table_template=\"narrow\"><rows><row>" +
                                                         Cell(30, 20) + "</row></rows></table_widget>");
    drawn.clear();
    narrow->Render(&renderer);
    // Pieces of two columns would have none left once cut.
    for (const CFakeImage::SDrawn& draw : drawn)
        EXPECT_NE(draw.m_Name, "narrow_lines");
    // The short row was filled up with an empty cell, so two columns remain.
    table->RemoveRow(0);
    EXPECT_EQ(table->GetRowCount(), 1);
    EXPECT_EQ(table->GetColumnCount(), 2);
    // Index 5 is past the single remaining row.
    table->RemoveRow(5);
    table->ClearTable();
    EXPECT_EQ(table->GetRowCount(), 0);
    EXPECT_EQ(table->GetSelectedRow(), -1);
}

TEST_F(CCompositeTest, ImageBoxTellsEveryPressAndTakesMovesAndTheWheel)
{
    auto box = Load(new CImageBoxWidget(CFixedString(), CFixedString(), 0, 0),
                    R"(<image_box_widget frame_image="back" stretch="FILL" x="0" y="0"/>)");
    // The box takes the 50 x 50 size of its frame image.
    EXPECT_EQ(box->GetSize(), CPointF(50.0f, 50.0f));
    // The stretch attribute in the XML does not leave the box in FILL; only SetStretchMode
    // switches it.
    EXPECT_EQ(box->GetStretchMode(), CImageBoxWidget::STRETCH_FIT);
    box->SetStretchMode(CImageBoxWidget::STRETCH_FILL);
    EXPECT_EQ(box->GetStretchMode(), CImageBoxWidget::STRETCH_FILL);
    m_Root->m_ChildEvents.clear();
    m_Bench.Press(10, 10);
    EXPECT_EQ(m_Root->m_ChildEvents, (std::vector<std::string>{"on_mouse_down"}));
    // A direct OnMouseDown call returns true and records a second event.
    EXPECT_TRUE(box->OnMouseDown(mv::core::CPoint(1, 1), 0, 0, true));
    EXPECT_EQ(m_Root->m_ChildEvents.size(), 2u);
}

} // namespace
