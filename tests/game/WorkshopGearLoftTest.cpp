// The workshop's gear loft played as a player plays it: its chessboard, tiled picture, torn letter,
// gear wall, element rack and dartboard opened as close-ups and solved with clicks, and the six solved
// light the loft's lamp in the hall. One demo load serves every case.

#include "tests/game/WorkshopGame.h"

#include "anim/TextObject.h"
#include "core/Random.h"
#include "game/minigames/MinigameHintButton.h"
#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/DartsBonusMinigame.h"
#include "game/minigames/puzzles/ElementMoveMinigame.h"
#include "game/minigames/puzzles/FerziBonusMinigame.h"
#include "game/minigames/puzzles/GearsMinigame.h"
#include "game/minigames/puzzles/GrifonMinigame.h"
#include "game/minigames/puzzles/PaperPartsGame.h"
#include "game/shell/GameCursors.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/MinisceneView.h"
#include "game/shell/SceneStack.h"
#include "game/shell/hud/GuidePanel.h"
#include "graphics/CursorManager.h"
#include "gui/BaseWindow.h"
#include "gui/Widget.h"
#include "quest/ClipObject.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/SceneView.h"
#include "tests/game/DemoPictures.h"
#include "tests/game/GearLoftSolutions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace
{

using mvtest::CDemoGame;
using mvtest::CWorkshopGame;
using SClick = CWorkshopGame::SClick;
using namespace mvtest::gearloft;

bool Overlap(const mv::core::CRect& a, const mv::core::CRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Farther beside the board: on the wall right of it, between the score and the darts left, and below
// the board at the close-up's foot.
constexpr SClick kRightOfBoard{560, 170, 600};
constexpr SClick kBelowBoard{620, 495, 600};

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
    static bool Hidden(const qe::CSceneObject* object) { return object->HasFlags(qe::kObjectHidden); }
    static bool CursorLocked() { return mv::gui::CCursorManager::Instance().IsLocked(); }
    // The menu's Resume button, clicked as the player clicks it.
    static void ResumeFromTheMenu()
    {
        const auto resume = Workshop().Window().GetPopup()->FindChild(
            mv::core::CAtom(mv::core::CFixedString("resume_btn")), true);
        ASSERT_NE(resume, nullptr);
        const mv::core::CPointF at = resume->GetAbsolutePosition(true);
        const mv::core::CPointF size = resume->GetSize();
        Workshop().Game().PlayerClick(int(at.x + size.x / 2), int(at.y + size.y / 2));
        Workshop().Idle(100);
        ASSERT_FALSE(Workshop().Window().IsMenuOpen());
    }

    // The letter's way back: a fade that ignores presses until it ends leads back to the loft.
    static void BackToTheLoft()
    {
        Workshop().Click(290, 650);
        for (int i = 0; i < 100 && Workshop().Window().IsTransitionRunning(); ++i)
            Workshop().Idle(20);
    }

    // Opens the close-up, solves its puzzle and closes it again; false when it does not open or solve.
    bool Solve(const CWorkshopGame::SCloseUp& closeUp)
    {
        if (!Workshop().OpenCloseUp(closeUp))
            return false;
        Play(Workshop(), closeUp);
        WaitForSolved(closeUp.m_Block);
        // The next close-up opens once the speed achievement has gone and the puzzle's lamp has lit.
        for (int i = 0; i < 500 && Workshop().Window().IsAchievementShowing(); ++i)
            Workshop().Idle(20);
        // Clicks wait while the solve's scripts run, whose answer closes the close-up by itself; the
        // letter fills the screen and has no side to click beside.
        Workshop().Idle(600);
        if (&closeUp == &kLetter)
            Workshop().Game().PlayUntilIdle();
        else
            Workshop().CloseCloseUp();
        Workshop().Idle(500);
        return Workshop().IsSolved(closeUp.m_Block);
    }
};

// The loft's chessboard is drawn as one: eight rows of eight squares, light and dark in turn.
TEST_F(CWorkshopGearLoftTest, TheRoomDrawsItsChessboardAsAChessboard)
{
    const auto board = ThingOnTop("textures/scenes/l3_gear_loft.jpg", "Chessboard");
    const auto brightness = [](uint32_t colour) { return (Red(colour) + Green(colour) + Blue(colour)) / 3; };
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
        {
            const int lit = brightness(
                board(0.08f + 0.105f * (float(column) + 0.5f), 0.08f + 0.0975f * (float(row) + 0.5f)));
            if ((row + column) % 2 == 0)
                EXPECT_GT(lit, 170) << "square " << row << "," << column << " is light";
            else
                EXPECT_LT(lit, 90) << "square " << row << "," << column << " is dark";
        }
}

// The close-up's board hangs whole on its wall: every square shows its colour to its corners, and below
// the bottom row the wall goes on. The floor is as dark as the close-up's frame and reads as its
// border; a row standing on it looks cut by the frame.
TEST_F(CWorkshopGearLoftTest, TheCloseUpsBoardStandsWholeAboveItsFloor)
{
    ASSERT_TRUE(Open("chessboard"));
    Workshop().Idle(100);
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> frame = Workshop().Game().Capture(width, height);
    const auto drawn = [&](float x, float y)
    {
        const mv::core::CPoint at = Workshop().OnTop(int(x), int(y));
        return Workshop().Game().PixelAt(frame, width, at.x, at.y);
    };
    const float half = 27.5f;
    const float inset = 5.0f;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
        {
            const float x = 68.5f + 55.0f * float(column);
            const float y = 66.5f + 55.0f * float(row);
            // The corners a queen's marker and its shadow leave free.
            const std::pair<float, float> corners[] = {{-1, -1}, {1, -1}, {-1, 1}};
            for (const auto& [dx, dy] : corners)
            {
                const uint32_t colour = drawn(x + dx * (half - inset), y + dy * (half - inset));
                const bool light = (row + column) % 2 == 0;
                EXPECT_EQ(Red(colour) > 170, light) << "square " << column << "," << row << " corner " << dx
                                                    << "," << dy << " reads " << std::hex << colour;
                if (!light)
                    EXPECT_GT(Red(colour), 80) << "square " << column << "," << row << " corner " << dx << ","
                                               << dy << " reads " << std::hex << colour;
            }
        }
    const float bottom = 66.5f + 55.0f * 7.0f + half;
    for (int column = 0; column < 8; ++column)
    {
        const uint32_t below = drawn(68.5f + 55.0f * float(column), bottom + 4.0f);
        EXPECT_GT((Red(below) + Green(below) + Blue(below)) / 3, 80)
            << "below column " << column << " reads " << std::hex << below;
    }
}

// The tiled picture's rows of tiles hang whole on the close-up's wall too: below the bottom row, under
// each of its eleven tiles, the wall goes on where the floor once cut the row across.
TEST_F(CWorkshopGearLoftTest, TheTiledPicturesRowsStandWholeAboveItsFloor)
{
    ASSERT_TRUE(Open("tiles"));
    Workshop().Idle(100);
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> frame = Workshop().Game().Capture(width, height);
    const int bottom = 470 + 28;
    for (int column = 0; column < 11; ++column)
    {
        const mv::core::CPoint at = Workshop().OnTop(42 + 60 * column, bottom + 4);
        const uint32_t below = Workshop().Game().PixelAt(frame, width, at.x, at.y);
        EXPECT_GT((Red(below) + Green(below) + Blue(below)) / 3, 80)
            << "below column " << column << " reads " << std::hex << below;
    }
}

TEST_F(CWorkshopGearLoftTest, EightQueensAreCarriedApartAndGlow)
{
    ASSERT_TRUE(Open("chessboard"));
    auto* queens = Workshop().PuzzleAs<game::FerziBonusMinigame>();
    ASSERT_NE(queens, nullptr);
    // A queen over another's square goes back; the place sound plays anyway.
    Carry(Workshop(), Square(0, 7), Square(1, 7));
    EXPECT_EQ(queens->GetSquare(0), mv::core::CPoint(0, 7));
    EXPECT_FALSE(CursorLocked());
    PlayQueens(Workshop());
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
    Workshop().Click(Square(3, 7).x, Square(3, 7).y);
    EXPECT_TRUE(CursorLocked());
    Workshop().CloseCloseUp();
    EXPECT_FALSE(CursorLocked());
    EXPECT_FLOAT_EQ(queens->GetQueen(3)->GetPosition().x, 68.5f + 55.0f * 3.0f);
    EXPECT_FLOAT_EQ(queens->GetQueen(3)->GetPosition().y, 66.5f + 55.0f * 7.0f);
}

TEST_F(CWorkshopGearLoftTest, TilesSwapUntilThePictureIsWhole)
{
    ASSERT_TRUE(Open("tiles"));
    ASSERT_NE(Workshop().PuzzleAs<game::GrifonMinigame>(), nullptr);
    PlayTiles(Workshop());
    WaitForSolved("tiles_puzzle");
    EXPECT_TRUE(Workshop().IsSolved("tiles_puzzle"));
}

// Skipped with the hint lamp, the chessboard shows eight queens on a solution, all glowing, and its
// answer leaves every glow alike; queens the player has set apart stay where they stand.
TEST_F(CWorkshopGearLoftTest, ASkippedChessboardShowsEightGlowingQueensApart)
{
    const auto expectGlowingApart = [this]
    {
        for (int queen = 0; queen < game::FerziBonusMinigame::kQueens; ++queen)
        {
            const std::string shine = "shine" + std::to_string(queen + 1);
            EXPECT_FALSE(Hidden("l3_gear_loft_chessboard", shine.c_str())) << shine;
        }
    };
    ASSERT_TRUE(Open("chessboard"));
    Workshop().Idle(100);
    auto* queens = Workshop().PuzzleAs<game::FerziBonusMinigame>();
    ASSERT_NE(queens, nullptr);
    // A queen carried off its square when the lamp is pressed.
    Workshop().Click(Square(2, 7).x, Square(2, 7).y);
    queens->Solve();
    for (int queen = 0; queen < game::FerziBonusMinigame::kQueens; ++queen)
    {
        EXPECT_FALSE(queens->IsAttacked(queen)) << queen;
        const mv::core::CPoint& square = queens->GetSquare(queen);
        const SClick middle = Square(square.x, square.y);
        const mv::core::CPointF glow = queens->GetShine(queen)->GetPosition();
        EXPECT_LT(std::abs(glow.x - float(middle.x)), 27.5f) << queen << " glows on its square";
        EXPECT_LT(std::abs(glow.y - float(middle.y)), 27.5f) << queen << " glows on its square";
        EXPECT_TRUE(Hidden(queens->GetQueen(queen))) << queen;
    }
    expectGlowingApart();
    EXPECT_FALSE(CursorLocked());
    Workshop().Idle(1200);
    EXPECT_EQ(Workshop().TopScene(), "l3_gear_loft_chessboard");
    EXPECT_EQ(Said(), Text(4670));
    expectGlowingApart();
    Workshop().Game().PlayUntilIdle();

    // The player's own eight queens are a solution already: the solve leaves them on their squares.
    ASSERT_TRUE(Workshop().EnterWorkshop());
    ASSERT_TRUE(Workshop().OpenRoom("l3_gear_loft"));
    ASSERT_TRUE(Open("chessboard"));
    queens = Workshop().PuzzleAs<game::FerziBonusMinigame>();
    ASSERT_NE(queens, nullptr);
    const int rows[] = {3, 6, 2, 7, 1, 4, 0, 5};
    for (int queen = 0; queen < game::FerziBonusMinigame::kQueens; ++queen)
    {
        if (rows[queen] != 7)
            Workshop().Play({Square(queen, 7), Square(queen, rows[queen])});
    }
    WaitForSolved("chessboard_puzzle");
    ASSERT_TRUE(Workshop().IsSolved("chessboard_puzzle"));
    for (int queen = 0; queen < game::FerziBonusMinigame::kQueens; ++queen)
    {
        const std::string shine = "shine" + std::to_string(queen + 1);
        const mv::core::CPointF glow =
            Workshop().FindScene("l3_gear_loft_chessboard")->FindObject(shine.c_str())->GetPosition();
        const SClick middle = Square(queen, rows[queen]);
        EXPECT_LT(std::abs(glow.y - float(middle.y)), 27.5f) << shine << " stays on the player's row";
    }
}

// Skipped with the hint lamp, every tile is on its own place in colour; the answer's line speaks of
// what the close-up shows, numbered tiles in their colours, not of a picture it has none of.
TEST_F(CWorkshopGearLoftTest, ASkippedTileBoardShowsEveryTileOnItsNumber)
{
    ASSERT_TRUE(Open("tiles"));
    Workshop().Idle(100);
    auto* tiles = Workshop().PuzzleAs<game::GrifonMinigame>();
    ASSERT_NE(tiles, nullptr);
    tiles->Solve();
    EXPECT_TRUE(tiles->GetOrder().IsAllHome());
    for (int place = 0; place < game::GrifonMinigame::kTiles; ++place)
    {
        EXPECT_TRUE(tiles->IsFixed(place)) << place;
        EXPECT_TRUE(Hidden(tiles->GetGrey(place))) << place;
    }
    const std::u16string line = Text(4671);
    EXPECT_EQ(line.find(u"picture"), std::u16string::npos);
    EXPECT_NE(line.find(u"number"), std::u16string::npos);
    EXPECT_NE(line.find(u"colour"), std::u16string::npos);
    Workshop().Idle(1200);
    EXPECT_EQ(Said(), line);
    Workshop().Game().PlayUntilIdle();
}

TEST_F(CWorkshopGearLoftTest, GearsAreSwappedOntoTheirAxlesAndTheLeverTurnsTheTrain)
{
    ASSERT_TRUE(Open("gears"));
    auto* gears = Workshop().PuzzleAs<game::GearsMinigame>();
    ASSERT_NE(gears, nullptr);
    // A wrong train turns up to its first wrong gear, deaf to presses, and the lever comes back.
    EXPECT_TRUE(Workshop().Press(kGearLever.x, kGearLever.y));
    Workshop().Idle(1000);
    ASSERT_EQ(gears->GetState(), game::GearsMinigame::kTurning);
    EXPECT_FALSE(Workshop().Press(Axle(0).x, Axle(0).y));
    Workshop().Idle(3500);
    EXPECT_EQ(gears->GetState(), game::GearsMinigame::kIdle);
    // Where each axle is and how large its gear: the puzzle is gone once solved.
    std::vector<std::pair<mv::core::CPointF, int>> axles;
    for (int axle = 0; axle < game::GearsMinigame::kGears; ++axle)
        axles.emplace_back(gears->GetAxle(axle), int(0.5f * gears->GetGear(axle)->GetSize().x));
    PlayGears(Workshop());
    WaitForSolved("gears_puzzle");
    EXPECT_TRUE(Workshop().IsSolved("gears_puzzle"));
    // The answer says everything turns: every gear of the train turns on its axle while it plays, once
    // the lever has swung up.
    for (int i = 0; i < 150 && Hidden("l3_gear_loft_gears", "train_turns"); ++i)
        Workshop().Idle(20);
    Workshop().Idle(100);
    ASSERT_EQ(Workshop().TopScene(), "l3_gear_loft_gears");
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> before = Workshop().Game().Capture(width, height);
    Workshop().Idle(400);
    const std::vector<uint32_t> after = Workshop().Game().Capture(width, height);
    for (int axle = 0; axle < game::GearsMinigame::kGears; ++axle)
    {
        const auto& [at, reach] = axles[size_t(axle)];
        int moved = 0;
        for (int y = int(at.y) - reach; y <= int(at.y) + reach; ++y)
            for (int x = int(at.x) - reach; x <= int(at.x) + reach; ++x)
            {
                const mv::core::CPoint point = Workshop().OnTop(x, y);
                moved += Workshop().Game().PixelAt(before, width, point.x, point.y) !=
                         Workshop().Game().PixelAt(after, width, point.x, point.y);
            }
        EXPECT_GT(moved, reach) << "the gear on axle " << axle << " stands still";
    }
    Workshop().CloseCloseUp();
    Workshop().Idle(500);
    EXPECT_FALSE(Hidden("l3_gear_loft", "lamp_gears"));
}

// A gear half a turn round looks as it did: no shadow of its own swings round it as it turns. The lever
// that sets a right train going stays down until the answer swings it up, as the answer says.
TEST_F(CWorkshopGearLoftTest, AGearCarriesNoShadowRoundAsItTurnsAndTheAnswerSwingsTheLeverUp)
{
    ASSERT_TRUE(Open("gears"));
    auto* gears = Workshop().PuzzleAs<game::GearsMinigame>();
    ASSERT_NE(gears, nullptr);
    Workshop().Idle(100);
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> still = Workshop().Game().Capture(width, height);
    for (int gear = 0; gear < game::GearsMinigame::kGears; ++gear)
        gears->GetGear(gear)->SetAngle(3.14159265f);
    Workshop().Idle(20);
    const std::vector<uint32_t> halfTurned = Workshop().Game().Capture(width, height);
    for (int gear = 0; gear < game::GearsMinigame::kGears; ++gear)
    {
        const qe::CImageObject* image = gears->GetGear(gear);
        const mv::core::CPointF at = image->GetPosition();
        const int reach = int(image->GetSize().x / 2);
        int changed = 0;
        for (int y = int(at.y) - reach; y <= int(at.y) + reach; ++y)
            for (int x = int(at.x) - reach; x <= int(at.x) + reach; ++x)
            {
                const mv::core::CPoint point = Workshop().OnTop(x, y);
                const uint32_t a = Workshop().Game().PixelAt(still, width, point.x, point.y);
                const uint32_t b = Workshop().Game().PixelAt(halfTurned, width, point.x, point.y);
                changed +=
                    std::abs(Red(a) - Red(b)) + std::abs(Green(a) - Green(b)) + std::abs(Blue(a) - Blue(b)) >
                    90;
            }
        EXPECT_LT(changed, reach * reach / 10) << "gear " << gear << " half a turn round";
        gears->GetGear(gear)->SetAngle(0.0f);
    }

    // The lever's middle where it stands up, and its foot where it stands down.
    const auto up = [] { return Workshop().PixelOnTop(676, 330); };
    const auto low = [] { return Workshop().PixelOnTop(676, 455); };
    const auto near = [](uint32_t a, uint32_t b)
    { return std::abs(Red(a) - Red(b)) + std::abs(Green(a) - Green(b)) + std::abs(Blue(a) - Blue(b)) < 40; };
    const uint32_t leverUp = up();
    const uint32_t wallLow = low();
    // The wall down the lever's middle, with no lever over it.
    qe::CScene* wall = Workshop().FindScene("l3_gear_loft_gears");
    qe::CSceneObject* levers[] = {wall->FindObject("anim_turning_down"), wall->FindObject("anim_turning_up")};
    std::vector<bool> wasHidden;
    for (qe::CSceneObject* lever : levers)
    {
        wasHidden.push_back(lever->HasFlags(qe::kObjectHidden));
        lever->AddFlags(qe::kObjectHidden);
    }
    // The lever's middle, top down, as drawn now.
    const auto column = []
    {
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> frame = Workshop().Game().Capture(width, height);
        std::vector<uint32_t> pixels;
        for (int y = 290; y < 480; ++y)
        {
            const mv::core::CPoint point = Workshop().OnTop(676, y);
            pixels.push_back(Workshop().Game().PixelAt(frame, width, point.x, point.y));
        }
        return pixels;
    };
    const std::vector<uint32_t> bareWall = column();
    for (size_t i = 0; i < std::size(levers); ++i)
        if (!wasHidden[i])
            levers[i]->RemoveFlags(qe::kObjectHidden);
    // The lever's top: the highest point of its middle that is not the bare wall.
    const auto leverTop = [&]
    {
        const std::vector<uint32_t> pixels = column();
        for (size_t y = 0; y < pixels.size(); ++y)
            if (!near(pixels[y], bareWall[y]))
                return 290 + int(y);
        return 480;
    };
    PlayGears(Workshop());
    WaitForSolved("gears_puzzle");
    ASSERT_TRUE(Workshop().IsSolved("gears_puzzle"));
    EXPECT_FALSE(near(low(), wallLow)) << "the lever stands down as the answer begins";
    // At every frame of the answer the lever stands where it stood or higher: it swings up from where
    // its pull left it, never showing up before it has swung there.
    int top = leverTop();
    for (int frame = 0; frame < 150 && !near(up(), leverUp); ++frame)
    {
        Workshop().Idle(20);
        const int now = leverTop();
        EXPECT_LE(now, top + 1) << "the lever falls back or vanishes at frame " << frame;
        top = now;
    }
    EXPECT_TRUE(near(up(), leverUp)) << "the lever swings up";
    EXPECT_TRUE(near(low(), wallLow)) << "the lever swings up";
    Workshop().Game().PlayUntilIdle();
}

// The wall takes no press while its lever moves and its train turns. At every frame of that show the
// pointer over a gear or the lever is the hourglass, so that the player sees at the press that it is
// not taken; the press changes nothing, then or after the show. Once the lever is up again the pointer
// resting there is the hand.
TEST_F(CWorkshopGearLoftTest, WhileTheTrainTurnsThePointerIsTheHourglassAndPressesAreNotTaken)
{
    ASSERT_TRUE(Open("gears"));
    auto* gears = Workshop().PuzzleAs<game::GearsMinigame>();
    ASSERT_NE(gears, nullptr);
    const std::vector<int> order = gears->GetOrder().GetOrder();
    const auto cursor = [] { return mv::gui::CCursorManager::Instance().GetCursor(); };
    const auto pointAt = [](const SClick& click)
    {
        const mv::core::CPoint at = Workshop().OnTop(click.x, click.y);
        Workshop().Game().PlayerMove(at.x, at.y);
        Workshop().Game().Step(0);
        return at;
    };
    const mv::core::CPoint lever = pointAt(kGearLever);
    Workshop().Game().PlayerClick(lever.x, lever.y, 0);
    int frames = 0;
    for (; gears->GetState() != game::GearsMinigame::kIdle && frames < 300; ++frames)
    {
        // The first gear and the lever in turn.
        const mv::core::CPoint at = pointAt(frames % 2 == 0 ? Axle(0) : kGearLever);
        EXPECT_EQ(cursor(), mv::gui::CURSOR_WAIT) << "frame " << frames;
        Workshop().Game().PlayerClick(at.x, at.y, 0);
        EXPECT_FALSE(gears->GetCarried().IsCarrying()) << "frame " << frames;
        Workshop().Idle(20);
    }
    EXPECT_GT(frames, 150) << "the lever goes down, the train turns three seconds, the lever comes up";
    EXPECT_EQ(cursor(), mv::gui::CURSOR_HAND) << "over the gear or the lever once the show has ended";
    Workshop().Idle(200);
    EXPECT_EQ(gears->GetState(), game::GearsMinigame::kIdle) << "a lever press was taken after the show";
    EXPECT_FALSE(gears->GetCarried().IsCarrying()) << "a gear press was taken after the show";
    EXPECT_EQ(gears->GetOrder().GetOrder(), order);
    Workshop().CloseCloseUp();
}

// The game left through the menu from the darts, with the sight over the board: the main menu and the
// game played on after it show the pointer.
TEST_F(CWorkshopGearLoftTest, TheGameLeftFromTheDartsShowsThePointerAgain)
{
    ASSERT_TRUE(Open("darts"));
    mv::gui::CCursorManager& cursors = mv::gui::CCursorManager::Instance();
    const mv::core::CPoint board = Workshop().OnTop(400, 300);
    Workshop().Game().PlayerMove(board.x, board.y);
    Workshop().Idle(100);
    ASSERT_TRUE(cursors.IsLocked()) << "the sight stands for the pointer over the board";
    ASSERT_TRUE(Workshop().LeaveThroughTheMenu());
    EXPECT_FALSE(cursors.IsLocked()) << "the main menu";
    ASSERT_TRUE(Workshop().Game().EnterPlay());
    EXPECT_FALSE(cursors.IsLocked()) << "the game played on";
}

// The sight stands for the pointer over the darts' close-up only, where a press throws. Wherever else
// the player points (the room beside the frame, where a press closes the close-up, the frame's Hint
// button, the menu button, the HUD, the open menu and the open notepad) the sight is gone and the
// pointer shows as usual; back over the board, the sight stands for it again.
TEST_F(CWorkshopGearLoftTest, TheSightStandsForThePointerOverTheDartsOnly)
{
    ASSERT_TRUE(Open("darts"));
    auto* darts = Workshop().PuzzleAs<game::DartsBonusMinigame>();
    ASSERT_NE(darts, nullptr);
    const qe::CSceneObject* sight = Workshop().FindScene("l3_gear_loft_darts")->FindObject("pricel");
    mv::gui::CCursorManager& cursors = mv::gui::CCursorManager::Instance();
    const mv::core::CPoint board = Workshop().OnTop(400, 300);
    const mv::core::CRect hint = darts->GetTextButton().GetRect();
    const mv::core::CRect frame = Workshop().Window().GetSceneStack().GetMinisceneView(0).GetFrameRect();
    struct SPlace
    {
        const char* what;
        mv::core::CPoint at;
        bool aims;
        int32_t cursor;
    };
    const SPlace places[] = {
        {"the board", board, true, -1},
        {"the room beside the frame, over the chessboard", {190, 230}, false, game::CGameCursors::kBackArrow},
        {"the board again", board, true, -1},
        {"the frame's Hint button",
         {hint.x + hint.width / 2, hint.y + hint.height / 2},
         false,
         mv::gui::CURSOR_HAND},
        {"the board once more", board, true, -1},
        {"the menu button", {53, 53}, false, -1},
        {"the notepad's button", {45, 665}, false, -1},
        {"the frame's border", {frame.x + 6, frame.y + frame.height / 2}, false, -1},
        {"the board at last", board, true, -1},
    };
    for (const SPlace& place : places)
    {
        Workshop().Game().PlayerMove(place.at.x, place.at.y);
        Workshop().Idle(100);
        EXPECT_EQ(!Hidden(sight), place.aims) << place.what;
        EXPECT_EQ(cursors.IsLocked(), place.aims) << place.what;
        if (place.cursor >= 0)
            EXPECT_EQ(cursors.GetCursor(), place.cursor) << place.what;
    }
    // The menu opened from the board's side: the sight stays gone and the pointer shows while the menu
    // takes the moves, over the board behind it too.
    Workshop().Game().PlayerClick(53, 53);
    ASSERT_TRUE(Workshop().Window().IsMenuOpen());
    for (const mv::core::CPoint& at : {mv::core::CPoint(53, 53), board})
    {
        Workshop().Game().PlayerMove(at.x, at.y);
        Workshop().Idle(100);
        EXPECT_TRUE(Hidden(sight)) << "the menu open, the pointer at " << at.x << "," << at.y;
        EXPECT_FALSE(cursors.IsLocked()) << "the menu open, the pointer at " << at.x << "," << at.y;
    }
    ResumeFromTheMenu();
    Workshop().Game().PlayerMove(board.x, board.y);
    Workshop().Idle(100);
    EXPECT_FALSE(Hidden(sight)) << "the menu closed";
    // The notepad over the screen of play takes every move.
    Workshop().Game().PlayerClick(45, 665);
    for (const mv::core::CPoint& at : {mv::core::CPoint(45, 665), board})
    {
        Workshop().Game().PlayerMove(at.x, at.y);
        Workshop().Idle(100);
        EXPECT_TRUE(Hidden(sight)) << "the notepad open, the pointer at " << at.x << "," << at.y;
        EXPECT_FALSE(cursors.IsLocked()) << "the notepad open, the pointer at " << at.x << "," << at.y;
    }
    Workshop().Game().PlayerClick(1266, 28);
    Workshop().Game().PlayerMove(board.x, board.y);
    Workshop().Idle(100);
    EXPECT_FALSE(Hidden(sight)) << "the notepad closed";
    EXPECT_TRUE(cursors.IsLocked()) << "the notepad closed";
    Workshop().CloseCloseUp();
}

// The close-up's Hint button lit under the pointer goes back to its own colour when the player goes
// on to the menu button and opens the menu: under the menu nothing of the close-up is lit.
TEST_F(CWorkshopGearLoftTest, TheHintButtonIsNotLitUnderTheMenu)
{
    ASSERT_TRUE(Open("chessboard"));
    auto* puzzle = dynamic_cast<game::CPuzzleMinigame*>(Workshop().Puzzle());
    ASSERT_NE(puzzle, nullptr);
    const mv::core::CRect hint = puzzle->GetTextButton().GetRect();
    // Beside the word, on the button's own colour.
    const mv::core::CPoint onButton(hint.x + 8, hint.y + hint.height / 2);
    CDemoGame& game = Workshop().Game();
    const mv::core::CPoint board = Workshop().OnTop(350, 250);
    game.PlayerMove(board.x, board.y);
    Workshop().Idle(100);
    const uint32_t plain = game.DrawnPixel(onButton.x, onButton.y);
    game.PlayerMove(onButton.x, onButton.y);
    Workshop().Idle(100);
    ASSERT_TRUE(puzzle->GetTextButton().IsHovered());
    ASSERT_NE(game.DrawnPixel(onButton.x, onButton.y), plain) << "the button lights under the pointer";
    game.PlayerClick(53, 53);
    Workshop().Idle(100);
    ASSERT_TRUE(Workshop().Window().IsMenuOpen());
    EXPECT_FALSE(puzzle->GetTextButton().IsHovered());
    EXPECT_EQ(game.DrawnPixel(onButton.x, onButton.y), plain) << std::hex << plain;
    ResumeFromTheMenu();
    Workshop().CloseCloseUp();
}

// A dart thrown beside the board may stick where the set's result shows. At every frame the result
// stands whole on its plaque over the darts, its words clear of them, from the set's last dart until
// it goes: for a lost set when the next set begins, for a won set when the answer closes the board,
// the plaque steady all the while.
TEST_F(CWorkshopGearLoftTest, TheSetsResultIsDrawnWholeOverTheDartsStuckWhereItShows)
{
    // Where the result shows, and beside the board to its right.
    constexpr SClick kAtTheResult{605, 390, 600};
    constexpr SClick kRightOfTheBoard{607, 352, 600};
    const struct
    {
        const char* name;
        std::vector<SClick> darts;
    } sets[] = {
        {"lost", {kAtTheResult, kAtTheResult, kAtTheResult, kAtTheResult, kAtTheResult}},
        {"won", {kBull, kSingle11, kRightOfTheBoard, kRightOfTheBoard, kRightOfTheBoard}},
    };
    qe::CScene* board = Workshop().FindScene("l3_gear_loft_darts");
    const auto resultShows = [&]
    {
        return Workshop().TopScene() == "l3_gear_loft_darts" &&
               (!Hidden(board->FindObject("win")) || !Hidden(board->FindObject("lose")));
    };
    for (const auto& set : sets)
    {
        SCOPED_TRACE(set.name);
        mv::core::SeedRand(11);
        ASSERT_TRUE(Open("darts"));
        auto* darts = Workshop().PuzzleAs<game::DartsBonusMinigame>();
        ASSERT_NE(darts, nullptr);
        for (const SClick& dart : set.darts)
        {
            Workshop().Click(dart.x, dart.y);
            for (int frame = 0; frame < 250 && darts->GetState() == game::DartsBonusMinigame::kThrowing;
                 ++frame)
                Workshop().Idle(20);
        }
        ASSERT_EQ(darts->GetState(), game::DartsBonusMinigame::kShowingResult);
        // The plaque's corner, clear of the words.
        const uint32_t plaque = Workshop().PixelOnTop(605 - 80, 390 + 38);
        int frames = 0;
        for (; frames < 500 && resultShows(); ++frames)
        {
            uint32_t width = 0, height = 0;
            const std::vector<uint32_t> withDarts = Workshop().Game().Capture(width, height);
            std::vector<qe::CSceneObject*> hidden;
            for (int dart = 1; dart <= game::DartsBonusMinigame::kDarts; ++dart)
            {
                qe::CSceneObject* clip = board->FindObject(("dart_shoot" + std::to_string(dart)).c_str());
                if (!Hidden(clip))
                    hidden.push_back(clip);
                clip->AddFlags(qe::kObjectHidden);
            }
            const std::vector<uint32_t> withoutDarts = Workshop().Game().Capture(width, height);
            for (qe::CSceneObject* clip : hidden)
                clip->RemoveFlags(qe::kObjectHidden);
            int covered = 0;
            // The result's panel, 180 by 90 around (605, 390), within its rounded corners.
            for (int y = 390 - 30; y <= 390 + 30; ++y)
                for (int x = 605 - 75; x <= 605 + 75; ++x)
                {
                    const mv::core::CPoint point = Workshop().OnTop(x, y);
                    covered += Workshop().Game().PixelAt(withDarts, width, point.x, point.y) !=
                               Workshop().Game().PixelAt(withoutDarts, width, point.x, point.y);
                }
            EXPECT_EQ(covered, 0) << "darts show in the result at frame " << frames;
            // A first fast solve's banner may stand over the plaque for a while.
            const mv::core::CPoint corner = Workshop().OnTop(605 - 80, 390 + 38);
            if (!Window().IsAchievementShowing())
                EXPECT_EQ(Workshop().Game().PixelAt(withDarts, width, corner.x, corner.y), plaque)
                    << "the plaque at frame " << frames;
            Workshop().Idle(20);
        }
        EXPECT_GT(frames, 60) << "the result shows a second and a half";
        Workshop().Game().PlayUntilIdle();
        if (Workshop().TopScene() == "l3_gear_loft_darts")
            Workshop().CloseCloseUp();
        for (int i = 0; i < 500 && Window().IsAchievementShowing(); ++i)
            Workshop().Idle(20);
    }
}

// A thrown dart leaves "Darts left" whole: once it has landed, its icon's place shows the bare wall
// beside it, not a faded ghost of the dart.
TEST_F(CWorkshopGearLoftTest, AThrownDartsIconLeavesNoGhostInDartsLeft)
{
    ASSERT_TRUE(Open("darts"));
    auto* darts = Workshop().PuzzleAs<game::DartsBonusMinigame>();
    ASSERT_NE(darts, nullptr);
    Workshop().Idle(100);
    // The first icon's middle, and the wall left of the icons.
    const auto icon = [] { return Workshop().PixelOnTop(557, 240); };
    const uint32_t wall = Workshop().PixelOnTop(540, 240);
    EXPECT_NE(icon(), wall) << "the first dart is left";
    Workshop().Click(605, 470);
    for (int frame = 0; frame < 250 && darts->GetState() == game::DartsBonusMinigame::kThrowing; ++frame)
        Workshop().Idle(20);
    Workshop().Idle(100);
    EXPECT_EQ(darts->GetDartIndex(), 1);
    EXPECT_EQ(icon(), wall) << "a ghost of the thrown dart";
}

// Every axle shows the size it wants whatever gear stands on it: its rim, in the colour of the gears
// of that size, lies over the gear, just outside the teeth of a gear of the size, as the wall opens and
// after a larger gear has been carried onto it. The lever stands clear of every gear, up and down.
TEST_F(CWorkshopGearLoftTest, EachAxleShowsItsSizeUnderAnyGearAndTheLeverStandsClearOfTheGears)
{
    ASSERT_TRUE(Open("gears"));
    auto* gears = Workshop().PuzzleAs<game::GearsMinigame>();
    ASSERT_NE(gears, nullptr);
    Workshop().Idle(100);
    const auto near = [](uint32_t a, uint32_t b)
    {
        return std::abs(Red(a) - Red(b)) < 40 && std::abs(Green(a) - Green(b)) < 40 &&
               std::abs(Blue(a) - Blue(b)) < 40;
    };
    const auto expectEverySizeShows = [&](const char* when)
    {
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> screen = Workshop().Game().Capture(width, height);
        const auto pixel = [&](const mv::core::CPointF& at, float radius)
        {
            // Between two teeth, where only the rim may lie.
            constexpr float kBetweenTeeth = 0.3927f;
            const mv::core::CPoint point =
                Workshop().OnTop(int(std::lround(at.x + radius * std::cos(kBetweenTeeth))),
                                 int(std::lround(at.y + radius * std::sin(kBetweenTeeth))));
            return Workshop().Game().PixelAt(screen, width, point.x, point.y);
        };
        for (int axle = 0; axle < game::GearsMinigame::kGears; ++axle)
        {
            // Gear `axle` belongs on this axle; its body shows the colour of its size wherever it stands.
            const qe::CImageObject* wanted = gears->GetGear(axle);
            const uint32_t colour = pixel(wanted->GetPosition(), 0.2f * wanted->GetSize().x);
            const qe::CImageObject* standing = gears->GetGear(gears->GetOrder().At(axle));
            EXPECT_TRUE(near(pixel(gears->GetAxle(axle), 0.495f * wanted->GetSize().x), colour))
                << when << ": axle " << axle << " under gear " << gears->GetOrder().At(axle) << " of size "
                << standing->GetSize().x << " hides the size it wants, " << wanted->GetSize().x;
        }
    };
    expectEverySizeShows("as the wall opens");
    // Larger gears put down after a carry onto axles that want smaller ones: 100 onto 50, 74 onto 60.
    const std::pair<int, int> carries[] = {{3, 4}, {5, 1}};
    for (const auto& [from, to] : carries)
    {
        const int gear = gears->GetOrder().At(from);
        Carry(Workshop(), Axle(from), Axle(to));
        ASSERT_EQ(gears->GetOrder().At(to), gear);
        ASSERT_GT(gears->GetGear(gear)->GetSize().x, gears->GetGear(to)->GetSize().x);
        expectEverySizeShows(
            ("gear " + std::to_string(gear) + " carried onto axle " + std::to_string(to)).c_str());
    }
    // The lever's picture up (as it rests) and down (at the end of its pull), in scene units.
    qe::CScene* wall = Workshop().FindScene("l3_gear_loft_gears");
    auto* lever = dynamic_cast<qe::CClipObject*>(wall->FindObject("anim_turning_down"));
    ASSERT_NE(lever, nullptr);
    std::vector<const qe::CImageObject*> all = {gears->GetDriving(), gears->GetDriven()};
    for (int gear = 0; gear < game::GearsMinigame::kGears; ++gear)
        all.push_back(gears->GetGear(gear));
    const auto expectClear = [&](const char* when)
    {
        const mv::core::CQuad quad =
            lever->GetClip().GetObjects()[0]->GetQuad().Translated(lever->GetPosition());
        for (const qe::CImageObject* gear : all)
        {
            const mv::core::CPointF at = gear->GetPosition();
            const float reach = 0.5f * gear->GetSize().x;
            const bool apart = quad.corners[0].x >= at.x + reach || quad.corners[2].x <= at.x - reach ||
                               quad.corners[0].y >= at.y + reach || quad.corners[2].y <= at.y - reach;
            EXPECT_TRUE(apart) << "the lever " << when << " lies over " << gear->GetId();
        }
    };
    expectClear("up");
    lever->GetClip().Seek(lever->GetDuration());
    lever->GetClip().Update();
    expectClear("down");
    lever->GetClip().Seek(0);
    lever->GetClip().Update();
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
    PlayLetter(Workshop());
    WaitForSolved("letter_puzzle");
    EXPECT_TRUE(Workshop().IsSolved("letter_puzzle"));
}

// The letter's close-up shows its scene inside its frame, smaller than the screen, so the lowest rows
// of its hint button lie below the scene and beside the frame; a press there is still the button's,
// and one before the button is ready leaves the letter open.
TEST_F(CWorkshopGearLoftTest, TheLettersReadyHintButtonSolvesItFromItsLowestRows)
{
    ASSERT_TRUE(Open("letter"));
    ASSERT_NE(Workshop().PuzzleAs<game::CPaperPartsGame>(), nullptr);
    const mv::core::CPoint lowestRows(1340, 760);
    const qe::CSceneView& closeUp = Window().GetSceneStack().GetTopView();
    ASSERT_GE(closeUp.ViewToScene(mv::core::CPointF(lowestRows)).y, float(closeUp.GetScene()->GetSize().y))
        << "below the scene";
    Workshop().Game().PlayerClick(lowestRows.x, lowestRows.y);
    EXPECT_EQ(Workshop().TopScene(), "l3_gear_loft_letter");
    // The button's short first stage, then its charge.
    Workshop().Idle(1000 + game::CMinigameHintButton::GetRechargeTime() + 200);
    EXPECT_FALSE(Workshop().IsSolved("letter_puzzle")) << "not before it is ready";
    Workshop().Game().PlayerClick(lowestRows.x, lowestRows.y);
    WaitForSolved("letter_puzzle");
    EXPECT_TRUE(Workshop().IsSolved("letter_puzzle"));
}

// The letter is as tall as the screen: it is shown smaller, so that its frame, its close button, its
// title and its way back all lie on the screen; each of the two leads back to the loft.
TEST_F(CWorkshopGearLoftTest, TheLetterLiesOnTheScreenWithItsTitleAndBothWaysBackWhole)
{
    const mv::core::CRect screen(0, 0, 1366, 768);
    const auto onScreen = [&screen](const mv::core::CRect& rect)
    {
        return rect.x >= screen.x && rect.y >= screen.y && rect.x + rect.width <= screen.width &&
               rect.y + rect.height <= screen.height;
    };
    // The way back's caption is painted clear of the title.
    const mvtest::CDemoPictures pictures;
    int captions = 0;
    for (const mvtest::CDemoPictures::SScene& scene : pictures.Scenes())
    {
        if (scene.path != "textures/scenes/l3_gear_loft_letter.jpg")
            continue;
        for (const mvtest::CDemoPictures::SThing& thing : scene.things)
        {
            if (thing.caption.text != "Back to the loft")
                continue;
            ++captions;
            EXPECT_FALSE(Overlap(pictures.CaptionBox(scene.title), pictures.CaptionBox(thing.caption)));
        }
    }
    EXPECT_EQ(captions, 1);
    for (bool closeButton : {false, true})
    {
        ASSERT_TRUE(Open("letter"));
        game::CSceneStack& stack = Window().GetSceneStack();
        const game::CMinisceneView& view = stack.GetMinisceneView(stack.GetMinisceneCount() - 1);
        EXPECT_TRUE(onScreen(view.GetFrameRect()));
        EXPECT_TRUE(onScreen(view.GetCloseRect()));
        EXPECT_GT(view.GetCloseRect().width, 0);
        // The whole scene, its title and its way back in its lower left corner with it.
        const mv::core::CPoint topLeft = Workshop().OnTop(0, 0);
        const mv::core::CPoint bottomRight = Workshop().OnTop(1366, 768);
        EXPECT_TRUE(onScreen(
            mv::core::CRect(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y)));
        // The way back's area: (190, 630) to (390, 670), under the title.
        const mv::core::CPoint backFrom = Workshop().OnTop(190, 630);
        const mv::core::CPoint backTo = Workshop().OnTop(390, 670);
        EXPECT_TRUE(
            onScreen(mv::core::CRect(backFrom.x, backFrom.y, backTo.x - backFrom.x, backTo.y - backFrom.y)));
        const mv::core::CPoint back = Workshop().OnTop(290, 650);
        const mv::core::CRect close = view.GetCloseRect();
        if (closeButton)
            Workshop().Game().PlayerClick(close.x + close.width / 2, close.y + close.height / 2);
        else
            Workshop().Game().PlayerClick(back.x, back.y);
        for (int i = 0; i < 100 && Workshop().Window().IsTransitionRunning(); ++i)
            Workshop().Idle(20);
        Workshop().Game().PlayUntilIdle();
        EXPECT_EQ(Workshop().TopScene(), "l3_gear_loft") << (closeButton ? "close button" : "way back");
    }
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
    BackToTheLoft();
    EXPECT_FALSE(Workshop().Window().IsTransitionRunning());
    EXPECT_FLOAT_EQ(letter->GetScrap(0)->GetPosition().x, home.x);
    EXPECT_FLOAT_EQ(letter->GetScrap(0)->GetPosition().y, home.y);
    EXPECT_FALSE(CursorLocked());
    EXPECT_EQ(Workshop().TopScene(), "l3_gear_loft");
}

TEST_F(CWorkshopGearLoftTest, ElementsAreSwappedIntoTheirSlotsAndTheLeverTestsThem)
{
    ASSERT_TRUE(Open("elements"));
    auto* rack = Workshop().PuzzleAs<game::CElementMoveMinigame>();
    ASSERT_NE(rack, nullptr);
    // Every element stands wrong: the lever's cycle puts out no lamp, and the rack is deaf to presses
    // until the lever is back up.
    EXPECT_TRUE(Workshop().Press(kLever.x, kLever.y));
    Workshop().Idle(500);
    ASSERT_EQ(rack->GetState(), game::CElementMoveMinigame::kLeverCycle);
    for (int slot = 0; slot < game::CElementMoveMinigame::kSlots; ++slot)
        EXPECT_FALSE(Hidden(rack->GetIndicator(slot))) << slot;
    EXPECT_FALSE(Workshop().Press(Slot(0).x, Slot(0).y));
    Workshop().Idle(800);
    EXPECT_EQ(rack->GetState(), game::CElementMoveMinigame::kIdle);
    EXPECT_FALSE(Hidden("l3_gear_loft_elements", "lever_up"));
    // A pick-up is left to the game; put down on its own slot, the element goes back unswapped.
    EXPECT_FALSE(Workshop().Press(Slot(0).x, Slot(0).y));
    EXPECT_TRUE(CursorLocked());
    EXPECT_TRUE(Workshop().Press(Slot(0).x, Slot(0).y));
    EXPECT_FALSE(CursorLocked());
    EXPECT_EQ(rack->GetOrder().At(0), 5);

    PlayElements(Workshop());
    Workshop().Idle(400);
    for (int slot = 0; slot < game::CElementMoveMinigame::kSlots; ++slot)
        EXPECT_TRUE(Hidden(rack->GetIndicator(slot))) << slot;
    WaitForSolved("elements_puzzle");
    EXPECT_TRUE(Workshop().IsSolved("elements_puzzle"));
    Workshop().CloseCloseUp();
    Workshop().Idle(500);
    EXPECT_FALSE(Hidden("l3_gear_loft", "lamp_elements"));
}

// A dart thrown at a brisk pace while the one before still flies is thrown when it has landed, at every
// frame of the flight. Throws while a set's result shows are let go: the next set begins with all its
// darts.
TEST_F(CWorkshopGearLoftTest, ADartThrownWhileTheOneBeforeFliesIsThrownWhenItLands)
{
    ASSERT_TRUE(Open("darts"));
    auto* darts = Workshop().PuzzleAs<game::DartsBonusMinigame>();
    ASSERT_NE(darts, nullptr);
    ASSERT_EQ(darts->GetDartIndex(), 0);
    const auto throwNow = []
    {
        const mv::core::CPoint at = Workshop().OnTop(kBeside.x, kBeside.y);
        Workshop().Game().PlayerClick(at.x, at.y, 0);
    };
    const auto waitFor = [darts](game::DartsBonusMinigame::EState state)
    {
        int frames = 0;
        for (; darts->GetState() != state && frames < 300; ++frames)
            Workshop().Idle(20);
        return frames;
    };
    // The rest of a set thrown beside the board: it is lost, and a new one begins.
    const auto loseTheSet = [darts, &waitFor]
    {
        while (darts->GetDartIndex() < game::DartsBonusMinigame::kDarts - 1)
            Workshop().Play({kBeside});
        Workshop().Play({kBeside});
        waitFor(game::DartsBonusMinigame::kAiming);
    };
    throwNow();
    const int flight = waitFor(game::DartsBonusMinigame::kAiming);
    ASSERT_GT(flight, 5) << "a dart's flight";
    loseTheSet();
    for (int frame = 0; frame <= flight; ++frame)
    {
        throwNow();
        Workshop().Idle(20 * uint32_t(frame));
        throwNow();
        Workshop().Idle(20 * uint32_t(flight - frame + 1));
        waitFor(game::DartsBonusMinigame::kAiming);
        EXPECT_EQ(darts->GetDartIndex(), 2) << "frame " << frame;
        loseTheSet();
    }
    while (darts->GetDartIndex() < game::DartsBonusMinigame::kDarts - 1)
        Workshop().Play({kBeside});
    Workshop().Play({kBeside});
    ASSERT_EQ(darts->GetState(), game::DartsBonusMinigame::kShowingResult);
    for (int frame = 0; frame < 300 && darts->GetState() == game::DartsBonusMinigame::kShowingResult; ++frame)
    {
        throwNow();
        Workshop().Idle(20);
    }
    Workshop().Idle(200);
    EXPECT_EQ(darts->GetState(), game::DartsBonusMinigame::kAiming);
    EXPECT_EQ(darts->GetDartIndex(), 0) << "a throw made while the result showed";
    Workshop().CloseCloseUp();
}

TEST_F(CWorkshopGearLoftTest, DartsOverSixtyOneLoseTheSetAndExactlySixtyOneWinsIt)
{
    mv::core::SeedRand(11);
    ASSERT_TRUE(Open("darts"));
    auto* darts = Workshop().PuzzleAs<game::DartsBonusMinigame>();
    ASSERT_NE(darts, nullptr);
    EXPECT_TRUE(CursorLocked()) << "the sight stands for the pointer";
    // Two bulls make 100: the set is lost at once, and a new one begins.
    Workshop().Click(kBull.x, kBull.y);
    EXPECT_EQ(darts->GetState(), game::DartsBonusMinigame::kThrowing);
    EXPECT_EQ(darts->GetLastPoints(), 50);
    EXPECT_TRUE(Workshop().Press(kSingle11.x, kSingle11.y)) << "a press while a dart flies is kept";
    Workshop().Idle(500);
    EXPECT_EQ(darts->GetTotal(), 50);
    EXPECT_EQ(darts->GetDartIndex(), 1);
    Workshop().Play({kBull});
    EXPECT_EQ(darts->GetState(), game::DartsBonusMinigame::kShowingResult);
    EXPECT_TRUE(darts->IsLost());
    Workshop().Idle(1600);
    EXPECT_EQ(darts->GetState(), game::DartsBonusMinigame::kAiming);
    EXPECT_EQ(darts->GetDartIndex(), 0);
    EXPECT_EQ(darts->GetTotal(), 0);
    EXPECT_TRUE(Hidden("l3_gear_loft_darts", "dart_shoot1"));

    // 61 with two darts: the other three are thrown beside the board, as the hint says, and score
    // nothing.
    Workshop().Play({kBull, kSingle11});
    EXPECT_EQ(darts->GetTotal(), 61);
    for (const SClick& beside : {kRightOfBoard, kBelowBoard, kBeside})
    {
        const int thrown = darts->GetDartIndex();
        Workshop().Play({beside});
        EXPECT_EQ(darts->GetLastPoints(), 0) << beside.x << "," << beside.y;
        EXPECT_EQ(darts->GetDartIndex(), thrown + 1) << beside.x << "," << beside.y << ": a dart is thrown";
    }
    WaitForSolved("darts_puzzle");
    EXPECT_TRUE(Workshop().IsSolved("darts_puzzle"));
    EXPECT_FALSE(CursorLocked());
    Workshop().CloseCloseUp();
    Workshop().Idle(500);
    EXPECT_FALSE(Hidden("l3_gear_loft", "lamp_darts"));
}

// Skipped, the board shows a won set of five darts none of which is in the bull: the answer speaks of
// the total, not of a bullseye, and each dart's points stand whole beside it, two digits wide.
TEST_F(CWorkshopGearLoftTest, ASkippedDartboardsAnswerAndEachDartsPointsSayWhatTheDartsScored)
{
    ASSERT_TRUE(Open("darts"));
    Workshop().Idle(100);
    auto* darts = Workshop().PuzzleAs<game::DartsBonusMinigame>();
    ASSERT_NE(darts, nullptr);
    darts->Solve();
    Workshop().Idle(20);
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> screen = Workshop().Game().Capture(width, height);
    qe::CScene* board = Workshop().FindScene("l3_gear_loft_darts");
    for (int dart = 1; dart <= game::DartsBonusMinigame::kDarts; ++dart)
    {
        qe::CClipObject* clip = board->GetClip(("dart_shoot" + std::to_string(dart)).c_str());
        ASSERT_FALSE(Hidden(clip)) << dart;
        const auto* points =
            dynamic_cast<const mv::misc::anim::CTextObject*>(clip->GetClip().FindObject("score"));
        ASSERT_NE(points, nullptr);
        EXPECT_NE(points->GetText(), u"50") << "dart " << dart << " is in the bull";
        EXPECT_EQ(points->GetText().size(), 2u) << dart;
        // The yellow ink of the dart's points, anywhere around the dart's upper half.
        const mv::core::CPointF at = clip->GetPosition();
        int left = 1000, right = -1000;
        for (int y = int(at.y) - 60; y <= int(at.y); ++y)
            for (int x = int(at.x) - 70; x <= int(at.x) + 70; ++x)
            {
                const mv::core::CPoint point = Workshop().OnTop(x, y);
                const uint32_t colour = Workshop().Game().PixelAt(screen, width, point.x, point.y);
                if (Red(colour) < 200 || Green(colour) < 200 || Blue(colour) > 90)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        EXPECT_GE(right - left, 15) << "dart " << dart << "'s points are cut off: " << left << " to "
                                    << right;
    }
    Workshop().Idle(1200);
    EXPECT_EQ(Said(), Text(4675));
    EXPECT_EQ(Said().find(u"ull"), std::u16string::npos) << "no dart is in the bull";
    EXPECT_NE(Said().find(u"sixty-one"), std::u16string::npos);
    Workshop().Game().PlayUntilIdle();
}

TEST_F(CWorkshopGearLoftTest, SixSolvedPuzzlesLightTheLoftsLampInTheHall)
{
    for (const CWorkshopGame::SCloseUp* closeUp : kCloseUps)
    {
        EXPECT_FALSE(Workshop().IsLampLit("l3_gear_loft")) << closeUp->m_Scene;
        ASSERT_TRUE(Solve(*closeUp)) << closeUp->m_Scene;
    }
    Workshop().Idle(1000);
    EXPECT_TRUE(Workshop().IsLampLit("l3_gear_loft"));

    // The guide's workshop chapter: the loft's page is the sixth after the hall's. The guide opens
    // where an earlier case left it, so the helper goes back to its contents first.
    ExpectGuidePageOfRoom(6);
}

// A player stuck in one of the room's close-ups finds each puzzle and its way drawn in the guide.
TEST_F(CWorkshopGearLoftTest, TheGuidesPageShowsEachPuzzleOfTheRoomAndItsWay)
{
    ExpectGuideCardsShowTheirPuzzles(6);
    // The eight queens on their board.
    ExpectGuideCardDraws(6, 0, "chessboard", 1, "hat");
}

} // namespace
