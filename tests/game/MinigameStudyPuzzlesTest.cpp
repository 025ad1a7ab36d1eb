#include "core/Point.h"
#include "game/minigames/RegisterMinigames.h"
#include "game/minigames/puzzles/CirclesBonusMinigame.h"
#include "game/minigames/puzzles/ClockArrowRotateGame.h"
#include "game/minigames/puzzles/CodeLockMinigame.h"
#include "game/minigames/puzzles/Handle5Game.h"
#include "graphics/CursorManager.h"
#include "quest/ImageObject.h"
#include "quest/MinigameFactory.h"
#include "quest/SceneObject.h"
#include "tests/game/MinigameGlScreen.h"
#include "tests/game/MinigameQuestLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using mv::core::CPoint;
using mvtest::CMinigameQuestLevel;
using Arguments = std::vector<std::pair<std::string, std::string>>;

const char* const kScenes = "<scene id=\"room\" guid=\"s1\" flags=\"1\" size=\"1366 768\"/>\n"
                            "<scene id=\"hall\" guid=\"s2\" size=\"1366 768\"/>\n";

int g_Guid = 0;

std::string Guid()
{
    return "o" + std::to_string(++g_Guid);
}

// An image of the test texture "tile" (60 x 60) centred on (x, y).
std::string Image(const std::string& id, int x, int y, int flags = 0)
{
    return "<image id=\"" + id + "\" guid=\"" + Guid() + "\" object_flags=\"" + std::to_string(flags) +
           "\" image_id=\"tile\" offset=\"" + std::to_string(x) + " " + std::to_string(y) +
           "\" size=\"60 60\"/>\n";
}

// A square area of side 60 centred on (x, y).
std::string Area(const std::string& id, int x, int y)
{
    const auto point = [](int px, int py)
    { return "<point offset=\"" + std::to_string(px) + " " + std::to_string(py) + "\"/>"; };
    return "<area id=\"" + id + "\" guid=\"" + Guid() + "\">" + point(x - 30, y - 30) +
           point(x + 30, y - 30) + point(x + 30, y + 30) + point(x - 30, y + 30) + "</area>\n";
}

// One puzzle in its room on top, through the minigame manager, with frames of a chosen length.
class StudyPuzzleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Screen.AddTexture("tile", 60, 60, {0xFF808080u});
        m_Screen.AddTexture("windows_button_minigame", 120, 40, {0xFF808080u});
        ASSERT_TRUE(m_Screen.Start(1366));
        game::RegisterMinigames();
    }

    template <class T> T* Start(const char* name, const std::string& objects, const Arguments& arguments = {})
    {
        const std::string content = "<scene_content guid=\"s1\"><objects>\n" + objects +
                                    "</objects><scripts>" +
                                    CMinigameQuestLevel::MinigameBlock("p1", name, arguments) +
                                    "</scripts></scene_content>\n"
                                    "<scene_content guid=\"s2\"><objects/><scripts/></scene_content>\n";
        EXPECT_TRUE(m_Level.Build(kScenes, content));
        m_Level.Show("room");
        m_Level.Frame();
        T* puzzle = dynamic_cast<T*>(m_Level.Manager().GetLive(0));
        EXPECT_NE(puzzle, nullptr);
        return puzzle;
    }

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
    mvtest::CMinigameFakeHost& Host() { return m_Level.Host(); }
    int Cursor() const { return mv::gui::CCursorManager::Instance().GetCursor(); }

    mvtest::CMinigameGlScreen m_Screen;
    CMinigameQuestLevel m_Level;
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

} // namespace
