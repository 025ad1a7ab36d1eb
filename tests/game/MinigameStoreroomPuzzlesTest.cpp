// The storeroom's puzzles, each carried and put down by presses: wires on a rack, jammed planks,
// toy soldiers, a colour sudoku, scales and stone tiles.

#include "game/minigames/puzzles/MinigameSolders.h"
#include "game/minigames/puzzles/PlitkiBonusMinigame.h"
#include "game/minigames/puzzles/ProvodaGame.h"
#include "game/minigames/puzzles/SkeletonGame.h"
#include "game/minigames/puzzles/SudokuMinigame.h"
#include "game/minigames/puzzles/WeightsMinigames.h"
#include "graphics/CursorManager.h"
#include "quest/ImageObject.h"
#include "tests/game/ConservatoryPuzzleLevel.h"
#include "tests/game/StoreroomPuzzleSearch.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

using mv::core::CPoint;
using mv::core::CPointF;
using mvtest::kCompletedSound;

// The recharging hint button's corner and the hint-text button, in design units.
const CPoint kHintButton(1366 - 20, 768 - 20);

// Fixture for the storeroom puzzles, built on the conservatory fixture's Open, Click, Press, Move,
// Frames and level. It adds one 8 by 8 texture plus helpers that place images, read positions and
// carry pieces with two presses.
class StoreroomPuzzleTest : public mvtest::CConservatoryPuzzleTest
{
protected:
    // Every piece image shares this texture; Piece gives each image its own width and height.
    void SetUp() override { AddTexture("piece", 8, 8, 0xFF808080u); }
    // Every storeroom object is such an image, and each puzzle finds and moves it by its id.
    static std::string Piece(const std::string& id, float x, float y, float w, float h)
    {
        return Image(id, "piece", x, y, w, h);
    }
    // Returns where the puzzle last placed the object with that id.
    CPointF Position(const char* id) const { return Object(id)->GetPosition(); }
    // Rounds each coordinate to the nearest whole unit, halves away from zero: (60.5, 121) becomes
    // (61, 121). This lets a press be aimed at a half-unit position.
    static CPoint At(const CPointF& point)
    {
        return CPoint(int(std::lround(point.x)), int(std::lround(point.y)));
    }
    // Takes the piece at `from` and puts it down at `to`; the press results.
    std::pair<bool, bool> Carry(const CPoint& from, const CPoint& to)
    {
        // The cursor manager gets each point as well as the press and the move, so the carried
        // piece is already at `to` when the frame runs and the second press puts it down.
        Pointer(from);
        // Each puzzle returns its own press results: a soldier's take reports false while a stone
        // tile's reports true, so the pair is checked per puzzle.
        const bool taken = Click(from.x, from.y);
        Pointer(to);
        Move(to.x, to.y);
        Frames(1);
        const bool put = Click(to.x, to.y);
        return {taken, put};
    }
    // Where the cursor manager sees the pointer: a piece carried on the cursor follows it there.
    static void Pointer(const CPoint& point) { mv::gui::CCursorManager::Instance().SetMousePosition(point); }
    // An object counts as shown when it lacks kObjectHidden.
    bool IsShown(const char* id) const { return !Object(id)->HasFlags(qe::kObjectHidden); }
};

// Soldiers

const CPointF kFeet[] = {{94, 325}, {199, 352}, {302, 334}, {406, 315}, {510, 343}, {615, 307}};

// Six toy soldiers stand on six places. Each place's shadow sits at its foot point in kFeet, and
// the puzzle sets each soldier's 150-high image 75 above the foot of its place.
class StoreroomSoldersTest : public StoreroomPuzzleTest
{
protected:
    game::CMinigameSolders* OpenShelf()
    {
        std::string objects;
        for (int n = 1; n <= 6; ++n)
        {
            const std::string id = "soldat_" + std::to_string(n);
            objects +=
                Piece(id, 0, 0, 40, 150) + Piece(id + "_shadow", kFeet[n - 1].x, kFeet[n - 1].y, 40, 10);
        }
        // The board scene is 700 by 512, so a press past x 700 falls beside it.
        Open(objects, "m19_solders", {}, "700 512");
        return PuzzleAs<game::CMinigameSolders>();
    }
    // The point 50 above a place's foot: place 0 gives (94, 275), inside place 0's span of 125 < y
    // < 325.
    static CPoint PlacePoint(int place) { return CPoint(int(kFeet[place].x), int(kFeet[place].y) - 50); }
};

TEST_F(StoreroomSoldersTest, APutSwapsWithThePlaceUnderItOrSendsTheSoldierHome)
{
    auto* puzzle = OpenShelf();
    ASSERT_NE(puzzle, nullptr);
    // start[p] is the soldier standing on place p. Soldier 4 (soldat_5) on place 0 stands at (94,
    // 250), 75 above the foot at (94, 325).
    const int start[] = {4, 3, 1, 0, 5, 2};
    for (int place = 0; place < 6; ++place)
        EXPECT_EQ(puzzle->GetSoldierOn(place), start[place]);
    EXPECT_EQ(Position("soldat_5"), CPointF(94, 250));
    EXPECT_FALSE(Press(20, 20)) << "nothing there";

    // Place 1 takes 64 < x < 124 and 125 < y < 325.
    struct SCase
    {
        CPoint drop;
        int soldierOnPlace1;
        const char* why;
    };
    // Every case takes the soldier on place 0 from (94, 275). The first three send it home. The
    // last swaps it with soldier 0 on place 3 (x 406), which the checks after the loop depend on.
    const SCase cases[] = {
        {{64, 200}, 4, "on the left border: no place"},
        {{65, 200}, 4, "its own place"},
        {{94, 325}, 4, "on the foot line: no place"},
        {{406, 200}, 0, "place 4: swapped"},
    };
    // In each case the take reports false and the put true, and place 0's shadow shows again.
    for (const SCase& c : cases)
    {
        const auto [taken, put] = Carry(PlacePoint(0), c.drop);
        EXPECT_FALSE(taken) << c.why;
        EXPECT_TRUE(put) << c.why;
        EXPECT_EQ(puzzle->GetSoldierOn(0), c.soldierOnPlace1) << c.why;
        EXPECT_TRUE(IsShown("soldat_1_shadow")) << c.why;
        EXPECT_FALSE(CursorLocked()) << c.why;
    }
    EXPECT_EQ(Position("soldat_1"), CPointF(94, 250));
    // Soldier 4 is now on place 3: the foot y of 315 less 75 gives 240.
    EXPECT_EQ(Position("soldat_5"), CPointF(406, 240));
    // Each of the four carries plays one take sound and one put sound.
    EXPECT_EQ(Host().CountSound("locations_m19_doc_office_soldier_take"), 4);
    EXPECT_EQ(Host().CountSound("locations_m19_doc_office_soldier_put"), 4);

    // A carried soldier is lifted and hides the shadow of its place.
    EXPECT_FALSE(Click(PlacePoint(1).x, PlacePoint(1).y));
    // Place 1 holds soldier 3 (soldat_4), whose home is (199, 352 - 75 = 277); once taken, it sits
    // 2 right and 4 up.
    EXPECT_EQ(Position("soldat_4"), CPointF(201, 273));
    // The shadow that hides is place 1's (soldat_2_shadow), not soldat_4_shadow, because shadows
    // belong to places.
    EXPECT_FALSE(IsShown("soldat_2_shadow"));
    EXPECT_TRUE(CursorLocked());
}

