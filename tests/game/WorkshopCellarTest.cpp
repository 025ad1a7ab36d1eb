// The workshop's cellar played as a player plays it: six puzzles in close-ups and a shooting gallery
// behind a booth, each solved with the player's clicks at a fixed time step, each lighting its lamp on
// the room's board; all seven light the cellar's lamp in the hall. One demo load serves every case.

#include "tests/game/WorkshopGame.h"

#include "core/PointF.h"
#include "game/minigames/puzzles/OpenPairsMinigame.h"
#include "game/minigames/puzzles/ProvodaBonusMinigame.h"
#include "game/minigames/puzzles/PuzzleBonusMinigame.h"
#include "game/minigames/puzzles/RotateBlocksMinigame.h"
#include "game/minigames/puzzles/ShootingRangeGame.h"
#include "game/minigames/puzzles/SteamMinigame.h"
#include "game/minigames/puzzles/YakorMinigame.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/hud/HintButton.h"
#include "graphics/CursorManager.h"
#include "quest/ClipObject.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "tests/game/CellarPuzzleSearch.h"
#include "tests/game/CellarSolutions.h"
#include "tests/game/DemoPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

using mvtest::CWorkshopGame;
using SCloseUp = CWorkshopGame::SCloseUp;
using namespace mvtest::cellar;

class CWorkshopCellarTest : public mvtest::CWorkshopTest
{
protected:
    void SetUp() override
    {
        CWorkshopTest::SetUp();
        ASSERT_TRUE(Workshop().OpenRoom("l3_cellar"));
    }

    // The gallery is a scene of its own behind the booth, not a close-up.
    static bool Open(const SCloseUp& closeUp) { return mvtest::cellar::Open(Workshop(), closeUp); }
    bool RoomLampLit(int n) { return Shown("l3_cellar", "lamp_" + std::to_string(n)); }
    // The bad figure a player with the reaction time `reaction` (ms) shoots now: the first to have
    // come up of those up for that long; -1 when there is none, or the last shot's delay still runs.
    static int ReactTo(const Gallery& gallery, int reaction)
    {
        if (gallery.GetState() != Gallery::kRunning || gallery.GetShotCooldown() > 0)
            return -1;
        int next = -1;
        for (int i = 0; i < Gallery::kAppearances; ++i)
        {
            const Gallery::SAppearance& a = gallery.GetAppearance(i);
            const bool seen = a.started && gallery.GetRunClock() - a.start >= reaction;
            if (!a.good && seen && !a.finished && a.hitTime < 0 &&
                (next < 0 || a.start < gallery.GetAppearance(next).start))
                next = i;
        }
        return next;
    }
    static mv::core::CPointF Position(const SCloseUp& closeUp, const std::string& object)
    {
        return Workshop().FindScene(closeUp.m_Scene)->FindObject(object.c_str())->GetPosition();
    }
    static bool SameSpot(const mv::core::CPointF& a, const mv::core::CPointF& b)
    {
        return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f;
    }
    // Where the moving part `part` of a clip object's clip stands, in ms.
    static int ClipTime(const SCloseUp& closeUp, const std::string& object, const char* part)
    {
        auto* clip =
            dynamic_cast<qe::CClipObject*>(Workshop().FindScene(closeUp.m_Scene)->FindObject(object.c_str()));
        const mv::misc::anim::CClipObject* moving = clip ? clip->GetClip().FindObject(part) : nullptr;
        return moving ? int(moving->GetLocalTime()) : -1;
    }

