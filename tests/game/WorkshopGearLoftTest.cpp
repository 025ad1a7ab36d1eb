// The workshop's gear loft played as a player plays it: its chessboard, tiled picture, torn letter
// and gear wall opened as close-ups and solved by carrying pieces with clicks. One demo load serves every
// case.

#include "tests/game/WorkshopGame.h"

#include "game/minigames/puzzles/FerziBonusMinigame.h"
#include "game/minigames/puzzles/GearsMinigame.h"
#include "game/minigames/puzzles/GrifonMinigame.h"
#include "game/minigames/puzzles/PaperPartsGame.h"
#include "graphics/CursorManager.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using mvtest::CWorkshopGame;

class CWorkshopGearLoftTest : public mvtest::CWorkshopTest
{
protected:
    void SetUp() override
    {
        CWorkshopTest::SetUp();
        ASSERT_TRUE(Workshop().OpenRoom("l3_gear_loft"));
    }

    bool Open(const char* what)
    {
        return Workshop().OpenCloseUp((std::string("area_") + what).c_str(),
                                      (std::string("l3_gear_loft_") + what).c_str());
    }
    // The speed achievement of a first fast solve shows for a while; the puzzle finishes after it.
    void WaitForSolved(const char* block)
    {
        for (int i = 0; i < 500 && !Workshop().IsSolved(block); ++i)
            Workshop().Idle(20);
    }
    bool Hidden(const char* scene, const char* object)
    {
        return Workshop().FindScene(scene)->FindObject(object)->HasFlags(qe::kObjectHidden);
    }
    // Picks up at `from` and puts down at `to`, both points of the close-up.
    void Carry(int fromX, int fromY, int toX, int toY)
    {
        Workshop().Play({{fromX, fromY, 100}, {toX, toY, 100}});
    }
    static bool CursorLocked() { return mv::gui::CCursorManager::Instance().IsLocked(); }
};

TEST_F(CWorkshopGearLoftTest, EightQueensAreCarriedApartAndGlow)
{
    ASSERT_TRUE(Open("chessboard"));
    auto* queens = Workshop().PuzzleAs<game::FerziBonusMinigame>();
    ASSERT_NE(queens, nullptr);
    const auto square = [](int column, int row) {
        return CWorkshopGame::SClick{68 + 55 * column, 66 + 55 * row};
    };
    // A queen over another's square goes back; the place sound plays anyway.
    Carry(square(0, 7).x, square(0, 7).y, square(1, 7).x, square(1, 7).y);
    EXPECT_EQ(queens->GetSquare(0), mv::core::CPoint(0, 7));
    EXPECT_FALSE(CursorLocked());
    const int rows[] = {0, 4, 7, 5, 2, 6, 1, 3};
    for (int queen = 0; queen < 8; ++queen)
    {
        if (rows[queen] != 7)
            Carry(square(queen, 7).x, square(queen, 7).y, square(queen, rows[queen]).x,
                  square(queen, rows[queen]).y);
    }
    WaitForSolved("chessboard_puzzle");
    EXPECT_TRUE(Workshop().IsSolved("chessboard_puzzle"));
    for (int queen = 1; queen <= 8; ++queen)
        EXPECT_FALSE(Hidden("l3_gear_loft_chessboard", ("shine" + std::to_string(queen)).c_str()));
    Workshop().CloseCloseUp();
    Workshop().Idle(500);
    EXPECT_FALSE(Hidden("l3_gear_loft", "lamp_chessboard"));
}

TEST_F(CWorkshopGearLoftTest, LeavingWithAQueenCarriedPutsItBack)
{
    ASSERT_TRUE(Open("chessboard"));
    auto* queens = Workshop().PuzzleAs<game::FerziBonusMinigame>();
    ASSERT_NE(queens, nullptr);
    Workshop().Click(68 + 55 * 3, 66 + 55 * 7);
    EXPECT_TRUE(CursorLocked());
    Workshop().CloseCloseUp();
    EXPECT_FALSE(CursorLocked());
    EXPECT_FLOAT_EQ(queens->GetQueen(3)->GetPosition().x, 68.5f + 55.0f * 3.0f);
    EXPECT_FLOAT_EQ(queens->GetQueen(3)->GetPosition().y, 66.5f + 55.0f * 7.0f);
}

TEST_F(CWorkshopGearLoftTest, TilesSwapUntilThePictureIsWhole)
{
    ASSERT_TRUE(Open("tiles"));
    auto* tiles = Workshop().PuzzleAs<game::GrifonMinigame>();
    ASSERT_NE(tiles, nullptr);
    const auto place = [](int p) { return CWorkshopGame::SClick{42 + 60 * (p % 11), 150 + 60 * (p / 11)}; };
    // The last swap solves the puzzle, and the game lets go of it.
    for (int target = 0; target < game::GrifonMinigame::kTiles && !Workshop().IsSolved("tiles_puzzle");
         ++target)
    {
        tiles = Workshop().PuzzleAs<game::GrifonMinigame>();
        if (!tiles || tiles->IsFixed(target))
            continue;
        int from = 0;
        while (tiles->GetOrder().At(from) != target)
            ++from;
        Carry(place(from).x, place(from).y, place(target).x, place(target).y);
    }
    WaitForSolved("tiles_puzzle");
    EXPECT_TRUE(Workshop().IsSolved("tiles_puzzle"));
}

