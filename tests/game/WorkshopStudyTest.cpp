// The workshop's study played as a player plays it: each of its nine puzzles opened as a close-up
// and solved with clicks, the letter carried from the ladder's left shelf to the mail machine, and
// the study's lamp lit on the hall's board. One demo load serves every case.

#include "tests/game/WorkshopGame.h"

#include "anim/Clip.h"
#include "game/minigames/puzzles/CirclesBonusMinigame.h"
#include "game/minigames/puzzles/ClockArrowRotateGame.h"
#include "game/minigames/puzzles/CodeLockMinigame.h"
#include "game/minigames/puzzles/Handle5Game.h"
#include "game/minigames/puzzles/LibraryLadderGame.h"
#include "game/minigames/puzzles/MailerGame.h"
#include "game/minigames/puzzles/MinigameKitchenBtns.h"
#include "game/minigames/puzzles/PicDiffMinigame.h"
#include "game/minigames/puzzles/PlaceStarsGame.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/hud/HintButton.h"
#include "graphics/CursorManager.h"
#include "quest/ClipObject.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "tests/game/StudySolutions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

using mvtest::CWorkshopGame;
using namespace mvtest::study;

// The clicks after the first `from` and before the last `to`.
SClicks Between(const SClicks& clicks, size_t from, size_t to = 0)
{
    return SClicks(clicks.begin() + long(from), clicks.end() - long(to));
}

class CWorkshopStudyTest : public mvtest::CWorkshopTest
{
protected:
    void SetUp() override
    {
        CWorkshopTest::SetUp();
        ASSERT_TRUE(Workshop().OpenRoom("l3_study"));
    }

    bool Open(const char* what)
    {
        return Workshop().OpenCloseUp((std::string("area_") + what).c_str(),
                                      (std::string("l3_study_") + what).c_str());
    }
    static int ClipTime(qe::CSceneObject* clip)
    {
        return static_cast<qe::CClipObject*>(clip)->GetClip().GetObjects().front()->GetLocalTime();
    }
};

// No best time kept yet: the fast solve shows the speed achievement, and the solved dial waits for it
// in its close-up. The dial is looked up anew after play, as a solve may close its close-up.
TEST_F(CWorkshopStudyTest, TheSunDialTurnsPiecesAndTheirNeighbours)
{
    Workshop().SetBestTime(0);
    ASSERT_TRUE(Open("sun_dial"));
    const auto dial = [] { return Workshop().PuzzleAs<game::CirclesBonusMinigame>(); };
    ASSERT_NE(dial(), nullptr);
    // A click on piece 1 is not handled: the game offers it on.
    const SClicks clicks = Solution(kSunDial);
    EXPECT_FALSE(Workshop().Press(clicks[0].x, clicks[0].y));
    Workshop().Idle(600);
    ASSERT_NE(dial(), nullptr);
    EXPECT_EQ(dial()->GetQuarters(0), 2);
    EXPECT_EQ(dial()->GetQuarters(1), 2);
    Workshop().Play(Between(clicks, 1));
    ASSERT_NE(dial(), nullptr) << "the solved dial waits for the achievement";
    EXPECT_TRUE(dial()->GetSpeed().IsWaiting()) << "the last click solves the dial";
    EXPECT_TRUE(Workshop().WaitSolved("sun_dial_puzzle"));
    Workshop().Idle(500);
    EXPECT_TRUE(Shown("l3_study", "lamp_sun_dial"));
}

TEST_F(CWorkshopStudyTest, TheWallClockShowsItsHoursAndTurnsItsHands)
{
    ASSERT_TRUE(Open("wall_clock"));
    auto* clock = Workshop().PuzzleAs<game::CClockArrowRotateGame>();
    ASSERT_NE(clock, nullptr);
    // The hands show their hours from the start: 11, 3 and 6.
    EXPECT_EQ(ClipTime(clock->GetHand(0)), 4583);
    EXPECT_EQ(ClipTime(clock->GetHand(1)), 1250);
    EXPECT_EQ(ClipTime(clock->GetHand(2)), 2500);
    // Each hand turns on a dial of its own.
    const SClicks clicks = Solution(kWallClock);
    EXPECT_TRUE(Workshop().Press(clicks[0].x, clicks[0].y));
    Workshop().Idle(200);
    EXPECT_NEAR(ClipTime(clock->GetHand(0)), 4583 + 208, 20);
    Workshop().Idle(300);
    EXPECT_EQ(clock->GetHour(0), 0);
    Workshop().Play(Between(clicks, 1, 1));
    EXPECT_EQ(clock->GetHour(0), 2);
    EXPECT_EQ(clock->GetHour(1), 5);
    EXPECT_EQ(clock->GetHour(2), 8);
    EXPECT_EQ(ClipTime(clock->GetHand(1)), 2083);
    Workshop().Play({clicks.back()});
    EXPECT_TRUE(Workshop().IsSolved("wall_clock_puzzle"));
}

