// The workshop's conservatory played as a player plays it: through its door, each thing opens its
// puzzle as a close-up, and clicks solve the flower of leaves, the card-suit grid, the chalk board,
// the board of bands and the butterfly case; each solve lights its lamp in the room, all five the
// room's lamp in the hall. One demo load serves every case.

#include "tests/game/WorkshopGame.h"

#include "tests/game/ConservatorySolutions.h"
#include "tests/game/DemoPictures.h"
#include "tools/lib/PictureBook.h"

#include "core/StringTable.h"
#include "core/TextConversion.h"
#include "game/minigames/MinigameHost.h"
#include "game/minigames/puzzles/BoardDrawGame.h"
#include "game/minigames/puzzles/BoardWithHolesGame.h"
#include "game/minigames/puzzles/ButterfliesGame.h"
#include "game/minigames/puzzles/FlowerBonus.h"
#include "game/minigames/puzzles/MastyProektor.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/MinisceneView.h"
#include "game/shell/SceneStack.h"
#include "game/shell/hud/HintButton.h"
#include "game/shell/hud/InventoryPanel.h"
#include "game/shell/hud/ReplicaBubble.h"
#include "graphics/CursorManager.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace
{

using mv::core::CPoint;
using mv::core::CPointF;
using mvtest::CWorkshopGame;
using namespace mvtest::conservatory;

constexpr const char* kRoom = "l3_conservatory";

class CWorkshopConservatoryTest : public mvtest::CWorkshopFastSolveTest
{
protected:
    void SetUp() override
    {
        CWorkshopFastSolveTest::SetUp();
        ASSERT_TRUE(Workshop().OpenRoom(kRoom));
    }

    qe::CSceneObject* Object(const char* scene, const char* id)
    {
        return Workshop().FindScene(scene)->FindObject(id);
    }
    CPointF Position(const char* scene, const char* id) { return Object(scene, id)->GetPosition(); }
    static bool CursorLocked() { return mv::gui::CCursorManager::Instance().IsLocked(); }

    // The game goes to the hall, as a script or the map takes the player, and back into the room.
    void LeaveForTheHall()
    {
        game::CMinigameHost::Get().OpenScene(CWorkshopGame::kHall, false, false);
        Workshop().Game().PlayUntilIdle();
        ASSERT_EQ(Workshop().MainScene(), CWorkshopGame::kHall);
        ASSERT_TRUE(Workshop().OpenRoom(kRoom));
    }

    // The pixels of the screen that differ between two captures, within a box of the scene on top.
    static int ChangedWithin(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after,
                             uint32_t width, const mv::core::CRect& box)
    {
        int changed = 0;
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x)
            {
                const CPoint at = Workshop().OnTop(x, y);
                changed += Workshop().Game().PixelAt(before, width, at.x, at.y) !=
                           Workshop().Game().PixelAt(after, width, at.x, at.y);
            }
        return changed;
    }
    static std::vector<uint32_t> Screen(uint32_t& width)
    {
        uint32_t height = 0;
        return Workshop().Game().Capture(width, height);
    }
    // A scene picture as the demo's manifests paint it.
    static const mvtest::CDemoPictures::SScene* Picture(const mvtest::CDemoPictures& pictures,
                                                        const std::string& path)
    {
        for (const mvtest::CDemoPictures::SScene& scene : pictures.Scenes())
            if (scene.path == path)
                return &scene;
        return nullptr;
    }

    void SolveFlower();
    void SolveCards();
    void SolveBoard();
    void SolveBands();
};

