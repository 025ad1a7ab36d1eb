/*
 * Tests the scroll bar and the slider through fake mouse input on a router bench. Sizes come from
 * fixed fake texture sizes. CScrollTest loads a vertical bar at 100, 100 whose value runs from 0
 * to max_value minus page_size. Its thumb length and travel follow from the 140-long track.
 * CSliderTest loads a 200-wide slider at y 100 whose value runs from 0 to 1 across the span
 * between its insets. Both fixtures add the widget to a root window and clear recorded events, so
 * each test counts only its own.
 */
#include "gui/ButtonWidget.h"
#include "gui/ImageWidget.h"
#include "gui/ScrollWidget.h"
#include "gui/SliderWidget.h"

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

// A vertical bar 20 wide: arrows 20 x 20, the thumb 20 x 10, the track texture 20 x 140; so the
// track is 140 long between the arrows and the bar 180 long.
class CScrollTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& textures = m_Bench.m_Images.m_Textures;
        textures["arrow"] = CPointF(80.0f, 20.0f);
        textures["thumb"] = CPointF(80.0f, 10.0f);
        textures["track"] = CPointF(20.0f, 140.0f);
        m_Root = new guitest::CProbeWindow("root");
        m_Root->SetSize(1366.0f, 768.0f);
        m_Bench.SetRoot(m_Root);
        auto templates = ParseNode(m_Templates, R"(<GUITemplates><scroll_template id="s" thumb_image="thumb"
            back_image="track" top_image="arrow" bottom_image="arrow" sound_on_button_press="step"/>
            </GUITemplates>)");
        // With a maximum of 100 and a page of 30, the value can reach 100 - 30 = 70; arrow steps
        // move it by 5.
        auto node = ParseNode(m_Document, R"(<scroll_widget scroll_template="s" x="100" y="100"
            max_value="100" page_size="30" button_value="5"/>)");
        std::unique_ptr<CImageSource> none = MakeImageSource("");
        m_Bar = new CScrollWidget(*none, *none, *none, *none, true, CFixedString(), 0, 0);
        m_Bar->Load(*node, *templates);
        m_Root->AddChild(m_Bar);
        m_Root->m_ChildEvents.clear();
    }

    // The top arrow is 20 high, so subtracting 20 measures the thumb from the start of the track.
    float ThumbOffset() const { return m_Bar->GetThumb()->GetPosition().y - 20.0f; }

    CRouterBench m_Bench;
    boost::intrusive_ptr<guitest::CProbeWindow> m_Root;
    CSettings m_Templates;
    CSettings m_Document;
    boost::intrusive_ptr<CScrollWidget> m_Bar;
};

TEST_F(CScrollTest, ThumbLengthAndPositionFollowTheValue)
{
    EXPECT_EQ(m_Bar->GetSize(), CPointF(20.0f, 180.0f));
    // The thumb is 140 x 30 / 100 = 42 long, which leaves 140 - 42 = 98 of travel.
    EXPECT_EQ(m_Bar->GetThumb()->GetSize().y, 42.0f);
    m_Bar->SetValue(70.0f);
    // A value of 70 is the full range, so the thumb moves the full 98.
    EXPECT_EQ(ThumbOffset(), 98.0f);
    m_Bar->SetValue(-5.0f);
    EXPECT_EQ(m_Bar->GetValue(), 0.0f);
    m_Bar->SetValue(500.0f);
    EXPECT_EQ(m_Bar->GetValue(), 70.0f);
    // The three SetValue calls each record one event, including the two that were clamped.
    EXPECT_EQ(m_Root->m_ChildEvents.size(), 3u);
}

TEST_F(CScrollTest, TotalKeepsTheProportionUnclamped)
{
    m_Bar->SetPageSize(40.0f);
    m_Bar->SetValue(40.0f);
    m_Bar->SetTotal(50.0f);
    // The value keeps its proportion of the total: 40 x 50 / 100 = 20. The page of 40 stays,
    // although it now exceeds the total.
    EXPECT_EQ(m_Bar->GetValue(), 20.0f);
    EXPECT_EQ(m_Bar->GetPageSize(), 40.0f);
    m_Bar->SetTotal(100.0f);
    m_Bar->SetPageSize(100.0f);
    m_Bar->SetValue(10.0f);
    // When the page equals the total there is no range, so 10 clamps to 0.
    EXPECT_EQ(m_Bar->GetValue(), 0.0f);
}

TEST_F(CScrollTest, TrackPressPagesAndArrowsStepOnRelease)
{
    // Beyond the thumb: one page down; before it: one page up.
    m_Bench.Click(110, 200);
    // In window coordinates the track runs from 120 to 260 and the thumb starts at 120 to 162. A
    // press at 200 lies beyond the thumb and pages down by 30.
    EXPECT_EQ(m_Bar->GetValue(), 30.0f);
    // At value 30 the thumb starts at 120 + 30 / 70 x 98 = 162, so 125 lies before it and pages
    // back up to 0.
    m_Bench.Click(110, 125);
    EXPECT_EQ(m_Bar->GetValue(), 0.0f);
    m_Bench.Press(110, 270);
    EXPECT_EQ(m_Bar->GetValue(), 0.0f);
    m_Bench.Release(110, 270);
    // 270 lies on the bottom arrow, which steps by button_value only on release and plays the step
    // sound.
    EXPECT_EQ(m_Bar->GetValue(), 5.0f);
    EXPECT_EQ(m_Bench.m_Host.m_Sounds, (std::vector<std::string>{"step"}));
}

