/*
 * Drives five board minigames on a room whose objects each test writes as XML. Object and Numbered
 * build the images and clips that a minigame looks up by id, and the fixture's Start opens the
 * named minigame over them. Click sends a pointer move and a press through the level's manager,
 * then plays frames. Cell and point helpers turn board coordinates into the screen points the
 * minigames hit-test. Each puzzle is checked piece by piece and then solved end to end by a move
 * list from the board puzzle search, while Host counts sounds, achievements and profile values.
 */
#include "core/Point.h"
#include "game/minigames/puzzles/ColorDoorsMinigame.h"
#include "game/minigames/puzzles/ControlPanelMinigame.h"
#include "game/minigames/puzzles/MoveCrystalsMinigame.h"
#include "game/minigames/puzzles/MovingBoardPartsGame.h"
#include "game/minigames/puzzles/SeashllMoveMinigame.h"
#include "graphics/CursorManager.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"
#include "tests/game/BoardPuzzleSearch.h"
#include "tests/game/MinigameQuestLevel.h"
#include "tests/game/PuzzleRoomTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using mv::core::CPoint;
using mv::core::CPointF;
using mvtest::CMinigameQuestLevel;
using Arguments = std::vector<std::pair<std::string, std::string>>;

// An object of the board puzzles' room: `kind` "image" (of the texture "tile") or "clip" (of no
// clip: its animations end at once), centred on (x, y).
std::string Object(const char* kind, const std::string& id, float x, float y, int width = 40, int height = 40)
{
    // The guid counter keeps counting across every call in the process, so each object gets a
    // distinct guid even when tests repeat ids.
    static int guid = 0;
    std::string xml =
        std::string("<") + kind + " id=\"" + id + "\" guid=\"b" + std::to_string(++guid) + "\" ";
    xml += std::string(kind) == "clip" ? "clip_id=\"none\"" : "image_id=\"tile\"";
    // std::to_string prints floats with six decimals. For example, Object("image", "star_1", 700,
    // 700) gives '<image id="star_1" guid="bN" image_id="tile" offset="700.000000 700.000000"
    // size="40 40"/>'.
    return xml + " offset=\"" + std::to_string(x) + " " + std::to_string(y) + "\" size=\"" +
           std::to_string(width) + " " + std::to_string(height) + "\"/>\n";
}

// Makes prefix1 to prefixN all at one point. The minigames place the ones they position, as star_1
// ends up at (216, 52) although it is written at (700, 700).
std::string Numbered(const char* kind, const std::string& prefix, int count, float x, float y)
{
    std::string objects;
    for (int i = 1; i <= count; ++i)
        objects += Object(kind, prefix + std::to_string(i), x, y);
    return objects;
}

class BoardPuzzleTest : public mvtest::CPuzzleRoomTest
{
protected:
    void SetUp() override { StartScreen(40); }

    bool Press(const CPointF& point)
    {
        return m_Level.Manager().OnMouseDown(CPoint(int(point.x), int(point.y)));
    }
    // A player's click: the pointer comes, presses, and the game plays on for `after` ms.
    bool Click(const CPointF& point, int after = 0, int frame = 16)
    {
        m_Level.Manager().OnMouseMove(CPoint(int(point.x), int(point.y)));
        const bool handled = Press(point);
        // The frames run after the press is judged, so the returned value is the press's own
        // result whatever those frames do.
        Play(after, frame);
        return handled;
    }
    void Play(int ms, int frame = 16)
    {
        // Whole frames run while t < ms, so a length that is not a multiple of the frame rounds
        // up. Play(100) runs 7 frames of 16 ms, 112 ms in all, and Play(0) runs none.
        for (int t = 0; t < ms; t += frame)
            m_Level.Frame(frame);
    }
    qe::CSceneObject* Find(const char* id) { return m_Level.Scene("room")->FindObject(id); }
    // An object counts as shown when its kObjectHidden flag is clear.
    bool IsShown(const char* id) { return !Find(id)->HasFlags(qe::kObjectHidden); }
    // The achievement shown by a fast solve goes, and the puzzle finishes.
    void EndAchievement()
    {
        // Exactly one speed achievement must be showing. Clearing the showing flag and running one
        // frame lets the minigame finish.
        EXPECT_EQ(Host().m_SpeedAchievements, 1);
        Host().m_AchievementShowing = false;
        m_Level.Frame();
    }
};

