#include "core/Point.h"
#include "game/minigames/puzzles/CirclesBonusMinigame.h"
#include "game/minigames/puzzles/ClockArrowRotateGame.h"
#include "game/minigames/puzzles/CodeLockMinigame.h"
#include "game/minigames/puzzles/Handle5Game.h"
#include "game/minigames/puzzles/LibraryLadderGame.h"
#include "game/minigames/puzzles/MailerGame.h"
#include "game/minigames/puzzles/MinigameKitchenBtns.h"
#include "game/minigames/puzzles/PicDiffMinigame.h"
#include "game/minigames/puzzles/PlaceStarsGame.h"
#include "graphics/CursorManager.h"
#include "quest/ImageObject.h"
#include "quest/MinigameFactory.h"
#include "quest/SceneObject.h"
#include "tests/game/MinigameQuestLevel.h"
#include "tests/game/PuzzleRoomTest.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using mv::core::CPoint;
using mvtest::CMinigameQuestLevel;
using Arguments = std::vector<std::pair<std::string, std::string>>;

int g_Guid = 0;

std::string Guid()
{
    return "o" + std::to_string(++g_Guid);
}

// A clip object without a clip of its own: its moves end at once.
std::string Clip(const std::string& id, int x, int y, int flags = 0)
{
    return "<clip id=\"" + id + "\" guid=\"" + Guid() + "\" object_flags=\"" + std::to_string(flags) +
           "\" clip_id=\"none\" offset=\"" + std::to_string(x) + " " + std::to_string(y) +
           "\" size=\"60 60\"/>\n";
}

// An image of the test texture "tile" (60 x 60) centred on (x, y).
std::string Image(const std::string& id, int x, int y, int flags = 0)
{
    return "<image id=\"" + id + "\" guid=\"" + Guid() + "\" object_flags=\"" + std::to_string(flags) +
           "\" image_id=\"tile\" offset=\"" + std::to_string(x) + " " + std::to_string(y) +
           "\" size=\"60 60\"/>\n";
}

