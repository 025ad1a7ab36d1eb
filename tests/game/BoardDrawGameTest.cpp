// The chalk board: points selected and joined by lines that fade in, the sponge wiping them, and
// the figure that finishes the puzzle.

#include "game/minigames/puzzles/BoardDrawGame.h"
#include "quest/ImageObject.h"
#include "tests/game/ConservatoryPuzzleLevel.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{

using mv::core::CPoint;
using mv::core::CPointF;
using mvtest::CConservatoryPuzzleTest;

// Point k of the figure (from 1) is kPoints[k - 1], shown as object "pointk"; a press counts as on
// a point within point_dist (15) of these centres, so (110, 110), about 14.1 away, selects point
// 1.
const CPoint kPoints[] = {{100, 100}, {200, 100}, {300, 100}, {100, 200}, {200, 200}, {300, 200}, {200, 300}};
// The figure: points (from 1) 1-5, 2-4, 3-4, 5-7 and 6-7.
const int kFigure[][2] = {{0, 4}, {1, 3}, {2, 3}, {4, 6}, {5, 6}};
constexpr const char* kCompletedSound = "gui_mini_game_completed";

class BoardDrawGameTest : public CConservatoryPuzzleTest
{
protected:
    // Builds seven 20x20 points, one chalk line image for every pair of points and the three press
    // areas, then opens the board; m_Board stays null when the puzzle is not a CBoardDrawGame.
    void OpenBoard(bool withStrokeLength = true)
    {
        AddTexture("chalk_point", 20, 20, 0xFFFFFFFFu);
        AddTexture("chalk_line", 4, 64, 0xFFFFFFFFu);
        std::string objects;
        for (int i = 0; i < 7; ++i)
            objects += Image("point" + std::to_string(i + 1), "chalk_point", float(kPoints[i].x),
                             float(kPoints[i].y), 20, 20);
        // 21 lines, one per pair of the seven points (7 × 6 / 2); they are all placed at 0, 0 and
        // the game sets their place, length and angle.
        for (int n = 1; n <= 21; ++n)
        {
            char id[16];
            std::snprintf(id, sizeof(id), "line_%02d", n);
            objects += Image(id, "chalk_line", 0, 0, 4, 64);
        }
        objects += Rectangle("area_for_clear", 400, 20, 80, 60) + Rectangle("area_back", 0, 450, 512, 62) +
                   Rectangle("area_fake", 0, 0, 10, 10) +
                   "<clip id=\"sponge_anim\" guid=\"sponge_anim\" clip_id=\"none\" offset=\"440 50\"/>\n";
        // point_scale 1.5 makes a selected 20-wide point swell to 30; anim_time is left out to
        // test the default stroke length.
        std::vector<std::pair<std::string, std::string>> arguments = {{"point_dist", "15"},
                                                                      {"point_scale", "1.5"}};
        if (withStrokeLength)
            arguments.push_back({"anim_time", "300"});
        Open(objects, "m04_board", arguments);
        m_Board = PuzzleAs<game::CBoardDrawGame>();
        ASSERT_NE(m_Board, nullptr);
    }

    // LineIndex gives the pair's zero-based slot, and the ids run from line_01, hence the + 1; the
    // cast holds because every line is built with Image.
    qe::CImageObject* Line(int i, int j) const
    {
        char id[16];
        std::snprintf(id, sizeof(id), "line_%02d", game::CBoardDrawGame::LineIndex(i, j) + 1);
        return static_cast<qe::CImageObject*>(Object(id));
    }
    // 0 while a line is undrawn, 255 once its stroke has finished.
    int Alpha(int i, int j) const { return Line(i, j)->GetColor().a; }
    CPointF PointSize(int i) const { return Object(("point" + std::to_string(i + 1)).c_str())->GetSize(); }
    // Two presses, each followed by the stroke's time.
    void Stroke(int i, int j)
    {
        // The tests see a point fully swelled 14 frames after its press, so 15 frames leave one to
        // spare before the second press.
        ASSERT_TRUE(Click(kPoints[i].x, kPoints[i].y));
        Frames(15);
        ASSERT_TRUE(Click(kPoints[j].x, kPoints[j].y));
        // A solved board goes with its block on the frame after.
        for (int frame = 0; frame < 15 && !m_Board->IsSolved(); ++frame)
            Frames(1);
    }

