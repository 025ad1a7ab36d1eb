// Whole-game runs of a workshop room's last puzzle: what the game has answered to the solve is kept
// when the player leaves while the puzzle's answer and the hall's lamp still play, through the in-game
// menu or because the system ends the game (SIGTERM, raised in this process, or sent from outside to
// a game in a child process); and the lamp's wait before its line leaves the player their hands.

#include "tests/game/CellarSolutions.h"
#include "tests/game/ClockRoomSolutions.h"
#include "tests/game/ConservatorySolutions.h"
#include "tests/game/GamesRoomSolutions.h"
#include "tests/game/GearLoftSolutions.h"
#include "tests/game/MusicRoomSolutions.h"
#include "tests/game/StoreroomSolutions.h"
#include "tests/game/StrongroomSolutions.h"
#include "tests/game/StudySolutions.h"
#include "tests/game/WorkshopGame.h"
#include "tests/support/TempDir.h"

#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/hud/InventoryPanel.h"
#include "game/shell/hud/ReplicaBubble.h"
#include "quest/Level.h"
#include "quest/ScriptRecords.h"
#include "quest/scripts/BlockBase.h"
#include "quest/scripts/LevelScripts.h"
#include "quest/scripts/SceneScripts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace
{

using mvtest::CWorkshopGame;
using SCloseUp = CWorkshopGame::SCloseUp;

// A room, the puzzle the case solves last in it (its other puzzles count as solved before), and the
// player's moves that solve that puzzle in its open close-up.
struct SRoom
{
    const char* room;
    SCloseUp last;
    void (*play)(CWorkshopGame& game, const SCloseUp& closeUp);
};

const SRoom kRooms[] = {
    {"l3_music_room", mvtest::musicroom::kKeypad, mvtest::musicroom::Play},
    {"l3_clock_room", mvtest::clockroom::kBag, mvtest::clockroom::Play},
    {"l3_conservatory", mvtest::conservatory::kCardTable, mvtest::conservatory::Play},
    {"l3_study", mvtest::study::kValves, mvtest::study::Play},
    {"l3_games_room", mvtest::gamesroom::kPanel, mvtest::gamesroom::Play},
    {"l3_gear_loft", mvtest::gearloft::kDarts, mvtest::gearloft::Play},
    {"l3_storeroom", mvtest::storeroom::kStones, mvtest::storeroom::Play},
    {"l3_cellar", mvtest::cellar::kPipes, mvtest::cellar::Play},
    {"l3_strongroom", mvtest::strongroom::kBag, mvtest::strongroom::Play},
};

const SRoom& Storeroom()
{
    return *std::find_if(std::begin(kRooms), std::end(kRooms),
                         [](const SRoom& room) { return std::string(room.room) == "l3_storeroom"; });
}

// When the player leaves: in the first frame in which the puzzle's block is done (its answer has
// just begun), or in the first frame after the answer has closed the close-up (the hall's lamp still
// waits to light).
enum class EMoment
{
    Solved,
    CloseUpClosed
};

// How: the in-game menu's "Main Menu" and then Play, or a SIGTERM and the next start.
enum class EWay
{
    Menu,
    Sigterm
};

qe::scripts::CBlockBase* FindBlockByGuid(CWorkshopGame& game, int64_t guid)
{
    for (const auto& scene : game.Level().GetScripts()->GetSceneScripts())
        for (const auto& block : scene->GetBlocks())
            if (block->GetGuid() == guid)
                return block.get();
    return nullptr;
}

// Into the room, whose other puzzles are then solved as a skip solves them (their answers played),
// and the last puzzle's close-up opened and solved by the player's moves, up to the moment.
void SolveTheRoomsLastPuzzle(CWorkshopGame& game, const SRoom& room, EMoment moment)
{
    ASSERT_TRUE(game.OpenRoom(room.room));
    qe::scripts::CBlockBase* lamp = game.FindBlock(("lamp_" + std::string(room.room).substr(3)).c_str());
    ASSERT_NE(lamp, nullptr);
    for (int64_t guid : lamp->GetRecord().m_UnblockInputs)
    {
        qe::scripts::CBlockBase* puzzle = FindBlockByGuid(game, guid);
        ASSERT_NE(puzzle, nullptr);
        if (std::string(puzzle->GetIdText()) != room.last.m_Block)
            puzzle->Execute();
    }
    // The blocks answer their solves in the next frame.
    game.Idle(20);
    game.Game().PlayUntilIdle();
    // The answers' lines are read to their end (a click on the speech bubble only closes it), and
    // a scene they open again has faded in.
    game::CGameWindow& window = game.Window();
    for (int i = 0;
         i < 500 && (window.GetHud().GetReplicaBubble()->IsShowing() || window.IsTransitionRunning()); ++i)
        game.Idle(20);
    ASSERT_FALSE(game.IsLampLit(room.room));
    ASSERT_TRUE(game.OpenCloseUp(room.last)) << game.TopScene();
    room.play(game, room.last);
    for (int i = 0; i < 500 && !game.IsSolved(room.last.m_Block); ++i)
        game.Idle(20);
    ASSERT_TRUE(game.IsSolved(room.last.m_Block));
    ASSERT_EQ(game.TopScene(), room.last.m_Scene) << "the answer plays in the close-up";
    if (moment == EMoment::Solved)
        return;
    for (int i = 0; i < 500 && game.TopScene() == room.last.m_Scene; ++i)
        game.Idle(20);
    ASSERT_EQ(game.TopScene(), room.room);
    ASSERT_FALSE(game.IsLampLit(room.room)) << "the lamp waits for the answer's line";
}

class CWorkshopLeavingTest : public mvtest::CWorkshopFastSolveTest
{
protected:
    // After a SIGTERM the next start continues the save it left (the game quit; the window of
    // this process is still there, and takes the save up again).
    static void ContinueAfterSigterm()
    {
        ASSERT_EQ(Window().LoadSavedGame(), 2);
        Workshop().Idle(20);
    }

    // Every room's last puzzle, left at the moment: back in play the puzzle is solved and the room's
    // lamp burns in the hall.
    static void LeaveEachRoomAt(EMoment moment, EWay way)
    {
        for (const SRoom& room : kRooms)
        {
            SCOPED_TRACE(room.room);
            ASSERT_TRUE(Workshop().EnterWorkshop());
            SolveTheRoomsLastPuzzle(Workshop(), room, moment);
            if (HasFatalFailure())
                return;
            if (way == EWay::Menu)
                ASSERT_TRUE(Workshop().LeaveThroughTheMenuAndPlay());
            else
            {
                // The system ends the game; a game that does not turn the signal into a quit fails
                // the case instead of ending the test program.
                ASSERT_TRUE(Workshop().QuitBySigterm()) << "no quit message came";
                ContinueAfterSigterm();
            }
            if (HasFatalFailure())
                return;
            EXPECT_TRUE(Workshop().IsSolved(room.last.m_Block));
            EXPECT_TRUE(Workshop().IsLampLit(room.room));
        }
    }
};

TEST_F(CWorkshopLeavingTest, ASolveLeftThroughTheMenuAsItsAnswerBeginsIsKept)
{
    LeaveEachRoomAt(EMoment::Solved, EWay::Menu);
}

TEST_F(CWorkshopLeavingTest, ASolveLeftThroughTheMenuAsItsCloseUpClosesIsKept)
{
    LeaveEachRoomAt(EMoment::CloseUpClosed, EWay::Menu);
}

TEST_F(CWorkshopLeavingTest, ASolveEndedBySigtermAsItsAnswerBeginsIsKept)
{
    LeaveEachRoomAt(EMoment::Solved, EWay::Sigterm);
}

TEST_F(CWorkshopLeavingTest, ASolveEndedBySigtermAsItsCloseUpClosesIsKept)
{
    LeaveEachRoomAt(EMoment::CloseUpClosed, EWay::Sigterm);
}

// The storeroom's last puzzle opens the hatch on a coin; the hall's lamp waits before its line, and
// meanwhile the player takes the coin with the first click on it.
TEST_F(CWorkshopLeavingTest, TheRewardIsTakenWhileTheHallsLampWaits)
{
    const SRoom& room = Storeroom();
    SolveTheRoomsLastPuzzle(Workshop(), room, EMoment::CloseUpClosed);
    if (HasFatalFailure())
        return;
    for (int i = 0; i < 100 && !Workshop().IsShown(room.room, "hatch_coin"); ++i)
        Workshop().Idle(20);
    ASSERT_TRUE(Workshop().IsShown(room.room, "hatch_coin"));
    game::CInventoryPanel* inventory = Hud().GetInventory();
    const uint32_t items = inventory->GetCount();
    // Until the hatch has opened on the coin the room's answer still acts; its fade is short.
    Workshop().Idle(400);
    ASSERT_TRUE(Workshop().Level().IsScriptBusy()) << "the lamp's wait still runs";
    ASSERT_FALSE(Workshop().IsLampLit(room.room));
    const mv::core::CPoint coin = Workshop().ObjectOnTop("hatch_coin");
    Workshop().Game().PlayerClick(coin.x, coin.y);
    Workshop().Idle(100);
    EXPECT_EQ(inventory->GetCount(), items + 1) << "the coin is taken";
    EXPECT_FALSE(Workshop().IsLampLit(room.room)) << "before the lamp's line";
    Workshop().Game().PlayUntilIdle();
    EXPECT_TRUE(Workshop().IsLampLit(room.room));
}

// The system ends the game from outside: the game plays in a child process, and the test, as the
// system would, sends it SIGTERM as soon as a room's last puzzle is solved. Its own fixture, not a
// workshop suite, so that each run is a process of its own that forks before it loads anything.
class KilledWorkshopGameTest : public ::testing::Test
{
};

TEST_F(KilledWorkshopGameTest, ASolveEndedBySigtermFromOutsideIsKept)
{
    if (!mvtest::HasOneThread())
        GTEST_SKIP() << "the game forks only in a process of one thread, as ctest runs this case alone";
    const SRoom& room = Storeroom();
    mvtest::CTempDir player;
    ASSERT_EQ(mvtest::PlayInChildUntilKilled(player.Path(),
                                             [&room](CWorkshopGame& game)
                                             {
                                                 game.SetBestTime(1);
                                                 SolveTheRoomsLastPuzzle(game, room, EMoment::Solved);
                                                 return !::testing::Test::HasFailure();
                                             }),
              "");

    CWorkshopGame game(false, player.Path());
    ASSERT_TRUE(game.Game().Start()) << "Play continues the save";
    game.Idle(20);
    EXPECT_TRUE(game.IsSolved(room.last.m_Block));
    EXPECT_TRUE(game.IsLampLit(room.room));
}

} // namespace