// A square area of side 60 centred on (x, y).
std::string Area(const std::string& id, int x, int y, int flags = 0)
{
    const auto point = [](int px, int py)
    { return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>"; };
    return "<area id=\"" + id + "\" guid=\"" + Guid() + "\" object_flags=\"" + std::to_string(flags) + "\">" +
           point(x - 30, y - 30) + point(x + 30, y - 30) + point(x + 30, y + 30) + point(x - 30, y + 30) +
           "</area>\n";
}

// One puzzle in its room on top, through the minigame manager, with frames of a chosen length.
class StudyPuzzleTest : public mvtest::CPuzzleRoomTest
{
protected:
    void SetUp() override { StartScreen(60); }

    bool Press(int x, int y) { return m_Level.Manager().OnMouseDown(CPoint(x, y)); }
    bool Move(int x, int y) { return m_Level.Manager().OnMouseMove(CPoint(x, y)); }
    // A player's click: the pointer comes, presses, and the game plays on for `after` ms in frames of
    // `frame` ms.
    bool Click(int x, int y, int after = 0, int frame = 50)
    {
        Move(x, y);
        const bool handled = Press(x, y);
        Play(after, frame);
        return handled;
    }
    void Play(int ms, int frame = 50)
    {
        for (int t = 0; t < ms; t += frame)
            m_Level.Frame(frame);
    }
    int Cursor() const { return mv::gui::CCursorManager::Instance().GetCursor(); }
};

// --- Six linked turning pieces ---

constexpr int kPieceX[] = {100, 200, 300, 400, 500, 600};

std::string Pieces()
{
    std::string objects;
    for (int i = 0; i < 6; ++i)
        objects += Image(std::to_string(i + 1), kPieceX[i], 300);
    return objects;
}

std::vector<int> Quarters(const game::CirclesBonusMinigame& puzzle)
{
    std::vector<int> quarters;
    for (int i = 0; i < 6; ++i)
        quarters.push_back(puzzle.GetQuarters(i));
    return quarters;
}

struct SCircleCase
{
    int piece;
    std::vector<int> after;
};

TEST_F(StudyPuzzleTest, APieceTurnsForwardAndItsNeighboursBack)
{
    const SCircleCase cases[] = {
        {1, {2, 2, 2, 3, 2, 3}}, // the row's end: one neighbour
        {3, {1, 2, 3, 2, 2, 3}},
        {6, {1, 3, 2, 3, 1, 0}}, // 3 turned forward shows 0
        {2, {0, 0, 1, 3, 2, 3}}, // 0 below: 1 turned back shows 0
    };
    for (const SCircleCase& c : cases)
    {
        auto* puzzle = Start<game::CirclesBonusMinigame>("b08_circle_rotate", Pieces());
        ASSERT_NE(puzzle, nullptr);
        EXPECT_FALSE(Click(kPieceX[c.piece - 1], 300)) << c.piece;
        EXPECT_TRUE(puzzle->IsTurning());
        Play(500);
        EXPECT_FALSE(puzzle->IsTurning());
        EXPECT_EQ(Quarters(*puzzle), c.after) << c.piece;
        EXPECT_FLOAT_EQ(puzzle->GetPiece(c.piece - 1)->GetAngle(),
                        game::CirclesBonusMinigame::QuarterAngle(float(c.after[c.piece - 1])));
    }
}

TEST_F(StudyPuzzleTest, PiecesTurnTogetherAndClicksWaitForTheMove)
{
    auto* puzzle = Start<game::CirclesBonusMinigame>("b08_circle_rotate", Pieces(), {{"anim_len", "400"}});
    ASSERT_NE(puzzle, nullptr);
    const float pi = 3.1415927f;
    EXPECT_FLOAT_EQ(puzzle->GetPiece(1)->GetAngle(), 3 * pi / 2);
    // Piece 1 (at 1) forward, its neighbour piece 2 (at 3) back; half way after 200 ms.
    Click(kPieceX[0], 300, 200, 100);
    EXPECT_NEAR(puzzle->GetPiece(0)->GetAngle(), 3 * pi / 4, 1e-5);
    EXPECT_NEAR(puzzle->GetPiece(1)->GetAngle(), 5 * pi / 4, 1e-5);
    EXPECT_FALSE(Click(kPieceX[4], 300));
    EXPECT_EQ(Host().CountSound("locations_bonus_b08_sun_clock_puzzle_rotate"), 1);
    Play(200, 100);
    EXPECT_EQ(Quarters(*puzzle), (std::vector<int>{2, 2, 2, 3, 2, 3}));
    // A neighbour at 1 turned back half way stands at π/4.
    Click(kPieceX[1], 300, 200, 100);
    EXPECT_NEAR(puzzle->GetPiece(0)->GetAngle(), pi / 4 + pi / 2, 1e-5);
}

TEST_F(StudyPuzzleTest, ThreeClicksSolveThePiecesWithTheSpeedAchievement)
{
    auto* puzzle = Start<game::CirclesBonusMinigame>("b08_circle_rotate", Pieces());
    ASSERT_NE(puzzle, nullptr);
    for (int piece : {2, 4, 6})
        Click(kPieceX[piece - 1], 300, 600);
    EXPECT_EQ(Host().m_SpeedAchievements, 1);
    EXPECT_FALSE(puzzle->IsSolved());
    Host().m_AchievementShowing = false;
    m_Level.Frame();
    EXPECT_TRUE(puzzle->IsSolved());
    EXPECT_EQ(Host().CountSound("gui_mini_game_completed"), 1);
}

// --- Clock with three hands ---

TEST_F(StudyPuzzleTest, ClockHoursAndTheirClipTimes)
{
    EXPECT_EQ(game::CClockArrowRotateGame::HourTime(2), 833);
    EXPECT_EQ(game::CClockArrowRotateGame::HourTime(5), 2083);
    EXPECT_EQ(game::CClockArrowRotateGame::HourTime(9), 3750);
    EXPECT_EQ(game::CClockArrowRotateGame::HourTime(11), 4583);
}

TEST_F(StudyPuzzleTest, ClockReadsItsHoursAndItsSkipIsSilent)
{
    auto* puzzle =
        Start<game::CClockArrowRotateGame>("m19_clock", "", {{"state_2", "11"}, {"state_3", "14"}});
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->GetHour(0), 0);
    EXPECT_EQ(puzzle->GetHour(1), 11);
    EXPECT_EQ(puzzle->GetHour(2), 2);
    EXPECT_TRUE(Host().m_HintLocked);
    // Without hands a press finds none; the corner box toggles text 1908.
    EXPECT_FALSE(Press(300, 300));
    EXPECT_TRUE(Press(1366 - 100, 768 - 135));
    EXPECT_EQ(Host().m_Said, std::vector<int>{1908});
    puzzle->Solve();
    EXPECT_TRUE(puzzle->IsSolved());
    EXPECT_FALSE(Host().m_HintLocked);
    EXPECT_EQ(Host().CountSound("gui_mini_game_completed"), 0);
    EXPECT_FALSE(Press(300, 300));
}