TEST_F(CWorkshopStudyTest, TheLockBoxOpensAfterEightClicks)
{
    ASSERT_TRUE(Open("lock_box"));
    auto* lock = Workshop().PuzzleAs<game::CCodeLockMinigame>();
    ASSERT_NE(lock, nullptr);
    const SClicks clicks = Solution(kLockBox);
    EXPECT_TRUE(Workshop().Press(clicks[0].x, clicks[0].y));
    Workshop().Idle(200);
    EXPECT_EQ(lock->GetState(0), 2);
    Workshop().Play(Between(clicks, 1));
    EXPECT_TRUE(Workshop().WaitSolved("lock_box_puzzle"));
}

TEST_F(CWorkshopStudyTest, TheValvesTurnWhereThePointerIs)
{
    ASSERT_TRUE(Open("valves"));
    auto* valves = Workshop().PuzzleAs<game::CHandle5Game>();
    ASSERT_NE(valves, nullptr);
    EXPECT_EQ(valves->GetState(1), game::CHandle5Game::kDown);
    // Valve 1 shows green while up and red once turned down.
    const uint32_t up = Workshop().PixelOnTop(80, 250);
    EXPECT_GT(Green(up), Red(up));
    const SClicks clicks = Solution(kValves);
    Workshop().Play(Between(clicks, 0, 1));
    const uint32_t down = Workshop().PixelOnTop(80, 250);
    EXPECT_GT(Red(down), Green(down));
    EXPECT_FALSE(Workshop().IsSolved("valves_puzzle"));
    Workshop().Play({clicks.back()});
    EXPECT_TRUE(Workshop().IsSolved("valves_puzzle"));
}

TEST_F(CWorkshopStudyTest, TheButtonPanelWantsOneButtonPerOpenFlap)
{
    ASSERT_TRUE(Open("button_panel"));
    auto* panel = Workshop().PuzzleAs<game::CMinigameKitchenBtns>();
    ASSERT_NE(panel, nullptr);
    // The flaps close first: a press then is wrong, and the closing starts over.
    const SClick button4 = PanelButton(4, 0);
    EXPECT_TRUE(Workshop().Press(button4.x, button4.y));
    EXPECT_EQ(panel->GetStep(), -1);
    // A 600 ms flap runs in 300 ms: closed, then the first one open.
    Workshop().Idle(320);
    EXPECT_EQ(panel->GetStep(), 0);
    EXPECT_TRUE(panel->IsFlapOpening());
    EXPECT_FALSE(Workshop().Press(button4.x, button4.y));
    Workshop().Idle(320);
    Workshop().Play(Solution(kButtonPanel));
    Workshop().Idle(100);
    EXPECT_TRUE(Workshop().IsSolved("button_panel_puzzle"));
}

TEST_F(CWorkshopStudyTest, TheLadderReachesTheLetterAndTheMailMachineSendsIt)
{
    ASSERT_TRUE(Open("mailer"));
    auto* mailer = Workshop().PuzzleAs<game::CMailerGame>();
    ASSERT_NE(mailer, nullptr);
    EXPECT_TRUE(mailer->IsBlocked());
    // Blocked: the handle turns idly and the keys still move.
    Workshop().Play({{585, 240, 1000}});
    EXPECT_FALSE(Workshop().IsSolved("mailer_puzzle"));
    // A click beside the machine closes the close-up.
    Workshop().CloseCloseUp();

    ASSERT_TRUE(Open("ladder"));
    auto* ladder = Workshop().PuzzleAs<game::CLibraryLadderGame>();
    ASSERT_NE(ladder, nullptr);
    Workshop().Idle(100);
    // From the right the left shelf is out of reach; the ladder rolls to the centre, then left.
    Workshop().Play({{110, 150, 100}});
    EXPECT_EQ(Workshop().TopScene(), "l3_study_ladder");
    EXPECT_EQ(ladder->GetPosition(), 2);
    Workshop().Play({{530, 330, 1000}});
    EXPECT_EQ(ladder->GetPosition(), 1);
    Workshop().Play({{320, 330, 1000}});
    EXPECT_EQ(ladder->GetPosition(), 0);
    Workshop().Play({{110, 150, 500}});
    ASSERT_EQ(Workshop().TopScene(), "library_shelf_left");
    Workshop().Play({Solution(kLadder).back()});
    Workshop().CloseCloseUp();
    Workshop().CloseCloseUp();
    EXPECT_EQ(Workshop().TopScene(), "l3_study");
    Workshop().Idle(500);
    EXPECT_TRUE(Shown("l3_study", "lamp_ladder"));
    EXPECT_FALSE(Shown("l3_study_ladder", "area_trigger_1"))
        << "the ladder's wall no longer shows the letter";

    // The letter goes into the slot beside the machine.
    ASSERT_TRUE(PostTheLetter(Workshop()));
    ASSERT_TRUE(Open("mailer"));
    mailer = Workshop().PuzzleAs<game::CMailerGame>();
    Workshop().Idle(100);
    EXPECT_FALSE(mailer->IsBlocked());
    // Keys 3, 8 and 12 (buttons 2, 7 and 11), then the handle.
    Workshop().Play(Solution(kMailer));
    EXPECT_TRUE(Workshop().IsSolved("mailer_puzzle"));
}

