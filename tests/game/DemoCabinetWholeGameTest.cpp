// The cottage's cabinet opened as a player opens it: the attic's coin, handed over as the search
// hands it, carried from the inventory onto the panel's screws. The hero says "The screws come out
// and the panel falls away", and the close-up shows it, read back from the frames: the screws turn
// out of their corners and are gone, and the panel falls down out of the close-up, uncovering the
// crank.

#include "tests/game/DemoGame.h"

#include "core/Point.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/MinisceneView.h"
#include "game/shell/SceneStack.h"
#include "game/shell/hud/InventoryPanel.h"
#include "quest/Level.h"
#include "quest/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{

using mv::core::CPoint;
using mvtest::CDemoGame;

// In the close-up's units: the panel's middle, the reach of its screws from it, and the box of the
// crank behind it (with the faint disc it lies on), which the panel uncovers.
const CPoint kPanel(280, 240);
constexpr int kScrewReach = 61;
constexpr int kCrankLeft = 222, kCrankRight = 338, kCrankTop = 195, kCrankBottom = 310;
// The panel's columns, and the rows of the cabinet's shelves below its top: the shelves' bands run
// level across the cabinet, so a row of them shows the same beside the panel as behind it.
constexpr int kPanelLeft = 190, kPanelRight = 370;
constexpr int kPanelTop = 150, kPanelBottom = 330, kShelvesBottom = 380;
// Columns beside the panel, clear of its fall, where each row's backdrop is seen.
const int kBesideColumns[][2] = {{100, 140}, {420, 460}};

class CDemoCabinetWholeGameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Game.AskForWindow();
        ASSERT_TRUE(m_Game.Start());
        m_Game.PlayUntilIdle();
        game::CGameWindow& window = *m_Game.Window();
        window.GetHud().GetInventory()->AddItem(window.GetLevel()->FindObjectByPath("LIBRARY/attic_reward"),
                                                false);
        m_Game.StepFor(1200);
        window.OpenScene("HALL", false, false);
        m_Game.PlayUntilIdle();
    }

    // The cabinet's close-up opens from the hall; the coin is taken from the inventory, which slides
    // up at the bottom edge, and held over the panel.
    void OpenTheCabinetWithTheCoinInHand()
    {
        m_Game.PlayerClick(1265, 380);
        m_Game.StepFor(600);
        game::CSceneStack& stack = m_Game.Window()->GetSceneStack();
        ASSERT_EQ(stack.GetMinisceneCount(), 1u);
        m_Origin = stack.GetMinisceneView(0).GetScenePosition();
        m_Game.PlayerMove(683, 760);
        m_Game.StepFor(400);
        m_Game.PlayerClick(503, 723);
        m_Game.PlayerMove(m_Origin.x + kPanel.x, m_Origin.y + kPanel.y);
        m_Game.StepFor(400);
    }

    // The colour shown at a point of the close-up in a captured frame.
    uint32_t At(const std::vector<uint32_t>& frame, int x, int y)
    {
        return m_Game.PixelAt(frame, m_Width, m_Origin.x + x, m_Origin.y + y);
    }
    std::vector<uint32_t> Frame() { return m_Game.Capture(m_Width, m_Height); }

    static bool Near(uint32_t a, uint32_t b, int tolerance)
    {
        for (int shift : {16, 8, 0})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
                return false;
        return true;
    }
    // Grey steel, a screw's head: bright, and every channel alike.
    static bool Steel(uint32_t colour)
    {
        const int r = colour >> 16 & 0xFF, g = colour >> 8 & 0xFF, b = colour & 0xFF;
        return std::min({r, g, b}) > 130 && std::max({r, g, b}) - std::min({r, g, b}) < 30;
    }

    // The mean colour of a row of the backdrop beside the panel.
    uint32_t BesideThePanel(const std::vector<uint32_t>& frame, int y)
    {
        int red = 0, green = 0, blue = 0, seen = 0;
        for (const auto& columns : kBesideColumns)
            for (int x = columns[0]; x <= columns[1]; x += 4, ++seen)
            {
                const uint32_t colour = At(frame, x, y);
                red += colour >> 16 & 0xFF;
                green += colour >> 8 & 0xFF;
                blue += colour & 0xFF;
            }
        return uint32_t(red / seen) << 16 | uint32_t(green / seen) << 8 | uint32_t(blue / seen);
    }
    // Something stands before the backdrop in row `y` of the panel's columns (beside the crank): at
    // least half of the row's points there differ from what the row shows beside the panel.
    bool IsCovered(const std::vector<uint32_t>& frame, int y)
    {
        const uint32_t backdrop = BesideThePanel(frame, y);
        int points = 0, differing = 0;
        for (int x = kPanelLeft; x <= kPanelRight; x += 3)
        {
            if (x >= kCrankLeft && x <= kCrankRight && y >= kCrankTop && y <= kCrankBottom)
                continue;
            ++points;
            differing += Near(At(frame, x, y), backdrop, 30) ? 0 : 1;
        }
        return 2 * differing >= points;
    }
    // The covered rows of the shelves, from the panel's top down.
    std::vector<int> CoveredRows(const std::vector<uint32_t>& frame)
    {
        std::vector<int> covered;
        for (int y = kPanelTop; y <= kShelvesBottom; y += 2)
            if (IsCovered(frame, y))
                covered.push_back(y);
        return covered;
    }

    // The steel drawn about a screw's corner.
    int SteelAbout(const std::vector<uint32_t>& frame, const CPoint& screw)
    {
        int steel = 0;
        for (int y = screw.y - 24; y <= screw.y + 24; ++y)
            for (int x = screw.x - 24; x <= screw.x + 24; ++x)
                steel += Steel(At(frame, x, y)) ? 1 : 0;
        return steel;
    }

    CDemoGame m_Game;
    CPoint m_Origin;
    uint32_t m_Width = 0, m_Height = 0;
};