void CWorkshopConservatoryTest::SolveFlower()
{
    const char* flower = "l3_conservatory_flower";
    ASSERT_TRUE(Workshop().OpenCloseUp("area_flower_bed", flower));
    ASSERT_NE(Workshop().PuzzleAs<game::FlowerBonus>(), nullptr);
    EXPECT_TRUE(Hud().GetHintButton()->IsLocked());
    // A pick-up goes on to the scene, a put-down is the puzzle's.
    EXPECT_FALSE(Workshop().Press(99, 237));
    EXPECT_TRUE(CursorLocked());
    EXPECT_TRUE(Workshop().Press(99, 407));
    EXPECT_EQ(Position(flower, "leaf_left1"), CPointF(99, 367)) << "40 below the free place 1";
    EXPECT_FALSE(CursorLocked());
    // The left leaf is painted light, the right one dark.
    const uint32_t left = Workshop().PixelOnTop(89, 379);
    const uint32_t right = Workshop().PixelOnTop(177, 318);
    EXPECT_GT(Green(left), Green(right) + 40);
    EXPECT_GT(Green(left), Red(left));
    for (size_t leaf = 1; leaf < kFlowerCarries.size(); ++leaf)
        Carry(Workshop(), kFlowerCarries[leaf]);
    Workshop().Game().PlayUntilIdle();
    EXPECT_TRUE(Workshop().IsSolved("flower"));
    EXPECT_FALSE(Hud().GetHintButton()->IsLocked());
    Workshop().CloseCloseUp();
}

void CWorkshopConservatoryTest::SolveCards()
{
    const char* cards = "l3_conservatory_cards";
    ASSERT_TRUE(Workshop().OpenCloseUp("area_card_table", cards)) << Workshop().TopScene();
    ASSERT_NE(Workshop().PuzzleAs<game::MastyProektor>(), nullptr);
    EXPECT_EQ(Position(cards, "spade"), CPointF(256, 126));
    // The spade onto the hearts' cell goes back; onto the empty middle it stays.
    EXPECT_FALSE(Workshop().Press(256, 126));
    EXPECT_TRUE(Workshop().Press(386, 386));
    Workshop().Idle(60);
    EXPECT_EQ(Position(cards, "spade"), CPointF(256, 126));
    Carry(Workshop(), kCardCarries[0]);
    EXPECT_EQ(Position(cards, "spade"), CPointF(256, 256));
    // A card shows white around its suit.
    const uint32_t card = Workshop().PixelOnTop(206, 256);
    EXPECT_GT(Red(card), 200);
    EXPECT_GT(Blue(card), 200);
    for (size_t carry = 1; carry < kCardCarries.size(); ++carry)
        Carry(Workshop(), kCardCarries[carry]);
    Workshop().Game().PlayUntilIdle();
    EXPECT_TRUE(Workshop().IsSolved("cards"));
    Workshop().CloseCloseUp();
}

void CWorkshopConservatoryTest::SolveBoard()
{
    const char* board = "l3_conservatory_board";
    ASSERT_TRUE(Workshop().OpenCloseUp("area_blackboard", board));
    ASSERT_NE(Workshop().PuzzleAs<game::CBoardDrawGame>(), nullptr);
    EXPECT_EQ(Hud().GetInventory()->GetState(), uint32_t(game::CInventoryPanel::StateInactive));
    EXPECT_FALSE(Workshop().Press(320, 240)) << "nothing there";
    EXPECT_EQ(std::u16string(Hud().GetReplicaBubble()->GetText()),
              mv::core::StringTable::Instance().GetString(252));
    // A stroke beside the figure first, which the sponge wipes.
    Workshop().Play({{170, 130, 400}, {320, 100, 400}});
    EXPECT_GT(Green(Workshop().PixelOnTop(245, 115)), 200) << "a chalk line from point 1 to point 2";
    Workshop().Play({{570, 82, 700}});
    EXPECT_LT(Green(Workshop().PixelOnTop(245, 115)), 120) << "wiped";
    DrawFigure(Workshop());
    Workshop().Idle(600);
    EXPECT_TRUE(Workshop().IsSolved("chalk_board"));
    EXPECT_NE(Hud().GetInventory()->GetState(), uint32_t(game::CInventoryPanel::StateInactive));
    EXPECT_GT(Green(Workshop().PixelOnTop(395, 370)), 200) << "the line from point 6 to point 7 stays";
    Workshop().CloseCloseUp();
}