// --- The star maze ---

CPointF MazeCell(int x, int y)
{
    // Maze cells are 53 units square from (90, 32), and the point returned is a cell's centre. For
    // example, MazeCell(2, 0) = (90 + 106 + 26, 32 + 26) = (222, 58), the cell of star 1.
    return CPointF(90.0f + 53.0f * float(x) + 26.0f, 32.0f + 53.0f * float(y) + 26.0f);
}

std::string Maze()
{
    // The pointers drawn around star 1 on its start cell (216, 52).
    return Numbered("image", "star_", 3, 700, 700) + Object("image", "pointer_1", 216, 2) +
           Object("image", "pointer_2", 266, 52) + Object("image", "pointer_3", 216, 102) +
           Object("image", "pointer_4", 166, 52) + Numbered("clip", "door_", 6, 900, 700);
}

std::vector<CPoint> Moves(const game::CFourWayMoves& moves)
{
    std::vector<CPoint> cells;
    // Targets are collected in direction order and directions with no move are skipped, so the
    // expected lists below follow that order.
    for (int direction = 0; direction < game::CFourWayMoves::kCount; ++direction)
        if (moves.Has(direction))
            cells.push_back(moves[direction]);
    return cells;
}

TEST_F(BoardPuzzleTest, MazeStarsStandOnTheirCellsAndShowTheirMoves)
{
    auto* maze = Start<game::CColorDoorsMinigame>("m36_color_doors", Maze());
    ASSERT_NE(maze, nullptr);
    EXPECT_EQ(Find("star_1")->GetPosition(), CPointF(216, 52));
    // Star n starts on cell (1 + n, 0), so a press on MazeCell(1 + n, 0) selects it.
    struct SCase
    {
        int star;
        std::vector<CPoint> moves;
    } const cases[] = {
        {1, {CPoint(2, 1), CPoint(1, 0)}}, // down and left
        {2, {CPoint(3, 1)}},
        {3, {CPoint(4, 1)}},
    };
    for (const SCase& c : cases)
    {
        // A press on another star while one is selected selects it.
        EXPECT_TRUE(Click(MazeCell(1 + c.star, 0))) << c.star;
        EXPECT_EQ(maze->GetSelectedCell(), CPoint(1 + c.star, 0));
        EXPECT_EQ(Moves(maze->GetMoves()), c.moves) << c.star;
    }
    // Star 3's one move is down: only the third pointer shows, below the star.
    EXPECT_FALSE(IsShown("pointer_1"));
    EXPECT_TRUE(IsShown("pointer_3"));
    EXPECT_EQ(Find("pointer_3")->GetPosition(), Find("star_3")->GetPosition() + CPointF(0, 50));
    // Beside the board with a star selected: handled, and the selection is gone; then not handled.
    EXPECT_TRUE(Click(CPointF(20, 20)));
    EXPECT_EQ(maze->GetSelectedCell(), CPoint(-1, -1));
    EXPECT_FALSE(IsShown("pointer_3"));
    EXPECT_FALSE(Click(CPointF(20, 20)));
    // A wall, an empty cell: not handled.
    EXPECT_FALSE(Click(MazeCell(5, 0)));
    EXPECT_FALSE(Click(MazeCell(0, 1)));
}

