// Whole-game runs of a puzzle left while the move that solves it still plays: a disc turning, a
// butterfly flying, a dart in the air, the lever's pull, a crystal sliding, or the speed
// achievement's wait. The move counts only at its end; leaving through the in-game menu, or because
// the system ends the game (SIGTERM sent to a game in a child process), brings it to its end first,
// so that after Play the puzzle is solved and its lamp burns.

#include "tests/game/BoardPuzzleSearch.h"
#include "tests/game/WorkshopGame.h"
#include "tests/support/TempDir.h"

#include "game/minigames/puzzles/ElementMoveMinigame.h"
#include "game/minigames/puzzles/MoveCrystalsMinigame.h"
#include "game/shell/GameWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using mvtest::CWorkshopGame;
using SClick = CWorkshopGame::SClick;
using SCloseUp = CWorkshopGame::SCloseUp;

// A puzzle in its room: its close-up, the lamp its solve lights in the room, and the player's moves
// in the open close-up up to the press that solves it, which they give back.
struct SPuzzle
{
    const char* room;
    SCloseUp closeUp;
    const char* lamp;
    SClick (*playToSolvingPress)(CWorkshopGame& game);
};

// The tavern sign's discs stand at 2, 1, 2 and 3 of five positions; each press turns one a fifth on.
SClick PlayTavernDiscs(CWorkshopGame& game)
{
    const SClick discs[] = {{580, 390, 500}, {580, 115, 500}, {130, 390, 500}, {130, 115, 500}};
    game.Play(mvtest::Joined({mvtest::Times(3, discs[0]), mvtest::Times(4, discs[1]),
                              mvtest::Times(3, discs[2]), mvtest::Times(1, discs[3])}));
    return discs[3];
}

// The butterflies fly from place to place of the case, each click one flight.
SClick PlayButterflies(CWorkshopGame& game)
{
    const SClick places[] = {{256, 79, 500}, {441, 215, 500}, {370, 440, 500},
                             {142, 434, 500}, {71, 212, 500},  {256, 260, 500}};
    for (int place : {0, 4, 5, 1, 2, 3, 5, 0, 1})
        game.Play({places[place]});
    return places[5];
}

// 50 and 11, then three darts beside the board: exactly 61 with the fifth. Each point lies farther
// inside its area than the sight sways and a throw spreads.
SClick PlayDarts(CWorkshopGame& game)
{
    const SClick beside{25, 25, 600};
    game.Play({{255, 255, 600}, {75, 255, 600}, beside, beside});
    return beside;
}

// Each element carried to its slot (four across, two down), then the lever pulled.
SClick PlayElements(CWorkshopGame& game)
{
    const auto slot = [](int s) { return SClick{110 + 120 * (s % 4), 185 + 160 * (s / 4), 100}; };
    const auto* rack = game.PuzzleAs<game::CElementMoveMinigame>();
    for (int target = 0; rack && target < game::CElementMoveMinigame::kSlots; ++target)
    {
        int from = 0;
        while (rack->GetOrder().At(from) != target)
            ++from;
        if (from != target)
            game.Play({slot(from), slot(target)});
    }
    return {610, 225};
}

// Each slide a click on the crystal and one on a cell toward where it slides; the tray's cells are 56
// units wide.
SClick PlayCrystals(CWorkshopGame& game)
{
    const auto cell = [](const mv::core::CPoint& c, uint32_t after)
    { return SClick{48 + 56 * c.x, 52 + 56 * c.y, after}; };
    const std::vector<mvtest::SCrystalSlide> slides = mvtest::SolveMoveCrystals();
    for (size_t i = 0; i < slides.size(); ++i)
    {
        const auto* tray = game.PuzzleAs<game::CMoveCrystalsMinigame>();
        if (!tray)
            break;
        game.Play({cell(tray->GetCrystalCell(slides[i].crystal), 100)});
        if (i + 1 == slides.size())
            return cell(slides[i].toward, 0);
        game.Play({cell(slides[i].toward, 2300)});
    }
    return {};
}

const SPuzzle kTavernDiscs{
    "l3_clock_room", {"area_tavern_sign", "l3_tavern_sign", "tavern_discs"}, "lamp_2", PlayTavernDiscs};

const SPuzzle kPuzzles[] = {
    kTavernDiscs,
    {"l3_conservatory", {"area_butterfly_case", "l3_conservatory_case", "butterflies"}, "lamp_butterflies",
     PlayButterflies},
    {"l3_gear_loft", {"area_darts", "l3_gear_loft_darts", "darts_puzzle"}, "lamp_darts", PlayDarts},
    {"l3_gear_loft", {"area_elements", "l3_gear_loft_elements", "elements_puzzle"}, "lamp_elements",
     PlayElements},
    {"l3_games_room", {"area_crystal_tray", "l3_crystal_tray", "crystal_tray"}, "lamp_3", PlayCrystals},
};