TEST_F(StoreroomSoldersTest, CarryingOutOfTheShelfPutsDownAtTheCarryPointAndLeavingPutsHome)
{
    auto* puzzle = OpenShelf();
    ASSERT_NE(puzzle, nullptr);
    // Soldier 4 is taken from place 0. The frame at (406, 270) is its last point inside the shelf,
    // within place 3's span. The frame at x 720, beyond the 700-wide scene, drops it there without
    // a press, swapping it with place 3's soldier.
    ASSERT_FALSE(Click(PlacePoint(0).x, PlacePoint(0).y));
    Move(406, 270);
    Frames(1);
    Move(720, 270);
    Frames(1);
    EXPECT_FALSE(CursorLocked());
    EXPECT_EQ(puzzle->GetSoldierOn(3), 4) << "dropped where it last was inside: place 4";

    // Place 1 still holds soldier 3, since the drop only swapped places 0 and 3.
    ASSERT_FALSE(Click(PlacePoint(1).x, PlacePoint(1).y));
    // A press beside the shelf's scene is the close-up's (its way out), not a put-down.
    EXPECT_FALSE(Press(900, 300));
    EXPECT_TRUE(CursorLocked());
    m_Level.Show("hall");
    EXPECT_FALSE(CursorLocked());
    EXPECT_TRUE(IsShown("soldat_2_shadow"));
    // Leaving while carrying sends soldier 3 back to place 1 and shows that place's shadow again.
    EXPECT_EQ(Position("soldat_4"), CPointF(199, 277));
    m_Level.Show("board");
    EXPECT_FALSE(Click(PlacePoint(1).x, PlacePoint(1).y)) << "taken again after coming back";
}

TEST_F(StoreroomSoldersTest, LiningUpByClicksSolvesAfterTheAchievementAndAReadyHintPutsTheCarriedOneBack)
{
    auto* puzzle = OpenShelf();
    ASSERT_NE(puzzle, nullptr);
    // Places 0 to 4 are filled in turn by carrying the wanted soldier from its current place.
    // Filled places are never touched again, so the soldier is always found at or right of
    // `place`. The sixth soldier then ends on place 5.
    for (int place = 0; place < 5; ++place)
    {
        int from = place;
        while (puzzle->GetSoldierOn(from) != place)
            ++from;
        if (from != place)
            Carry(PlacePoint(from), PlacePoint(place));
    }
    // The last put solves the puzzle, which then waits with the achievement showing. IsSolved
    // therefore stays false and a press at place 0 takes nothing.
    EXPECT_EQ(Host().m_SpeedAchievements, 1);
    EXPECT_FALSE(puzzle->IsSolved());
    EXPECT_FALSE(Press(PlacePoint(0).x, PlacePoint(0).y)) << "waiting: no pick-up";
    Host().m_AchievementShowing = false;
    // A frame after the achievement ends completes the solve, and the completed sound plays once.
    Frames(1);
    EXPECT_TRUE(puzzle->IsSolved());
    EXPECT_EQ(Host().CountSound(kCompletedSound), 1);
}

// The skip lines every soldier up on his own place, the carried one too.
TEST_F(StoreroomSoldersTest, AReadyHintPressWhileCarryingSolvesWithTheSoldiersLinedUpAndTheCursorFree)
{
    auto* puzzle = OpenShelf();
    ASSERT_NE(puzzle, nullptr);
    Host().m_QuickHint = true;
    // Place 2 starts with soldier 1 (soldat_2), whose home is place 1 at (199, 277).
    ASSERT_FALSE(Click(PlacePoint(2).x, PlacePoint(2).y));
    // With m_QuickHint set, the press on the hint corner returns true and solves at once. It also
    // releases the carried soldier, which stands on place 1.
    EXPECT_TRUE(Press(kHintButton.x, kHintButton.y));
    EXPECT_TRUE(puzzle->IsSolved());
    EXPECT_FALSE(CursorLocked());
    EXPECT_TRUE(IsShown("soldat_3_shadow"));
    EXPECT_EQ(Position("soldat_2"), CPointF(199, 277));
    for (int place = 0; place < game::CMinigameSolders::kPlaces; ++place)
        EXPECT_EQ(puzzle->GetSoldierOn(place), place);
}

// Colour sudoku

const char* const kSudokuPrefixes[] = {"blue_", "red_", "green_", "cyan_", "yellow_", "violet_"};
// The starting board, row by row. A letter's place in "BRGCYV" gives the colour index 0 to 5, and
// the digit gives the number 1 to 6, which the puzzle reports zero-based. A lowercase letter marks
// a hole with no piece.
const char* const kSudokuStart[6][6] = {
    {"B1", "B5", "b4", "B2", "G3", "G5"}, {"R2", "B3", "B6", "G4", "g2", "G1"},
    {"R6", "R5", "R1", "y5", "G6", "C2"}, {"R4", "r3", "Y6", "Y3", "Y4", "C6"},
    {"V2", "V6", "Y1", "Y2", "C4", "c1"}, {"v1", "V3", "V4", "V5", "C3", "C5"}};