void CWorkshopConservatoryTest::SolveBands()
{
    const char* bands = "l3_conservatory_bands";
    ASSERT_TRUE(Workshop().OpenCloseUp("area_band_board", bands)) << Workshop().TopScene();
    auto* puzzle = Workshop().PuzzleAs<game::CBoardWithHolesGame>();
    ASSERT_NE(puzzle, nullptr);
    EXPECT_FALSE(Workshop().Press(162, 270)) << "band 1 taken";
    EXPECT_TRUE(puzzle->IsCarrying());
    EXPECT_FALSE(CursorLocked());
    EXPECT_TRUE(Workshop().Press(162, 270)) << "and let go where it was";
    SlideBands(Workshop());
    EXPECT_FLOAT_EQ(Position(bands, "band_1").y, 243.0f);
    Workshop().Game().PlayUntilIdle();
    EXPECT_TRUE(Workshop().IsSolved("bands"));
    Workshop().CloseCloseUp();
}

TEST_F(CWorkshopConservatoryTest, EveryPuzzleSolvedByClicksLightsItsLampAndAllFiveTheHallsLamp)
{
    EXPECT_FALSE(Shown(kRoom, "lamp_flower"));
    SolveFlower();
    EXPECT_TRUE(Shown(kRoom, "lamp_flower"));
    SolveCards();
    SolveBoard();
    SolveBands();
    ASSERT_TRUE(Workshop().OpenCloseUp("area_butterfly_case", "l3_conservatory_case"));
    FlyButterflies(Workshop(), 500);
    Workshop().Game().PlayUntilIdle();
    EXPECT_TRUE(Workshop().IsSolved("butterflies"));
    for (const char* lamp : {"lamp_cards", "lamp_chalk", "lamp_bands", "lamp_butterflies"})
        EXPECT_TRUE(Shown(kRoom, lamp)) << lamp;
    Workshop().CloseCloseUp();
    EXPECT_TRUE(Workshop().IsLampLit(kRoom));
}

// The flower bed says which rings each leaf takes, and holds to it: a leaf carried to the ring beside
// it diagonally, one of the other leaves' rows, goes back.
// Chalk points pressed at a player's pace: a press while the point before still swells, or while the
// line before still fades in, is taken once that stroke has ended, at every frame of the stroke.
TEST_F(CWorkshopConservatoryTest, APressOnAChalkPointWhileAStrokeRunsIsTakenWhenItEnds)
{
    ASSERT_TRUE(Workshop().OpenCloseUp("area_blackboard", "l3_conservatory_board"));
    auto* board = Workshop().PuzzleAs<game::CBoardDrawGame>();
    ASSERT_NE(board, nullptr);
    // The first three points from the top left, and the sponge; no line between them is the figure's.
    const mv::core::CPoint points[] = {{170, 130}, {320, 100}, {470, 130}};
    const auto press = [](const mv::core::CPoint& point)
    {
        const mv::core::CPoint at = Workshop().OnTop(point.x, point.y);
        Workshop().Game().PlayerClick(at.x, at.y, 0);
    };
    const int frames = int(board->GetStrokeLength()) / 20;
    ASSERT_GT(frames, 5);
    const auto rest = [&](int frame) { Workshop().Idle(20 * uint32_t(frames - frame + 1)); };
    for (int frame = 0; frame < frames; ++frame)
    {
        // Point 2 pressed while point 1 swells draws the line between them.
        press(points[0]);
        Workshop().Idle(20 * uint32_t(frame));
        press(points[1]);
        rest(frame);
        board->Settle();
        EXPECT_TRUE(board->IsLinked(0, 1)) << "frame " << frame << " of the swell";
        // Point 2 pressed while the line from point 3 to point 1 fades in is chosen next.
        press(points[2]);
        rest(0);
        press(points[0]);
        Workshop().Idle(20 * uint32_t(frame));
        press(points[1]);
        rest(frame);
        board->Settle();
        EXPECT_TRUE(board->IsLinked(0, 2)) << frame;
        EXPECT_EQ(board->GetSelected(), 1) << "frame " << frame << " of the line";
        press({570, 82});
        board->Settle();
        ASSERT_FALSE(board->IsLinked(0, 1)) << "wiped";
    }
}