// The chest's wheel lock: four wheels, each press one step on; the tenth press opens it.
const SPuzzle kChest{"l3_clock_room",
                     {"area_chest", "l3_chest", "animal_lock"},
                     "lamp_1",
                     [](CWorkshopGame& game)
                     {
                         const auto wheel = [](int i) { return SClick{110 + 100 * i, 220, 300}; };
                         game.Play(mvtest::Joined({mvtest::Times(2, wheel(1)), mvtest::Times(3, wheel(2)),
                                                   mvtest::Times(1, wheel(3)), mvtest::Times(3, wheel(4))}));
                         return wheel(4);
                     }};

// Into the puzzle's room and close-up, and its moves up to the solving press, which the player then
// makes: a frame runs after it goes down and after it comes up. True while the solve still waits
// for the move's end.
bool PressToSolve(CWorkshopGame& game, const SPuzzle& puzzle)
{
    if (!game.OpenRoom(puzzle.room) || !game.OpenCloseUp(puzzle.closeUp))
        return false;
    const SClick press = puzzle.playToSolvingPress(game);
    if (game.IsSolved(puzzle.closeUp.m_Block))
        return false;
    const mv::core::CPoint at = game.OnTop(press.x, press.y);
    game.Game().PlayerClick(at.x, at.y);
    return !game.IsSolved(puzzle.closeUp.m_Block);
}

class CWorkshopLeavingMidSolveTest : public mvtest::CWorkshopTest
{
protected:
    // The puzzle is solved and its lamp burns in its room.
    static void ExpectSolved(const SPuzzle& puzzle)
    {
        EXPECT_TRUE(Workshop().IsSolved(puzzle.closeUp.m_Block));
        EXPECT_TRUE(Shown(puzzle.room, puzzle.lamp));
    }
};

// The solving press, and at once the menu's Main Menu: after Play the puzzle is solved.
TEST_F(CWorkshopLeavingMidSolveTest, ASolvingMoveLeftThroughTheMenuIsKept)
{
    for (const SPuzzle& puzzle : kPuzzles)
    {
        SCOPED_TRACE(puzzle.closeUp.m_Block);
        ASSERT_TRUE(Workshop().EnterWorkshop());
        // A best time is kept already: the solve finishes without the speed achievement.
        Workshop().SetBestTime(1);
        ASSERT_TRUE(PressToSolve(Workshop(), puzzle));
        ASSERT_TRUE(Workshop().LeaveThroughTheMenuAndPlay());
        ExpectSolved(puzzle);
    }
}

// A new player's first fast solve shows the speed achievement, and the puzzle finishes once it has
// gone. Left during the last turn, the puzzle is solved without it: the achievement still waits for
// a fast solve. Left while it shows, the puzzle is solved with the best time the achievement set.
TEST_F(CWorkshopLeavingMidSolveTest, AFirstFastSolveLeftBeforeItsAchievementHasGoneIsKept)
{
    for (const bool duringTheAchievement : {false, true})
    {
        SCOPED_TRACE(duringTheAchievement ? "during the achievement" : "during the last turn");
        ASSERT_TRUE(Workshop().EnterWorkshop());
        Workshop().SetBestTime(0);
        ASSERT_TRUE(PressToSolve(Workshop(), kTavernDiscs));
        for (int i = 0; i < 100 && duringTheAchievement && !Window().IsAchievementShowing(); ++i)
            Workshop().Idle(20);
        ASSERT_EQ(Window().IsAchievementShowing(), duringTheAchievement);
        const int bestTime = Workshop().BestTime();
        ASSERT_EQ(bestTime > 0, duringTheAchievement);
        ASSERT_FALSE(Workshop().IsSolved(kTavernDiscs.closeUp.m_Block));
        ASSERT_TRUE(Workshop().LeaveThroughTheMenuAndPlay());
        ExpectSolved(kTavernDiscs);
        EXPECT_EQ(Workshop().BestTime(), bestTime);
    }
}

// The system ends the game from outside at the solving press: the game plays in a child process,
// and the test sends it SIGTERM. Its own fixture, not a workshop suite, so that each run is a
// process of its own that forks before it loads anything.
class KilledMidSolveWorkshopGameTest : public ::testing::Test
{
};

TEST_F(KilledMidSolveWorkshopGameTest, ASolvingPressEndedBySigtermFromOutsideIsKept)
{
    if (!mvtest::HasOneThread())
        GTEST_SKIP() << "the game forks only in a process of one thread, as ctest runs this case alone";
    mvtest::CTempDir player;
    ASSERT_EQ(mvtest::PlayInChildUntilKilled(player.Path(),
                                             [](CWorkshopGame& game)
                                             {
                                                 game.SetBestTime(1);
                                                 return PressToSolve(game, kChest);
                                             }),
              "");

    CWorkshopGame game(false, player.Path());
    ASSERT_TRUE(game.Game().Start()) << "Play continues the save";
    game.Idle(20);
    EXPECT_TRUE(game.IsSolved(kChest.closeUp.m_Block));
    EXPECT_TRUE(game.IsShown(kChest.room, kChest.lamp));
}

} // namespace
