// The flower of leaves and the card-suit grid: pieces picked up by one press and put down by the
// next. Then every puzzle of the demo that lifts a piece, played as a player plays it: what is held
// shows at the pointer.

#include "game/minigames/puzzles/FlowerBonus.h"
#include "game/minigames/puzzles/MastyProektor.h"
#include "game/shell/ProfileManager.h"
#include "quest/SceneObject.h"
#include "tests/game/ConservatoryPuzzleLevel.h"
#include "tests/game/WorkshopGame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using mv::core::CPointF;
using mvtest::CConservatoryPuzzleTest;

constexpr const char* kPickUpSound = "locations_m14_garden_hog_place_fish";
constexpr const char* kPutDownSound = "locations_m22_clinic_kitchen_place_puzzle_part";
constexpr const char* kCompletedSound = "gui_mini_game_completed";

class FlowerBonusTest : public CConservatoryPuzzleTest
{
protected:
    // Leaves and the red piece of `size` units.
    void OpenFlower(float size = 60.0f)
    {
        AddTexture("leaf", 60, 60, 0xFF30A040u);
        AddTexture("red", 60, 60, 0xFFC02020u);
        std::string objects = Rectangle("hint_here", 0, 0, 10, 10);
        for (int i = 1; i <= 3; ++i)
            objects += Image("leaf_left" + std::to_string(i), "leaf", 0, 0, size, size) +
                       Image("leaf_right" + std::to_string(i), "leaf", 0, 0, size, size);
        objects += Image("part_red", "red", 0, 0, size, size);
        Open(objects, "b16_flower", {{"col_leaf", "40"}, {"col_circle", "30"}, {"hint_obj", "hint_here"}});
        m_Flower = PuzzleAs<game::FlowerBonus>();
        ASSERT_NE(m_Flower, nullptr);
    }
    int LeftPlace(int leaf) const { return m_Flower->GetPlaces(game::FlowerBonus::kLeftLeaf).GetPlace(leaf); }
    CPointF Position(const char* id) const { return Object(id)->GetPosition(); }

    game::FlowerBonus* m_Flower = nullptr;
};

TEST_F(FlowerBonusTest, PiecesStartOnTheirPlacesAndAPickUpLiftsWithoutHandlingThePress)
{
    OpenFlower();
    EXPECT_EQ(Position("leaf_left1"), CPointF(99, 237));
    EXPECT_EQ(Position("leaf_right3"), CPointF(444, 175));
    EXPECT_EQ(Position("part_red"), CPointF(131.5f, 91.5f));
    EXPECT_FLOAT_EQ(Object("leaf_left2")->GetDepth(), 0.05f);
    EXPECT_TRUE(Host().m_HintLocked);

    EXPECT_FALSE(Press(20, 20)) << "nothing there";
    EXPECT_FALSE(Click(99, 237));
    EXPECT_EQ(Position("leaf_left1"), CPointF(101, 233));
    EXPECT_FLOAT_EQ(Object("leaf_left1")->GetDepth(), 0.5f);
    EXPECT_TRUE(CursorLocked());
    EXPECT_EQ(Host().CountSound(kPickUpSound), 1);
    // On its own place it finds none and goes home; the put-down is handled and heard all the same.
    EXPECT_TRUE(Click(101, 233));
    EXPECT_EQ(Position("leaf_left1"), CPointF(99, 237));
    EXPECT_FALSE(CursorLocked());
    EXPECT_EQ(Host().CountSound(kPutDownSound), 1);
    EXPECT_FALSE(m_Flower->IsSolved());
}

TEST_F(FlowerBonusTest, WhereLeavesOverlapTheLeftLeafIsTakenFirst)
{
    OpenFlower(200.0f);
    // Left leaf 1 (99, 237), right leaf 1 (167, 306) and left leaf 2 (243, 239) all lie here.
    EXPECT_FALSE(Click(170, 270));
    EXPECT_EQ(Position("leaf_left1"), CPointF(101, 233));
    EXPECT_EQ(Position("leaf_right1"), CPointF(167, 306));
}

TEST_F(FlowerBonusTest, ALeafSnapsToTheFirstFreePlaceOfItsSideWithinReach)
{
    OpenFlower();
    struct SCase
    {
        mv::core::CPoint drop;
        int place;
        const char* why;
    };
    const SCase cases[] = {
        {{99, 408}, 0, "41 from the free place 1: home"},
        {{243, 239}, 0, "held by left leaf 2: home"},
        {{165, 174}, 0, "a right place: home"},
        {{99, 407}, 1, "exactly 40 from the free place 1"},
        {{241, 409}, 3, "exactly 40 from the free place 3"},
    };
    for (const SCase& c : cases)
    {
        const CPointF at = Position("leaf_left1");
        ASSERT_FALSE(Click(int(at.x), int(at.y))) << c.why;
        EXPECT_TRUE(Click(c.drop.x, c.drop.y)) << c.why;
        EXPECT_EQ(LeftPlace(0), c.place) << c.why;
    }
    EXPECT_EQ(Position("leaf_left1"), CPointF(241, 369));

    // The red piece takes any circle place within 30.
    ASSERT_FALSE(Click(131, 91));
    EXPECT_TRUE(Click(273, 121));
    EXPECT_EQ(Position("part_red"), CPointF(273.5f, 91.5f));
}