// --- Six-part code lock ---

constexpr int kPartX[] = {100, 200, 300, 400, 500, 600};

// State 1 of each part at y 300; states 2 and 3 lie lower, so that a hit on them alone misses.
std::string LockParts()
{
    std::string objects;
    for (int part = 0; part < 6; ++part)
    {
        const std::string letter(1, char('a' + part));
        for (int state = 1; state <= 3; ++state)
        {
            objects +=
                Image("part_" + letter + "_" + std::to_string(state), kPartX[part], 300 + (state - 1) * 100);
            objects += Image("anim_part_" + letter + "_" + std::to_string(state) + "_to_" +
                                 std::to_string(state % 3 + 1),
                             kPartX[part], 600);
        }
    }
    return objects;
}

std::vector<int> ShownStates(const game::CCodeLockMinigame& puzzle)
{
    std::vector<int> shown;
    for (int part = 0; part < 6; ++part)
    {
        int visible = -1;
        for (int state = 0; state < 3; ++state)
        {
            if (!puzzle.GetStill(part, state)->HasFlags(qe::kObjectHidden))
                visible = visible == -1 ? state : -2;
            EXPECT_TRUE(puzzle.GetChange(part, state)->HasFlags(qe::kObjectHidden));
        }
        shown.push_back(visible);
    }
    return shown;
}

TEST_F(StudyPuzzleTest, LockShowsItsStartAndOpensAfterEightClicks)
{
    auto* puzzle = Start<game::CCodeLockMinigame>("m25_code_lock", LockParts(), {{"say_hint", "4401"}});
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(ShownStates(*puzzle), (std::vector<int>{1, 0, 2, 1, 1, 2}));
    // Part a shows state 2 (lower down) but is found where state 1 lies.
    EXPECT_FALSE(Press(kPartX[0], 400));
    EXPECT_TRUE(Click(kPartX[0], 300));
    EXPECT_TRUE(puzzle->IsChanging());
    EXPECT_FALSE(puzzle->GetChange(0, 1)->HasFlags(qe::kObjectHidden));
    EXPECT_EQ(Host().CountSound("locations_m25_clinic_security_puzzle_rotate"), 2);
    // A click while the change plays is ignored.
    EXPECT_FALSE(Click(kPartX[1], 300));
    EXPECT_EQ(Host().CountSound("locations_m25_clinic_security_puzzle_rotate"), 2);
    Play(100);
    EXPECT_EQ(ShownStates(*puzzle), (std::vector<int>{2, 0, 2, 1, 1, 2}));

    for (int part : {0, 2, 3, 3, 4, 4, 5})
        Click(kPartX[part], 300, 100);
    EXPECT_EQ(ShownStates(*puzzle), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Host().CountSound("locations_m25_clinic_security_puzzle_rotate"), 16);
    EXPECT_EQ(Host().m_SpeedAchievements, 1);
    EXPECT_FALSE(Click(kPartX[0], 300));
    Host().m_AchievementShowing = false;
    m_Level.Frame();
    EXPECT_TRUE(puzzle->IsSolved());
    EXPECT_EQ(Host().CountSound("gui_mini_game_completed"), 1);
}

// --- Five valves ---

constexpr int kValveX[] = {100, 200, 300, 400, 500};

// Valves 2 and 4 start down.
std::string Valves()
{
    std::string objects;
    for (int i = 1; i <= 5; ++i)
    {
        const bool down = i == 2 || i == 4;
        objects += Image("valve" + std::to_string(i), kValveX[i - 1], 300, down ? 2 : 0);
        objects += Image("valve" + std::to_string(i) + "_down", kValveX[i - 1], 300, down ? 0 : 2);
        objects += Area("area_v" + std::to_string(i), kValveX[i - 1], 300);
    }
    return objects;
}