class StoreroomSudokuTest : public StoreroomPuzzleTest
{
protected:
    game::CSudokuMinigame* OpenBoard(const std::string& missing = "")
    {
        std::string objects;
        for (int row = 0; row < 6; ++row)
            for (int column = 0; column < 6; ++column)
            {
                const char* cell = kSudokuStart[row][column];
                // Lowercase letters are all at or above 'a', and uppercase letters all below it.
                if (cell[0] >= 'a')
                    continue;
                const int colour = int(std::string("BRGCYV").find(cell[0]));
                // For example, "G3" gives colour 2 and the id "green_3".
                const std::string id = kSudokuPrefixes[colour] + std::string(1, cell[1]);
                // The one id passed in is also left out, which makes one more hole.
                if (id != missing)
                    objects += Piece(id, CellCentre(row, column).x, CellCentre(row, column).y, 76, 76);
            }
        Open(objects, "m29_sudoku", {}, "700 512");
        return PuzzleAs<game::CSudokuMinigame>();
    }
    // Cells are 80 units apart from (113, 19). Row 0, column 0 centres at (153, 59), and column 5
    // spans x 513 to 593.
    static CPoint CellCentre(int row, int column)
    {
        return CPoint(113 + 80 * column + 40, 19 + 80 * row + 40);
    }
};

TEST_F(StoreroomSudokuTest, APieceChangesPlacesOnlyWithAPieceOfItsColourAndTheBoardEdgesAreExact)
{
    auto* puzzle = OpenBoard();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_FALSE(puzzle->IsRowsSolved()) << "row 0 holds two 5s";
    // The b4 cell is a hole.
    EXPECT_EQ(puzzle->GetPiece(0, 2), nullptr);
    // Column edges: x 112.5 is column 0 and 112 none; the scene points are whole here.
    EXPECT_FALSE(Press(112, 59));
    // x 113 is column 0's left edge, so blue_1 is taken. x 593 lies just past column 5's right
    // edge, off the board, so the piece goes home.
    const auto [taken, put] = Carry({113, 59}, {593, 59});
    EXPECT_FALSE(taken);
    EXPECT_TRUE(put);
    // blue_1 has colour 0 and number 0, which is its 1 counted zero-based.
    EXPECT_EQ(puzzle->GetNumber(0, 0), 0) << "dropped off the board: home";

    struct SCase
    {
        CPoint from, to;
        int row, column, number;
        const char* why;
    };
    // The cases run in order on whatever stands at (0, 0). After the third case, blue_6 (number 5)
    // is there and blue_1 is at row 1, column 2.
    const SCase cases[] = {
        {CellCentre(0, 0), CellCentre(0, 4), 0, 0, 0, "green: home"},
        {CellCentre(0, 0), CellCentre(0, 2), 0, 0, 0, "a hole: home"},
        {CellCentre(0, 0), CellCentre(1, 2), 0, 0, 5, "blue 6: swapped"},
        {CellCentre(0, 0), {592, 59}, 0, 0, 5, "column 5 is green: home"},
    };
    for (const SCase& c : cases)
    {
        Carry(c.from, c.to);
        EXPECT_EQ(puzzle->GetNumber(c.row, c.column), c.number) << c.why;
        // Every case leaves a blue piece at (0, 0).
        EXPECT_EQ(puzzle->GetColour(c.row, c.column), 0) << c.why;
    }
    EXPECT_EQ(Position("blue_6"), CPointF(153, 59));
    // CellCentre(1, 2) is (313, 139).
    EXPECT_EQ(Position("blue_1"), CPointF(313, 139));
    // Five carries play the sound ten times, twice per carry.
    EXPECT_EQ(Host().CountSound("locations_m14_garden_hog_place_fish"), 10);
}

TEST_F(StoreroomSudokuTest, AMissingPictureLeavesAHoleThatNothingPicksOrTakes)
{
    // With blue_3 left out, cell (1, 1), which holds B3, becomes a hole.
    auto* puzzle = OpenBoard("blue_3");
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->GetPiece(1, 1), nullptr);
    EXPECT_FALSE(Press(CellCentre(1, 1).x, CellCentre(1, 1).y));
    EXPECT_FALSE(CursorLocked());
    // A blue piece carried onto that hole goes home, so (0, 0) keeps number 0.
    Carry(CellCentre(0, 0), CellCentre(1, 1));
    EXPECT_EQ(puzzle->GetNumber(0, 0), 0);
    EXPECT_EQ(Position("blue_1"), CPointF(153, 59));
}

TEST_F(StoreroomSudokuTest, SolvedByClicksAlongASearchedBoardWhateverTheColumnsHold)
{
    auto* puzzle = OpenBoard();
    ASSERT_NE(puzzle, nullptr);
    // The puzzle's colours, holes and numbers are read out and passed to SolveColourRows. On
    // success, its numbers are the goal the carries below follow.
    mvtest::SColourBoard colours{}, numbers{};
    mvtest::SHoles holes{};
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 6; ++column)
        {
            colours[row][column] = puzzle->GetColour(row, column);
            holes[row][column] = puzzle->GetPiece(row, column) == nullptr;
            numbers[row][column] = puzzle->GetNumber(row, column);
        }
    ASSERT_TRUE(mvtest::SolveColourRows(colours, holes, numbers));
    for (int cell = 0; cell < 36; ++cell)
    {
        const int row = cell / 6;
        const int column = cell % 6;
        // Cells are filled in reading order. For each cell, later cells are searched for a piece
        // of the same colour holding the wanted number, since only same-coloured pieces swap. Each
        // swap touches only the current cell and a later one, so filled cells stay filled, and the
        // search stops once the cell holds its number.
        for (int other = cell + 1; other < 36 && puzzle->GetNumber(row, column) != numbers[row][column];
             ++other)
        {
            const int r = other / 6;
            const int c = other % 6;
            if (!holes[r][c] && colours[r][c] == colours[row][column] &&
                puzzle->GetNumber(r, c) == numbers[row][column])
                Carry(CellCentre(r, c), CellCentre(row, column));
        }
    }
    // The rows are solved before the wait; IsSolved also needs the achievement to end and a frame
    // to run.
    EXPECT_TRUE(puzzle->IsRowsSolved());
    EXPECT_EQ(Host().m_SpeedAchievements, 1);
    Host().m_AchievementShowing = false;
    Frames(1);
    EXPECT_TRUE(puzzle->IsSolved());
}