TEST_F(CWorkshopConservatoryTest, TheFlowerBedSaysWhichRowsOfRingsEachLeafKeepsTo)
{
    const char* flower = "l3_conservatory_flower";
    ASSERT_TRUE(Workshop().OpenCloseUp("area_flower_bed", flower));
    Workshop().Idle(600);
    EXPECT_EQ(Said(), Text(4392));
    // The line, the note in the close-up and the guide's card say the same rows for each kind of leaf:
    // the left leaves' rings are rows 2 and 4, the right leaves' rows 1 and 3.
    const mvtest::CDemoPictures pictures;
    const auto joined = [&](const std::string& path)
    {
        std::string words;
        for (const std::string& line : pictures.Lines(path))
            words += line + " ";
        return words;
    };
    for (const std::string& words : {mv::core::WideToUtf8(Said()), joined("textures/scenes/l3_flower.jpg"),
                                     joined("textures/hud/guide_page_141.png")})
    {
        EXPECT_TRUE(std::regex_search(words, std::regex("[Ll]eft leaves[^.;]* rows 2 and 4"))) << words;
        EXPECT_TRUE(std::regex_search(words, std::regex("[Rr]ight leaves[^.;]* rows 1 and 3"))) << words;
    }
    // The line stays above the close-up's frame: the frame looks the same with the line shown and
    // once it has gone.
    game::CSceneStack& stack = Window().GetSceneStack();
    ASSERT_GT(stack.GetMinisceneCount(), 0u);
    const mv::core::CRect frame = stack.GetMinisceneView(stack.GetMinisceneCount() - 1).GetFrameRect();
    uint32_t width = 0;
    const std::vector<uint32_t> said = Screen(width);
    Hud().GetReplicaBubble()->Hide();
    Workshop().Idle(20);
    const std::vector<uint32_t> gone = Screen(width);
    int covered = 0;
    CPoint first, last;
    for (int y = frame.y; y < frame.y + frame.height; ++y)
        for (int x = frame.x; x < frame.x + frame.width; ++x)
            if (Workshop().Game().PixelAt(said, width, x, y) != Workshop().Game().PixelAt(gone, width, x, y))
            {
                if (covered++ == 0)
                    first = CPoint(x, y);
                last = CPoint(x, y);
            }
    EXPECT_EQ(covered, 0) << "the line covers the close-up's frame from " << first.x << ", " << first.y
                          << " to " << last.x << ", " << last.y;
    Carry(Workshop(), {99, 237, 165, 174});
    EXPECT_EQ(Position(flower, "leaf_left1"), CPointF(99, 237)) << "a left leaf on a right leaf's ring";
    Carry(Workshop(), {99, 237, 99, 367});
    EXPECT_EQ(Position(flower, "leaf_left1"), CPointF(99, 367)) << "down its own column of rings";
}