TEST_F(StudyPuzzleTest, ValvesStartAsShownAndTurnAtTheLastMovePoint)
{
    auto* puzzle = Start<game::CHandle5Game>("m10_valve5", Valves());
    ASSERT_NE(puzzle, nullptr);
    const int down = game::CHandle5Game::kDown;
    const int up = game::CHandle5Game::kUp;
    EXPECT_EQ(puzzle->GetState(1), down);
    EXPECT_EQ(puzzle->GetState(3), down);
    EXPECT_EQ(puzzle->GetState(0), up);
    // The press point is not looked at: the pointer last moved over valve 1.
    Move(kValveX[0], 300);
    EXPECT_FALSE(Press(kValveX[2], 300));
    EXPECT_EQ(puzzle->GetState(0), down);
    EXPECT_EQ(puzzle->GetState(2), up);
    // Up again: the down image hidden by its whole flag word.
    EXPECT_FALSE(Click(kValveX[0], 300));
    EXPECT_EQ(puzzle->GetState(0), up);
    EXPECT_FALSE(Click(kValveX[0], 300));
    // Valves 1 and 3 down, 2 up, 4 down, 5 up: valve 2 goes up last.
    Click(kValveX[2], 300);
    EXPECT_FALSE(puzzle->IsSolved());
    EXPECT_FALSE(Click(kValveX[1], 300));
    EXPECT_TRUE(puzzle->IsSolved());
    EXPECT_EQ(Host().CountSound("locations_m10_sewage_turning_switch"), 5);
    EXPECT_EQ(Host().CountSound("gui_mini_game_completed"), 1);
    EXPECT_FALSE(Host().m_HintLocked);
    EXPECT_FALSE(Press(kValveX[1], 300));
}

TEST_F(StudyPuzzleTest, ValveSkipLeavesTheValvesAndPlaysNothing)
{
    auto* puzzle = Start<game::CHandle5Game>("m10_valve5", Valves());
    ASSERT_NE(puzzle, nullptr);
    Move(kValveX[0], 300);
    m_Level.Frame();
    EXPECT_EQ(Cursor(), 101);
    puzzle->Solve();
    EXPECT_EQ(puzzle->GetState(0), game::CHandle5Game::kUp);
    EXPECT_TRUE(puzzle->IsSolved());
    EXPECT_TRUE(Host().m_Sounds.empty());
}

// --- Star placing ---

// Slot n at (100 n, 300).
std::string StarSlots()
{
    std::string objects;
    for (int slot = 1; slot <= 12; ++slot)
        objects += Image("star_" + std::to_string(slot), 100 * slot, 300);
    return objects;
}

TEST_F(StudyPuzzleTest, TwoStarsMovedMakeTheConstellation)
{
    auto* puzzle = Start<game::CPlaceStarsGame>("m04_place_stars", StarSlots(), {{"col_star_size", "40.5"}});
    ASSERT_NE(puzzle, nullptr);
    EXPECT_TRUE(Host().m_HintLocked);
    EXPECT_TRUE(puzzle->GetSlot(4)->HasFlags(qe::kObjectHidden));
    EXPECT_TRUE(puzzle->GetSlot(1)->HasFlags(qe::kObjectDisabled));
    mv::gui::CCursorManager::Instance().SetCursor(100);
    // Empty slots and slots 4 and 9 give nothing; 40 units off still hits with a radius of 40.5.
    EXPECT_FALSE(Click(300, 300));
    EXPECT_EQ(puzzle->GetStarInHand(), -1);
    EXPECT_FALSE(Click(240, 300));
    EXPECT_EQ(puzzle->GetStarInHand(), 1);
    EXPECT_EQ(Cursor(), 5);
    // A put on the star's own slot gives it back; so does one on slot 9.
    EXPECT_FALSE(Click(200, 300));
    EXPECT_EQ(puzzle->GetStarInHand(), -1);
    EXPECT_FALSE(puzzle->GetSlot(1)->HasFlags(qe::kObjectHidden));
    EXPECT_EQ(Cursor(), 100);
    Click(200, 300);
    EXPECT_FALSE(Click(900, 300));
    EXPECT_TRUE(puzzle->IsFilled(1));
    // The corner box speaks while the star stays in hand.
    Click(200, 300);
    EXPECT_TRUE(Press(1366 - 100, 768 - 135));
    EXPECT_EQ(Host().m_Said, std::vector<int>{1908});
    EXPECT_EQ(puzzle->GetStarInHand(), 1);
    EXPECT_FALSE(Click(500, 300));
    EXPECT_TRUE(puzzle->IsFilled(4));
    EXPECT_FALSE(puzzle->IsFilled(1));
    Click(1100, 300);
    EXPECT_FALSE(Click(1000, 300));
    EXPECT_TRUE(puzzle->IsSolved());
    EXPECT_EQ(Host().CountSound("locations_m04_observatory_star_take"), 4);
    EXPECT_EQ(Host().CountSound("locations_m04_observatory_star_put"), 4);
    EXPECT_EQ(Host().CountSound("gui_mini_game_completed"), 1);
    EXPECT_FALSE(Host().m_HintLocked);
}