    // The solved close-ups as a player sees them, right after the skip (the puzzle and its pieces)
    // and once the answer has run (the pieces: the game has let the puzzle go).
    static void ExpectJunctionSolved(bool)
    {
        // Each piece stands on a quarter turn, and those quarters make the circuit.
        game::ProvodaBonusMinigame::Orientations orientations{};
        for (int piece = 0; piece < game::ProvodaBonusMinigame::kPieces; ++piece)
        {
            char id[16];
            std::snprintf(id, sizeof(id), "wire_%02d", piece + 1);
            const float angle = Workshop().FindScene(kJunction.m_Scene)->FindObject(id)->GetAngle();
            const float quarters = angle / game::ProvodaBonusMinigame::AngleOf(1.0f);
            EXPECT_NEAR(quarters, std::round(quarters), 1e-4f) << id << " between two quarters";
            orientations[size_t(piece)] = int(std::lround(quarters)) % 4;
        }
        EXPECT_TRUE(game::ProvodaBonusMinigame::IsSolution(orientations));
        if (auto* box = Workshop().PuzzleAs<game::ProvodaBonusMinigame>())
        {
            EXPECT_FALSE(box->IsTurning());
            for (int piece = 0; piece < game::ProvodaBonusMinigame::kPieces; ++piece)
                EXPECT_EQ(box->GetOrientation(piece), orientations[size_t(piece)]) << piece;
        }
    }
    static void ExpectTilesSolved(bool answered)
    {
        if (auto* board = Workshop().PuzzleAs<game::PuzzleBonusMinigame>())
        {
            EXPECT_FALSE(board->IsMoving());
            EXPECT_TRUE(game::PuzzleBonusMinigame::IsSolution(board->GetCells()));
        }
        // Each row holds the five tiles of its kind, one a column; an arrow stands beside each line.
        for (int kind = 1; kind <= 5; ++kind)
        {
            std::vector<bool> column(5, false);
            for (int copy = 1; copy <= 5; ++copy)
            {
                const std::string id = "pict_" + std::to_string(kind) + "_copy" + std::to_string(copy);
                const mv::core::CPointF at = Position(kTiles, id);
                EXPECT_FLOAT_EQ(at.y, 119.5f + 69.0f * float(kind - 1)) << id;
                const float x = (at.x - 259.5f) / 69.0f;
                ASSERT_FLOAT_EQ(x, std::round(x)) << id << " between two cells";
                ASSERT_TRUE(x >= 0.0f && x < 5.0f) << id;
                column[size_t(x)] = true;
            }
            EXPECT_EQ(std::count(column.begin(), column.end(), true), 5) << "kind " << kind;
            // The answer shows the kinds' spare copies: under a tile of their own kind, or hidden.
            const std::string spare = "img_" + std::to_string(kind);
            EXPECT_EQ(Shown(kTiles.m_Scene, spare), answered) << spare;
            EXPECT_FLOAT_EQ(Position(kTiles, spare).y, 119.5f + 69.0f * float(kind - 1)) << spare;
        }
        for (const char* group :
             {"button_right_copy", "button_down_copy", "button_left_copy", "button_up_copy"})
        {
            for (int i = 1; i <= 5; ++i)
                EXPECT_TRUE(Shown(kTiles.m_Scene, group + std::to_string(i))) << group << i;
        }
    }
    static void ExpectBlocksSolved(bool answered)
    {
        auto* wall = Workshop().PuzzleAs<game::CRotateBlocksMinigame>();
        EXPECT_FALSE(wall && wall->IsTurning());
        for (int block = 0; block < game::CRotateBlocksMinigame::kBlocks; ++block)
        {
            EXPECT_TRUE(!wall || wall->IsTurned(block)) << block;
            const std::string id = "block_" + std::to_string(block + 1);
            if (!answered || Shown(kBlocks.m_Scene, id))
                EXPECT_EQ(ClipTime(kBlocks, id, "gold"), 1000) << id << " shows its gold face";
        }
    }
    static void ExpectPipesSolved(bool answered)
    {
        auto* pipes = Workshop().PuzzleAs<game::CSteamMinigame>();
        EXPECT_FALSE(pipes && pipes->IsSwinging());
        int open = 0;
        for (int valve = 1; valve <= game::CSteamMinigame::kValves; ++valve)
        {
            const bool opened = Shown(kPipes.m_Scene, "switch_opened_" + std::to_string(valve));
            EXPECT_NE(opened, Shown(kPipes.m_Scene, "switch_closed_" + std::to_string(valve))) << valve;
            EXPECT_TRUE(!answered || opened) << "the answer opens every valve: " << valve;
            open += opened ? 1 : 0;
        }
        EXPECT_TRUE(answered || open <= game::CSteamMinigame::kMaxOpen) << open << " valves open";
        for (int gauge = 1; gauge <= game::CSteamMinigame::kGauges; ++gauge)
        {
            EXPECT_TRUE(!pipes || pipes->HasPressure(gauge - 1)) << gauge;
            const std::string id = "anim_pointer_" + std::to_string(gauge);
            EXPECT_EQ(ClipTime(kPipes, id, "needle"), game::CSteamMinigame::kSwingTime)
                << "needle " << gauge << " up";
            // Drawn standing straight up from the gauge's middle, as the close-up's words ask; the dial
            // shows up and to the right of it.
            const mv::core::CPointF middle = Position(kPipes, id);
            const auto brightness = [](uint32_t colour)
            { return (Red(colour) + Green(colour) + Blue(colour)) / 3; };
            EXPECT_LT(brightness(Workshop().PixelOnTop(int(middle.x), int(middle.y) - 26)), 90)
                << "needle " << gauge << " stands up";
            EXPECT_GT(brightness(Workshop().PixelOnTop(int(middle.x) + 18, int(middle.y) - 18)), 150)
                << "needle " << gauge << " leans to the right";
        }
    }
    // The wheel's cell (a, b) is cell 3a + b; part_n belongs on cell n - 1.
    static mv::core::CPointF WheelCell(int cell)
    {
        const int a = cell / 3;
        const int b = cell % 3;
        return {290.0f + 67.0f * float(a - b), 250.0f + 67.0f * float(a - 1 + b - 1)};
    }
    static void ExpectWheelSolved(bool answered)
    {
        auto* wheel = Workshop().PuzzleAs<game::CYakorMinigame>();
        EXPECT_FALSE(wheel && wheel->IsSliding());
        for (int part = 1; part <= 9; ++part)
        {
            const std::string id = "part_" + std::to_string(part);
            if (wheel)
                EXPECT_EQ(wheel->GetArrangement()[size_t(part - 1)], part - 1) << id;
            EXPECT_TRUE(SameSpot(Position(kWheel, id), WheelCell(part - 1))) << id << " on its cell";
            // The copies the answer shows lie under their own parts.
            const std::string copy = id + "_copy1";
            EXPECT_EQ(Shown(kWheel.m_Scene, copy), answered && part % 4 == 1) << copy;
            EXPECT_TRUE(SameSpot(Position(kWheel, copy), WheelCell(part - 1))) << copy;
        }
        for (int button = 1; button <= 6; ++button)
            EXPECT_TRUE(Shown(kWheel.m_Scene, "button_" + std::to_string(button))) << button;
    }
    static void ExpectCupboardSolved(bool answered)
    {
        auto* cupboard = Workshop().PuzzleAs<game::COpenPairsMinigame>();
        EXPECT_FALSE(cupboard && cupboard->IsAnimating());
        for (int block = 0; block < game::COpenPairsMinigame::kBlocks; ++block)
        {
            EXPECT_TRUE(!cupboard || cupboard->IsOpen(block)) << block;
            const std::string id = "block_" + std::to_string(block + 1);
            if (!answered || Shown(kCupboard.m_Scene, id))
                EXPECT_EQ(ClipTime(kCupboard, id, "door"), 0) << id << " open on its sign";
        }
    }