TEST_F(BoardPuzzleTest, MazeDoorsOpenUnderStarsAndCloseWhenNothingHoldsThem)
{
    auto* maze = Start<game::CColorDoorsMinigame>("m36_color_doors", Maze());
    ASSERT_NE(maze, nullptr);
    // Star 3 onto (4, 1) opens door 1; back, it closes.
    Click(MazeCell(4, 0));
    EXPECT_TRUE(Click(MazeCell(4, 1), 300));
    EXPECT_EQ(maze->GetStarCell(2), CPoint(4, 1));
    EXPECT_TRUE(maze->IsDoorOpen(0));
    // The one move plays the move sound once and the door sound once.
    EXPECT_EQ(Host().CountSound("locations_m36_tower_minigame_move"), 1);
    EXPECT_EQ(Host().CountSound("locations_m06_cabinet_place_sun"), 1);
    Click(MazeCell(4, 0), 300);
    EXPECT_FALSE(maze->IsDoorOpen(0));
    // Star 1 onto (1, 0) holds door 4 open; on to (0, 0) it opens door 2 and lets door 4 close.
    Click(MazeCell(2, 0));
    Click(MazeCell(1, 0), 300);
    EXPECT_TRUE(maze->IsDoorOpen(3));
    Click(MazeCell(0, 0), 300);
    EXPECT_TRUE(maze->IsDoorOpen(1));
    EXPECT_FALSE(maze->IsDoorOpen(3));
    EXPECT_EQ(Host().CountSound("locations_m06_cabinet_place_sun"), 4);
    // The star stays selected after its move: down through the open doorway of door 2 is a move.
    EXPECT_EQ(maze->GetSelectedCell(), CPoint(0, 0));
    EXPECT_EQ(Moves(maze->GetMoves()), (std::vector<CPoint>{CPoint(1, 0), CPoint(0, 1)}));
}

TEST_F(BoardPuzzleTest, MazeMoveLastsItsAnimTime)
{
    for (const char* time : {"", "100"})
    {
        Arguments arguments;
        if (*time)
            arguments.push_back({"anim_time", time});
        auto* maze = Start<game::CColorDoorsMinigame>("m36_color_doors", Maze(), arguments);
        ASSERT_NE(maze, nullptr);
        // An empty string means no anim_time argument, and the move then lasts 200 ms. For 200,
        // Play(190, 10) runs 19 frames and the star still moves. The refused press plays nothing,
        // and one more 10 ms frame ends the move.
        const int length = *time ? 100 : 200;
        // Cell (3, 0) holds star 2, which GetStarCell indexes as 1.
        Click(MazeCell(3, 0));
        Click(MazeCell(3, 1), length - 10, 10);
        EXPECT_TRUE(maze->IsMoving()) << length;
        // Presses wait for the star.
        EXPECT_FALSE(Click(MazeCell(3, 0)));
        Play(10, 10);
        EXPECT_FALSE(maze->IsMoving()) << length;
        EXPECT_EQ(maze->GetStarCell(1), CPoint(3, 1));
    }
}

TEST_F(BoardPuzzleTest, MazeSolvedByItsSearchedWay)
{
    const std::vector<mvtest::SStarStep> steps = mvtest::SolveColorDoors();
    ASSERT_FALSE(steps.empty());
    auto* maze = Start<game::CColorDoorsMinigame>("m36_color_doors", Maze());
    ASSERT_NE(maze, nullptr);
    // A best time of 5 s: the solve finishes at once, and the game, its block done, lets the puzzle go.
    Host().m_Profile["a7"] = 5;
    for (const mvtest::SStarStep& step : steps)
    {
        ASSERT_EQ(m_Level.Manager().GetLiveCount(), 1u);
        const CPoint from = maze->GetStarCell(step.star);
        // A star stays selected after its move, so it is pressed only when another star is
        // selected. The 250 ms after each move let it finish.
        if (maze->GetSelectedCell() != from)
            ASSERT_TRUE(Click(MazeCell(from.x, from.y)));
        ASSERT_TRUE(Click(MazeCell(step.to.x, step.to.y), 250));
        // Once the puzzle finishes, the live count drops to 0 and star cells are no longer
        // checked.
        if (m_Level.Manager().GetLiveCount() == 1)
            ASSERT_EQ(maze->GetStarCell(step.star), step.to);
    }
    EXPECT_EQ(m_Level.Manager().GetLiveCount(), 0u);
    EXPECT_EQ(Host().m_SpeedAchievements, 0);
    EXPECT_EQ(Host().CountSound("gui_mini_game_completed"), 1);
    EXPECT_FALSE(IsShown("pointer_1") || IsShown("pointer_2") || IsShown("pointer_3") ||
                 IsShown("pointer_4"));
}