TEST_F(StudyPuzzleTest, LeavingOrSkippingWithAStarGivesTheCursorBack)
{
    auto* puzzle = Start<game::CPlaceStarsGame>("m04_place_stars", StarSlots());
    ASSERT_NE(puzzle, nullptr);
    mv::gui::CCursorManager::Instance().SetCursor(100);
    Click(200, 300);
    m_Level.Show("hall");
    EXPECT_EQ(Cursor(), 100);
    EXPECT_FALSE(Host().m_HintLocked);
    EXPECT_TRUE(puzzle->IsFilled(1));
    EXPECT_FALSE(puzzle->GetSlot(1)->HasFlags(qe::kObjectHidden));
    m_Level.Show("room");
    Click(200, 300);
    puzzle->Solve();
    EXPECT_EQ(Cursor(), 100);
    EXPECT_TRUE(Host().m_Sounds.size() == 2u);
    EXPECT_EQ(Host().CountSound("gui_mini_game_completed"), 0);
}

// --- Spot the difference ---

std::string Differences()
{
    std::string objects;
    for (int n = 1; n <= 12; ++n)
        objects += Image("pic" + std::to_string(n), 100 * n, 300);
    return objects + Clip("pic_effect_3", 300, 300, 0) + Clip("effect", 0, 0) + Clip("counter", 600, 700);
}

TEST_F(StudyPuzzleTest, DifferencesFoundOneAtATime)
{
    auto* puzzle = Start<game::PicDiffMinigame>("b04_pic_diff", Differences(), {{"anim_time", "200"}});
    ASSERT_NE(puzzle, nullptr);
    EXPECT_TRUE(Click(300, 300));
    EXPECT_TRUE(puzzle->IsCounting());
    EXPECT_NE(puzzle->GetCurrentEffect(), nullptr);
    // While counting nothing is taken; a long frame counts no more than 100 ms.
    EXPECT_FALSE(Click(400, 300));
    m_Level.Frame(1000);
    EXPECT_TRUE(puzzle->IsCounting());
    m_Level.Frame(100);
    EXPECT_FALSE(puzzle->IsCounting());
    EXPECT_EQ(puzzle->GetFound(), 1);
    // A found spot is gone; a difference without an effect clip leaves none playing.
    EXPECT_FALSE(Click(300, 300));
    EXPECT_TRUE(Click(400, 300, 200));
    EXPECT_EQ(puzzle->GetCurrentEffect(), nullptr);
    for (int n : {1, 2, 5, 6, 7, 8, 9, 10, 11, 12})
        Click(100 * n, 300, 200);
    EXPECT_EQ(puzzle->GetFound(), 12);
    EXPECT_EQ(Host().CountSound("locations_bonus_b04_poker_corridor_minigame_diff"), 12);
    EXPECT_EQ(Host().m_SpeedAchievements, 1);
    Host().m_AchievementShowing = false;
    m_Level.Frame();
    EXPECT_TRUE(puzzle->IsSolved());
}

// A skip finds what is left, as the clicks would.
TEST_F(StudyPuzzleTest, DifferenceSkipFindsEveryDifference)
{
    auto* puzzle = Start<game::PicDiffMinigame>("b04_pic_diff", Differences());
    ASSERT_NE(puzzle, nullptr);
    puzzle->Solve();
    EXPECT_TRUE(puzzle->IsSolved());
    for (int index = 0; index < game::PicDiffMinigame::kDifferences; ++index)
        EXPECT_TRUE(puzzle->GetDifference(index)->HasFlags(qe::kObjectHidden)) << index;
    EXPECT_EQ(puzzle->GetFound(), game::PicDiffMinigame::kDifferences);
    EXPECT_EQ(Host().CountSound("gui_mini_game_completed"), 1);
}