// The gear wall's axles zigzag: axle a stands at (110 + 60a, 310) when a is even, else 210 higher.
CWorkshopGame::SClick Axle(int axle)
{
    return CWorkshopGame::SClick{110 + 60 * axle, axle % 2 == 0 ? 310 : 210};
}

TEST_F(CWorkshopGearLoftTest, GearsAreSwappedOntoTheirAxlesAndTheLeverTurnsTheTrain)
{
    ASSERT_TRUE(Open("gears"));
    auto* gears = Workshop().PuzzleAs<game::GearsMinigame>();
    ASSERT_NE(gears, nullptr);
    // A wrong train turns up to its first wrong gear, deaf to presses, and the lever comes back.
    EXPECT_TRUE(Workshop().Press(640, 400));
    Workshop().Idle(1000);
    ASSERT_EQ(gears->GetState(), game::GearsMinigame::kTurning);
    EXPECT_FALSE(Workshop().Press(Axle(0).x, Axle(0).y));
    Workshop().Idle(3500);
    EXPECT_EQ(gears->GetState(), game::GearsMinigame::kIdle);
    for (int axle = 0; axle < game::GearsMinigame::kGears; ++axle)
    {
        const auto& order = gears->GetOrder().GetOrder();
        if (game::GearsMinigame::Fits(order[axle], axle))
            continue;
        int from = 0;
        while (!game::GearsMinigame::Fits(order[from], axle) || game::GearsMinigame::Fits(order[from], from))
            ++from;
        Carry(Axle(from).x, Axle(from).y, Axle(axle).x, Axle(axle).y);
        EXPECT_FALSE(CursorLocked());
    }
    ASSERT_TRUE(gears->IsTrainRight());
    Workshop().Click(640, 400);
    WaitForSolved("gears_puzzle");
    EXPECT_TRUE(Workshop().IsSolved("gears_puzzle"));
    Workshop().CloseCloseUp();
    Workshop().Idle(500);
    EXPECT_FALSE(Hidden("l3_gear_loft", "lamp_gears"));
}

TEST_F(CWorkshopGearLoftTest, LeavingWithAGearCarriedPutsItBack)
{
    ASSERT_TRUE(Open("gears"));
    auto* gears = Workshop().PuzzleAs<game::GearsMinigame>();
    ASSERT_NE(gears, nullptr);
    const int gear = gears->GetOrder().At(0);
    Workshop().Click(Axle(0).x, Axle(0).y);
    EXPECT_TRUE(CursorLocked());
    Workshop().CloseCloseUp();
    EXPECT_FALSE(CursorLocked());
    EXPECT_FLOAT_EQ(gears->GetGear(gear)->GetPosition().x, float(Axle(0).x));
    EXPECT_FLOAT_EQ(gears->GetGear(gear)->GetPosition().y, float(Axle(0).y));
}

TEST_F(CWorkshopGearLoftTest, TheTornLetterIsPiecedTogether)
{
    ASSERT_TRUE(Open("letter"));
    auto* letter = Workshop().PuzzleAs<game::CPaperPartsGame>();
    ASSERT_NE(letter, nullptr);
    for (int scrap = 0; scrap < game::CPaperPartsGame::kScraps - 1; ++scrap)
    {
        const mv::core::CPointF from = letter->GetScrap(scrap)->GetPosition();
        const mv::core::CPointF& to = game::CPaperPartsGame::GetTarget(scrap);
        Carry(int(from.x), int(from.y), int(to.x), int(to.y));
        EXPECT_TRUE(letter->IsFixed(scrap)) << scrap;
    }
    const int last = game::CPaperPartsGame::kScraps - 1;
    const mv::core::CPointF from = letter->GetScrap(last)->GetPosition();
    const mv::core::CPointF& to = game::CPaperPartsGame::GetTarget(last);
    Carry(int(from.x), int(from.y), int(to.x), int(to.y));
    WaitForSolved("letter_puzzle");
    EXPECT_TRUE(Workshop().IsSolved("letter_puzzle"));
}

TEST_F(CWorkshopGearLoftTest, TheLetterFreezesTheInventoryAndItsBackAreaTakesTheScrapHome)
{
    ASSERT_TRUE(Open("letter"));
    auto* letter = Workshop().PuzzleAs<game::CPaperPartsGame>();
    ASSERT_NE(letter, nullptr);
    const mv::core::CPointF home = letter->GetScrap(0)->GetPosition();
    Workshop().Click(int(home.x), int(home.y));
    EXPECT_EQ(letter->GetDragged(), 0);
    // Carried up to the way back: refused at the frame, the scrap goes home; the press leads back to
    // the loft.
    Workshop().Click(683, 24, 500);
    EXPECT_FLOAT_EQ(letter->GetScrap(0)->GetPosition().x, home.x);
    EXPECT_FLOAT_EQ(letter->GetScrap(0)->GetPosition().y, home.y);
    EXPECT_FALSE(CursorLocked());
    EXPECT_EQ(Workshop().TopScene(), "l3_gear_loft");
}

} // namespace