// --- The lamp panel ---

CPointF LampPoint(int lamp)
{
    // Lamps lie in rows of nine, 70 units apart across and 100 down, starting at (100, 200). For
    // lamp 24 the column is 23 % 9 = 5 and the row is 23 / 9 = 2, giving (450, 400).
    return CPointF(100.0f + 70.0f * float((lamp - 1) % 9), 200.0f + 100.0f * float((lamp - 1) / 9));
}

std::string Panel()
{
    std::string objects;
    for (int lamp = 1; lamp <= 27; ++lamp)
        objects += Object("image", "lamp_shine" + std::to_string(lamp), LampPoint(lamp).x, LampPoint(lamp).y);
    // The test of the reset button presses it at (1000, 600).
    return objects + Object("image", "reset_button", 1000, 600) +
           CMinigameQuestLevel::SquareArea("area_reset_button", "bz", 980, 580, 40);
}

TEST_F(BoardPuzzleTest, PanelLightsALampInJustOver200MsOfCappedFrames)
{
    struct SCase
    {
        int frame;
        int frames;
    } const cases[] = {{100, 3}, {16, 13}, {500, 3}};
    for (const SCase& c : cases)
    {
        auto* panel = Start<game::ControlPanelMinigame>("m46_control_panel", Panel());
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(Click(LampPoint(24)));
        EXPECT_TRUE(IsShown("lamp_shine24"));
        Play(c.frame * (c.frames - 1), c.frame);
        EXPECT_EQ(panel->GetCurrentLamp(), 24) << c.frame;
        // Presses wait for the lamp.
        EXPECT_FALSE(Click(LampPoint(23)));
        Play(c.frame, c.frame);
        EXPECT_EQ(panel->GetCurrentLamp(), 23) << c.frame;
        EXPECT_TRUE(panel->IsLit(23));
    }
}

TEST_F(BoardPuzzleTest, PanelTakesOnlyUnlitLampsTheCurrentOneLinksTo)
{
    struct SCase
    {
        std::vector<int> path;
        int refused;
    } const cases[] = {
        {{26, 20}, 11},                // 20 does not link to 11
        {{24, 19, 14, 9, 10, 11}, 15}, // nor 11 to 15
        {{24}, 25},                    // lit
        {{}, 1},                       // not linked
        {{}, 0},                       // no lamp
    };
    for (const SCase& c : cases)
    {
        auto* panel = Start<game::ControlPanelMinigame>("m46_control_panel", Panel());
        ASSERT_NE(panel, nullptr);
        for (int lamp : c.path)
            ASSERT_TRUE(Click(LampPoint(lamp), 250)) << lamp;
        const int falseSounds = Host().CountSound("locations_m46_control_cell_minigame_false");
        const int current = panel->GetCurrentLamp();
        // A refused value of 0 stands for a press off every lamp, at (1200, 100). Each refused
        // press plays the false sound once and leaves the current lamp as it was.
        EXPECT_FALSE(Click(c.refused ? LampPoint(c.refused) : CPointF(1200, 100))) << c.refused;
        EXPECT_EQ(Host().CountSound("locations_m46_control_cell_minigame_false"), falseSounds + 1);
        Play(250);
        EXPECT_EQ(panel->GetCurrentLamp(), current) << c.refused;
    }
}