TEST_F(CWorkshopStudyTest, TheTwoPicturesHideTwelveDifferences)
{
    ASSERT_TRUE(Open("pictures"));
    auto* pictures = Workshop().PuzzleAs<game::PicDiffMinigame>();
    ASSERT_NE(pictures, nullptr);
    const SClicks spots = Solution(kPictures);
    EXPECT_TRUE(Workshop().Press(spots[0].x, spots[0].y));
    EXPECT_FALSE(Workshop().Press(spots[1].x, spots[1].y));
    Workshop().Idle(400);
    EXPECT_EQ(pictures->GetFound(), 1);
    // The 3600 ms counter rests at 300 ms a find.
    EXPECT_EQ(pictures->CounterRest(1), 300);
    Workshop().Play(Between(spots, 1));
    EXPECT_TRUE(Workshop().WaitSolved("pictures_puzzle"));
}

TEST_F(CWorkshopStudyTest, TheStarChartTakesTwoMoves)
{
    ASSERT_TRUE(Open("star_chart"));
    auto* chart = Workshop().PuzzleAs<game::CPlaceStarsGame>();
    ASSERT_NE(chart, nullptr);
    const SClicks clicks = Solution(kStarChart);
    EXPECT_FALSE(Workshop().Press(clicks[0].x, clicks[0].y));
    EXPECT_EQ(chart->GetStarInHand(), 1);
    Workshop().Idle(100);
    Workshop().Play(Between(clicks, 1));
    EXPECT_TRUE(Workshop().IsSolved("star_chart_puzzle"));
}

// Nothing of the study's puzzles goes into the save but their scene objects' flags: after a load
// the valves and the mail machine's keys stand as they were, a half-turned sun dial starts again.
TEST_F(CWorkshopStudyTest, ASaveKeepsTheValvesAndTheKeysAndRestartsTheOthers)
{
    ASSERT_TRUE(Open("valves"));
    Workshop().Play({{80, 220, 300}});
    Workshop().CloseCloseUp();
    ASSERT_TRUE(Open("mailer"));
    Workshop().Play({{280, 200, 300}});
    Workshop().CloseCloseUp();
    ASSERT_TRUE(Open("sun_dial"));
    Workshop().Play({{170, 200, 200}});

    ASSERT_TRUE(Workshop().Window().StoreState());
    Workshop().Window().SaveGame();
    ASSERT_EQ(Workshop().Window().LoadSavedGame(), 2);
    Workshop().Idle(100);
    Workshop().Game().PlayUntilIdle();
    if (Workshop().TopScene() != "l3_study")
        Workshop().CloseCloseUp();
    ASSERT_EQ(Workshop().MainScene(), "l3_study");

    ASSERT_TRUE(Open("sun_dial"));
    auto* dial = Workshop().PuzzleAs<game::CirclesBonusMinigame>();
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(dial->GetQuarters(0), 1);
    EXPECT_EQ(dial->GetQuarters(1), 3);
    Workshop().CloseCloseUp();
    ASSERT_TRUE(Open("valves"));
    auto* valves = Workshop().PuzzleAs<game::CHandle5Game>();
    ASSERT_NE(valves, nullptr);
    EXPECT_EQ(valves->GetState(0), game::CHandle5Game::kDown);
    EXPECT_EQ(valves->GetState(1), game::CHandle5Game::kDown);
    Workshop().CloseCloseUp();
    ASSERT_TRUE(Open("mailer"));
    auto* mailer = Workshop().PuzzleAs<game::CMailerGame>();
    ASSERT_NE(mailer, nullptr);
    EXPECT_TRUE(mailer->IsPressed(2));
    EXPECT_FALSE(mailer->IsPressed(7));
}