TEST_F(CScrollTest, DraggingTheThumbFollowsThePointerOutsideTheBar)
{
    // The press lands on the thumb, which spans 120 to 162 at value 0.
    m_Bench.Press(110, 125);
    m_Bench.Move(400, 125 + 49);
    // 49 of the 98 units of travel: half of the 70 the value can reach.
    EXPECT_FLOAT_EQ(m_Bar->GetValue(), 35.0f);
    m_Bench.Release(400, 400);
    m_Bench.Move(110, 125);
    // After release, pointer moves no longer change the value.
    EXPECT_FLOAT_EQ(m_Bar->GetValue(), 35.0f);
}

TEST_F(CScrollTest, WheelMovesTowardTheStart)
{
    m_Bar->SetValue(50.0f);
    m_Bench.Wheel(110, 200, 2);
    // Two wheel steps move 50 toward the start to 48.
    EXPECT_EQ(m_Bar->GetValue(), 48.0f);
}

TEST_F(CScrollTest, VerticalBarKeepsItsWidth)
{
    m_Bar->SetSize(30.0f, 200.0f);
    // The requested width of 30 is dropped; the bar stays 20 wide and only its length changes.
    EXPECT_EQ(m_Bar->GetSize(), CPointF(20.0f, 200.0f));
}

// A slider 200 wide with insets 10 and a thumb 20 wide.
class CSliderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Bench.m_Images.m_Textures["rail"] = CPointF(200.0f, 10.0f);
        m_Bench.m_Images.m_Textures["knob"] = CPointF(20.0f, 24.0f);
        m_Root = new guitest::CProbeWindow("root");
        m_Root->SetSize(1366.0f, 768.0f);
        m_Bench.SetRoot(m_Root);
        auto templates = ParseNode(m_Templates, R"(<GUITemplates><slider_template id="s" slider_image="rail"
            thumb_image="knob" sound="tick"><named_object name="insets"><insets left="10" right="10"/>
            </named_object></slider_template></GUITemplates>)");
        auto node = ParseNode(m_Document, R"(<slider_widget slider_template="s" y="100"/>)");
        m_Slider = new CSliderWidget(*MakeImageSource(""), *MakeImageSource(""), CFixedString(), 0, 0);
        m_Slider->Load(*node, *templates);
        m_Root->AddChild(m_Slider);
        m_Root->m_ChildEvents.clear();
    }

    CRouterBench m_Bench;
    boost::intrusive_ptr<guitest::CProbeWindow> m_Root;
    CSettings m_Templates;
    CSettings m_Document;
    boost::intrusive_ptr<CSliderWidget> m_Slider;
};

TEST_F(CSliderTest, ValuePlacesTheThumbBetweenTheInsets)
{
    EXPECT_EQ(m_Slider->GetValue(), 0.0f);
    EXPECT_EQ(m_Slider->GetSize(), CPointF(200.0f, 24.0f));
    m_Slider->SetValue(0.5f, true);
    // Between insets of 10 the 20-wide thumb has 200 - 10 - 10 - 20 = 160 of travel, so 0.5 puts
    // it at 10 + 80 = 90.
    EXPECT_EQ(m_Slider->GetThumb()->GetPosition().x, 90.0f);
    m_Slider->SetValue(1.5f, false);
    // 1.5 clamps to 1, giving 10 + 160 = 170. Passing false records no event, so only the first
    // call reported value_changed.
    EXPECT_EQ(m_Slider->GetThumb()->GetPosition().x, 170.0f);
    EXPECT_EQ(m_Root->m_ChildEvents, (std::vector<std::string>{"value_changed"}));
    m_Slider->SetSize(300.0f, 5.0f);
    // The height stays at the 24-high thumb texture; only the width is taken.
    EXPECT_EQ(m_Slider->GetSize(), CPointF(300.0f, 24.0f));
}

TEST_F(CSliderTest, TrackPressJumpsAndThumbPressDrags)
{
    struct SCase
    {
        int x;
        float value;
    };
    // A track press centres the thumb on the pointer: (100 - 10 - 10) / 160 = 0.5. At 15 and 195
    // the result falls outside the range and clamps to 0 and 1.
    for (const SCase& test : {SCase{100, 0.5f}, SCase{15, 0.0f}, SCase{195, 1.0f}})
    {
        m_Bench.Click(test.x, 110);
        EXPECT_FLOAT_EQ(m_Slider->GetValue(), test.value) << test.x;
    }
    // The thumb is at 170..190 now; a track press does not drag, a thumb press does.
    m_Bench.Press(50, 110);
    m_Bench.Move(100, 110);
    EXPECT_FALSE(m_Slider->IsDragging());
    m_Bench.Release(100, 110);
    m_Bench.Press(static_cast<int>(m_Slider->GetThumb()->GetPosition().x) + 5, 110);
    m_Bench.Move(500, 300);
    EXPECT_FLOAT_EQ(m_Slider->GetValue(), 1.0f);
    m_Bench.Move(100, 300);
    // Dragging to x 100 gives the same 0.5 as a track press there; the y of 300 plays no part.
    EXPECT_FLOAT_EQ(m_Slider->GetValue(), 0.5f);
    m_Bench.Release(100, 300);
    EXPECT_FALSE(m_Slider->IsDragging());
}

} // namespace