TEST_F(CWorkshopConservatoryTest, AFirstFastSolveShowsTheAchievementAndTheCaseOpensOnAGem)
{
    Workshop().SetBestTime(0);
    const char* box = "l3_conservatory_case";
    ASSERT_TRUE(Workshop().OpenCloseUp("area_butterfly_case", box));
    ASSERT_NE(Workshop().PuzzleAs<game::CButterfliesGame>(), nullptr);
    EXPECT_FALSE(Hud().GetHintButton()->IsVisible());
    EXPECT_FALSE(Workshop().Press(256 + 55, 79)) << "55 from a place misses";
    EXPECT_FALSE(Workshop().Press(256, 79)) << "a flight goes on to the scene";
    EXPECT_TRUE(Workshop().Press(370, 440)) << "in flight: the puzzle's";
    Workshop().Idle(500);
    EXPECT_EQ(Position(box, "butterfly4"), CPointF(441, 215));
    for (int place : {4, 5, 1, 2, 3, 5, 0, 1, 5})
        Workshop().Click(kCasePlaces[size_t(place)].x, kCasePlaces[size_t(place)].y, 420);
    EXPECT_TRUE(game::CMinigameHost::Get().IsAchievementShowing());
    EXPECT_FALSE(Workshop().IsSolved("butterflies"));
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(Shown(box, ("shine_" + std::to_string(n)).c_str())) << n;
    for (int i = 0; i < 400 && game::CMinigameHost::Get().IsAchievementShowing(); ++i)
        Workshop().Idle(20);
    Workshop().Game().PlayUntilIdle();
    EXPECT_TRUE(Workshop().IsSolved("butterflies"));
    EXPECT_TRUE(Hud().GetHintButton()->IsVisible());
    EXPECT_TRUE(Shown(box, "gem"));
    // The case's line is read first; then the gem is taken.
    for (int i = 0; i < 300 && Hud().GetReplicaBubble()->IsShowing(); ++i)
        Workshop().Idle(20);
    Workshop().Click(256, 260, 1500);
    Workshop().Game().PlayUntilIdle();
    EXPECT_FALSE(Shown(box, "gem"));
    game::CInventoryPanel* inventory = Hud().GetInventory();
    bool held = false;
    for (uint32_t cell = 0; cell < inventory->GetCount(); ++cell)
        held |= inventory->GetItem(cell) == Object(box, "gem");
    EXPECT_TRUE(held) << "the gem is in the inventory";
}

TEST_F(CWorkshopConservatoryTest, LeavingMidMoveFreesTheCursorAndGivesTheHudBack)
{
    const char* flower = "l3_conservatory_flower";
    ASSERT_TRUE(Workshop().OpenCloseUp("area_flower_bed", flower));
    Workshop().Click(99, 237);
    ASSERT_TRUE(CursorLocked());
    // Carried out of the flower bed to the right, then on into the bottom-right corner: put down
    // once, and the hint text never toggled: the task said at the opening stays.
    const bool saying = Hud().GetReplicaBubble()->IsShowing();
    Workshop().Game().PlayerMove(1340, 300);
    Workshop().Idle(100);
    Workshop().Game().PlayerMove(1340, 740);
    Workshop().Idle(100);
    EXPECT_FALSE(CursorLocked());
    EXPECT_EQ(Hud().GetReplicaBubble()->IsShowing(), saying);
    EXPECT_EQ(Said(), Text(4392));
    EXPECT_EQ(Position(flower, "leaf_left1"), CPointF(99, 237));
    // Taken again, and the game goes elsewhere (as the map does) while it is carried.
    Workshop().Click(99, 237);
    ASSERT_TRUE(CursorLocked());
    LeaveForTheHall();
    EXPECT_FALSE(CursorLocked());
    EXPECT_FALSE(Hud().GetHintButton()->IsLocked());
    EXPECT_EQ(Position(flower, "leaf_left1"), CPointF(99, 237));

    ASSERT_TRUE(Workshop().OpenCloseUp("area_card_table", "l3_conservatory_cards"));
    Workshop().Click(126, 256);
    ASSERT_TRUE(CursorLocked());
    LeaveForTheHall();
    EXPECT_FALSE(CursorLocked());
    EXPECT_EQ(Position("l3_conservatory_cards", "diamond"), CPointF(126, 256));

    ASSERT_TRUE(Workshop().OpenCloseUp("area_blackboard", "l3_conservatory_board"));
    EXPECT_EQ(Hud().GetInventory()->GetState(), uint32_t(game::CInventoryPanel::StateInactive));
    Workshop().Click(170, 130, 100);
    LeaveForTheHall();
    EXPECT_NE(Hud().GetInventory()->GetState(), uint32_t(game::CInventoryPanel::StateInactive));
    EXPECT_FALSE(Hud().GetHintButton()->IsLocked());

    const char* bands = "l3_conservatory_bands";
    ASSERT_TRUE(Workshop().OpenCloseUp("area_band_board", bands));
    Workshop().Click(194, 270, 40);
    const CPoint lower = Workshop().OnTop(194, 330);
    Workshop().Game().PlayerMove(lower.x, lower.y);
    Workshop().Idle(40);
    EXPECT_NEAR(Position(bands, "band_2").y, 323.0f, 1.5f) << "it follows the mouse";
    LeaveForTheHall();
    EXPECT_FLOAT_EQ(Position(bands, "band_2").y, 263.0f) << "back on its step";
    EXPECT_TRUE(Hud().GetHintButton()->IsVisible());

    ASSERT_TRUE(Workshop().OpenCloseUp("area_butterfly_case", "l3_conservatory_case"));
    EXPECT_FALSE(Hud().GetHintButton()->IsVisible());
    Workshop().Click(256, 79, 100);
    LeaveForTheHall();
    EXPECT_FALSE(CursorLocked());
    EXPECT_TRUE(Hud().GetHintButton()->IsVisible());
    EXPECT_FALSE(Workshop().IsSolved("butterflies"));
}