// Scales

const CPointF kWeightPlaces[] = {{60, 141}, {141, 141}, {226, 141}, {473, 141}, {558, 141}, {640, 141},
                                 {60, 377}, {141, 378}, {226, 378}, {473, 378}, {558, 378}, {640, 377}};
// These are the resting heights of stands 1 to 4, used as their starting y.
const float kPanRest[] = {164.0f, 160.5f, 397.5f, 397.0f};

class StoreroomWeightsTest : public StoreroomPuzzleTest
{
protected:
    // Twelve 41 by 40 weights start at the origin. The puzzle puts each on its place with its
    // shadow 3 right and 5 up, as weight_7 and weight_7_shadow show below.
    game::CWeightsMinigames* OpenScales()
    {
        std::string objects;
        for (int n = 1; n <= 12; ++n)
        {
            const std::string id = "weight_" + std::to_string(n);
            objects += Piece(id, 0, 0, 41, 40) + Piece(id + "_shadow", 3, -5, 40, 10);
        }
        // Stands 1 and 3 sit on the left near x 175, and stands 2 and 4 on the right at 517.
        const float panX[] = {175.5f, 517, 175, 517};
        for (int pan = 0; pan < 4; ++pan)
            objects += Piece("stand_" + std::to_string(pan + 1), panX[pan], kPanRest[pan], 200, 20);
        Open(objects, "m27_weights", {}, "700 512");
        return PuzzleAs<game::CWeightsMinigames>();
    }
    // Returns the rounded position of the weight now on `place`.
    CPoint WeightOn(const game::CWeightsMinigames& puzzle, int place) const
    {
        return At(puzzle.GetWeight(puzzle.GetWeightOn(place))->GetPosition());
    }
    float PanHeight(int pan) const { return Position(("stand_" + std::to_string(pan + 1)).c_str()).y; }
    void Swap(game::CWeightsMinigames& puzzle, int from, int to)
    {
        const CPoint target = WeightOn(puzzle, to);
        Carry(WeightOn(puzzle, from), target);
        // 55 frames let a started pan move finish before the next carry, since a press is refused
        // while the pans move.
        Frames(55);
    }
};

TEST_F(StoreroomWeightsTest, ASwapMovesThePansToTheirNewHeightsAndWeightsRideAlong)
{
    auto* puzzle = OpenScales();
    ASSERT_NE(puzzle, nullptr);
    // The pan masses start at 54, 58, 70 and 38.
    const int start[] = {54, 58, 70, 38};
    for (int pan = 0; pan < 4; ++pan)
        EXPECT_EQ(puzzle->GetPanMass(pan), start[pan]);
    // x keeps the half unit an odd width leaves: 60 + (20.5 - 20).
    EXPECT_EQ(Position("weight_7"), CPointF(60.5f, 121));
    EXPECT_EQ(Position("weight_7_shadow"), CPointF(63.5f, 116));

    // The weight on place 0 is swapped with the one on place 3.
    const auto [taken, put] = Carry(WeightOn(*puzzle, 0), WeightOn(*puzzle, 3));
    EXPECT_FALSE(taken);
    EXPECT_TRUE(put);
    EXPECT_TRUE(puzzle->IsMoving());
    EXPECT_EQ(Host().CountSound("locations_m27_experiments_room_minigame_scales"), 1);
    EXPECT_FALSE(Press(WeightOn(*puzzle, 1).x, WeightOn(*puzzle, 1).y)) << "no press while the pans move";
    // After 25 of the frames, pan 0 is between its rest height of 164 and its target of 194; 55
    // frames in all end the move.
    Frames(25);
    EXPECT_GT(PanHeight(0), 164.0f);
    EXPECT_LT(PanHeight(0), 194.0f);
    Frames(30);
    EXPECT_FALSE(puzzle->IsMoving());
    // Each stand ends 30 units from its start: stands 1 and 3 go down, stands 2 and 4 go up.
    const float targets[] = {194, 130.5f, 427.5f, 367};
    for (int pan = 0; pan < 4; ++pan)
        EXPECT_FLOAT_EQ(PanHeight(pan), targets[pan]) << pan;
    // Weight 11 now on place 0 rides 30 lower with pan 0.
    EXPECT_EQ(Position("weight_11"), CPointF(60.5f, 151));
}

TEST_F(StoreroomWeightsTest, APutOnItsOwnPlaceStartsNoMoveButSoundsWhenThePansAreOff)
{
    auto* puzzle = OpenScales();
    ASSERT_NE(puzzle, nullptr);
    // The weight on place 4 is taken. The second click, 2 right and 4 up from it, lands on the
    // carried weight itself, not on a place, yet the put still returns true.
    const CPoint own = WeightOn(*puzzle, 4);
    EXPECT_FALSE(Click(own.x, own.y));
    EXPECT_TRUE(Click(own.x + 2, own.y - 4)) << "onto its own weight: not a place";
    EXPECT_FALSE(puzzle->IsMoving());
    EXPECT_EQ(Host().CountSound("locations_m27_experiments_room_minigame_scales"), 1) << "54 against 58";
    EXPECT_FLOAT_EQ(PanHeight(0), 164.0f);
    // No move starts, so pan 0 stays at 164, and the weight_place sound counts twice across the
    // two clicks.
    EXPECT_EQ(Host().CountSound("locations_m27_experiments_room_minigame_weight_place"), 2);
}

