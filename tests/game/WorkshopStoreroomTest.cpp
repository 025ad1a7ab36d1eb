// The workshop's storeroom played as a player plays it: its puzzles opened as close-ups and solved
// by carrying pieces with the player's clicks at a fixed time step, each lighting its lamp on the
// room's board. One demo load serves every case.

#include "tests/game/WorkshopGame.h"

#include "game/minigames/puzzles/MinigameSolders.h"
#include "game/minigames/puzzles/ProvodaGame.h"
#include "game/minigames/puzzles/SkeletonGame.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/hud/HintButton.h"
#include "graphics/CursorManager.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "tests/game/StoreroomPuzzleSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace
{

using mv::core::CPoint;
using mvtest::CWorkshopGame;

constexpr const char* kRoom = "l3_storeroom";

CPoint At(const mv::core::CPointF& point)
{
    return CPoint(int(std::lround(point.x)), int(std::lround(point.y)));
}

class CWorkshopStoreroomTest : public mvtest::CWorkshopTest
{
protected:
    void SetUp() override
    {
        CWorkshopTest::SetUp();
        ASSERT_TRUE(Workshop().OpenRoom(kRoom));
    }

    static bool Open(const std::string& what)
    {
        return Workshop().OpenCloseUp(("area_" + what).c_str(), ("l3_storeroom_" + what).c_str());
    }
    // Picks up at `from` and puts down at `to`, both points of the close-up.
    static void Carry(const CPoint& from, const CPoint& to, uint32_t after = 100)
    {
        Workshop().Play({{from.x, from.y, 100}, {to.x, to.y, after}});
    }
    // The speed achievement of a fast solve shows for a while; the puzzle finishes after it.
    static bool WaitSolved(const std::string& what)
    {
        const std::string block = what + "_puzzle";
        for (int i = 0; i < 500 && !Workshop().IsSolved(block.c_str()); ++i)
            Workshop().Idle(20);
        return Workshop().IsSolved(block.c_str());
    }
    static bool Shown(const char* scene, const std::string& object)
    {
        return !Workshop().FindScene(scene)->FindObject(object.c_str())->HasFlags(qe::kObjectHidden);
    }
    // The puzzle's lamp on the room's board.
    static bool RoomLampLit(const std::string& what)
    {
        Workshop().Idle(500);
        return Shown(kRoom, "lamp_" + what);
    }
    static bool CursorLocked() { return mv::gui::CCursorManager::Instance().IsLocked(); }
    static bool HudHintShown() { return Workshop().Window().GetHud().GetHintButton()->IsVisible(); }

    static CPoint WireCentre(const game::CProvodaGame& rack, int wire, const CPoint& cell)
    {
        return At(rack.CentreOf(cell, game::CProvodaGame::GetLength(wire)));
    }
    static void SolveWires()
    {
        auto* rack = Workshop().PuzzleAs<game::CProvodaGame>();
        ASSERT_NE(rack, nullptr);
        mvtest::SWireCells start{}, goal{};
        for (int wire = 0; wire < game::CProvodaGame::kWires; ++wire)
            start[wire] = rack->GetCell(wire);
        std::array<int, 6> order{};
        ASSERT_TRUE(mvtest::SolveWireRack(start, goal, order));
        // The game lets go of the puzzle once it is solved.
        for (int wire : order)
        {
            rack = Workshop().PuzzleAs<game::CProvodaGame>();
            if (rack && rack->GetCell(wire) != goal[wire])
                Carry(WireCentre(*rack, wire, rack->GetCell(wire)), WireCentre(*rack, wire, goal[wire]));
        }
    }

    // The crate's cells are 66 units wide from the centre of cell (0, 0) at (91, 97).
    static CPoint CrateCell(int column, int row) { return CPoint(91 + 66 * column, 97 + 66 * row); }
    // Takes the plank at a cell, slides it by whole cells with the mouse in moves of 11 units, and
    // lets go.
    static void Slide(const CPoint& cell, const CPoint& cells)
    {
        const CPoint from = CrateCell(cell.x, cell.y);
        const CPoint travel(66 * cells.x, 66 * cells.y);
        Workshop().Click(from.x, from.y);
        const int moves = (std::abs(travel.x) + std::abs(travel.y)) / 11;
        CPoint at = from;
        for (int move = 1; move <= moves; ++move)
        {
            at = from + CPoint(travel.x * move / moves, travel.y * move / moves);
            const CPoint window = Workshop().OnTop(at.x, at.y);
            Workshop().Game().PlayerMove(window.x, window.y);
            Workshop().Idle(20);
        }
        Workshop().Click(at.x, at.y);
    }
    static void SolveCrate()
    {
        Slide({2, 1}, {0, -1});
        Slide({3, 1}, {0, 2});
        Slide({5, 2}, {0, 2});
        Slide({1, 2}, {5, 0});
    }

    // The soldiers' places, by their foot points; a soldier is taken above its feet.
    static CPoint Place(int place)
    {
        const CPoint feet[] = {{94, 325}, {199, 352}, {302, 334}, {406, 315}, {510, 343}, {615, 307}};
        return feet[place] - CPoint(0, 60);
    }
    static void SolveSoldiers()
    {
        ASSERT_NE(Workshop().PuzzleAs<game::CMinigameSolders>(), nullptr);
        for (int place = 0; place < game::CMinigameSolders::kPlaces; ++place)
        {
            const auto* shelf = Workshop().PuzzleAs<game::CMinigameSolders>();
            if (!shelf)
                return;
            int from = place;
            while (shelf->GetSoldierOn(from) != place)
                ++from;
            if (from != place)
                Carry(Place(from), Place(place));
        }
    }
};

TEST_F(CWorkshopStoreroomTest, WiresAreLaidSoThatEveryBulbLightsAndACarriedWireGoesBackOnLeaving)
{
    ASSERT_TRUE(Open("wires"));
    auto* rack = Workshop().PuzzleAs<game::CProvodaGame>();
    ASSERT_NE(rack, nullptr);
    for (int column = 0; column < game::CProvodaGame::kColumns; ++column)
        EXPECT_EQ(rack->IsBulbLit(column), column == 3 || column == 4 || column == 9 || column == 10)
            << column;

    // Neither press is kept from the game; a wire dropped off the rack goes back where it lay.
    const CPoint wire3 = WireCentre(*rack, 2, {10, 2});
    EXPECT_FALSE(Workshop().Press(wire3.x, wire3.y));
    EXPECT_EQ(rack->GetWireInHand(), 2);
    EXPECT_TRUE(CursorLocked());
    Workshop().Idle(100);
    EXPECT_FALSE(Workshop().Press(wire3.x, 380));
    EXPECT_EQ(rack->GetCell(2), CPoint(10, 2));
    EXPECT_FALSE(CursorLocked());

    // Leaving with a wire in hand puts it back and gives the HUD its hint again.
    Workshop().Click(wire3.x, wire3.y);
    EXPECT_FALSE(HudHintShown()) << "the puzzle's own hint button stands in for it";
    Workshop().CloseCloseUp();
    EXPECT_EQ(Workshop().TopScene(), kRoom);
    EXPECT_FALSE(CursorLocked());
    EXPECT_TRUE(HudHintShown());
    EXPECT_EQ(rack->GetCell(2), CPoint(10, 2));
    EXPECT_EQ(At(rack->GetWire(2)->GetPosition()), wire3);

    ASSERT_TRUE(Open("wires"));
    SolveWires();
    ASSERT_TRUE(WaitSolved("wires"));
    for (int bulb = 1; bulb <= game::CProvodaGame::kColumns; ++bulb)
        EXPECT_TRUE(Shown("l3_storeroom_wires", "bulb_" + std::to_string(bulb))) << bulb;
    EXPECT_TRUE(RoomLampLit("wires"));
    EXPECT_FALSE(Workshop().IsLampLit(kRoom));
}

TEST_F(CWorkshopStoreroomTest, PlanksSlideAsideUntilTheRedOneLeavesByTheExit)
{
    ASSERT_TRUE(Open("crate"));
    auto* crate = Workshop().PuzzleAs<game::CSkeletonGame>();
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->GetCell(0), CPoint(0, 2));
    // The red plank is jammed: it slides not a unit against the plank beside it.
    Slide({1, 2}, {1, 0});
    EXPECT_EQ(crate->GetCell(0), CPoint(0, 2));
    EXPECT_FALSE(CursorLocked());
    const float handle = crate->GetHandle()->GetPosition().x;
    SolveCrate();
    // The puzzle is let go once solved: its planks stay in the close-up.
    const qe::CScene* scene = Workshop().FindScene("l3_storeroom_crate");
    EXPECT_EQ(scene->FindObject("block_0")->GetPosition().x, 91.0f + 66.0f * 5.5f);
    EXPECT_EQ(scene->FindObject("handle")->GetPosition().x - handle, 330.0f)
        << "the handle goes with the red plank";
    ASSERT_TRUE(WaitSolved("crate"));
    EXPECT_TRUE(RoomLampLit("crate"));
}