// Each band slid as far up and as far down as it goes stays on the board: inside the close-up, clear
// of its title.
TEST_F(CWorkshopConservatoryTest, TheBandsStayClearOfTheBoardsTitleAndInsideItsCloseUp)
{
    const char* bands = "l3_conservatory_bands";
    ASSERT_TRUE(Workshop().OpenCloseUp("area_band_board", bands));
    const mvtest::CDemoPictures pictures;
    mv::core::CRect title;
    for (const mvtest::CDemoPictures::SScene& scene : pictures.Scenes())
        if (scene.path == "textures/scenes/l3_band_board.jpg")
            title = pictures.CaptionBox(scene.title);
    ASSERT_GT(title.width, 0);
    const float sceneHeight = float(Workshop().FindScene(bands)->GetSize().y);
    for (int band = 1; band <= game::CBoardWithHolesGame::kBandCount; ++band)
    {
        const std::string id = "band_" + std::to_string(band);
        const qe::CSceneObject* image = Object(bands, id.c_str());
        const CPointF start = Position(bands, id.c_str());
        const float half = image->GetSize().y / 2;
        Workshop().Click(int(start.x), int(start.y), 40);
        // Up to the screen's top, then down to its bottom: farther than the band goes either way.
        const CPoint from = Workshop().OnTop(int(start.x), int(start.y));
        for (const int screenY : {0, 767})
        {
            Workshop().Game().PlayerMove(from.x, screenY);
            Workshop().Idle(40);
            const float y = Position(bands, id.c_str()).y;
            const mv::core::CRect band(int(start.x - image->GetSize().x / 2), int(y - half),
                                       int(image->GetSize().x), int(image->GetSize().y));
            EXPECT_EQ(band.Intersect(title).width * band.Intersect(title).height, 0) << id;
            EXPECT_LE(y + half, sceneHeight) << id;
        }
        Workshop().Game().PlayerMove(from.x, from.y);
        Workshop().Idle(40);
        Workshop().Click(int(start.x), int(start.y), 40);
    }
}

