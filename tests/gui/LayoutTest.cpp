/*
 * Exercises the layout-box system by building small widget trees from XML and checking the sizes
 * and positions the layout pass gives them. The fixture's Build loads a string into a root probe
 * widget and runs one UpdateLayout, so each expectation reflects that single pass. Tests that
 * change the tree afterwards call Update and UpdateLayout again themselves. Children are found by
 * id through the recursive Child helper, so widgets inside nested boxes can be reached as well.
 * The cases cover flex sharing, cross-axis align, pack, absolute children, spacers, fitting to
 * content, minimum size, measuring, removal, unreadable numbers and a box that outlives its owner.
 */
#include "gui/LayoutBox.h"
#include "gui/WidgetFactory.h"

#include "tests/gui/GuiFakes.h"

#include <gtest/gtest.h>

namespace
{

using guitest::CProbeWidget;
using guitest::ParseNode;
using mv::core::CAtom;
using mv::core::CFixedString;
using mv::core::CPointF;
using mv::core::CSettings;
using mv::core::CSettingsGroup;
using namespace mv::gui;

// A plain widget kind for layout files.
class CLayoutTest : public ::testing::Test
{
protected:
    // Runs once before any test in the suite. Registering the factory lambda is what lets
    // probe_widget elements in the layout XML create CProbeWidget children; each child is made
    // with an empty name, zeros and a null argument.
    static void SetUpTestSuite()
    {
        CWidgetFactory::Instance().Register("probe_widget",
                                            [] { return new CProbeWidget("", 0, 0, nullptr); });
    }

    // Loads a widget tree from a node and lays it out.
    boost::intrusive_ptr<CProbeWidget> Build(const std::string& xml)
    {
        boost::intrusive_ptr<CProbeWidget> root(new CProbeWidget("root", 0, 0, nullptr));
        CSettings document;
        root->Load(*ParseNode(document, xml), *CSettingsGroup::GetEmptyGroup());
        // Positions are only valid after this pass; Load alone is not enough for the expectations
        // below.
        root->UpdateLayout();
        return root;
    }

