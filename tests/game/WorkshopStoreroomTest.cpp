// The workshop's storeroom played as a player plays it: its puzzles opened as close-ups and solved
// by carrying pieces with the player's clicks at a fixed time step, each lighting its lamp on the
// room's board; all six light its lamp in the hall. One demo load serves every case.

#include "tests/game/WorkshopGame.h"

#include "game/minigames/puzzles/MinigameSolders.h"
#include "game/minigames/puzzles/PlitkiBonusMinigame.h"
#include "game/minigames/puzzles/ProvodaGame.h"
#include "game/minigames/puzzles/SkeletonGame.h"
#include "game/minigames/puzzles/SudokuMinigame.h"
#include "game/minigames/puzzles/WeightsMinigames.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/hud/HintButton.h"
#include "game/shell/hud/InventoryPanel.h"
#include "graphics/CursorManager.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "tests/game/StoreroomPuzzleSearch.h"
#include "tests/game/StoreroomSolutions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace
{

using mvtest::CWorkshopGame;
using namespace mvtest::storeroom;

constexpr const char* kRoom = "l3_storeroom";
// The feet of the middle column of lamps on the room's board, in its upper and lower row.
constexpr int kBoardMiddle = 1185;
constexpr int kBoardUpperRow = 448;
constexpr int kBoardLowerRow = 508;
// The crate's left edge, and a point right of its exit.
constexpr int kCrateLeft = 50;
constexpr int kPastTheExit = 540;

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
    // The speed achievement of a fast solve shows for a while; the puzzle finishes after it.
    static bool WaitSolved(const std::string& what)
    {
        return Workshop().WaitSolved((what + "_puzzle").c_str());
    }
    // The puzzle's lamp on the room's board.
    static bool RoomLampLit(const std::string& what)
    {
        Workshop().Idle(500);
        return Shown(kRoom, "lamp_" + what);
    }
    // Back to the room once what the solve set going (lamps, the hatch) has run: the close-up stays
    // while a command of the room runs.
    static void Leave()
    {
        Workshop().Idle(1500);
        Workshop().CloseCloseUp();
        EXPECT_EQ(Workshop().TopScene(), kRoom);
    }
    static bool Yellowish(uint32_t colour)
    {
        return ((colour >> 16) & 0xFF) > 200 && ((colour >> 8) & 0xFF) > 180 && (colour & 0xFF) < 160;
    }
    static bool Reddish(uint32_t colour)
    {
        return ((colour >> 16) & 0xFF) > 150 && ((colour >> 8) & 0xFF) < 100 && (colour & 0xFF) < 100;
    }
    // The red plank's row, read in a frame captured now between two points of the crate: the middle
    // of its red and of its yellow (-1 without), and how much yellow there is.
    struct SPlankRow
    {
        int red = 0;
        int yellow = -1;
        int yellowCount = 0;
    };
    static SPlankRow ReadRedPlanksRow(int from, int to)
    {
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> frame = Workshop().Game().Capture(width, height);
        int redLeft = to, redRight = from, yellowSum = 0;
        SPlankRow row;
        for (int x = from; x <= to; ++x)
        {
            const CPoint at = Workshop().OnTop(x, CrateCell(0, 2).y);
            const uint32_t colour = Workshop().Game().PixelAt(frame, width, at.x, at.y);
            if (Reddish(colour))
            {
                redLeft = std::min(redLeft, x);
                redRight = std::max(redRight, x);
            }
            if (Yellowish(colour))
            {
                yellowSum += x;
                ++row.yellowCount;
            }
        }
        row.red = (redLeft + redRight) / 2;
        row.yellow = row.yellowCount > 0 ? yellowSum / row.yellowCount : -1;
        return row;
    }
    static bool CursorLocked() { return mv::gui::CCursorManager::Instance().IsLocked(); }
    static bool HudHintShown() { return Hud().GetHintButton()->IsVisible(); }
};