// Skipped, the chalk board shows the figure drawn, the five chalk lines its note asks for and no other,
// and the board of bands stands at steps that show twelve different symbols in its rings: what their
// answers say. (The game lets a puzzle go once its block is done: what the skip leaves is read from
// the close-ups.)
TEST_F(CWorkshopConservatoryTest, ASkippedBoardShowsTheFigureAndSkippedBandsTwelveSymbols)
{
    ASSERT_TRUE(Workshop().OpenCloseUp("area_blackboard", "l3_conservatory_board"));
    ASSERT_NE(Workshop().PuzzleAs<game::CBoardDrawGame>(), nullptr);
    Workshop().Puzzle()->Solve();
    Workshop().Idle(100);
    const CPoint points[] = {{170, 130}, {320, 100}, {470, 130}, {430, 250},
                             {210, 250}, {470, 360}, {320, 380}};
    // The note's "1-5 2-4 3-4 5-7 6-7", and lines the figure has not.
    const int figure[][2] = {{1, 5}, {2, 4}, {3, 4}, {5, 7}, {6, 7}};
    const int others[][2] = {{1, 2}, {2, 3}, {1, 7}, {4, 6}};
    const auto middle = [&points](const int(&line)[2])
    {
        const CPoint a = points[line[0] - 1];
        const CPoint b = points[line[1] - 1];
        return Workshop().PixelOnTop((a.x + b.x) / 2, (a.y + b.y) / 2);
    };
    for (const auto& line : figure)
        EXPECT_GT(Green(middle(line)), 200) << "chalk from point " << line[0] << " to point " << line[1];
    for (const auto& line : others)
        EXPECT_LT(Green(middle(line)), 120) << "no chalk from point " << line[0] << " to point " << line[1];
    Workshop().Game().PlayUntilIdle();
    while (Workshop().TopScene() != kRoom)
        Workshop().CloseCloseUp();

    const char* bands = "l3_conservatory_bands";
    ASSERT_TRUE(Workshop().OpenCloseUp("area_band_board", bands));
    auto* puzzle = Workshop().PuzzleAs<game::CBoardWithHolesGame>();
    ASSERT_NE(puzzle, nullptr);
    // A band's place at step 0, from where it hangs at its first step; steps are 40 apart.
    constexpr float kStep = 40.0f;
    std::array<float, game::CBoardWithHolesGame::kBandCount> stepZero{};
    const auto band = [bands](int n)
    { return Workshop().FindScene(bands)->FindObject(("band_" + std::to_string(n + 1)).c_str()); };
    for (int n = 0; n < game::CBoardWithHolesGame::kBandCount; ++n)
        stepZero[size_t(n)] = band(n)->GetPosition().y - kStep * float(puzzle->GetStep(n));
    puzzle->Solve();
    Workshop().Idle(100);
    std::array<int, game::CBoardWithHolesGame::kBandCount> steps{};
    for (int n = 0; n < game::CBoardWithHolesGame::kBandCount; ++n)
    {
        const float step = (band(n)->GetPosition().y - stepZero[size_t(n)]) / kStep;
        steps[size_t(n)] = int(step + 0.5f);
        EXPECT_FLOAT_EQ(step, float(steps[size_t(n)])) << "band " << n + 1 << " rests on a step";
    }
    EXPECT_TRUE(game::CBoardWithHolesGame::AllDifferent(steps));
}

// Each board's answer changes a piece of its close-up that its line names, in sight while the line is
// read: a chalk tick beside the figure, a brass bar across the bands.
TEST_F(CWorkshopConservatoryTest, EachBoardsAnswerShowsThePieceItsLineNames)
{
    struct SAnswerPiece
    {
        CWorkshopGame::SCloseUp closeUp;
        int line;
        const char* piece;
    };
    const SAnswerPiece answers[] = {
        {{"area_blackboard", "l3_conservatory_board", "chalk_board"}, 4372, "figure_tick"},
        {{"area_band_board", "l3_conservatory_bands", "bands"}, 4373, "bands_lock"},
    };
    for (const SAnswerPiece& answer : answers)
    {
        const char* scene = answer.closeUp.m_Scene;
        ASSERT_TRUE(Open(answer.closeUp)) << scene;
        Workshop().Idle(100);
        const qe::CSceneObject* piece = Object(scene, answer.piece);
        ASSERT_NE(piece, nullptr) << scene << " has no " << answer.piece;
        EXPECT_FALSE(Shown(scene, answer.piece));
        Workshop().Puzzle()->Solve();
        Workshop().Idle(20);
        uint32_t width = 0;
        const std::vector<uint32_t> before = Screen(width);
        Workshop().Idle(1200);
        ASSERT_EQ(Workshop().TopScene(), scene) << "the answer plays in the close-up";
        EXPECT_EQ(Said(), Text(answer.line)) << scene;
        EXPECT_TRUE(Shown(scene, answer.piece)) << scene;
        const CPointF at = piece->GetPosition();
        const CPointF size = piece->GetSize();
        const mv::core::CRect box(int(at.x - size.x / 2), int(at.y - size.y / 2), int(size.x), int(size.y));
        EXPECT_GT(ChangedWithin(before, Screen(width), width, box), box.width * box.height / 5)
            << scene << ": " << answer.piece << " in sight";
        Workshop().Game().PlayUntilIdle();
        while (Workshop().TopScene() != kRoom)
            Workshop().CloseCloseUp();
    }
}