    game::CBoardDrawGame* m_Board = nullptr;
};

TEST_F(BoardDrawGameTest, EveryLineLiesInvisibleBetweenItsPoints)
{
    OpenBoard();
    qe::CImageObject* line = Line(0, 1);
    EXPECT_EQ(line->GetPosition(), CPointF(150, 100));
    EXPECT_EQ(line->GetSize(), CPointF(4, 100));
    EXPECT_FLOAT_EQ(line->GetAngle(), 1.5707963267948966f);
    EXPECT_EQ(line->GetColor().a, 0);
    EXPECT_EQ(line->GetFlags(), qe::kObjectDisabled);
    EXPECT_EQ(Line(1, 6)->GetPosition(), CPointF(200, 200));
    EXPECT_FLOAT_EQ(Line(1, 6)->GetAngle(), 3.1415927f);
    EXPECT_EQ(Object("point3")->GetFlags(), qe::kObjectDisabled);
    EXPECT_TRUE(Host().m_HintLocked);
    EXPECT_FALSE(Host().m_InventoryActive) << "frozen while the board is up";
}

// Swelling grows the size from 20 to 20 × 1.5 over the 300 ms stroke, so after 140 ms it is 20 ×
// (1 + 0.5 × 140 / 300); a line's alpha follows the same fraction, int(140 / 300 × 255) = 119.
TEST_F(BoardDrawGameTest, APointSwellsALineFadesInAndPressesWaitMeanwhile)
{
    OpenBoard();
    EXPECT_FALSE(Press(450, 300)) << "nothing there";
    EXPECT_EQ(Host().m_Said, std::vector<int>{252});
    EXPECT_FALSE(Press(250, 480)) << "the way back is the scene's";
    EXPECT_TRUE(Press(440, 50)) << "the sponge with nothing to wipe";
    EXPECT_EQ(m_Board->GetState(), game::CBoardDrawGame::kIdle);

    ASSERT_TRUE(Click(110, 110)) << "within 15 of point 1";
    EXPECT_EQ(m_Board->GetState(), game::CBoardDrawGame::kSelecting);
    EXPECT_EQ(Host().CountSound("locations_m04_observatory_chalk_draw_point"), 1);
    Frames(6);
    EXPECT_FLOAT_EQ(PointSize(0).x, 20.0f * (1.0f + 0.5f * 140.0f / 300.0f));
    EXPECT_TRUE(Press(450, 300)) << "busy: kept for when the point has swelled";
    EXPECT_EQ(Host().m_Said, std::vector<int>{252}) << "not taken while the point swells";
    Frames(8);
    EXPECT_EQ(m_Board->GetState(), game::CBoardDrawGame::kSelected);
    EXPECT_EQ(Host().m_Said, (std::vector<int>{252, 252})) << "taken once it has swelled";
    EXPECT_FLOAT_EQ(PointSize(0).x, 30.0f);
    // Pressing the selected point again neither deselects it nor starts a stroke.
    EXPECT_TRUE(Click(100, 100)) << "the selected point again";
    EXPECT_EQ(m_Board->GetState(), game::CBoardDrawGame::kSelected);

    ASSERT_TRUE(Click(200, 100));
    EXPECT_EQ(m_Board->GetState(), game::CBoardDrawGame::kDrawing);
    EXPECT_EQ(Host().CountSound("locations_m04_observatory_chalk_draw"), 1);
    Frames(6);
    EXPECT_EQ(Alpha(0, 1), int(140.0f / 300.0f * 255.0f));
    Frames(8);
    EXPECT_EQ(Alpha(0, 1), 255);
    EXPECT_FLOAT_EQ(PointSize(0).x, 20.0f);
    // Links have no direction, so 1–0 is the line drawn as 0–1; the finished stroke also clears
    // the selection and shrinks point 1 back to 20.
    EXPECT_TRUE(m_Board->IsLinked(1, 0));
    EXPECT_EQ(m_Board->GetSelected(), -1);

    // A point already joined to the selected one draws nothing.
    ASSERT_TRUE(Click(200, 100));
    Frames(15);
    EXPECT_TRUE(Click(100, 100));
    EXPECT_EQ(m_Board->GetState(), game::CBoardDrawGame::kSelected);
}