TEST_F(CDemoCabinetWholeGameTest, TheTurnedScrewsComeOutAndThePanelFallsDownOutOfTheCloseUp)
{
    game::CGameWindow& window = *m_Game.Window();
    ASSERT_NO_FATAL_FAILURE(OpenTheCabinetWithTheCoinInHand());
    const std::vector<uint32_t> before = Frame();
    std::vector<CPoint> screws;
    for (int dx : {-kScrewReach, kScrewReach})
        for (int dy : {-kScrewReach, kScrewReach})
            screws.push_back(kPanel + CPoint(dx, dy));
    std::vector<int> steelBefore;
    for (const CPoint& screw : screws)
        steelBefore.push_back(SteelAbout(before, screw));
    const std::vector<int> standing = CoveredRows(before);
    ASSERT_FALSE(standing.empty());
    EXPECT_LE(standing.front(), kPanelTop + 8) << "the panel stands over the shelves";
    EXPECT_LE(standing.back(), kPanelBottom);

    m_Game.PlayerClick(m_Origin.x + kPanel.x, m_Origin.y + kPanel.y);
    EXPECT_EQ(window.GetHud().GetInventory()->GetCount(), 0u) << "the coin is used";
    // The frames of the fall, 20 ms apart, for a second and a half.
    std::vector<int> steelMost(screws.size(), 0);
    int top = kPanelTop, lowest = 0, framesBelow = 0;
    std::vector<uint32_t> frame;
    for (int step = 0; step < 75; ++step)
    {
        m_Game.Step(20);
        frame = Frame();
        for (size_t screw = 0; screw < screws.size(); ++screw)
            steelMost[screw] = std::max(steelMost[screw], SteelAbout(frame, screws[screw]));
        const std::vector<int> covered = CoveredRows(frame);
        if (covered.empty())
            continue;
        EXPECT_GE(covered.front(), top) << "the panel goes down, never up, at frame " << step;
        top = covered.front();
        lowest = std::max(lowest, covered.back());
        framesBelow += covered.back() > kPanelBottom + 10 ? 1 : 0;
    }
    for (size_t screw = 0; screw < screws.size(); ++screw)
    {
        EXPECT_GT(steelMost[screw], steelBefore[screw] * 5 / 4)
            << "screw " << screw << " comes forward as it turns out";
        EXPECT_EQ(SteelAbout(frame, screws[screw]), 0) << "screw " << screw << " is gone";
    }
    EXPECT_GE(framesBelow, 2) << "the panel is seen below where it stood as it falls";
    EXPECT_GE(lowest, kShelvesBottom - 2) << "it falls to the bottom of the close-up";
    EXPECT_TRUE(CoveredRows(frame).empty()) << "the shelves show where the panel stood";

    // The crank it uncovers is taken with a click.
    const qe::CSceneObject* crank = window.GetLevel()->FindObjectByPath("l1_cabinet/crank");
    m_Game.PlayerClick(m_Origin.x + int(crank->GetPosition().x), m_Origin.y + int(crank->GetPosition().y));
    m_Game.StepFor(1200);
    ASSERT_EQ(window.GetHud().GetInventory()->GetCount(), 1u);
    EXPECT_EQ(window.GetHud().GetInventory()->GetItem(0), crank);
}

} // namespace