TEST_F(CWorkshopStoreroomTest, WiresAreLaidSoThatEveryBulbLightsAndACarriedWireGoesBackOnLeaving)
{
    ASSERT_TRUE(Open("wires"));
    auto* rack = Workshop().PuzzleAs<game::CProvodaGame>();
    ASSERT_NE(rack, nullptr);
    for (int column = 0; column < game::CProvodaGame::kColumns; ++column)
        EXPECT_EQ(rack->IsBulbLit(column), column == 3 || column == 4 || column == 9 || column == 10)
            << column;
    // The bulbs stand 50 apart over the columns, from (100, 50).
    EXPECT_TRUE(Yellowish(Workshop().PixelOnTop(250, 50))) << "bulb 4 shines";
    EXPECT_FALSE(Yellowish(Workshop().PixelOnTop(100, 50))) << "bulb 1 is dark";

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
    PlayWires(Workshop());
    ASSERT_TRUE(WaitSolved("wires"));
    EXPECT_TRUE(Yellowish(Workshop().PixelOnTop(100, 50))) << "bulb 1 shines";
    for (int bulb = 1; bulb <= game::CProvodaGame::kColumns; ++bulb)
        EXPECT_TRUE(Shown("l3_storeroom_wires", "bulb_" + std::to_string(bulb))) << bulb;
    EXPECT_TRUE(RoomLampLit("wires"));
    EXPECT_FALSE(Workshop().IsLampLit(kRoom));
}

// A wire is carried either way: lifted by a click and laid by the next, or dragged and let go. Each
// drag lets its wire go where the button goes up, so the next drag takes the wire under the pointer.
TEST_F(CWorkshopStoreroomTest, WiresDraggedAndLetGoLieWhereTheyWereLetGo)
{
    ASSERT_TRUE(Open("wires"));
    auto* rack = Workshop().PuzzleAs<game::CProvodaGame>();
    ASSERT_NE(rack, nullptr);
    ASSERT_EQ(rack->GetCell(2), CPoint(10, 2));
    ASSERT_EQ(rack->GetCell(0), CPoint(0, 1));
    const struct
    {
        int wire;
        CPoint to;
        bool dragged;
    } moves[] = {{2, {7, 3}, true}, {0, {6, 2}, true}, {2, {10, 2}, false}, {0, {0, 1}, true}};
    for (const auto& move : moves)
    {
        const CPoint from = WireCentre(*rack, move.wire, rack->GetCell(move.wire));
        const CPoint to = WireCentre(*rack, move.wire, move.to);
        if (move.dragged)
            Workshop().Drag(from, to);
        else
            Carry(Workshop(), from, to);
        EXPECT_EQ(rack->GetWireInHand(), -1) << "wire " << move.wire + 1;
        EXPECT_EQ(rack->GetCell(move.wire), move.to) << "wire " << move.wire + 1;
        EXPECT_FALSE(CursorLocked()) << "wire " << move.wire + 1;
    }
    // A click with the mouse still lifts a wire and keeps it in hand.
    const CPoint wire3 = WireCentre(*rack, 2, rack->GetCell(2));
    Workshop().Click(wire3.x, wire3.y);
    EXPECT_EQ(rack->GetWireInHand(), 2);
    Workshop().Click(wire3.x, wire3.y);
    EXPECT_EQ(rack->GetWireInHand(), -1);
}

// A wire's ends are drawn over the bulbs of the columns they light: a wire reaches the bulbs of its
// first and last columns and stops short of the next ones, so that a player sees which bulbs it lights.
TEST_F(CWorkshopStoreroomTest, EachWireEndsUnderTheBulbsOfItsEndColumns)
{
    ASSERT_TRUE(Open("wires"));
    auto* rack = Workshop().PuzzleAs<game::CProvodaGame>();
    ASSERT_NE(rack, nullptr);
    const auto copper = [](uint32_t colour)
    { return Red(colour) > 170 && Green(colour) > 100 && Green(colour) < 170 && Blue(colour) < 100; };
    for (int wire = 0; wire < game::CProvodaGame::kWires; ++wire)
    {
        // The bulbs stand 50 apart over the columns from x 100; the rows lie 60 apart from y 100.
        const CPoint cell = rack->GetCell(wire);
        const int first = 100 + 50 * cell.x;
        const int last = 100 + 50 * (cell.x + game::CProvodaGame::GetLength(wire) - 1);
        const int y = 100 + 60 * cell.y;
        EXPECT_TRUE(copper(Workshop().PixelOnTop(first, y))) << "wire " << wire + 1 << " at its first bulb";
        EXPECT_TRUE(copper(Workshop().PixelOnTop(last, y))) << "wire " << wire + 1 << " at its last bulb";
        EXPECT_FALSE(copper(Workshop().PixelOnTop(first - 20, y))) << "wire " << wire + 1 << " before it";
        EXPECT_FALSE(copper(Workshop().PixelOnTop(last + 20, y))) << "wire " << wire + 1 << " past it";
    }
}