    bool Solve(const SCloseUp& closeUp)
    {
        if (!Open(closeUp))
        {
            ADD_FAILURE() << closeUp.m_Scene << " does not open over " << Workshop().TopScene();
            return false;
        }
        Play(Workshop(), closeUp);
        const bool solved = Workshop().WaitSolved(closeUp.m_Block);
        Workshop().Idle(1000);
        return solved;
    }
};

TEST_F(CWorkshopCellarTest, TheRoomHasSixCloseUpsAndAGalleryAndItsLampsAreDark)
{
    for (int n = 1; n <= 7; ++n)
        EXPECT_FALSE(RoomLampLit(n)) << n;
    EXPECT_FALSE(Shown("l3_cellar", "cabinet_open"));
    ExpectEachCloseUpHoldsAPuzzle("l3_cellar", kCloseUps, true);
}

// The doors stand shut from the first frame the cupboard shows, not open as the scene's first
// update would show them; a pair found stays open.
TEST_F(CWorkshopCellarTest, TheCupboardShowsItsDoorsShutAndKeepsAPairOpen)
{
    ASSERT_TRUE(Open(kCupboard));
    const auto wooden = [](uint32_t colour)
    { return ((colour >> 16) & 0xFF) < 0xC0 && ((colour >> 16) & 0xFF) > 0x60 && (colour & 0xFF) < 0x60; };
    const CWorkshopGame::SClick door = Door(0);
    const uint32_t shut = Workshop().PixelOnTop(door.x - 25, door.y - 25);
    EXPECT_TRUE(wooden(shut)) << std::hex << shut;
    EXPECT_FALSE(Workshop().Press(door.x, door.y)) << "a door's press goes on to the close-up";
    Workshop().Idle(500);
    EXPECT_FALSE(wooden(Workshop().PixelOnTop(door.x - 25, door.y - 25))) << "open on its sign";
    const int partner = mvtest::kCupboardPairs[0].second;
    Workshop().Play({Door(partner)});
    auto* cupboard = Workshop().PuzzleAs<game::COpenPairsMinigame>();
    ASSERT_NE(cupboard, nullptr);
    EXPECT_TRUE(cupboard->IsOpen(0));
    EXPECT_TRUE(cupboard->IsOpen(partner));
    PlayCupboard(Workshop());
    EXPECT_TRUE(Workshop().WaitSolved(kCupboard.m_Block));
    EXPECT_TRUE(RoomLampLit(6));
}