// A star in hand or a turn under way when the player leaves: the cursor and the HUD as before.
TEST_F(CWorkshopStudyTest, LeavingWithAStarInHandOrMidTurnLeavesCursorAndHudAsTheyWere)
{
    game::CGameHud& hud = Workshop().Window().GetHud();
    ASSERT_TRUE(Open("star_chart"));
    EXPECT_TRUE(hud.GetHintButton()->IsLocked());
    Workshop().Play({{260, 110, 100}});
    ASSERT_EQ(Workshop().PuzzleAs<game::CPlaceStarsGame>()->GetStarInHand(), 1);
    Workshop().CloseCloseUp();
    EXPECT_FALSE(hud.GetHintButton()->IsLocked());
    EXPECT_NE(mv::gui::CCursorManager::Instance().GetCursor(), 5);
    EXPECT_FALSE(mv::gui::CCursorManager::Instance().IsLocked());

    ASSERT_TRUE(Open("sun_dial"));
    EXPECT_FALSE(hud.GetHintButton()->IsVisible());
    Workshop().Play({{170, 200, 100}});
    Workshop().CloseCloseUp();
    EXPECT_TRUE(hud.GetHintButton()->IsVisible());
    EXPECT_FALSE(mv::gui::CCursorManager::Instance().IsLocked());
}

// Every puzzle skipped, the ladder's letter taken: the study's lamp burns in the hall.
TEST_F(CWorkshopStudyTest, AllNineLightTheStudysLampInTheHall)
{
    for (const char* what :
         {"sun_dial", "wall_clock", "lock_box", "valves", "button_panel", "mailer", "pictures", "star_chart"})
    {
        ASSERT_TRUE(Open(what)) << what;
        Workshop().Idle(100);
        Workshop().Puzzle()->Solve();
        EXPECT_TRUE(Workshop().WaitSolved((std::string(what) + "_puzzle").c_str())) << what;
        // The lamp's script runs first; the scene takes no click meanwhile.
        Workshop().Game().PlayUntilIdle();
        Workshop().CloseCloseUp();
    }
    ASSERT_TRUE(Open("ladder"));
    Workshop().Play(Solution(kLadder));
    Workshop().CloseCloseUp();
    Workshop().CloseCloseUp();
    for (const char* lamp :
         {"lamp_sun_dial", "lamp_wall_clock", "lamp_lock_box", "lamp_valves", "lamp_button_panel",
          "lamp_ladder", "lamp_mailer", "lamp_pictures", "lamp_star_chart"})
        EXPECT_TRUE(Shown("l3_study", lamp)) << lamp;
    const mv::core::CPoint back = Workshop().ObjectOnTop("area_back");
    Workshop().Game().PlayerClick(back.x, back.y);
    Workshop().Idle(1500);
    EXPECT_EQ(Workshop().MainScene(), CWorkshopGame::kHall);
    EXPECT_TRUE(Workshop().IsLampLit("l3_study"));

    ExpectGuidePageOfRoom(4);
}