TEST_F(StoreroomWeightsTest, LeavingMidMoveKeepsTheMoveAndBalancingBothScalesSolves)
{
    auto* puzzle = OpenScales();
    ASSERT_NE(puzzle, nullptr);
    // Leaving 10 frames into a move and coming back lets the move run on to its target.
    Carry(WeightOn(*puzzle, 0), WeightOn(*puzzle, 3));
    Frames(10);
    m_Level.Show("hall");
    m_Level.Show("board");
    Frames(55);
    EXPECT_FALSE(puzzle->IsMoving());
    EXPECT_FLOAT_EQ(PanHeight(0), 194.0f) << "the move ends where it was going";

    // Weights 1 to 12 on places 0 to 11 balance 60 against 60 and 50 against 50.
    for (int place = 0; place < 12; ++place)
    {
        int from = place;
        // As with the soldiers, the wanted weight is always at or after `place`, because filled
        // places are never touched again.
        while (puzzle->GetWeightOn(from) != place)
            ++from;
        if (from != place)
            Swap(*puzzle, from, place);
    }
    // Balancing both scales shows the achievement; the puzzle is solved only on the frame after it
    // ends.
    EXPECT_EQ(Host().m_SpeedAchievements, 1);
    Host().m_AchievementShowing = false;
    Frames(1);
    EXPECT_TRUE(puzzle->IsSolved());
    EXPECT_FALSE(CursorLocked());
}

// Stone tiles

class StoreroomPlitkiTest : public StoreroomPuzzleTest
{
protected:
    // Loose tiles in a row along the bottom; tile 0 sits a tenth off the whole unit.
    game::PlitkiBonusMinigame* OpenPattern()
    {
        std::string objects;
        for (int tile = 0; tile < 16; ++tile)
        {
            char id[16];
            // The ids run from stone_01 to stone_16.
            std::snprintf(id, sizeof(id), "stone_%02d", tile + 1);
            // Tile n lies at x 40 + 40n, except tile 0, which lies at 40.1.
            const float x = tile == 0 ? 40.1f : 40.0f + 40.0f * float(tile);
            objects += Piece(id, x, 450, 36, 36) + Piece(std::string(id) + "_shadow", x - 3, 453, 36, 36);
        }
        // The color argument 100 shows up in each tile's colour as three channels of 100.
        Open(objects, "b16_puzzle", {{"color", "100"}}, "700 512");
        return PuzzleAs<game::PlitkiBonusMinigame>();
    }
    // The whole-unit point of a loose tile; for tile 0 this is 0.1 left of its x of 40.1.
    static CPoint Loose(int tile) { return CPoint(40 + 40 * tile, 450); }
};

TEST_F(StoreroomPlitkiTest, ATileSnapsUnderFifteenUnitsAndOtherwiseLiesLooseOnTop)
{
    auto* puzzle = OpenPattern();
    ASSERT_NE(puzzle, nullptr);
    // Place 6 starts filled by tile 6, whose image lies at (389.5, 174).
    EXPECT_EQ(puzzle->GetPlaceContent(6), 6);
    EXPECT_EQ(Position("stone_07"), CPointF(389.5f, 174));
    EXPECT_EQ(static_cast<qe::CImageObject*>(Object("stone_02"))->GetColor(),
              mv::core::CColor(255, 100, 100, 100));
    EXPECT_FLOAT_EQ(Object("stone_02")->GetDepth(), 0.42f);

    // Tile 2 (no tenth): 15 from place 2 stays loose.
    const auto [taken, put] = Carry(Loose(2), {390 + 15, 98});
    EXPECT_TRUE(taken);
    EXPECT_TRUE(put);
    // -1 means no tile fills place 2.
    EXPECT_EQ(puzzle->GetPlaceContent(2), -1);
    EXPECT_FLOAT_EQ(puzzle->GetLayer(2), 0.16f);
    // The dropped loose tile takes the top layer of 0.16; only the tiles that were above it step
    // down.
    EXPECT_NEAR(puzzle->GetLayer(3), 0.04f, 1e-6f) << "moved down one step";
    EXPECT_NEAR(puzzle->GetLayer(1), 0.02f, 1e-6f) << "below it: kept";
    EXPECT_TRUE(IsShown("stone_03_shadow"));
    EXPECT_EQ(Position("stone_03_shadow"), CPointF(404, 99));
    // Tile 0 grabbed 0.1 right of its centre: 14.9 from place 0 snaps in.
    Carry(Loose(0), {231 - 15, 98});
    EXPECT_EQ(puzzle->GetPlaceContent(0), 0);
    // Once snapped, tile 0 lies exactly on place 0 at (231, 98) and its shadow hides, whereas
    // loose tile 2 kept its shadow.
    EXPECT_EQ(Position("stone_01"), CPointF(231, 98));
    EXPECT_FALSE(IsShown("stone_01_shadow"));
    // Two carries play this sound twice.
    EXPECT_EQ(Host().CountSound("locations_m03_laboratory_generator_handle"), 2);
}

TEST_F(StoreroomPlitkiTest, LookAlikeTilesTakeTheirPartnersPlaceAndFreeTheTileThere)
{
    auto* puzzle = OpenPattern();
    ASSERT_NE(puzzle, nullptr);
    // (306, 349) is place 13. Dropped there, tile 4 takes the place of its look-alike tile 13,
    // which is left loose.
    Carry(Loose(4), {306, 349});
    EXPECT_EQ(puzzle->GetPlaceContent(13), 4);
    EXPECT_TRUE(puzzle->IsLoose(13));
    // Tile 4 in its place is not picked; tile 13 under it is, and takes place 4.
    Carry({306, 349}, {222, 182});
    // (222, 182) is place 4: tile 13 takes it, so each tile of the pair lies in the other's place.
    EXPECT_EQ(puzzle->GetPlaceContent(4), 13);
    EXPECT_EQ(puzzle->GetPlaceContent(13), 4);
}