// Point 1 is joined to the other six, so it offers nothing (13, as over bare board), while an
// unjoined point shows 12.
TEST_F(BoardDrawGameTest, TheCursorTellsWhatAPressWouldDo)
{
    OpenBoard();
    for (int j = 1; j < 7; ++j)
        Stroke(0, j);
    const auto cursorAt = [this](int x, int y)
    {
        Move(x, y);
        Frames(1);
        return Cursor();
    };
    EXPECT_EQ(cursorAt(100, 100), 13) << "joined to all six";
    // The press either goes unhandled or leaves the board idle; no selection may start on a fully
    // joined point.
    EXPECT_FALSE(Click(100, 100) && m_Board->GetState() != game::CBoardDrawGame::kIdle);
    EXPECT_EQ(m_Board->GetState(), game::CBoardDrawGame::kIdle);
    EXPECT_EQ(cursorAt(200, 100), 12);
    EXPECT_EQ(cursorAt(440, 50), 101) << "lines to wipe";
    EXPECT_EQ(cursorAt(250, 480), 4);
    EXPECT_EQ(cursorAt(450, 300), 13);
    ASSERT_TRUE(Click(200, 100));
    Frames(15);
    EXPECT_EQ(cursorAt(100, 100), 13) << "already joined to the selected point";
    EXPECT_EQ(cursorAt(300, 100), 12);
}

// Point 3 is selected before the sponge, so the wipe must also shrink it to 20 and clear the
// selection.
TEST_F(BoardDrawGameTest, TheSpongeWipesTheBoardAndShrinksASelectedPoint)
{
    OpenBoard();
    Stroke(0, 1);
    ASSERT_TRUE(Click(300, 100));
    Frames(15);
    EXPECT_TRUE(Click(440, 50));
    EXPECT_EQ(Host().CountSound("locations_m04_observatory_sponge"), 1);
    Frames(1);
    EXPECT_EQ(Alpha(0, 1), 0) << "a sponge clip of no length wipes at once";
    EXPECT_FLOAT_EQ(PointSize(2).x, 20.0f);
    EXPECT_FALSE(m_Board->IsLinked(0, 1));
    EXPECT_EQ(m_Board->GetSelected(), -1);
    EXPECT_EQ(m_Board->GetState(), game::CBoardDrawGame::kIdle);
}

// Stroke waits for the solve, so by the last figure line IsSolved and the completion sound are
// already set.
TEST_F(BoardDrawGameTest, TheFigureFinishesWithTheCompletionSoundAndFreesTheHud)
{
    OpenBoard();
    // A line beside the figure must be wiped first.
    Stroke(0, 1);
    ASSERT_TRUE(Click(440, 50));
    Frames(1);
    for (const auto& line : kFigure)
        Stroke(line[0], line[1]);
    EXPECT_TRUE(m_Board->IsSolved());
    EXPECT_EQ(Host().CountSound(kCompletedSound), 1);
    EXPECT_TRUE(Host().m_InventoryActive);
    EXPECT_FALSE(Host().m_HintLocked);
    EXPECT_EQ(m_Board->GetHintTarget(""), Object("area_fake"));
}

// Showing another scene gives the inventory back and returning freezes it again; Solve frees it
// too but plays no completion sound.
TEST_F(BoardDrawGameTest, ASkipIsSilentAndLeavingFreesTheInventory)
{
    OpenBoard();
    m_Level.Show("hall");
    EXPECT_TRUE(Host().m_InventoryActive);
    EXPECT_EQ(m_Board->GetHintTarget(""), Object("area_fake")) << "always the fake area";
    m_Level.Show("board");
    EXPECT_FALSE(Host().m_InventoryActive);
    m_Board->Solve();
    EXPECT_TRUE(Host().m_InventoryActive);
    EXPECT_EQ(Host().CountSound(kCompletedSound), 0);
}

// The missing argument is logged by name and the stroke length falls back to 300.
TEST_F(BoardDrawGameTest, WithoutAStrokeLengthStrokesTakeThreeHundredMilliseconds)
{
    mvtest::CLogCapture log;
    OpenBoard(false);
    EXPECT_FLOAT_EQ(m_Board->GetStrokeLength(), 300.0f);
    EXPECT_NE(log.Text().find("anim_time"), std::string::npos);
}

} // namespace