TEST_F(CWorkshopStoreroomTest, PlanksSlideAsideUntilTheRedOneLeavesByTheExit)
{
    ASSERT_TRUE(Open("crate"));
    auto* crate = Workshop().PuzzleAs<game::CSkeletonGame>();
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->GetCell(0), CPoint(0, 2));
    // The red plank is jammed: it slides not a unit against the plank beside it.
    Slide(Workshop(), {1, 2}, {1, 0});
    EXPECT_EQ(crate->GetCell(0), CPoint(0, 2));
    EXPECT_FALSE(CursorLocked());
    const float handle = crate->GetHandle()->GetPosition().x;
    // The exit, right of the crate in the red plank's row, is a dark gap until the plank comes through.
    EXPECT_FALSE(Reddish(Workshop().PixelOnTop(500, 240)));
    PlayCrate(Workshop());
    // The puzzle is let go once solved: its planks stay in the close-up.
    const qe::CScene* scene = Workshop().FindScene("l3_storeroom_crate");
    EXPECT_EQ(scene->FindObject("block_0")->GetPosition().x, 91.0f + 66.0f * 5.5f);
    EXPECT_EQ(scene->FindObject("handle")->GetPosition().x - handle, 330.0f)
        << "the handle goes with the red plank";
    EXPECT_TRUE(Reddish(Workshop().PixelOnTop(500, 240)));
    ASSERT_TRUE(WaitSolved("crate"));
    EXPECT_TRUE(RoomLampLit("crate"));
    // The crate stands on the floor below the scales: its lamp is the board's lower middle one.
    Leave();
    EXPECT_TRUE(Yellowish(Workshop().PixelOnTop(kBoardMiddle, kBoardLowerRow))) << "the crate's lamp is dark";
    EXPECT_FALSE(Yellowish(Workshop().PixelOnTop(kBoardMiddle, kBoardUpperRow))) << "the scales' lamp burns";
}