TEST_F(BoardPuzzleTest, PanelResetsToLamp25AndIsSolvedOnlyByAFullPathEndingOn5)
{
    const std::vector<int> path = mvtest::SolveControlPanel();
    // Of the 27 lamps, 25 is lit at the start, so a full path lights the 26 others and, to solve,
    // ends on 5.
    ASSERT_EQ(path.size(), 26u);
    EXPECT_EQ(path.back(), 5);
    auto* panel = Start<game::ControlPanelMinigame>("m46_control_panel", Panel());
    ASSERT_NE(panel, nullptr);
    // Lamp 5 reached early: current, not solved, and its unlit links still follow.
    for (int lamp : {24, 19, 14, 9, 4, 5, 10})
        ASSERT_TRUE(Click(LampPoint(lamp), 250)) << lamp;
    EXPECT_FALSE(panel->IsSolved());
    // During the reset the button hides and a press on lamp 24 is not taken. Afterwards lamp 25
    // alone shines.
    EXPECT_TRUE(Click(CPointF(1000, 600)));
    EXPECT_FALSE(IsShown("reset_button"));
    EXPECT_EQ(Host().CountSound("locations_m22_clinic_kitchen_puzzle_button"), 1);
    EXPECT_FALSE(Click(LampPoint(24), 250));
    EXPECT_TRUE(IsShown("reset_button"));
    for (int lamp = 1; lamp <= 27; ++lamp)
        EXPECT_EQ(IsShown(("lamp_shine" + std::to_string(lamp)).c_str()), lamp == 25) << lamp;
    EXPECT_EQ(panel->GetCurrentLamp(), 24);
    for (int lamp : path)
        ASSERT_TRUE(Click(LampPoint(lamp), 250)) << lamp;
    EndAchievement();
    EXPECT_TRUE(panel->IsSolved());
    // The bulb sound plays once for each of the 7 lamps of the early path and once for each of the
    // 26 lamps of the solve.
    EXPECT_EQ(Host().CountSound("locations_m46_control_cell_minigame_bulb"), 7 + 26);
}

// --- The crystal tray ---

CPointF TrayCell(int x, int y)
{
    // Tray cells are 56 units square from (20, 24). For example, TrayCell(0, 2) = (20 + 28, 24 +
    // 112 + 28) = (48, 164).
    return CPointF(20.0f + 56.0f * float(x) + 28.0f, 24.0f + 56.0f * float(y) + 28.0f);
}

std::string Tray()
{
    std::string objects;
    for (int crystal = 1; crystal <= 4; ++crystal)
    {
        const std::string stone = "stone" + std::to_string(crystal);
        // As authored: the crystal at (900 + 60 i, 600), its arrows around it.
        const float x = 900.0f + 60.0f * float(crystal);
        objects += Object("image", stone, x, 600) + Object("image", stone + "_pointer_1", x, 570) +
                   Object("image", stone + "_pointer_2", x + 30, 600) +
                   Object("image", stone + "_pointer_3", x, 630) +
                   Object("image", stone + "_pointer_4", x - 30, 600);
    }
    // The button stands on cell (0, 7), the reset cell.
    return objects + Object("image", "button", TrayCell(0, 7).x, TrayCell(0, 7).y);
}

TEST_F(BoardPuzzleTest, CrystalsSlideUntilTheNextCellIsBlocked)
{
    struct SCase
    {
        int crystal;
        CPoint toward;
        CPoint end;
        int time;
    } const cases[] = {
        {3, {1, 2}, {5, 2}, 1000},  // five cells to the wall
        {4, {0, 4}, {0, 6}, 600},   // stops before the reset cell
        {2, {1, 1}, {10, 1}, 2000}, // to the board's edge
    };
    for (const SCase& c : cases)
    {
        auto* tray = Start<game::CMoveCrystalsMinigame>("m38_move_crystals", Tray());
        ASSERT_NE(tray, nullptr);
        EXPECT_EQ(Find("stone1")->GetPosition(), CPointF(40, 44));
        // Crystal 1 has no move: its press is not handled.
        EXPECT_FALSE(Click(TrayCell(0, 0)));
        EXPECT_TRUE(Click(TrayCell(0, c.crystal - 1)));
        // Playing time - 10 ms in 10 ms frames leaves the crystal one frame short of its end cell.
        // The press during the slide is refused, and the next frame ends it.
        EXPECT_TRUE(Click(TrayCell(c.toward.x, c.toward.y), c.time - 10, 10));
        EXPECT_TRUE(tray->IsMoving()) << c.crystal;
        EXPECT_FALSE(Click(TrayCell(0, 0)));
        Play(10, 10);
        EXPECT_FALSE(tray->IsMoving()) << c.crystal;
        EXPECT_EQ(tray->GetCrystalCell(c.crystal - 1), c.end) << c.crystal;
        EXPECT_EQ(Host().CountSound("locations_m19_doc_office_minigame_move"), 1);
    }
}