// A valve is a wheel to the player: pressed in its middle, where an open valve's picture is clear round
// its tick, or just inside its rim, it shows the hand and turns, open and shut again.
TEST_F(CWorkshopCellarTest, EveryValveTurnsWhereverItIsPressedInsideItsRim)
{
    ASSERT_TRUE(Open(kPipes));
    auto* pipes = Workshop().PuzzleAs<game::CSteamMinigame>();
    ASSERT_NE(pipes, nullptr);
    struct SSpot
    {
        int dx;
        int dy;
        const char* where;
    };
    const SSpot spots[] = {
        {0, 0, "the middle"}, {-12, 12, "between rim and mark"}, {0, -24, "inside the rim"}};
    for (int valve = 1; valve <= game::CSteamMinigame::kValves; ++valve)
        for (const SSpot& spot : spots)
        {
            const mv::core::CPoint at = Workshop().OnTop(Valve(valve).x + spot.dx, Valve(valve).y + spot.dy);
            for (const bool open : {true, false})
            {
                Workshop().Game().PlayerMove(at.x, at.y);
                Workshop().Idle(20);
                EXPECT_EQ(mv::gui::CCursorManager::Instance().GetCursor(), mv::gui::CURSOR_HAND)
                    << "valve " << valve << ", " << spot.where << (open ? ", shut" : ", open");
                Workshop().Game().PlayerClick(at.x, at.y, 0);
                Workshop().Idle(700);
                EXPECT_EQ(pipes->IsOpen(valve - 1), open) << "valve " << valve << ", " << spot.where;
            }
        }
    Workshop().CloseCloseUp();
}

// Valves turned at a player's pace: a valve pressed while the needles still swing from the valve before
// is turned once they rest, at every frame of the swing, opening and closing.
TEST_F(CWorkshopCellarTest, AValvePressedWhileTheNeedlesSwingIsTurnedOnceTheyRest)
{
    ASSERT_TRUE(Open(kPipes));
    auto* pipes = Workshop().PuzzleAs<game::CSteamMinigame>();
    ASSERT_NE(pipes, nullptr);
    const auto pressNow = [](int valve)
    {
        const mv::core::CPoint at = Workshop().OnTop(Valve(valve).x, Valve(valve).y);
        Workshop().Game().PlayerClick(at.x, at.y, 0);
    };
    const auto waitForRest = [pipes]
    { return Workshop().IdleWhile([pipes] { return pipes->IsSwinging(); }); };
    // Valve 6 alone steams the third gauge and its needle swings up, or down once it is shut again.
    pressNow(6);
    const int swing = waitForRest();
    ASSERT_GT(swing, 10) << "a needle's swing";
    pressNow(6);
    waitForRest();
    ASSERT_FALSE(pipes->IsOpen(5));
    for (int frame = 0; frame <= swing; ++frame)
    {
        for (const bool open : {true, false})
        {
            pressNow(6);
            Workshop().Idle(20 * uint32_t(frame));
            pressNow(7);
            Workshop().Idle(20 * uint32_t(swing - frame + 1));
            waitForRest();
            EXPECT_EQ(pipes->IsOpen(5), open) << "frame " << frame;
            EXPECT_EQ(pipes->IsOpen(6), open) << "frame " << frame << ": valve 7 turns after valve 6";
        }
    }
    Workshop().CloseCloseUp();
}