TEST_F(FlowerBonusTest, ALeafCarriedOutThroughTheCornerIsPutDownWithoutTouchingTheHintText)
{
    OpenFlower();
    ASSERT_FALSE(Click(99, 237));
    Move(300, 300);
    Frames(1);
    EXPECT_EQ(Position("leaf_left1"), CPointF(302, 296)) << "it follows the mouse";
    // Straight into the corner box, far outside the board.
    Move(1300, 700);
    Frames(3);
    EXPECT_FALSE(CursorLocked());
    EXPECT_EQ(Position("leaf_left1"), CPointF(99, 237)) << "no free place near (300, 300)";
    EXPECT_TRUE(Host().m_Said.empty());
    EXPECT_EQ(Host().CountSound(kPutDownSound), 1);
    // A press there now asks for the hint text.
    EXPECT_TRUE(Press(1300, 700));
    EXPECT_EQ(Host().m_Said, std::vector<int>{1908});
}

TEST_F(FlowerBonusTest, LeavingWhileCarryingPutsTheLeafHomeAndFreesTheCursor)
{
    OpenFlower();
    ASSERT_FALSE(Click(99, 237));
    Move(200, 400);
    Frames(1);
    m_Level.Show("hall");
    EXPECT_FALSE(CursorLocked());
    EXPECT_FALSE(Host().m_HintLocked);
    EXPECT_EQ(Position("leaf_left1"), CPointF(99, 237));
    EXPECT_EQ(m_Flower->GetHintTarget(""), Object("part_red")) << "not active: the red piece";
    m_Level.Show("board");
    EXPECT_TRUE(Host().m_HintLocked);
    EXPECT_EQ(m_Flower->GetHintTarget(""), Object("hint_here"));
    EXPECT_FALSE(Click(99, 237)) << "taken again";
}

TEST_F(FlowerBonusTest, TheFinishedFlowerCompletesWithoutASound)
{
    OpenFlower();
    // Left leaves to places 1, 3 and 4, right leaves to 0 and 5, the red piece to circle 1.
    const mv::core::CPoint moves[][2] = {
        {{99, 237}, {99, 367}},   {{243, 239}, {241, 369}}, {{380, 364}, {381, 238}},
        {{167, 306}, {165, 174}}, {{444, 175}, {443, 310}}, {{131, 91}, {273, 91}},
    };
    for (const auto& move : moves)
    {
        ASSERT_FALSE(m_Flower->IsSolved());
        ASSERT_FALSE(Click(move[0].x, move[0].y));
        Move(move[1].x, move[1].y);
        ASSERT_TRUE(Press(move[1].x, move[1].y));
        if (!m_Flower->IsSolved())
            Frames(1);
    }
    EXPECT_TRUE(m_Flower->IsSolved());
    EXPECT_EQ(Host().CountSound(kCompletedSound), 0);
    EXPECT_FALSE(Host().m_HintLocked);
    EXPECT_EQ(Position("part_red"), CPointF(273.5f, 91.5f));
    Frames(1);
    EXPECT_EQ(m_Level.Manager().GetLiveCount(), 0u) << "its block is done";
}

// The skip shows the flower whole: each piece on a goal place of its kind, the carried one too.
TEST_F(FlowerBonusTest, ASkipCompletesSilentlyAndPutsTheFlowerTogether)
{
    OpenFlower();
    ASSERT_FALSE(Click(99, 237));
    m_Flower->Solve();
    EXPECT_TRUE(m_Flower->IsSolved());
    EXPECT_TRUE(m_Flower->IsGoalMet());
    EXPECT_FALSE(CursorLocked());
    EXPECT_EQ(Position("leaf_left1"), CPointF(99, 367));
    EXPECT_EQ(Position("part_red"), CPointF(273.5f, 91.5f));
    EXPECT_EQ(Host().CountSound(kCompletedSound), 0);
    EXPECT_TRUE(Press(99, 237)) << "solved: handled, nothing else";
}