TEST_F(BoardPuzzleTest, CrystalArrowsKeepTheirAuthoredOffsetsAndAFreshPressSelectsAnother)
{
    auto* tray = Start<game::CMoveCrystalsMinigame>("m38_move_crystals", Tray());
    ASSERT_NE(tray, nullptr);
    // Crystal 3 on (0, 2) can go right only.
    EXPECT_TRUE(Click(TrayCell(0, 2)));
    EXPECT_EQ(tray->GetSelectedCrystal(), 2);
    EXPECT_FALSE(IsShown("stone3_pointer_1"));
    EXPECT_TRUE(IsShown("stone3_pointer_2"));
    EXPECT_EQ(Find("stone3_pointer_2")->GetPosition(), Find("stone3")->GetPosition() + CPointF(30, 0));
    // Crystal 4 is no move of crystal 3: the selection drops and crystal 4 is selected instead.
    EXPECT_TRUE(Click(TrayCell(0, 3)));
    EXPECT_EQ(tray->GetSelectedCrystal(), 3);
    EXPECT_FALSE(IsShown("stone3_pointer_2"));
    EXPECT_TRUE(IsShown("stone4_pointer_3"));
    // An empty cell that is no move drops the selection, as a fresh press that is not handled.
    EXPECT_FALSE(Click(TrayCell(8, 5)));
    EXPECT_EQ(tray->GetSelectedCrystal(), -1);
    EXPECT_FALSE(IsShown("stone4_pointer_3"));
    // Beside the board with a crystal selected: handled.
    Click(TrayCell(0, 3));
    EXPECT_TRUE(Click(CPointF(1300, 100)));
    EXPECT_EQ(tray->GetSelectedCrystal(), -1);
    EXPECT_FALSE(Click(CPointF(1300, 100)));
}

TEST_F(BoardPuzzleTest, CrystalResetBlinksAndIgnoresPresses)
{
    auto* tray = Start<game::CMoveCrystalsMinigame>("m38_move_crystals", Tray(), {{"anim_time", "50"}});
    ASSERT_NE(tray, nullptr);
    Click(TrayCell(0, 2));
    // With anim_time 50, the 5-cell slide ends within the 400 ms played.
    Click(TrayCell(1, 2), 400);
    EXPECT_EQ(tray->GetCrystalCell(2), CPoint(5, 2));
    EXPECT_TRUE(Click(TrayCell(0, 7)));
    EXPECT_TRUE(tray->IsBlinking());
    EXPECT_FALSE(IsShown("button"));
    EXPECT_EQ(tray->GetCrystalCell(2), CPoint(0, 2));
    EXPECT_EQ(Find("stone3")->GetPosition(), CPointF(40, 156));
    // The reset puts crystal 3 straight back on (0, 2) and then blinks. Presses are refused
    // through 280 ms of 20 ms frames, and the 15th frame, at 300 ms, ends the blink.
    EXPECT_FALSE(Click(TrayCell(0, 2), 280, 20));
    EXPECT_TRUE(tray->IsBlinking());
    Play(20, 20);
    EXPECT_FALSE(tray->IsBlinking());
    EXPECT_TRUE(IsShown("button"));
    EXPECT_EQ(Host().CountSound("locations_m06_cabinet_place_sun"), 1);
}