// The shines of a solved butterfly case stay clear of its title: the title reads the same with them.
TEST_F(CWorkshopConservatoryTest, TheSolvedCasesShinesLeaveItsTitleReadable)
{
    const char* box = "l3_conservatory_case";
    ASSERT_TRUE(Workshop().OpenCloseUp("area_butterfly_case", box));
    Workshop().Idle(100);
    const mvtest::CDemoPictures pictures;
    const mvtest::CDemoPictures::SScene* picture = Picture(pictures, "textures/scenes/l3_butterfly_case.jpg");
    ASSERT_NE(picture, nullptr);
    const mv::core::CRect title = pictures.CaptionBox(picture->title);
    uint32_t width = 0;
    const std::vector<uint32_t> before = Screen(width);
    Workshop().Puzzle()->Solve();
    Workshop().Idle(40);
    for (int n = 1; n <= game::CButterfliesGame::kButterflyCount; ++n)
        EXPECT_TRUE(Shown(box, "shine_" + std::to_string(n))) << n;
    EXPECT_EQ(ChangedWithin(before, Screen(width), width, title), 0);
}

// The flower bed's note reads on plain paper: no ruled line of its scroll runs through a line of its
// text (a ruled row has the rules' brown ink across half the paper or more).
TEST_F(CWorkshopConservatoryTest, NoRuleOfTheFlowerBedsScrollRunsThroughItsNote)
{
    ASSERT_TRUE(Workshop().OpenCloseUp("area_flower_bed", "l3_conservatory_flower"));
    Workshop().Idle(100);
    const mvtest::CDemoPictures pictures;
    const mvtest::CDemoPictures::SScene* picture = Picture(pictures, "textures/scenes/l3_flower.jpg");
    ASSERT_NE(picture, nullptr);
    const auto rule = [](uint32_t colour)
    {
        return std::abs(Red(colour) - 0x6A) < 24 && std::abs(Green(colour) - 0x5A) < 24 &&
               std::abs(Blue(colour) - 0x4A) < 24;
    };
    uint32_t width = 0;
    const std::vector<uint32_t> screen = Screen(width);
    int lines = 0;
    for (const mvtest::CDemoPictures::SThing& scroll : picture->things)
    {
        if (scroll.shape != "scroll")
            continue;
        const int left = scroll.box.x + int(mvtools::CPictureBook::kPaperLeft * float(scroll.box.width));
        const int right = scroll.box.x + scroll.box.width - (left - scroll.box.x);
        for (const mvtest::CDemoPictures::SThing& line : picture->things)
        {
            if (line.shape != "line")
                continue;
            ++lines;
            const mv::core::CRect box = pictures.CaptionBox(line.caption);
            for (int y = box.y; y < box.y + box.height; ++y)
            {
                int ruled = 0;
                for (int x = left; x < right; ++x)
                {
                    const CPoint at = Workshop().OnTop(x, y);
                    ruled += rule(Workshop().Game().PixelAt(screen, width, at.x, at.y));
                }
                EXPECT_LT(ruled, (right - left) / 2)
                    << "a rule at " << y << " through \"" << line.caption.text << "\"";
            }
        }
    }
    EXPECT_GT(lines, 0);
}

// A player stuck in one of the room's close-ups finds each puzzle and its way drawn in the guide.
TEST_F(CWorkshopConservatoryTest, TheGuidesPageShowsEachPuzzleOfTheRoomAndItsWay)
{
    ExpectGuideCardsShowTheirPuzzles(3);
}

} // namespace