class MastyProektorTest : public CConservatoryPuzzleTest
{
protected:
    void OpenGrid()
    {
        std::string objects;
        for (const char* tile : {"spade", "diamond", "clubs", "hearts"})
            objects += Image(tile, "suit", 0, 0, 120, 120);
        AddTexture("suit", 120, 120, 0xFFE0E0D0u);
        Open(objects, "b06_masty", {}, "700 512");
        m_Grid = PuzzleAs<game::MastyProektor>();
        ASSERT_NE(m_Grid, nullptr);
    }
    CPointF Position(const char* id) const { return Object(id)->GetPosition(); }

    game::MastyProektor* m_Grid = nullptr;
};

TEST_F(MastyProektorTest, ATileGoesToAnEmptyCellAndBackFromAnOccupiedOne)
{
    OpenGrid();
    EXPECT_EQ(Position("spade"), CPointF(256, 126));
    EXPECT_EQ(Position("hearts"), CPointF(386, 386));
    EXPECT_FLOAT_EQ(Object("clubs")->GetDepth(), 0.1f);
    EXPECT_FALSE(Press(126, 126)) << "an empty cell";
    EXPECT_FALSE(Click(256, 126));
    EXPECT_EQ(Position("spade"), CPointF(258, 122));
    EXPECT_TRUE(CursorLocked());
    EXPECT_TRUE(Click(386, 386)) << "the hearts' cell";
    EXPECT_EQ(Position("spade"), CPointF(256, 126));
    EXPECT_FLOAT_EQ(Object("spade")->GetDepth(), 0.1f);
    ASSERT_FALSE(Click(256, 126));
    EXPECT_TRUE(Click(200, 200));
    EXPECT_EQ(Position("spade"), CPointF(256, 256)) << "cell 4";
    EXPECT_EQ(Host().CountSound(kPickUpSound), 2);
    EXPECT_EQ(Host().CountSound(kPutDownSound), 2);
    EXPECT_FALSE(CursorLocked());
}

TEST_F(MastyProektorTest, ATileCarriedOutThroughTheCornerOrAwayIsLetGo)
{
    OpenGrid();
    ASSERT_FALSE(Click(256, 126));
    Move(400, 300);
    Frames(1);
    Move(1300, 700);
    Frames(3);
    EXPECT_FALSE(CursorLocked());
    EXPECT_TRUE(Host().m_Said.empty());
    EXPECT_EQ(Position("spade"), CPointF(386, 256)) << "cell 5, under the last point inside";

    ASSERT_FALSE(Click(126, 256));
    m_Level.Show("hall");
    EXPECT_FALSE(CursorLocked());
    EXPECT_FALSE(Host().m_HintLocked);
    EXPECT_EQ(Position("diamond"), CPointF(126, 256));
    EXPECT_EQ(m_Grid->GetHintTarget(""), Object("spade"));
}

TEST_F(MastyProektorTest, TheSuitsInTheirCellsCompleteWithoutASound)
{
    OpenGrid();
    // Hearts to cell 0, clubs to 2, diamond to 4, spade to 8.
    const mv::core::CPoint moves[][2] = {
        {{386, 386}, {126, 126}},
        {{256, 386}, {386, 126}},
        {{126, 256}, {256, 256}},
        {{256, 126}, {386, 386}},
    };
    for (const auto& move : moves)
    {
        ASSERT_FALSE(m_Grid->IsSolved());
        ASSERT_FALSE(Click(move[0].x, move[0].y));
        Move(move[1].x, move[1].y);
        ASSERT_TRUE(Press(move[1].x, move[1].y));
        if (!m_Grid->IsSolved())
            Frames(1);
    }
    EXPECT_TRUE(m_Grid->IsSolved());
    EXPECT_EQ(Host().CountSound(kCompletedSound), 0);
    EXPECT_FALSE(Host().m_HintLocked);
}

// A puzzle of the workshop that lifts a piece: the piece a press lifts, and a bare place of the
// close-up to carry it to (points of the close-up).
struct SCarry
{
    const char* m_Room;
    mvtest::CWorkshopGame::SCloseUp m_CloseUp;
    std::string m_Piece;
    mv::core::CPoint m_To;
};

// The torn letter's scraps are named by their number, from 1.
std::string LetterScrap(int scrap)
{
    return "part" + std::to_string(scrap);
}