// The gallery fills the screen: the reticle follows the pointer, the inventory waits, and leaving
// through its way out mid-run gives the HUD and the pointer back. Opened again it starts afresh and
// is won by shooting every bad figure.
TEST_F(CWorkshopCellarTest, TheGalleryIsWonByShootingEveryBadFigureAndLeftMidRunCleanly)
{
    ASSERT_TRUE(Open(kGallery));
    auto* gallery = Workshop().PuzzleAs<Gallery>();
    ASSERT_NE(gallery, nullptr);
    EXPECT_FALSE(Hud().GetHintButton()->IsVisible());
    StartGallery(Workshop());
    Workshop().Game().PlayerMove(Workshop().OnTop(700, 300).x, Workshop().OnTop(700, 300).y);
    Workshop().Idle(3200);
    ASSERT_EQ(gallery->GetState(), Gallery::kRunning);
    const mv::core::CPointF aim =
        Workshop().FindScene(kGallery.m_Scene)->FindObject("cursor_aim")->GetPosition();
    EXPECT_NEAR(aim.x, 700.0f, 1.0f) << "the reticle on the pointer";
    EXPECT_NEAR(aim.y, 300.0f, 1.0f);
    EXPECT_TRUE(mv::gui::CCursorManager::Instance().IsLocked()) << "the reticle stands for the pointer";
    EXPECT_FALSE(Workshop().Press(600, 200)) << "a miss goes on to the scene";
    Workshop().Click(683, 680, 1000);
    ASSERT_EQ(Workshop().MainScene(), "l3_cellar");
    EXPECT_TRUE(Hud().GetHintButton()->IsVisible());
    EXPECT_FALSE(mv::gui::CCursorManager::Instance().IsLocked());

    ASSERT_TRUE(Open(kGallery));
    gallery = Workshop().PuzzleAs<Gallery>();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->GetState(), Gallery::kWaiting) << "a fresh run waits for the player";
    ASSERT_TRUE(PlayGallery(Workshop()));
    EXPECT_TRUE(Workshop().WaitSolved(kGallery.m_Block));
    // The lamp lights, the prize cabinet opens and the gallery returns to the cellar by itself.
    for (int i = 0; i < 300 && Workshop().MainScene() != "l3_cellar"; ++i)
        Workshop().Idle(20);
    ASSERT_EQ(Workshop().MainScene(), "l3_cellar");
    EXPECT_TRUE(RoomLampLit(7));
    EXPECT_TRUE(Shown("l3_cellar", "cabinet_open")) << "the prize cabinet opens";
}

// Opened, the gallery says what to do and nothing comes up until the player clicks the stage: the
// first figure no longer goes by while the task is read.
TEST_F(CWorkshopCellarTest, TheGallerySaysItsTaskAndWaitsForTheFirstClick)
{
    ASSERT_TRUE(Open(kGallery));
    auto* gallery = Workshop().PuzzleAs<Gallery>();
    ASSERT_NE(gallery, nullptr);
    Workshop().Idle(1000);
    EXPECT_EQ(Said(), Text(4892));
    Workshop().Idle(6000);
    EXPECT_EQ(gallery->GetRunClock(), 0) << "no run while the task is read";
    EXPECT_FALSE(gallery->GetAppearance(0).started);
    EXPECT_FALSE(Shown(kGallery.m_Scene, "anim_lose")) << "nothing got away";
    StartGallery(Workshop());
    EXPECT_EQ(gallery->GetState(), Gallery::kCounting);
    EXPECT_TRUE(Shown(kGallery.m_Scene, "anim_counting"));
}

// The figures' times and the one figure that may not get away are the gallery's own; a player who
// shoots each bad figure 0.4 s after it comes up, one at a time in the order they came, wins it.
TEST_F(CWorkshopCellarTest, APlayerShootingEachFigureFourTenthsOfASecondAfterItComesUpWins)
{
    ASSERT_TRUE(Open(kGallery));
    auto* gallery = Workshop().PuzzleAs<Gallery>();
    ASSERT_NE(gallery, nullptr);
    StartGallery(Workshop());
    for (int i = 0; i < 5000 && gallery->GetState() != Gallery::kWinning; ++i)
    {
        ASSERT_NE(gallery->GetState(), Gallery::kLost) << "at " << gallery->GetRunClock() << " ms";
        const int target = ReactTo(*gallery, 400);
        if (target < 0)
        {
            Workshop().Idle(20);
            continue;
        }
        const mv::core::CPointF at = gallery->GetFigure(gallery->GetAppearance(target))->GetPosition();
        Workshop().Click(int(at.x), int(at.y) - 15, 20);
    }
    EXPECT_EQ(gallery->GetState(), Gallery::kWinning);
    EXPECT_TRUE(Workshop().WaitSolved(kGallery.m_Block));
}