// A ready hint solves the pattern: the tile in hand is let go and lies in its own place with the
// others, as the whole pattern shows them.
TEST_F(StoreroomPlitkiTest, LeavingTheBoardDropsAtTheClampedPointAndAReadyHintLaysTheTileInItsPlace)
{
    auto* puzzle = OpenPattern();
    ASSERT_NE(puzzle, nullptr);
    // Tile 2 is taken at its loose point. The frame at (600, 300) is inside, and the one at x 720,
    // past the 700-wide scene, drops the tile without a press. Unlike the soldiers, it lies at
    // (680, 300), not at its last point inside.
    ASSERT_TRUE(Click(Loose(2).x, Loose(2).y));
    Move(600, 300);
    Frames(1);
    Move(720, 300);
    Frames(1);
    EXPECT_FALSE(CursorLocked());
    EXPECT_EQ(puzzle->GetDragged(), -1);
    EXPECT_EQ(Position("stone_03"), CPointF(680, 300));

    Host().m_QuickHint = true;
    ASSERT_TRUE(Click(Loose(3).x, Loose(3).y));
    EXPECT_TRUE(Press(kHintButton.x, kHintButton.y));
    EXPECT_TRUE(puzzle->IsSolved());
    EXPECT_FALSE(CursorLocked());
    EXPECT_EQ(Position("stone_04"), mvtest::kStonePlaces[3]);
    EXPECT_FALSE(IsShown("stone_04_shadow"));
    EXPECT_EQ(puzzle->GetPlaceContent(3), 3);
}

// Each loose tile carried onto its own place lies exactly there; the last one solves the pattern.
TEST_F(StoreroomPlitkiTest, EveryTileCarriedOntoItsPlaceLiesThereAndTheLastSolves)
{
    auto* puzzle = OpenPattern();
    ASSERT_NE(puzzle, nullptr);
    for (int tile = 0; tile < 16; ++tile)
    {
        const CPointF& place = mvtest::kStonePlaces[tile];
        // Tiles 6 and 13 lie in their places from the start.
        if (tile != 6 && tile != 13)
            Carry(Loose(tile), At(place));
        char id[16];
        std::snprintf(id, sizeof(id), "stone_%02d", tile + 1);
        EXPECT_EQ(puzzle->GetPlaceContent(tile), tile);
        EXPECT_EQ(Position(id), place) << id;
    }
    EXPECT_EQ(Host().m_SpeedAchievements, 1);
    Host().m_AchievementShowing = false;
    Frames(1);
    EXPECT_TRUE(puzzle->IsSolved());
}

// Wire rack

class StoreroomProvodaTest : public StoreroomPuzzleTest
{
protected:
    // Six wires of lengths 4, 6, 2, 5, 7 and 10 lie on a rack of 12 columns, `cellX` wide, and
    // rows 60 high from (100, 100), in a 1000 by 600 scene. Twelve bulbs stand along y 40 above
    // the columns.
    game::CProvodaGame* OpenRack(const char* cellX = "50")
    {
        const int lengths[] = {4, 6, 2, 5, 7, 10};
        const CPoint cells[] = {{0, 1}, {0, 2}, {10, 2}, {0, 3}, {5, 1}, {0, 0}};
        std::string objects;
        for (int wire = 0; wire < 6; ++wire)
        {
            const std::string id = "wire_" + std::to_string(wire + 1);
            // A wire's image x is the base, plus its first cell's offset, plus half of (length -
            // 1) cells. For example, wire 3 (length 2, column 10, row 2) sits at (625, 220).
            const float x = 100.0f + 50.0f * float(cells[wire].x) + float(lengths[wire] - 1) * 25.0f;
            const float y = 100.0f + 60.0f * float(cells[wire].y);
            objects += Piece(id, x, y, 50.0f * float(lengths[wire]), 20) +
                       Piece(id + "_shadow", x + 4, y + 6, 10, 10);
        }
        // Bulb b stands at x 50 + 50b, so bulb 1 is over column 0 at x 100.
        for (int bulb = 1; bulb <= 12; ++bulb)
            objects += Piece("bulb_" + std::to_string(bulb), 50.0f + 50.0f * float(bulb), 40, 20, 20);
        Open(objects, "m04_provoda",
             {{"base_pos_x", "100"}, {"base_pos_y", "100"}, {"cell_size_x", cellX}, {"cell_size_y", "60"}},
             "1000 600");
        return PuzzleAs<game::CProvodaGame>();
    }
    // Returns the rounded CentreOf the wire's current cell.
    static CPoint Centre(const game::CProvodaGame& puzzle, int wire)
    {
        return At(puzzle.CentreOf(puzzle.GetCell(wire), game::CProvodaGame::GetLength(wire)));
    }
};

TEST_F(StoreroomProvodaTest, BulbsLightWhereOneEndFallsAndBadDropsReturnTheWire)
{
    auto* puzzle = OpenRack();
    ASSERT_NE(puzzle, nullptr);
    // A bulb lights when exactly one wire end falls in its column. At the start, ends fall in
    // column 0 (four), 3, 4, 5 (two), 9, 10 and 11 (two), so columns 3, 4, 9 and 10 are lit.
    for (int column = 0; column < 12; ++column)
        EXPECT_EQ(puzzle->IsBulbLit(column), column == 3 || column == 4 || column == 9 || column == 10)
            << column;
    // GetCell gives (column, row).
    EXPECT_EQ(puzzle->GetCell(5), CPoint(0, 0));

    struct SCase
    {
        int wire;
        CPoint drop;
        CPoint cell;
        const char* why;
    };
    // The cases run in order. Wire 6 shifted 150 would span columns 3 to 12, past column 11, so it
    // stays; shifted 100 it spans 2 to 11 and moves. Wire 1 dropped a row down, off the rack, or a
    // column to the left goes back to (0, 1).
    const SCase cases[] = {
        {5, Centre(*puzzle, 5) + CPoint(150, 0), {0, 0}, "wire 6 in column 3 sticks out"},
        {5, Centre(*puzzle, 5) + CPoint(100, 0), {2, 0}, "wire 6 fits from column 2"},
        {0, Centre(*puzzle, 0) + CPoint(0, 60), {0, 1}, "onto wire 2 in row 2"},
        {0, {900, 100}, {0, 1}, "off the rack"},
        {0, Centre(*puzzle, 0) + CPoint(-50, 0), {0, 1}, "left of column 0"},
    };
    for (const SCase& c : cases)
    {
        const auto [taken, put] = Carry(Centre(*puzzle, c.wire), c.drop);
        // Both presses of a wire carry report false, whether the put lands or not.
        EXPECT_FALSE(taken) << c.why;
        EXPECT_FALSE(put) << c.why;
        EXPECT_EQ(puzzle->GetCell(c.wire), c.cell) << c.why;
        EXPECT_FALSE(CursorLocked()) << c.why;
    }
    // Each carry plays one put sound, whether the wire moved or went back.
    EXPECT_EQ(Host().CountSound("locations_m04_observatory_wire_put"), 5);
    // Wire 6 at column 2 sits at 100 + 100 + 9 × 25 = 425, and its shadow keeps the +4, +6 offset.
    EXPECT_EQ(Position("wire_6"), CPointF(425, 100));
    EXPECT_EQ(Position("wire_6_shadow"), CPointF(429, 106));
    EXPECT_TRUE(puzzle->IsBulbLit(2));
    EXPECT_FALSE(puzzle->IsBulbLit(9)) << "wire 6 moved off it";
    EXPECT_FALSE(puzzle->IsBulbLit(11)) << "wires 3, 5 and 6 end there";
}