    // The true argument makes the search recursive, so ids inside hbox or vbox elements are found.
    // The id is streamed into the failure message.
    static CBaseWidget& Child(const CBaseWidget& root, const char* id)
    {
        const auto found = root.FindChild(CAtom(CFixedString(id)), true);
        EXPECT_TRUE(found) << id;
        return *found;
    }
};

// The fixed child takes 50 of the 350, leaving 300 for flex 1 and 2, so a gets 100 and b gets 200.
// Positions then run 0, 100 and 300, and every child stretches to the 40 height.
TEST_F(CLayoutTest, FlexibleChildrenShareWhatFixedOnesLeave)
{
    auto root = Build(R"(<w width="350" height="40" orient="horizontal">
        <probe_widget id="a" flex="1"/><probe_widget id="b" flex="2"/><probe_widget id="c" width="50"/></w>)");
    EXPECT_EQ(Child(*root, "a").GetSize(), CPointF(100, 40));
    EXPECT_EQ(Child(*root, "b").GetSize(), CPointF(200, 40));
    EXPECT_EQ(Child(*root, "c").GetSize(), CPointF(50, 40));
    EXPECT_EQ(Child(*root, "a").GetPosition(), CPointF(0, 0));
    EXPECT_EQ(Child(*root, "b").GetPosition(), CPointF(100, 0));
    EXPECT_EQ(Child(*root, "c").GetPosition(), CPointF(300, 0));
}

TEST_F(CLayoutTest, AlignPlacesFixedChildrenAcross)
{
    struct SCase
    {
        const char* align;
        float width;
        float x;
    };
    // A vertical box 200 wide with insets 10 left and 30 right (160 available) and a 40-wide child.
    const SCase cases[] = {{"stretch", 160, 10}, {"start", 40, 10}, {"center", 40, 70}, {"end", 40, 130}};
    for (const SCase& test : cases)
    {
        auto root = Build(
            std::string("<w width=\"200\" height=\"100\" orient=\"vertical\" align=\"") + test.align +
            R"("><insets left="10" right="30" top="5"/><probe_widget id="a" width="40" height="20"/></w>)");
        EXPECT_EQ(Child(*root, "a").GetSize(), CPointF(test.width, 20)) << test.align;
        EXPECT_EQ(Child(*root, "a").GetPosition(), CPointF(test.x, 5)) << test.align;
    }
}

TEST_F(CLayoutTest, PackMovesTheWholeRow)
{
    struct SCase
    {
        const char* pack;
        float y;
    };
    // The children use 60 + 40 = 100 of the 300 height, leaving 200 free. Start puts a at 0,
    // center at 100 and end at 200, and b always follows 60 below a.
    const SCase cases[] = {{"start", 0}, {"center", 100}, {"end", 200}};
    for (const SCase& test : cases)
    {
        auto root =
            Build(std::string("<w width=\"50\" height=\"300\" orient=\"vertical\" pack=\"") + test.pack +
                  R"("><probe_widget id="a" height="60"/><probe_widget id="b" height="40"/></w>)");
        EXPECT_EQ(Child(*root, "a").GetPosition().y, test.y) << test.pack;
        EXPECT_EQ(Child(*root, "b").GetPosition().y, test.y + 60) << test.pack;
    }
}

// b lands at 100, right after a, as if the absolute child were not in the row, while the free
// child keeps its own x, y and size.
TEST_F(CLayoutTest, AbsoluteChildKeepsItsPlaceAndTakesNoSpace)
{
    auto root = Build(R"(<w width="300" height="50" orient="horizontal">
        <probe_widget id="a" width="100"/>
        <probe_widget id="free" abs_pos="true" x="7" y="9" width="33" height="11"/>
        <probe_widget id="b" width="100"/></w>)");
    EXPECT_EQ(Child(*root, "free").GetPosition(), CPointF(7, 9));
    EXPECT_EQ(Child(*root, "free").GetSize(), CPointF(33, 11));
    EXPECT_EQ(Child(*root, "b").GetPosition(), CPointF(100, 0));
}

TEST_F(CLayoutTest, SpacerPushesButtonsToTheEnds)
{
    auto root = Build(R"(<w width="400" height="30"><hbox flex="1">
        <probe_widget id="left" width="50"/><spacer flex="1"/><probe_widget id="right" width="60"/>
        </hbox></w>)");
    // The nested box carries the nesting; the widgets are still children of the root.
    EXPECT_EQ(root->GetChildren().size(), 2u);
    EXPECT_EQ(Child(*root, "left").GetPosition().x, 0.0f);
    // The 400 width goes to the hbox; the spacer takes 400 - 50 - 60 = 290, which pushes right to
    // 340.
    EXPECT_EQ(Child(*root, "right").GetPosition().x, 340.0f);
}

// The root has no width of its own. With equal flex both children must get the same share, and b
// needs 50, so the root grows to 2 x 50 = 100. a widens from 30 to 50 and b starts at 50.
TEST_F(CLayoutTest, FitGrowsToTheNeedsOfFlexibleChildren)
{
    auto root = Build(R"(<w orient="horizontal"><probe_widget id="a" flex="1" width="30"/>
        <probe_widget id="b" flex="1" width="50"/></w>)");
    EXPECT_EQ(root->GetSize().x, 100.0f);
    EXPECT_EQ(Child(*root, "a").GetSize().x, 50.0f);
    EXPECT_EQ(Child(*root, "b").GetPosition().x, 50.0f);
}

TEST_F(CLayoutTest, MinimumSizeIsNeverUndercut)
{
    auto root = Build(R"(<w width="100" height="100" orient="horizontal"><probe_widget id="a" width="80"/>
        <probe_widget id="b" width="80"/></w>)");
    // The children need 80 + 80 = 160, which overrides the declared 100 width.
    EXPECT_EQ(root->GetSize(), CPointF(160, 100));
    root->GetLayoutBox()->SetSize(10, 10);
    // Asking the box for 10 x 10 yields the declared 100 x 100 rather than the 160 the children
    // needed in the layout pass.
    EXPECT_EQ(root->GetSize(), CPointF(100, 100));
}

TEST_F(CLayoutTest, MeasureOfAnEmptyOwnerlessBoxIsZero)
{
    CBaseWidget::CLayoutBox box(nullptr);
    box.SetMinSize(40, 30);
    // A box with no owner measures as zero even with a minimum size set.
    EXPECT_EQ(box.Measure(), CPointF());
    auto root = Build(R"(<w orient="horizontal" width="10"><probe_widget width="30" height="5"/>
        <vbox><probe_widget width="20" height="15"/></vbox></w>)");
    // In the horizontal box the widths add, 30 + 20 = 50, and the height is the larger of 5 and
    // 15. The root's own width of 10 does not enter the measurement.
    EXPECT_EQ(root->GetLayoutBox()->Measure(), CPointF(50, 15));
}

TEST_F(CLayoutTest, UnknownElementsAreSkippedAndPurgedChildrenLeaveTheBoxTree)
{
    auto root = Build(R"(<w orient="vertical"><mystery/><probe_widget id="a" height="10"/>
        <probe_widget id="b" height="10"/></w>)");
    // The unknown mystery element adds no child.
    ASSERT_EQ(root->GetChildren().size(), 2u);
    root->RemoveChild(root->FindChild(CAtom(CFixedString("a")), false));
    root->Update();
    // Update is what takes the removed widget's box out of the box tree; the count drops from 2 to
    // 1.
    EXPECT_EQ(root->GetLayoutBox()->GetChildren().size(), 1u);
    root->UpdateLayout();
    // After another layout pass, b moves up into the slot a held.
    EXPECT_EQ(Child(*root, "b").GetPosition().y, 0.0f);
}

TEST_F(CLayoutTest, NumbersThatAreNoNumbersReadAsTheDefault)
{
    auto root =
        Build(R"(<w orient="horizontal" width="wide" height="40"><probe_widget id="a" x="oops" flex="many"
        width="20" layer="top"/></w>)");
    // The unreadable root width gives way to the 20-wide child, while the readable height of 40
    // stays.
    EXPECT_EQ(root->GetSize(), CPointF(20, 40));
    // The unreadable flex reads as 0, and the unreadable layer reads as 1.
    EXPECT_EQ(root->GetLayoutBox()->GetChildren()[0]->GetFlex(), 0u);
    EXPECT_EQ(static_cast<CWidget&>(Child(*root, "a")).GetLayer(), 1);
}

TEST_F(CLayoutTest, DestroyedOwnerLeavesItsBoxHarmless)
{
    auto root = Build(R"(<w orient="horizontal"><probe_widget id="a" width="20"/>
        <probe_widget id="b" width="30"/></w>)");
    // "a" drops its box while the box still hangs in the root's box tree, then "a" itself goes.
    CBaseWidget& a = Child(*root, "a");
    // Holding this pointer keeps the box alive after its owner is removed. The reset below drops
    // the test's reference before the tree is updated.
    CBaseWidget::LayoutBoxPtr box = a.GetLayoutBox();
    a.RemoveAllChildren();
    EXPECT_EQ(box->GetOwner(), nullptr);
    EXPECT_TRUE(box->IsAbsolute());
    root->RemoveChild(root->FindChild(CAtom(CFixedString("a")), false));
    box.reset();
    root->Update();
    root->UpdateLayout();
    // With a's box gone from the flow, b moves to the start of the row.
    EXPECT_EQ(Child(*root, "b").GetPosition().x, 0.0f);
}

} // namespace