TEST_F(BoardPuzzleTest, CrystalsSolvedByTheirSearchedWay)
{
    const std::vector<mvtest::SCrystalSlide> slides = mvtest::SolveMoveCrystals();
    ASSERT_FALSE(slides.empty());
    auto* tray = Start<game::CMoveCrystalsMinigame>("m38_move_crystals", Tray(), {{"anim_time", "20"}});
    ASSERT_NE(tray, nullptr);
    for (const mvtest::SCrystalSlide& slide : slides)
    {
        const CPoint from = tray->GetCrystalCell(slide.crystal);
        ASSERT_TRUE(Click(TrayCell(from.x, from.y)));
        // With anim_time 20, 300 ms of 20 ms frames after each press let the slide end before the
        // next crystal is chosen.
        ASSERT_TRUE(Click(TrayCell(slide.toward.x, slide.toward.y), 300, 20));
    }
    EndAchievement();
    EXPECT_TRUE(tray->IsSolved());
    EXPECT_EQ(Host().CountSound("gui_mini_game_completed"), 1);
}

// --- The shell board ---

std::string Shells(int width = 40)
{
    std::string objects;
    for (int shell = 1; shell <= 7; ++shell)
        objects += Object("image", "light_" + std::to_string(shell), 800, 700, width) +
                   Object("image", "dark_" + std::to_string(shell), 800, 700, width);
    return objects + Numbered("image", "shine", 4, 900, 700);
}

TEST_F(BoardPuzzleTest, ShellsStandOnTheirNodesAndMoveAlongEdges)
{
    auto* board = Start<game::CSeashllMoveMinigame>("m33_seashell", Shells(41));
    ASSERT_NE(board, nullptr);
    // Light shell 1 on node 2, half a unit right for its odd width.
    EXPECT_EQ(Find("light_1")->GetPosition(), CPointF(223.5f, 130));
    // Its one neighbour is taken: it cannot be selected.
    EXPECT_FALSE(Click(game::CSeashllMoveMinigame::NodePoint(2)));
    EXPECT_EQ(board->GetSelectedNode(), -1);
    // Light shell 3 on node 5 goes to 7 or 8: every press on the board is left to later handlers.
    EXPECT_FALSE(Click(game::CSeashllMoveMinigame::NodePoint(5)));
    EXPECT_EQ(board->GetSelectedNode(), 5);
    EXPECT_EQ(board->GetFreeTargets(), (std::vector<int>{7, 8}));
    EXPECT_EQ(Find("shine1")->GetPosition(), CPointF(289, 190));
    EXPECT_TRUE(IsShown("shine3") && !IsShown("shine4"));
    // The move is still under way after 31 frames of 16 ms (496 ms), and the 32nd frame, at 512
    // ms, ends it.
    EXPECT_FALSE(Click(game::CSeashllMoveMinigame::NodePoint(8), 31 * 16));
    EXPECT_TRUE(board->IsMoving());
    EXPECT_FALSE(IsShown("shine1"));
    Play(16);
    EXPECT_FALSE(board->IsMoving());
    EXPECT_EQ(board->GetShellNode(2), 8);
    EXPECT_EQ(Find("light_3")->GetPosition(), CPointF(350.5f, 252));
    EXPECT_EQ(Host().CountSound("locations_m33_other_side_shell_move"), 1);
}

TEST_F(BoardPuzzleTest, ShellsSolvedByTheirSearchedWay)
{
    const std::vector<mvtest::SShellMove> moves = mvtest::SolveSeashells();
    ASSERT_FALSE(moves.empty());
    auto* board = Start<game::CSeashllMoveMinigame>("m33_seashell", Shells(), {{"anim_time", "20"}});
    ASSERT_NE(board, nullptr);
    for (const mvtest::SShellMove& move : moves)
    {
        // The press on the source node selects it, and the 48 ms after the press on the target,
        // three 16 ms frames, end the move at anim_time 20.
        EXPECT_FALSE(Click(game::CSeashllMoveMinigame::NodePoint(move.from)));
        ASSERT_EQ(board->GetSelectedNode(), move.from);
        EXPECT_FALSE(Click(game::CSeashllMoveMinigame::NodePoint(move.to), 48));
    }
    EndAchievement();
    EXPECT_TRUE(board->IsSolved());
}

// --- The picture of nine parts ---