// The red plank's yellow handle is part of it: in every frame of the plank's last slide out to the
// exit the disc is drawn on the plank's middle, and when the answer takes the plank away its handle
// goes with it, leaving nothing at the exit while the close-up still shows.
TEST_F(CWorkshopStoreroomTest, TheRedPlanksHandleRidesOnItToTheExitAndLeavesWithIt)
{
    ASSERT_TRUE(Open("crate"));
    const auto* crate = Workshop().PuzzleAs<game::CSkeletonGame>();
    ASSERT_NE(crate, nullptr);
    std::array<CPoint, game::CSkeletonGame::kPlanks> cells{};
    for (int plank = 0; plank < game::CSkeletonGame::kPlanks; ++plank)
        cells[plank] = crate->GetCell(plank);
    const std::vector<mvtest::SPlankMove> way = mvtest::SolvePlanks(cells);
    ASSERT_FALSE(way.empty());
    ASSERT_EQ(way.back().plank, 0) << "the last slide takes the red plank out";
    for (size_t move = 0; move + 1 < way.size(); ++move)
    {
        const bool standing = game::CSkeletonGame::IsVertical(way[move].plank);
        Slide(Workshop(), cells[way[move].plank],
              standing ? CPoint(0, way[move].cells) : CPoint(way[move].cells, 0));
        (standing ? cells[way[move].plank].y : cells[way[move].plank].x) += way[move].cells;
    }
    ASSERT_EQ(crate, Workshop().PuzzleAs<game::CSkeletonGame>());
    ASSERT_EQ(crate->GetCell(0), cells[0]);

    // The last slide, in moves of 11 units as Slide makes them, the row read after each.
    const CPoint from = CrateCell(cells[0].x, 2);
    const int travel = 66 * way.back().cells;
    Workshop().Click(from.x, from.y);
    const int moves = travel / 11;
    CPoint at = from;
    for (int move = 1; move <= moves; ++move)
    {
        at = from + CPoint(travel * move / moves, 0);
        const CPoint window = Workshop().OnTop(at.x, at.y);
        Workshop().Game().PlayerMove(window.x, window.y);
        Workshop().Idle(20);
        const SPlankRow row = ReadRedPlanksRow(kCrateLeft, kPastTheExit);
        EXPECT_GE(row.yellowCount, 12) << "the handle shows at move " << move;
        EXPECT_NEAR(row.yellow, row.red, 3) << "the handle rides on the plank's middle at move " << move;
    }
    Workshop().Click(at.x, at.y);
    const qe::CScene* scene = Workshop().FindScene("l3_storeroom_crate");
    EXPECT_EQ(scene->FindObject("block_0")->GetPosition().x, 91.0f + 66.0f * 5.5f) << "out through the exit";

    // Until the close-up closes (the speed achievement of a fast solve shows first), once the plank
    // has gone nothing of it is left at the exit.
    int framesGone = 0, framesWithHandle = 0;
    for (int frame = 0; frame < 800 && Workshop().TopScene() == "l3_storeroom_crate"; ++frame)
    {
        Workshop().Idle(20);
        if (Shown("l3_storeroom_crate", "block_0"))
            continue;
        ++framesGone;
        framesWithHandle += ReadRedPlanksRow(CrateCell(4, 2).x, kPastTheExit).yellowCount > 0 ? 1 : 0;
    }
    EXPECT_GT(framesGone, 50) << "the close-up shows the exit before it closes";
    EXPECT_EQ(framesWithHandle, 0) << "frames after the plank has gone that show its handle at the exit";
    EXPECT_TRUE(Workshop().IsSolved("crate_puzzle"));
}

// A plank goes as far as the mouse, however fast it moves, until another plank stops it; it is let go
// by a click or, when dragged, by letting the button go.
TEST_F(CWorkshopStoreroomTest, PlanksFollowTheMouseWhenDraggedOrMovedAtOnceAndStopAtAnotherPlank)
{
    ASSERT_TRUE(Open("crate"));
    auto* crate = Workshop().PuzzleAs<game::CSkeletonGame>();
    ASSERT_NE(crate, nullptr);
    // The long plank of the bottom row, with one free cell right of it and a standing plank beyond.
    constexpr int kPlank = 11;
    ASSERT_EQ(crate->GetCell(kPlank), CPoint(0, 5));
    const auto clickMoveClick = [](const CPoint& from, const CPoint& to)
    {
        Workshop().Click(from.x, from.y);
        const CPoint window = Workshop().OnTop(to.x, to.y);
        Workshop().Game().PlayerMove(window.x, window.y);
        Workshop().Idle(20);
        Workshop().Click(to.x, to.y);
    };
    const struct
    {
        int fromColumn;
        int toColumn;
        bool dragged;
        int column;
    } moves[] = {{1, 2, true, 1}, {2, 1, false, 0}, {1, 2, false, 1}, {2, 4, false, 1}, {2, 1, true, 0}};
    for (const auto& move : moves)
    {
        const CPoint from = CrateCell(move.fromColumn, 5);
        const CPoint to = CrateCell(move.toColumn, 5);
        if (move.dragged)
            Workshop().Drag(from, to);
        else
            clickMoveClick(from, to);
        EXPECT_EQ(crate->GetHeld(), -1) << move.fromColumn << " to " << move.toColumn;
        EXPECT_EQ(crate->GetCell(kPlank), CPoint(move.column, 5))
            << move.fromColumn << " to " << move.toColumn;
    }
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
    PlaySoldiers(Workshop());
    ASSERT_TRUE(WaitSolved("soldiers"));
    EXPECT_TRUE(RoomLampLit("soldiers"));
}