// --- Fifteen buttons ---

// Button n at (80 n, 300).
std::string KitchenButtons()
{
    std::string objects;
    for (int n = 1; n <= 15; ++n)
        objects += Image("button_off_" + std::to_string(n), 80 * n, 300);
    for (int n = 1; n <= 5; ++n)
        objects += Clip("flap_" + std::to_string(n), 100 * n, 100);
    return objects;
}

TEST_F(StudyPuzzleTest, ThreePassesOfFiveGroupsSolveTheButtons)
{
    auto* puzzle = Start<game::CMinigameKitchenBtns>("m22_kitchen_btns", KitchenButtons());
    ASSERT_NE(puzzle, nullptr);
    Host().m_Profile["a7"] = 15;
    // Flaps without a clip close and open at once.
    Play(100);
    EXPECT_EQ(puzzle->GetStep(), 0);
    EXPECT_FALSE(puzzle->IsFlapOpening());
    // A right press, then a wrong one: the buttons come back.
    EXPECT_TRUE(Click(80 * 4, 300, 100));
    EXPECT_EQ(puzzle->GetStep(), 1);
    EXPECT_TRUE(Click(80 * 1, 300, 100));
    EXPECT_FALSE(puzzle->GetButton(3)->HasFlags(qe::kObjectHidden));
    EXPECT_EQ(puzzle->GetStep(), 0);
    const int presses[] = {4, 3, 2, 5, 1, 10, 6, 11, 8, 7, 13, 15, 14, 12};
    for (int button : presses)
        EXPECT_TRUE(Click(80 * button, 300, 100)) << button;
    // A pressed button is gone for the later passes.
    EXPECT_FALSE(Click(80 * 4, 300));
    EXPECT_FALSE(puzzle->IsSolved());
    // The last press finishes the puzzle on the next frame.
    EXPECT_TRUE(Click(80 * 9, 300));
    EXPECT_FALSE(puzzle->IsSolved());
    m_Level.Frame();
    EXPECT_TRUE(puzzle->IsSolved());
    // A best time of 15 s is lowered to the 1 s played; no achievement shows.
    EXPECT_EQ(Host().m_Profile["a7"], 1);
    EXPECT_EQ(Host().m_SpeedAchievements, 0);
    EXPECT_EQ(Host().CountSound("locations_m22_clinic_kitchen_puzzle_button"), 17);
    EXPECT_EQ(Host().CountSound("gui_mini_game_completed"), 1);
}

// --- Library ladder ---

// The wall as the quest lays it out, or (with `rolledBy`, a clip's index) with the flags a roll of
// that clip leaves when it ends at `standsAt`: its clip alone shown, that ladder spot alone enabled.
std::string LadderWall(bool rightTrigger, int rolledBy = -1, int standsAt = -1)
{
    const auto spot = [rolledBy, standsAt](int shelf) { return rolledBy >= 0 && shelf != standsAt ? 1 : 0; };
    std::string objects = Area("area_ledder_l", 100, 600, spot(0)) +
                          Area("area_ledder_c", 300, 600, spot(1)) +
                          Area("area_ledder_r", 500, 600, spot(2)) + Area("area_view_shelf_left", 100, 200) +
                          Area("area_view_shelf_center", 300, 200) + Area("area_view_shelf_right", 500, 200) +
                          Image("area_trigger_1", 900, 700);
    if (rightTrigger)
        objects += Image("area_trigger_2", 1000, 700);
    const char* const clips[] = {"anim_ladder_r_c", "anim_ladder_c_l", "anim_ladder_l_c", "anim_ladder_c_r"};
    for (int clip = 0; clip < 4; ++clip)
        objects += Clip(clips[clip], 300, 400, rolledBy >= 0 && clip != rolledBy ? 2 : 0);
    return objects;
}