// Skipped with the hint lamp, even in the middle of a move, a puzzle shows the pieces as a winning
// last move leaves them, and its answer keeps them so.
TEST_F(CWorkshopStudyTest, ASkippedPuzzleShowsItsSolvedState)
{
    // The answer plays in the close-up and closes it.
    const auto playTheAnswer = []
    {
        Workshop().Game().PlayUntilIdle();
        if (Workshop().TopScene() != "l3_study")
            Workshop().CloseCloseUp();
    };

    // Piece 2 half turned: every piece stands upright.
    ASSERT_TRUE(Open("sun_dial"));
    auto* dial = Workshop().PuzzleAs<game::CirclesBonusMinigame>();
    ASSERT_NE(dial, nullptr);
    Workshop().Play({{170, 200, 200}});
    ASSERT_TRUE(dial->IsTurning());
    dial->Solve();
    EXPECT_FALSE(dial->IsTurning());
    const qe::CScene* dialScene = Workshop().FindScene("l3_study_sun_dial");
    for (int piece = 0; piece < game::CirclesBonusMinigame::kPieces; ++piece)
    {
        EXPECT_EQ(dial->GetQuarters(piece), 0) << piece;
        EXPECT_EQ(dialScene->FindObject(std::to_string(piece + 1).c_str())->GetAngle(), 0.0f) << piece;
    }
    playTheAnswer();

    // Part a changing: every part shows its first state, and nothing else.
    ASSERT_TRUE(Open("lock_box"));
    auto* lock = Workshop().PuzzleAs<game::CCodeLockMinigame>();
    ASSERT_NE(lock, nullptr);
    Workshop().Idle(100);
    EXPECT_TRUE(Workshop().Press(70, 200));
    ASSERT_TRUE(lock->IsChanging());
    lock->Solve();
    EXPECT_FALSE(lock->IsChanging());
    for (int part = 0; part < game::CCodeLockMinigame::kParts; ++part)
    {
        EXPECT_EQ(lock->GetState(part), 0) << part;
        const std::string name = std::string("part_") + char('a' + part);
        for (int state = 1; state <= game::CCodeLockMinigame::kStates; ++state)
        {
            EXPECT_EQ(Shown("l3_study_lock_box", name + "_" + std::to_string(state)), state == 1) << name;
            EXPECT_FALSE(Shown("l3_study_lock_box", "anim_" + name + "_" + std::to_string(state) + "_to_" +
                                                        std::to_string(state % 3 + 1)))
                << name;
        }
    }
    playTheAnswer();

    // One right press made: every button pressed, every flap open, through the whole answer.
    ASSERT_TRUE(Open("button_panel"));
    auto* panel = Workshop().PuzzleAs<game::CMinigameKitchenBtns>();
    ASSERT_NE(panel, nullptr);
    Workshop().Idle(640);
    Workshop().Play({{440, 190, 100}});
    panel->Solve();
    EXPECT_EQ(panel->GetPasses(), game::CMinigameKitchenBtns::kPasses);
    // The game lets the puzzle go while its answer plays: the scene shows the panel until the answer
    // closes the close-up.
    const qe::CScene* panelScene = Workshop().FindScene("l3_study_button_panel");
    for (int ms = 0; ms < 4000 && Workshop().TopScene() == "l3_study_button_panel"; ms += 100)
    {
        for (int button = 1; button <= game::CMinigameKitchenBtns::kButtons; ++button)
            EXPECT_FALSE(Shown("l3_study_button_panel", "button_off_" + std::to_string(button)))
                << button << " after " << ms << " ms";
        for (int flap = 1; flap <= game::CMinigameKitchenBtns::kFlaps; ++flap)
        {
            auto* clip = static_cast<qe::CClipObject*>(
                panelScene->FindObject(("flap_" + std::to_string(flap)).c_str()));
            EXPECT_EQ(ClipTime(clip), clip->GetDuration()) << flap << " after " << ms << " ms";
        }
        Workshop().Idle(100);
    }
    playTheAnswer();

    // Nothing found yet: every difference found, the counter full, and the answer's burst where the
    // last find would burst.
    ASSERT_TRUE(Open("pictures"));
    auto* pictures = Workshop().PuzzleAs<game::PicDiffMinigame>();
    ASSERT_NE(pictures, nullptr);
    Workshop().Idle(100);
    pictures->Solve();
    EXPECT_EQ(pictures->GetFound(), game::PicDiffMinigame::kDifferences);
    EXPECT_FALSE(pictures->IsCounting());
    const qe::CScene* picturesScene = Workshop().FindScene("l3_study_pictures");
    EXPECT_EQ(ClipTime(picturesScene->FindObject("counter")),
              pictures->CounterRest(game::PicDiffMinigame::kDifferences));
    for (int index = 0; index < game::PicDiffMinigame::kDifferences; ++index)
        EXPECT_FALSE(Shown("l3_study_pictures", "pic" + std::to_string(index + 1))) << index;
    const mv::core::CPointF last = picturesScene->FindObject("pic12")->GetPosition();
    Workshop().Idle(500);
    ASSERT_TRUE(Shown("l3_study_pictures", "effect"));
    const mv::core::CPointF burst = picturesScene->FindObject("effect")->GetPosition();
    EXPECT_EQ(burst.x, last.x);
    EXPECT_EQ(burst.y, last.y);
    playTheAnswer();
}

// A player stuck in one of the room's close-ups finds each puzzle and its way drawn in the guide.
TEST_F(CWorkshopStudyTest, TheGuidesPageShowsEachPuzzleOfTheRoomAndItsWay)
{
    ExpectGuideCardsShowTheirPuzzles(4);
    // The cards draw the room's things as the room does: the sun dial and the lock box, the valves
    // and the button panel, the ladder wall.
    ExpectGuideCardDraws(4, 0, "sun_dial", 1, "sun");
    ExpectGuideCardDraws(4, 0, "lock_box", 1, "chest");
    ExpectGuideCardDraws(4, 1, "valves", 1, "crank");
    ExpectGuideCardDraws(4, 1, "button_panel", 1, "tile");
    ExpectGuideCardDraws(4, 2, "ladder_wall", 1, "stairs");
}

} // namespace