TEST_F(CWorkshopCellarTest, SevenSolvedPuzzlesLightTheCellarsLampInTheHall)
{
    for (const SCloseUp* closeUp : kCloseUps)
    {
        ASSERT_TRUE(Solve(*closeUp)) << closeUp->m_Scene;
        Workshop().CloseCloseUp();
    }
    ASSERT_TRUE(Solve(kGallery));
    Workshop().Game().PlayUntilIdle();
    for (int n = 1; n <= 7; ++n)
        EXPECT_TRUE(RoomLampLit(n)) << n;
    EXPECT_TRUE(Workshop().IsLampLit("l3_cellar"));
    EXPECT_FALSE(Workshop().IsLampLit("l3_storeroom"));

    ExpectGuidePageOfRoom(8);
}

// The gallery keeps nothing in the save: left mid-run for the main menu (which saves) and continued,
// it begins again with its countdown.
TEST_F(CWorkshopCellarTest, ASavedGalleryBeginsItsRunAgain)
{
    ASSERT_TRUE(Open(kGallery));
    StartGallery(Workshop());
    Workshop().Idle(5000);
    auto* gallery = Workshop().PuzzleAs<Gallery>();
    ASSERT_NE(gallery, nullptr);
    ASSERT_EQ(gallery->GetState(), Gallery::kRunning);
    ASSERT_TRUE(Workshop().LeaveAndContinue());
    EXPECT_EQ(Workshop().MainScene(), kGallery.m_Scene);
    gallery = Workshop().PuzzleAs<Gallery>();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->GetState(), Gallery::kWaiting);
    EXPECT_EQ(gallery->GetRunClock(), 0);
}

// Skipped after a few moves of the player's, the last still running (the quest may solve a puzzle at
// any moment), each puzzle shows its pieces as a winning move leaves them; its answer says its line
// and keeps them so.
TEST_F(CWorkshopCellarTest, ASkippedPuzzleShowsItsPiecesSolved)
{
    struct SSkip
    {
        const SCloseUp* m_CloseUp;
        SClicks m_Moves;
        void (*m_ExpectSolved)(bool answered);
        int m_Line;
        // What the line says of the solved close-up, in the words its pieces and hint use.
        const char16_t* m_Says;
    };
    const SSkip skips[] = {
        {&kJunction, {Wire(0), Wire(12, 100)}, ExpectJunctionSolved, 4870, u"rails"},
        {&kTiles, {Arrow(2, 2), Arrow(1, 0, 100)}, ExpectTilesSolved, 4871, u"colour lies in its own row"},
        {&kBlocks, {Block(0), Block(5, 100)}, ExpectBlocksSolved, 4872, u"gap"},
        {&kPipes, {Valve(1), Valve(2, 100)}, ExpectPipesSolved, 4873, u"every valve opens"},
        {&kWheel, {WheelButton(0), WheelButton(3, 100)}, ExpectWheelSolved, 4874, u"as the key shows"},
        {&kCupboard, {Door(0), Door(1, 100)}, ExpectCupboardSolved, 4875, u"Every pair"},
    };
    for (const SSkip& skip : skips)
    {
        SCOPED_TRACE(skip.m_CloseUp->m_Scene);
        ASSERT_TRUE(Open(*skip.m_CloseUp));
        Workshop().Play(skip.m_Moves);
        ASSERT_NE(Workshop().Puzzle(), nullptr);
        Workshop().Puzzle()->Solve();
        skip.m_ExpectSolved(false);
        // The answer's pieces have changed by then; the close-up closes later.
        Workshop().Idle(2000);
        ASSERT_EQ(Workshop().TopScene(), skip.m_CloseUp->m_Scene) << "the answer plays in the close-up";
        EXPECT_EQ(Said(), Text(skip.m_Line));
        EXPECT_NE(Said().find(skip.m_Says), std::u16string::npos);
        skip.m_ExpectSolved(true);
        Workshop().Game().PlayUntilIdle();
        if (Workshop().TopScene() != "l3_cellar")
            Workshop().CloseCloseUp();
        ASSERT_EQ(Workshop().TopScene(), "l3_cellar");
    }
}