TEST_F(StudyPuzzleTest, LadderSwingsBetweenTheShelves)
{
    auto* puzzle = Start<game::CLibraryLadderGame>("m07_ladder", LadderWall(true));
    ASSERT_NE(puzzle, nullptr);
    m_Level.Frame();
    const int x[] = {100, 300, 500};
    // The ladder spot where it does not stand is no target.
    EXPECT_FALSE(Click(x[1], 600, 100));
    EXPECT_EQ(puzzle->GetPosition(), 2);
    const int order[] = {1, 0, 1, 2, 1};
    for (int to : order)
    {
        EXPECT_FALSE(Click(x[puzzle->GetPosition()], 600)) << to;
        EXPECT_TRUE(puzzle->IsMoving());
        m_Level.Frame();
        EXPECT_FALSE(puzzle->IsMoving());
        EXPECT_EQ(puzzle->GetPosition(), to);
    }
    EXPECT_EQ(Host().CountSound("locations_m07_library_ladder"), 5);
    // At the centre: the left shelf is out of reach, the centre one opens.
    EXPECT_TRUE(Click(x[0], 200));
    EXPECT_EQ(Host().m_Said, std::vector<int>{253});
    EXPECT_TRUE(Click(x[1], 200));
    EXPECT_EQ(Host().m_OpenedScenes, std::vector<std::string>{"library_shelf_center"});
    EXPECT_FALSE(puzzle->IsSolved());
    EXPECT_FALSE(Host().m_HintLocked);
    EXPECT_TRUE(Host().m_HintVisible);
}

// A restored game finds the ladder where the flags of the roll it ended with leave it, and it rolls
// on in its cycle from there; flags no finished roll leaves put it at the right.
TEST_F(StudyPuzzleTest, LadderStandsWhereItsLastRollLeftIt)
{
    struct SCase
    {
        int rolledBy;
        int standsAt;
        int position;
        int next;
    };
    const SCase cases[] = {
        {1, 0, 0, 1},   // to the left: back to the centre
        {0, 1, 1, 0},   // to the centre from the right: on to the left
        {2, 1, 1, 2},   // to the centre from the left: on to the right
        {3, 2, 2, 1},   // back to the right
        {-1, -1, 2, 1}, // the quest's own flags
        {1, 1, 2, 1},   // a spot where that roll does not end
    };
    const int x[] = {100, 300, 500};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "rolled by " << c.rolledBy << " to " << c.standsAt);
        auto* puzzle =
            Start<game::CLibraryLadderGame>("m07_ladder", LadderWall(true, c.rolledBy, c.standsAt));
        ASSERT_NE(puzzle, nullptr);
        EXPECT_EQ(puzzle->GetPosition(), c.position);
        EXPECT_FALSE(Click(x[puzzle->GetPosition()], 600));
        m_Level.Frame();
        EXPECT_EQ(puzzle->GetPosition(), c.next);
    }
}

TEST_F(StudyPuzzleTest, LadderWithoutTheRightTriggerNeverOpensTheRightShelf)
{
    auto* puzzle = Start<game::CLibraryLadderGame>("m07_ladder", LadderWall(false));
    ASSERT_NE(puzzle, nullptr);
    m_Level.Frame();
    EXPECT_FALSE(Click(500, 200));
    EXPECT_TRUE(Host().m_OpenedScenes.empty());
    EXPECT_TRUE(Host().m_Said.empty());
    puzzle->Solve();
    EXPECT_TRUE(puzzle->IsSolved());
    EXPECT_TRUE(Host().m_Sounds.empty());
}

// --- Mail sender ---

std::string Mailer(bool enabled, bool withEnable = true)
{
    std::string up = "<group id=\"buttons_up\" guid=\"" + Guid() + "\">\n";
    std::string down = "<group id=\"buttons_down\" guid=\"" + Guid() + "\">\n";
    for (int i = 0; i < 12; ++i)
    {
        up += Image("up" + std::to_string(i), 50, 50);
        down += Image("down" + std::to_string(i), 50, 50, i == 2 ? 0 : 2);
    }
    std::string objects = up + "</group>\n" + down + "</group>\n" + Area("area_turning_handle", 900, 300) +
                          Area("area_turning_handle_fake", 900, 300) + Clip("anim_send_wrong", 600, 600) +
                          Clip("anim_send_right", 600, 600) + Clip("anim_turning_fake", 600, 600);
    if (withEnable)
        objects += "<area id=\"area_enable_minigame\" guid=\"" + Guid() + "\" object_flags=\"" +
                   (enabled ? "0" : "1") +
                   "\"><point offset=\"0 0\"/><point offset=\"1 0\"/><point offset=\"1 1\"/></area>\n";
    return objects;
}