// The storeroom's puzzles keep nothing in the save: left mid-carry for the main menu (which saves)
// and continued, the soldiers stand as at the start. A record that names no puzzle still fails the
// load, and the game falls back to the save's backup.
TEST_F(CWorkshopStoreroomTest, SoldiersLeftMidCarryStandAsAtTheStartAndADamagedRecordFallsBackToTheBackup)
{
    const auto shelf = [] { return Workshop().BlockPuzzleAs<game::CMinigameSolders>("soldiers_puzzle"); };
    ASSERT_TRUE(Open("soldiers"));
    Carry(Workshop(), Place(0), Place(3));
    ASSERT_EQ(shelf()->GetSoldierOn(0), 0);
    Workshop().Click(Place(1).x, Place(1).y);
    ASSERT_TRUE(CursorLocked());
    Workshop().LeaveForMainMenu();
    EXPECT_FALSE(CursorLocked());
    ASSERT_TRUE(Workshop().Game().EnterPlay());
    EXPECT_EQ(Workshop().MainScene(), kRoom);
    ASSERT_NE(shelf(), nullptr);
    EXPECT_EQ(shelf()->GetSoldierOn(0), 4) << "soldier 5 on place 1 again";
    EXPECT_EQ(shelf()->GetSoldierOn(1), 3);

    // Saved again from the hall; then the shelf's record is made to name no block.
    ASSERT_TRUE(Workshop().ContinueWithBlockRecordRenamed("K37k", "K37Z"));
    EXPECT_EQ(Workshop().MainScene(), kRoom) << "the backup's scene";
    ASSERT_NE(shelf(), nullptr);
    EXPECT_EQ(shelf()->GetSoldierOn(0), 4);
}

TEST_F(CWorkshopStoreroomTest, ColourPiecesChangePlacesWithTheirOwnColourUntilEveryRowHoldsOneToSix)
{
    ASSERT_TRUE(Open("colours"));
    EXPECT_EQ(Said(), Text(4714)) << "the board's note";
    auto* board = Workshop().PuzzleAs<game::CSudokuMinigame>();
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->IsRowsSolved()) << "row 0 holds two 5s";
    // Blue 1 onto green 3 goes home; onto blue 6 the two change places.
    Carry(Workshop(), BoardCell(0, 0), BoardCell(0, 4));
    EXPECT_EQ(board->GetNumber(0, 0), 0);
    EXPECT_FALSE(Workshop().Press(BoardCell(0, 0).x, BoardCell(0, 0).y));
    Workshop().Idle(100);
    EXPECT_TRUE(Workshop().Press(BoardCell(1, 2).x, BoardCell(1, 2).y));
    EXPECT_EQ(board->GetNumber(0, 0), 5);
    EXPECT_EQ(board->GetNumber(1, 2), 0);
    PlayColours(Workshop());
    ASSERT_TRUE(WaitSolved("colours"));
    EXPECT_TRUE(RoomLampLit("colours"));
}

TEST_F(CWorkshopStoreroomTest, WeightsAreSwappedUntilBothScalesBalanceWhileThePansMoveNothingIsTaken)
{
    ASSERT_TRUE(Open("scales"));
    auto* scales = Workshop().PuzzleAs<game::CWeightsMinigames>();
    ASSERT_NE(scales, nullptr);
    const int masses[] = {54, 58, 70, 38};
    for (int pan = 0; pan < game::CWeightsMinigames::kPans; ++pan)
        EXPECT_EQ(scales->GetPanMass(pan), masses[pan]) << pan;
    // Places 0 and 3 swapped: the upper scale tips the other way, the lower one stays.
    Carry(Workshop(), WeightOn(*scales, 0), WeightOn(*scales, 3));
    EXPECT_TRUE(scales->IsMoving());
    EXPECT_FALSE(Workshop().Press(WeightOn(*scales, 1).x, WeightOn(*scales, 1).y)) << "the pans move";
    EXPECT_FALSE(CursorLocked());
    Workshop().Idle(1000);
    EXPECT_FALSE(scales->IsMoving());
    const float heights[] = {194, 130.5f, 427.5f, 367};
    for (int pan = 0; pan < game::CWeightsMinigames::kPans; ++pan)
        EXPECT_FLOAT_EQ(scales->GetPan(pan)->GetPosition().y, heights[pan]) << pan;
    PlayScales(Workshop());
    ASSERT_TRUE(WaitSolved("scales"));
    EXPECT_TRUE(RoomLampLit("scales"));
}