TEST_F(CWorkshopStoreroomTest, SoldiersAreSwappedIntoLineAndADropBesideThePlacesSendsOneHome)
{
    ASSERT_TRUE(Open("soldiers"));
    auto* shelf = Workshop().PuzzleAs<game::CMinigameSolders>();
    ASSERT_NE(shelf, nullptr);
    const int start[] = {4, 3, 1, 0, 5, 2};
    for (int place = 0; place < game::CMinigameSolders::kPlaces; ++place)
        EXPECT_EQ(shelf->GetSoldierOn(place), start[place]) << place;
    // The pick-up is not kept from the game, the put-down is; between the places nothing changes.
    EXPECT_FALSE(Workshop().Press(Place(0).x, Place(0).y));
    EXPECT_FALSE(Shown("l3_storeroom_soldiers", "soldat_1_shadow"));
    Workshop().Idle(100);
    EXPECT_TRUE(Workshop().Press(150, 330));
    EXPECT_EQ(shelf->GetSoldierOn(0), 4);
    EXPECT_TRUE(Shown("l3_storeroom_soldiers", "soldat_1_shadow"));
    EXPECT_FALSE(CursorLocked());
    SolveSoldiers();
    ASSERT_TRUE(WaitSolved("soldiers"));
    EXPECT_TRUE(RoomLampLit("soldiers"));
}

} // namespace