// clang-format off
const SCarry kCarries[] = {
    {"l3_conservatory", {"area_flower_bed", "l3_conservatory_flower", "flower"}, "leaf_left1", {330, 100}},
    {"l3_conservatory", {"area_card_table", "l3_conservatory_cards", "cards"}, "spade", {386, 256}},
    {"l3_study", {"area_star_chart", "l3_study_star_chart", "star_chart_puzzle"}, "star_2", {140, 310}},
    {"l3_gear_loft", {"area_chessboard", "l3_gear_loft_chessboard", "chessboard_puzzle"}, "ferz1", {260, 200}},
    {"l3_gear_loft", {"area_tiles", "l3_gear_loft_tiles", "tiles_puzzle"}, "blue_1", {350, 350}},
    {"l3_gear_loft", {"area_letter", "l3_gear_loft_letter", "letter_puzzle"}, LetterScrap(1), {700, 470}},
    {"l3_gear_loft", {"area_gears", "l3_gear_loft_gears", "gears_puzzle"}, "gear_1", {250, 390}},
    {"l3_gear_loft", {"area_elements", "l3_gear_loft_elements", "elements_puzzle"}, "element_1", {540, 100}},
    {"l3_storeroom", {"area_wires", "l3_storeroom_wires", "wires_puzzle"}, "wire_1", {510, 280}},
    {"l3_storeroom", {"area_soldiers", "l3_storeroom_soldiers", "soldiers_puzzle"}, "soldat_1", {140, 110}},
    {"l3_storeroom", {"area_colours", "l3_storeroom_colours", "colours_puzzle"}, "blue_1", {60, 420}},
    {"l3_storeroom", {"area_scales", "l3_storeroom_scales", "scales_puzzle"}, "weight_1", {200, 240}},
    {"l3_storeroom", {"area_stones", "l3_storeroom_stones", "stones_puzzle"}, "stone_01", {70, 420}},
};
// clang-format on

class CCarriedPieceWholeGameTest : public mvtest::CWorkshopTest
{
protected:
    // How many pixels of the box around the pointer at `at` (design units) that a piece or a cursor
    // beside it would cover differ between two captures.
    static int ChangedAround(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after,
                             uint32_t width, const mv::core::CPoint& at)
    {
        mvtest::CDemoGame& game = Workshop().Game();
        int changed = 0;
        for (int y = at.y - 32; y < at.y + 64; ++y)
            for (int x = at.x - 32; x < at.x + 64; ++x)
            {
                const uint32_t a = game.PixelAt(before, width, x, y);
                const uint32_t b = game.PixelAt(after, width, x, y);
                const int distance =
                    std::abs(Red(a) - Red(b)) + std::abs(Green(a) - Green(b)) + std::abs(Blue(a) - Blue(b));
                changed += distance > 48 ? 1 : 0;
            }
        return changed;
    }
    // The player's pointer from `from` to `to` (design units) in moves of a few units, a frame each.
    static void MovePointer(const mv::core::CPoint& from, const mv::core::CPoint& to)
    {
        constexpr int kMoves = 12;
        for (int i = 1; i <= kMoves; ++i)
        {
            Workshop().Game().PlayerMove(from.x + (to.x - from.x) * i / kMoves,
                                         from.y + (to.y - from.y) * i / kMoves);
            Workshop().Game().Step(20);
        }
    }
};

// Lifted by a press, a piece shows at the pointer while the player carries it (the piece itself, or a
// cursor showing it), whether the game draws its own cursors or shows the system's pointer.
TEST_F(CCarriedPieceWholeGameTest, EveryLiftedPieceShowsAtThePointer)
{
    mvtest::CDemoGame& game = Workshop().Game();
    game.PointWithDrawnCursor();
    std::string room;
    for (const SCarry& carry : kCarries)
    {
        const char* scene = carry.m_CloseUp.m_Scene;
        if (room != carry.m_Room)
        {
            room = carry.m_Room;
            ASSERT_TRUE(Workshop().EnterWorkshop());
            ASSERT_TRUE(Workshop().OpenRoom(room)) << room;
        }
        ASSERT_TRUE(Open(carry.m_CloseUp)) << scene;
        Workshop().Idle(100);
        const mv::core::CPoint piece = Workshop().ObjectOnTop(carry.m_Piece.c_str());
        const mv::core::CPoint to = Workshop().OnTop(carry.m_To.x, carry.m_To.y);
        for (const bool drawnCursors : {true, false})
        {
            game::CProfileManager::Instance()->SetCustomCursors(drawnCursors);
            game.PlayerMove(piece.x, piece.y);
            game.StepFor(100);
            uint32_t width = 0, height = 0;
            const std::vector<uint32_t> bare = game.Capture(width, height);
            game.PlayerClick(piece.x, piece.y);
            MovePointer(piece, to);
            game.StepFor(100);
            const std::vector<uint32_t> carried = game.Capture(width, height);
            EXPECT_GT(ChangedAround(bare, carried, width, to), 400)
                << scene << ": " << carry.m_Piece << (drawnCursors ? ", drawn cursors" : ", system pointer");
            // Put back where it was lifted.
            MovePointer(to, piece);
            game.PlayerClick(piece.x, piece.y);
            game.StepFor(300);
        }
        Workshop().CloseCloseUp();
    }
}

} // namespace