TEST_F(CWorkshopStoreroomTest, StonesAreLaidOnTheirLettersAndTheWholePatternOpensTheFloorHatch)
{
    ASSERT_TRUE(Open("stones"));
    auto* stones = Workshop().PuzzleAs<game::PlitkiBonusMinigame>();
    ASSERT_NE(stones, nullptr);
    EXPECT_EQ(stones->GetPlaceContent(13), 13);
    // A stone let go short of its place lies there, greyed, over its shadow.
    const CPoint start = At(stones->GetTile(0)->GetPosition());
    const CPoint place0 = At(mvtest::kStonePlaces[0]);
    Carry(Workshop(), start, place0 + CPoint(15, 0));
    EXPECT_EQ(stones->GetPlaceContent(0), -1);
    EXPECT_TRUE(Shown("l3_storeroom_stones", "stone_01_shadow"));
    EXPECT_EQ(stones->GetTile(0)->GetColor().r, 150) << "greyed to the close-up's level";
    // The second E takes the first E's place, and the stone there may go to the other E.
    const CPoint place13 = At(mvtest::kStonePlaces[13]);
    Carry(Workshop(), At(stones->GetTile(4)->GetPosition()), place13);
    EXPECT_EQ(stones->GetPlaceContent(13), 4);
    Carry(Workshop(), place13, At(mvtest::kStonePlaces[4]));
    EXPECT_EQ(stones->GetPlaceContent(4), 13);
    PlayStones(Workshop());
    ASSERT_TRUE(WaitSolved("stones"));
    EXPECT_TRUE(RoomLampLit("stones"));

    Leave();
    EXPECT_TRUE(Shown(kRoom, "hatch_open"));
    EXPECT_TRUE(Shown(kRoom, "hatch_coin"));
    game::CGameHud& hud = Hud();
    const size_t items = hud.GetInventory()->GetCount();
    const CPoint coin = Workshop().ObjectOnTop("hatch_coin");
    Workshop().Play({{coin.x, coin.y, 1500}});
    EXPECT_EQ(hud.GetInventory()->GetCount(), items + 1) << "the coin is taken";
}

TEST_F(CWorkshopStoreroomTest, SixSolvedPuzzlesLightTheRoomsLampInTheHallAndTheGuideHasItsPage)
{
    for (const CWorkshopGame::SCloseUp* closeUp : kCloseUps)
    {
        EXPECT_FALSE(Workshop().IsLampLit(kRoom)) << "before " << closeUp->m_Scene;
        ASSERT_TRUE(CWorkshopTest::Open(*closeUp)) << closeUp->m_Scene;
        Play(Workshop(), *closeUp);
        ASSERT_TRUE(Workshop().WaitSolved(closeUp->m_Block)) << closeUp->m_Scene;
        Leave();
    }
    Workshop().Idle(1000);
    EXPECT_TRUE(Workshop().IsLampLit(kRoom));
    EXPECT_FALSE(Workshop().IsLampLit("l3_cellar"));

    ExpectGuidePageOfRoom(7);
}

// A player stuck in one of the room's close-ups finds each puzzle and its way drawn in the guide.
TEST_F(CWorkshopStoreroomTest, TheGuidesPageShowsEachPuzzleOfTheRoomAndItsWay)
{
    ExpectGuideCardsShowTheirPuzzles(7);
    // The scales' puzzle shows a pair of scales, not two mugs.
    ExpectGuideCardDraws(7, 3, "scales", 1, "cup");
}

} // namespace