const Arguments kMailerGeometry = {{"base_X", "100"},
                                   {"offset_X", "100.5"},
                                   {"up_base_Y", "300"},
                                   {"down_base_Y", "340"},
                                   {"hit_size", "25"}};

TEST_F(StudyPuzzleTest, MailerButtonsByTheirPlace)
{
    auto* puzzle = Start<game::CMailerGame>("m06_mailer", Mailer(true), kMailerGeometry);
    ASSERT_NE(puzzle, nullptr);
    struct
    {
        float x, y;
        int button;
    } const cases[] = {{100, 300, 10}, {100, 340, 11}, {201, 300, 0},  {602, 340, 9},
                       {602, 300, 8},  {100, 320, 10}, // both rows: the upper wins
                       {100, 274, -1}, {74, 300, -1},  {150, 300, -1}, {700, 300, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(puzzle->ButtonAt(c.x, c.y), c.button) << c.x << "," << c.y;
    EXPECT_TRUE(puzzle->IsPressed(2));
}

TEST_F(StudyPuzzleTest, MailerWithoutSpacingHitsOnlyTheFirstColumn)
{
    auto* puzzle =
        Start<game::CMailerGame>("m06_mailer", Mailer(true), {{"up_base_Y", "300"}, {"down_base_Y", "400"}});
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->ButtonAt(0, 300), 10);
    EXPECT_EQ(puzzle->ButtonAt(0, 400), 11);
    EXPECT_EQ(puzzle->ButtonAt(29, 400), 11);
    EXPECT_EQ(puzzle->ButtonAt(31, 400), -1);
}

TEST_F(StudyPuzzleTest, MailerSendsWithTheButtonsAsTheyStood)
{
    auto* puzzle = Start<game::CMailerGame>("m06_mailer", Mailer(true), kMailerGeometry);
    ASSERT_NE(puzzle, nullptr);
    // Buttons 7 (column 4, lower row) and 11 pressed: 2, 7, 11.
    EXPECT_FALSE(Click(500, 340, 100));
    EXPECT_TRUE(puzzle->IsPressed(7));
    EXPECT_FALSE(Click(100, 340, 100));
    // A miss is handled.
    EXPECT_TRUE(Click(150, 600, 100));
    EXPECT_EQ(Host().CountSound("locations_m06_cabinet_mail_button"), 2);
    EXPECT_TRUE(Click(900, 300));
    EXPECT_TRUE(puzzle->IsSending());
    EXPECT_EQ(Host().CountSound("gui_mini_game_completed"), 1);
    EXPECT_TRUE(Press(100, 340));
    m_Level.Frame();
    EXPECT_TRUE(puzzle->IsSolved());
    EXPECT_TRUE(Host().m_Said.empty());
    EXPECT_EQ(Host().CountSound("locations_m06_cabinet_mail_shooting"), 1);
}

TEST_F(StudyPuzzleTest, MailerFailedAndBlockedSendsComment)
{
    struct
    {
        bool enabled;
        bool withEnable;
        int said;
    } const cases[] = {{true, true, 102}, {false, true, 104}, {true, false, 102}};
    for (const auto& c : cases)
    {
        mvtest::CLogCapture log;
        auto* puzzle =
            Start<game::CMailerGame>("m06_mailer", Mailer(c.enabled, c.withEnable), kMailerGeometry);
        ASSERT_NE(puzzle, nullptr);
        m_Level.Frame();
        EXPECT_EQ(puzzle->IsBlocked(), !c.enabled);
        EXPECT_EQ(log.Text().find("area_enable_minigame") != std::string::npos, !c.withEnable);
        // Handle and button 7's place at once: the old states send, then the button flips.
        Host().m_Said.clear();
        m_Level.Frame();
        EXPECT_TRUE(Press(900, 300));
        m_Level.Frame();
        EXPECT_EQ(Host().m_Said, std::vector<int>{c.said});
        EXPECT_FALSE(puzzle->IsSolved());
    }
}

} // namespace