TEST_F(StoreroomProvodaTest, ACellSizeOfZeroIsTakenAsOne)
{
    auto* puzzle = OpenRack("0");
    ASSERT_NE(puzzle, nullptr);
    // A cell width of 0 is taken as 1, so a 4-long wire at column 2 centres at 100 + 2 + 1.5 =
    // 103.5; the rows keep their height of 60.
    EXPECT_EQ(puzzle->CentreOf({2, 1}, 4), CPointF(103.5f, 160));
    EXPECT_FALSE(puzzle->IsSolved());
}

TEST_F(StoreroomProvodaTest, SolvedByClicksAlongASearchedRackAndLeavingMidCarryPutsTheWireBack)
{
    auto* puzzle = OpenRack();
    ASSERT_NE(puzzle, nullptr);
    // Leaving while carrying.
    Pointer(Centre(*puzzle, 2));
    // The wire is taken without Carry, so the cursor manager's pointer is set just above by hand.
    ASSERT_FALSE(Click(Centre(*puzzle, 2).x, Centre(*puzzle, 2).y));
    m_Level.Show("hall");
    EXPECT_FALSE(CursorLocked());
    EXPECT_EQ(Position("wire_3"), CPointF(625, 220));
    EXPECT_TRUE(IsShown("wire_3_shadow"));
    m_Level.Show("board");
    Frames(1);

    mvtest::SWireCells start{}, goal{};
    for (int wire = 0; wire < 6; ++wire)
        start[wire] = puzzle->GetCell(wire);
    std::array<int, 6> order{};
    // SolveWireRack fills `goal` with each wire's cell and `order` with the order in which to move
    // the wires. The loop carries each wire's centre to its goal centre, skipping wires already
    // there.
    ASSERT_TRUE(mvtest::SolveWireRack(start, goal, order));
    for (int wire : order)
    {
        if (puzzle->GetCell(wire) == goal[wire])
            continue;
        const CPoint from = Centre(*puzzle, wire);
        const CPoint to = At(puzzle->CentreOf(goal[wire], game::CProvodaGame::GetLength(wire)));
        Carry(from, to);
        EXPECT_EQ(puzzle->GetCell(wire), goal[wire]) << wire;
    }
    // Six wires have twelve ends, so all twelve bulbs lit means every column holds exactly one
    // end.
    for (int column = 0; column < 12; ++column)
        EXPECT_TRUE(puzzle->IsBulbLit(column)) << column;
    EXPECT_EQ(Host().m_SpeedAchievements, 1);
    Host().m_AchievementShowing = false;
    Frames(1);
    EXPECT_TRUE(puzzle->IsSolved());
}

// Planks

const char* const kPlankRows[6][6] = {{"5", "5", ".", "6", "6", "4"},  {"7", "7", "1", "9", ".", "4"},
                                      {"0", "0", "1", "9", ".", "2"},  {"3", "8", "8", "9", "10", "2"},
                                      {"3", ".", ".", ".", "10", "."}, {"11", "11", "11", ".", "10", "."}};

class StoreroomSkeletonTest : public StoreroomPuzzleTest
{
protected:
    // Twelve planks lie on a 6 by 6 grid taken from kPlankRows, where "." is empty. Cells are 66
    // apart from (91, 97), and each plank image is 4 shorter than its cells both across and along
    // its line. Shadows sit at +5, +5.
    game::CSkeletonGame* OpenCrate()
    {
        std::string objects;
        for (int plank = 0; plank < 12; ++plank)
        {
            // The plank's first cell: the first cell of the board naming it.
            int row = 0, column = 0;
            // Scanning from cell 35 down to 0 leaves the lowest matching index, which is the
            // plank's top-left cell: plank 0 gets row 2, column 0.
            for (int cell = 35; cell >= 0; --cell)
            {
                if (std::to_string(plank) == kPlankRows[cell / 6][cell % 6])
                {
                    row = cell / 6;
                    column = cell % 6;
                }
            }
            const int length = game::CSkeletonGame::GetLength(plank);
            const bool vertical = game::CSkeletonGame::IsVertical(plank);
            // Along its own line, a plank's centre moves half of (length - 1) cells. Plank 1,
            // vertical and 2 long at column 2, row 1, lies at (223, 196).
            const float x = 91.0f + 66.0f * float(column) + (vertical ? 0.0f : float(length - 1) * 33.0f);
            const float y = 97.0f + 66.0f * float(row) + (vertical ? float(length - 1) * 33.0f : 0.0f);
            const float w = vertical ? 62.0f : 66.0f * float(length) - 4.0f;
            const float h = vertical ? 66.0f * float(length) - 4.0f : 62.0f;
            const std::string id = "block_" + std::to_string(plank);
            objects += Piece(id, x, y, w, h) + Piece(id + "_shadow", x + 5, y + 5, w, h);
        }
        // The handle sits on row 2, left of plank 0, and moves along with plank 0, as the last
        // test checks.
        objects += Piece("handle", 91 + 33 - 80, 97 + 132, 20, 20);
        Open(objects, "m13_skeleton",
             {{"base_pos_x", "91"}, {"base_pos_y", "97"}, {"offset_x", "66"}, {"offset_y", "66"}}, "700 512");
        return PuzzleAs<game::CSkeletonGame>();
    }
    // Takes the plank at `from`, slides it by `travel` in moves of at most `step`, and puts it down.
    void Slide(const CPoint& from, const CPoint& travel, int step = 22)
    {
        ASSERT_TRUE(Click(from.x, from.y));
        CPoint at = from;
        // The number of moves is the travel divided by `step`, rounded up. 66 with step 22 gives
        // three moves of 22; 34 with step 11 gives four, reaching 8, 17, 25 and 34.
        const int moves = (std::abs(travel.x) + std::abs(travel.y) + step - 1) / step;
        for (int move = 1; move <= moves; ++move)
        {
            // Integer division makes the last move land exactly on from + travel. No frames run
            // between moves, because a held plank follows each move at once, as block_9 shows
            // below.
            at = from + CPoint(travel.x * move / moves, travel.y * move / moves);
            Move(at.x, at.y);
        }
        EXPECT_TRUE(Click(at.x, at.y));
    }
    // Takes the column first, then the row, and returns that cell's centre.
    static CPoint CellCentre(int column, int row) { return CPoint(91 + 66 * column, 97 + 66 * row); }
};