std::string Picture()
{
    std::string objects = Numbered("image", "part", 9, 700, 600);
    const CPointF buttons[] = {{179, 179}, {335, 179}, {179, 337}, {335, 337}};
    for (int button = 0; button < 4; ++button)
        objects +=
            Object("image", "button" + std::to_string(button + 1), buttons[button].x, buttons[button].y);
    return objects;
}

// Lists the cell of each part in part order, so the expected vectors below read "part i is on cell
// v[i]".
std::vector<int> PartCells(const game::CMovingBoardPartsGame& picture)
{
    std::vector<int> cells;
    for (int part = 0; part < game::CMovingBoardPartsGame::kParts; ++part)
        cells.push_back(picture.GetPartCell(part));
    return cells;
}

TEST_F(BoardPuzzleTest, PictureBlocksTurnClockwise)
{
    auto* picture = Start<game::CMovingBoardPartsGame>("m07_board_move", Picture());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(Find("part5")->GetPosition(), CPointF(101, 100));
    EXPECT_FALSE(IsShown("button1"));
    // A press 25 units from a button's centre misses.
    EXPECT_FALSE(Click(CPointF(179 + 25, 179)));
    EXPECT_FALSE(picture->IsTurning());
    // After 496 ms the turn is under way and the top-left part is about half a step across. The
    // press on a second button is not taken, and 512 ms more end the turn.
    EXPECT_FALSE(Click(CPointF(179 + 24, 179), 496));
    EXPECT_TRUE(picture->IsTurning());
    EXPECT_TRUE(IsShown("button1"));
    // Half way the top-left part is half a step right of its cell.
    EXPECT_NEAR(Find("part5")->GetPosition().x, 101 + 78, 1.0f);
    EXPECT_FALSE(Click(CPointF(335, 179)));
    Play(512);
    EXPECT_EQ(PartCells(*picture), (std::vector<int>{2, 3, 8, 6, 1, 4, 0, 5, 7}));
    EXPECT_FALSE(IsShown("button1"));
    for (int turn = 0; turn < 3; ++turn)
        Click(CPointF(179, 179), 1100, 50);
    EXPECT_EQ(PartCells(*picture), (std::vector<int>{2, 4, 8, 6, 0, 1, 3, 5, 7}));
    EXPECT_EQ(Host().CountSound("locations_m07_library_parts_rotate"), 4);
}

TEST_F(BoardPuzzleTest, PictureSolvedWithinASecondStoresABestTimeOf1)
{
    const std::vector<int> buttons = mvtest::SolveBoardParts();
    ASSERT_FALSE(buttons.empty());
    // With move_time 10, the 16 ms after each press end every turn before the next one.
    auto* picture = Start<game::CMovingBoardPartsGame>("m07_board_move", Picture(), {{"move_time", "10"}});
    ASSERT_NE(picture, nullptr);
    const CPointF points[] = {{179, 179}, {335, 179}, {179, 337}, {335, 337}};
    for (int button : buttons)
        Click(points[button - 1], 16);
    EXPECT_EQ(PartCells(*picture), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // With every part on its own cell, the profile's a7 already holds a best time of 1, yet the
    // puzzle counts as solved only after the speed achievement is dismissed.
    EXPECT_FALSE(picture->IsSolved());
    EXPECT_EQ(Host().m_Profile["a7"], 1);
    EndAchievement();
    EXPECT_TRUE(picture->IsSolved());
}

TEST_F(BoardPuzzleTest, LeavingMidMoveGivesTheHudBack)
{
    auto* picture = Start<game::CMovingBoardPartsGame>("m07_board_move", Picture());
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(Host().m_HintVisible);
    Click(CPointF(179, 179), 100);
    EXPECT_TRUE(picture->IsTurning());
    // Showing another scene while the turn is under way gives the hint back and unlocks the cursor
    // after one frame.
    m_Level.Show("hall");
    m_Level.Frame();
    EXPECT_TRUE(Host().m_HintVisible);
    EXPECT_FALSE(mv::gui::CCursorManager::Instance().IsLocked());
}

} // namespace