// Solved by the player's own moves, a puzzle keeps its pieces as the player left them: the wires that
// carry no current keep their quarters, the valves the player opened stay the open ones.
TEST_F(CWorkshopCellarTest, APuzzleThePlayerSolvesKeepsItsPiecesAsLeft)
{
    ASSERT_TRUE(Open(kJunction));
    PlayJunction(Workshop());
    ASSERT_TRUE(Workshop().WaitSolved(kJunction.m_Block));
    // The first piece and the last three carry no current; the player never turned them.
    const int untouched[] = {0, 18, 19, 20};
    const int startQuarters[] = {1, 3, 0, 1};
    for (size_t i = 0; i < std::size(untouched); ++i)
    {
        char id[16];
        std::snprintf(id, sizeof(id), "wire_%02d", untouched[i] + 1);
        EXPECT_NEAR(Workshop().FindScene(kJunction.m_Scene)->FindObject(id)->GetAngle(),
                    game::ProvodaBonusMinigame::AngleOf(float(startQuarters[i])), 1e-4f)
            << id;
    }
    Workshop().Game().PlayUntilIdle();
    if (Workshop().TopScene() != "l3_cellar")
        Workshop().CloseCloseUp();

    ASSERT_TRUE(Open(kPipes));
    PlayPipes(Workshop());
    ASSERT_TRUE(Workshop().WaitSolved(kPipes.m_Block));
    for (int valve = 1; valve <= game::CSteamMinigame::kValves; ++valve)
    {
        const bool opened = valve == 1 || valve == 2 || valve == 8 || valve == 10;
        EXPECT_EQ(Shown(kPipes.m_Scene, "switch_opened_" + std::to_string(valve)), opened) << valve;
    }
}

// A player who clicks the booth and leaves the mouse alone finds the reticle on the pointer from the
// gallery's first frames, not in the screen's top-left corner until the mouse moves.
TEST_F(CWorkshopCellarTest, TheReticleStandsOnThePointerBeforeTheMouseMoves)
{
    ASSERT_TRUE(Open(kGallery));
    Workshop().Idle(100);
    // The gallery fills the screen as the cellar does: the booth's point is the pointer's, give or take
    // the window's rounding.
    const mv::core::CPointF aim =
        Workshop().FindScene(kGallery.m_Scene)->FindObject("cursor_aim")->GetPosition();
    EXPECT_NEAR(aim.x, 1210.0f, 2.0f);
    EXPECT_NEAR(aim.y, 500.0f, 2.0f);
    EXPECT_TRUE(mv::gui::CCursorManager::Instance().IsLocked()) << "the reticle stands for the pointer";
}

// Each close-up's note is written as large as the other rooms' task lines: on the screen, the tallest
// letter of every line (a capital, or the stem of a "b", "d", "h", "k" or "l") stands at least as high
// as in the clock room's notes, written 15 px high: 10 px.
TEST_F(CWorkshopCellarTest, TheCloseUpsNotesAreWrittenAsLargeAsTheOtherRooms)
{
    constexpr int kLetterHeight = 10;
    const mvtest::CDemoPictures pictures;
    for (const SCloseUp* closeUp : kCloseUps)
    {
        ASSERT_TRUE(Open(*closeUp)) << closeUp->m_Scene;
        Workshop().Idle(100);
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> screen = Workshop().Game().Capture(width, height);
        const std::string path = std::string("textures/scenes/") + closeUp->m_Scene + ".jpg";
        int lines = 0;
        for (const mvtest::CDemoPictures::SScene& scene : pictures.Scenes())
            for (const mvtest::CDemoPictures::SThing& line : scene.things)
            {
                if (scene.path != path || line.shape != "line")
                    continue;
                ++lines;
                EXPECT_GE(Workshop().TallestLetter(screen, width, pictures.CaptionBox(line.caption)),
                          kLetterHeight)
                    << path << ": \"" << line.caption.text << "\"";
            }
        EXPECT_GT(lines, 0) << path;
        Workshop().CloseCloseUp();
    }
}

// A player stuck in one of the room's close-ups finds each puzzle and its way drawn in the guide.
TEST_F(CWorkshopCellarTest, TheGuidesPageShowsEachPuzzleOfTheRoomAndItsWay)
{
    ExpectGuideCardsShowTheirPuzzles(8);
    // The junction box's wires in their sockets under the rail.
    ExpectGuideCardDraws(8, 0, "coin", 4, "cabinet");
    // The block wall and the pipe wall's valves as the room draws them.
    ExpectGuideCardDraws(8, 1, "block_wall", 1, "crate");
    ExpectGuideCardDraws(8, 2, "pipe_wall", 1, "crank");
}

} // namespace