TEST_F(StoreroomSkeletonTest, APlankSnapsToTheNearestCellAlongItsOwnLineAndStopsAtOthers)
{
    auto* puzzle = OpenCrate();
    ASSERT_NE(puzzle, nullptr);
    // By kPlankRows, plank 0 starts at column 0, row 2, and plank 10 at column 4, row 3.
    EXPECT_EQ(puzzle->GetCell(0), CPoint(0, 2));
    EXPECT_EQ(puzzle->GetCell(10), CPoint(4, 3));
    struct SCase
    {
        int travel;
        int row;
        const char* why;
    };
    // Plank 2 (vertical, column 5, rows 2-3) may go down two cells.
    const SCase cases[] = {
        {33, 2, "+33 stays"},
        {34, 3, "+34 moves a cell"},
        {-33, 2, "-33 moves back one"},
        {-32, 2, "plank 4 above it: no move at all"},
    };
    // `row` tracks plank 2's current top cell, so each slide grabs the plank; step 11 walks it
    // through every position.
    int row = 2;
    for (const SCase& c : cases)
    {
        Slide(CellCentre(5, row), {0, c.travel}, 11);
        EXPECT_EQ(puzzle->GetCell(2).y, c.row) << c.why;
        row = c.row;
    }
    // A fast move takes the plank the whole way along its line (in steps that cannot pass another
    // plank), and the put-down snaps it to the nearest cell.
    const CPointF before = Position("block_9");
    // Plank 9 (vertical, column 3, rows 1 to 3) is taken at its middle cell. One move of (+40,
    // +60) moves it 60 down only, its shadow with it.
    ASSERT_TRUE(Click(CellCentre(3, 2).x, CellCentre(3, 2).y));
    Move(CellCentre(3, 2).x + 40, CellCentre(3, 2).y + 60);
    EXPECT_EQ(Position("block_9"), before + CPointF(0, 60));
    EXPECT_EQ(Position("block_9_shadow"), before + CPointF(5, 65));
    EXPECT_TRUE(Press(0, 0)) << "a put-down anywhere";
    EXPECT_EQ(puzzle->GetCell(9), CPoint(3, 2)) << "60 of 66 is the next cell's";
    // 60 of 66 rounds to the next cell, so plank 9's top goes from row 1 to row 2, 66 units down.
    EXPECT_EQ(Position("block_9"), before + CPointF(0, 66));
    // Plank 7 (row 1) is held at its left by the edge and at its right by plank 1.
    Slide(CellCentre(1, 1), {66, 0});
    EXPECT_EQ(puzzle->GetCell(7), CPoint(0, 1));
    Slide(CellCentre(1, 1), {-66, 0});
    EXPECT_EQ(puzzle->GetCell(7), CPoint(0, 1));
    // Seven takes in all: four slides of plank 2, the fast move and two slides of plank 7.
    EXPECT_EQ(Host().CountSound("locations_m13_skeleton_take_plank"), 7);
}

TEST_F(StoreroomSkeletonTest, PlankZeroOutThroughTheExitSolvesAndLeavingPutsAHeldPlankBack)
{
    auto* puzzle = OpenCrate();
    ASSERT_NE(puzzle, nullptr);
    // Plank 1 (vertical, column 2, rows 1 to 2) is taken and moved 20 up; leaving and coming back
    // puts it at its start.
    ASSERT_TRUE(Click(CellCentre(2, 1).x, CellCentre(2, 1).y));
    Move(CellCentre(2, 1).x, CellCentre(2, 1).y - 20);
    m_Level.Show("hall");
    m_Level.Show("board");
    EXPECT_EQ(Position("block_1"), CPointF(223, 196)) << "back where it was taken";
    EXPECT_EQ(puzzle->GetHeld(), -1);
    EXPECT_FALSE(CursorLocked());

    // These slides clear row 2: plank 1 goes up to rows 0 to 1, plank 9 down to rows 3 to 5, and
    // plank 2 down to rows 4 to 5. Row 2 then holds only plank 0, which slides five cells to
    // column 5 with its second cell past the last column.
    Slide(CellCentre(2, 1), {0, -66});
    Slide(CellCentre(3, 1), {0, 132});
    Slide(CellCentre(5, 2), {0, 132});
    const CPointF handle = Position("handle");
    Slide(CellCentre(1, 2), {66 * 5, 0});
    EXPECT_EQ(puzzle->GetCell(0), CPoint(5, 2));
    // The handle rides along 330 units, five cells, with plank 0.
    EXPECT_EQ(Position("handle"), handle + CPointF(330, 0));
    EXPECT_EQ(Host().m_SpeedAchievements, 1);
    Host().m_AchievementShowing = false;
    Frames(1);
    EXPECT_TRUE(puzzle->IsSolved());
}

} // namespace
