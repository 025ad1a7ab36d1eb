// Whole-game runs of the steps whose answer ends a level or the story: the crank winds the cottage's
// grand clock, the oil (or the shed's oil can) mends the yard's pump, the workshop's nine lamps play
// its ending, the bonus chapter's tower door opens. A player who leaves while the answer plays,
// through the in-game menu or because the system ends the game (SIGTERM, raised in this process, or
// sent from outside to a game in a child process), finds after Play the answer's end played as in
// play: its film, then the next level with its opening line, or the story's ending; the bonus
// chapter's closing lines; the item used never comes back.

#include "tests/game/DemoSave.h"
#include "tests/game/WorkshopGame.h"
#include "tests/support/TempDir.h"

#include "core/StringTable.h"
#include "game/menus/MainMenuWindow.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/hud/InventoryPanel.h"
#include "quest/Level.h"
#include "quest/SceneObject.h"
#include "quest/scripts/BlockBase.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using mvtest::CWorkshopGame;

const char* const kRooms[] = {"l3_music_room", "l3_clock_room", "l3_conservatory",
                              "l3_study",      "l3_games_room", "l3_gear_loft",
                              "l3_storeroom",  "l3_cellar",     "l3_strongroom"};

// A closing step: where it is played, the items the player uses there in turn on one place (the last
// item's answer ends the level; those before it are played to rest), the ms of its wait in which the
// player leaves, the level it leads to (none: the story ends), whether a film comes before it, and
// the line said as it comes (the next level's opening, or the story's ending). Without items, the
// room's lamps are lit as a solved room lights them.
struct SStep
{
    const char* name;
    const char* level;
    const char* scene;
    std::vector<const char*> items;
    mv::core::CPoint target;
    uint32_t wait;
    const char* next;
    bool film;
    int line;
};

const SStep kCrank = {"crank",    "level_1", "HALL", {"l1_cabinet/crank"}, {725, 300}, 1500, "level_2",
                      true,       2101};
const SStep kOil = {"oil",      "level_2", "GARDEN", {"DOC_OFFICE/gear", "l2_toolbox/oil"},
                    {685, 335}, 3000,      "level_3", false,
                    4000};
const SStep kOilCan = {"oil can",  "level_2", "GARDEN", {"DOC_OFFICE/gear", "BOILER_ROOM/shed_reward"},
                       {685, 335}, 300,       "level_3", false,
                       4000};
const SStep kLamps = {"lamps", "level_3", CWorkshopGame::kHall, {}, {}, 2000, nullptr, true, 4003};

// When the player leaves: as the answer begins, in its wait, or while the film after it plays.
enum class EMoment
{
    AtTheStep,
    InTheWait,
    InTheFilm
};

// How: the in-game menu's "Main Menu" and then Play, or a SIGTERM and the next start.
enum class EWay
{
    Menu,
    Sigterm
};

struct SCase
{
    const SStep& step;
    EMoment moment;
    EWay way;
};

const char* Name(EMoment moment)
{
    return moment == EMoment::AtTheStep   ? "at the step"
           : moment == EMoment::InTheWait ? "in the wait"
                                          : "in the film";
}

template <class F> bool PlayUntil(CWorkshopGame& game, F done, uint32_t ms)
{
    for (uint32_t t = 0; t < ms && !done(); t += 20)
        game.Idle(20);
    return done();
}

// Into the step's place, with its items in the inventory; then the step as the player plays it.
void PlayTheStep(CWorkshopGame& game, const SStep& step)
{
    if (step.items.empty())
    {
        for (const char* room : kRooms)
            game.MarkRoomSolved(room);
        qe::scripts::CBlockBase* finale = game.FindBlock("workshop_finale");
        ASSERT_NE(finale, nullptr);
        ASSERT_TRUE(PlayUntil(
            game, [finale] { return finale->IsRunningCommand(); }, 6000));
        return;
    }
    ASSERT_TRUE(game.Window().StartLevel(step.level, nullptr));
    game.Idle(100);
    game.Game().PlayUntilIdle();
    game.Window().OpenScene(step.scene, false, false);
    game.Idle(200);
    game.Game().PlayUntilIdle();
    ASSERT_EQ(game.MainScene(), step.scene);
    for (const char* item : step.items)
        ASSERT_TRUE(game.GiveItem(item)) << item;
    for (const char* item : step.items)
    {
        ASSERT_TRUE(game.UseItem(item, game.OnTop(step.target.x, step.target.y))) << item;
        if (item != step.items.back())
            game.Game().PlayUntilIdle();
    }
    ASSERT_TRUE(game.Level().IsScriptActing()) << "the answer plays";
}

class CWorkshopClosingStepsTest : public mvtest::CWorkshopTest
{
protected:
    static void WaitFor(const SStep& step, EMoment moment)
    {
        if (moment == EMoment::InTheWait)
            Workshop().Idle(step.wait);
        else if (moment == EMoment::InTheFilm)
        {
            ASSERT_TRUE(PlayUntil(
                Workshop(), [] { return Window().IsCutscenePlaying(); }, 6000));
            Workshop().Game().FollowRealClock();
            Workshop().Idle(200);
            ASSERT_TRUE(Window().IsCutscenePlaying());
        }
    }

    // The system ends the game with SIGTERM: SDL turns the signal into a quit message, and the game
    // quits through its window's messages, saving; the next start continues its save, which holds
    // the level the player left.
    static void QuitBySigtermAndStart(const char* level)
    {
        raise(SIGTERM);
        ASSERT_TRUE(mvtest::HandleMessagesUntilQuit(100)) << "no quit message came";
        // A film begun and ended while the game was left paused game time on the real clock.
        Workshop().Game().FollowRealClock();
        ASSERT_EQ(Window().LoadSavedGame(), 2) << "the save loads";
        ASSERT_STREQ(Window().GetLevel()->GetName().CStr(), level);
        Workshop().Idle(20);
    }

    // The main menu's bonus chapter, as its button starts it: the save of the chapter continued, or
    // a new one begun.
    static bool EnterTheBonusChapterAgain()
    {
        game::CMainMenuWindow* menu = Workshop().Game().MainMenu();
        if (!menu)
            return false;
        menu->StartGame(true, 0, 0);
        Workshop().Idle(20);
        return Workshop().Game().Window() && Window().GetLevel();
    }

    // A fresh bonus chapter at its lake, the boat's crossing over.
    static bool EnterTheBonusChapter()
    {
        if (Window().GetGameMode() != game::CGameWindow::ModeBonus &&
            (!Workshop().LeaveThroughTheMenu() || !EnterTheBonusChapterAgain()))
            return false;
        if (!Window().StartLevel("Bonus_Location", nullptr))
            return false;
        Workshop().Game().FollowRealClock();
        PlayUntil(
            Workshop(), [] { return !Window().IsCutscenePlaying(); }, 10000);
        Workshop().Game().FollowRealClock();
        Workshop().Game().PlayUntilIdle();
        return Workshop().MainScene() == "bonus_lake";
    }

    static bool HoldsItem(const char* path)
    {
        const char* id = std::strchr(path, '/') + 1;
        const game::CInventoryPanel& inventory = *Hud().GetInventory();
        for (uint32_t i = 0; i < inventory.GetCount(); ++i)
            if (inventory.GetItem(i) && inventory.GetItem(i)->GetId() == id)
                return true;
        return false;
    }

    // A case of the story's end begins with the story not finished, in the game and on the disk,
    // whatever the case before it left.
    static void UnfinishTheStory()
    {
        game::CProfileManager* profiles = game::CProfileManager::Instance();
        profiles->GetCurrentSettings()->mainStoryCompleted = 0;
        ASSERT_TRUE(profiles->Save());
        ASSERT_FALSE(mvtest::IsStoryFinishedOnDisk(Workshop().Game().PlayerFolder()));
    }

    static bool IsStoryCompleted()
    {
        return game::CProfileManager::Instance()->GetCurrentProfile()->GetSettings().mainStoryCompleted != 0;
    }

    // After Play the answer's end plays as in play: the film, which the player skips, and the level
    // the step leads to, without the items used, saying its opening line. The story's ending says its
    // line (unless the player left in its film, after the line) and shows its film; then the story
    // is finished, its save gone, and the main menu shows.
    static void ExpectWhereTheStepLeads(const SStep& step, EMoment moment)
    {
        bool filmShown = false;
        bool lineSaid = false;
        const std::u16string line = Text(step.line);
        const auto arrived = [&]
        {
            if (!Workshop().Game().Window())
                return Workshop().Game().MainMenu() != nullptr;
            lineSaid = lineSaid || Said() == line;
            if (Window().IsCutscenePlaying())
            {
                filmShown = true;
                Workshop().SkipCutscene();
            }
            const qe::CLevel* level = Window().GetLevel();
            return step.next && level && std::strcmp(level->GetName().CStr(), step.next) == 0 && lineSaid;
        };
        ASSERT_TRUE(PlayUntil(Workshop(), arrived, 20000)) << "the step leads on";
        EXPECT_EQ(filmShown, step.film);
        EXPECT_EQ(lineSaid, step.next || moment != EMoment::InTheFilm);
        if (!step.next)
        {
            EXPECT_TRUE(IsStoryCompleted());
            EXPECT_TRUE(mvtest::IsStoryFinishedOnDisk(Workshop().Game().PlayerFolder()))
                << "the save is gone, so the finished story is on disk";
            EXPECT_TRUE(mvtest::FindDemoSave(Workshop().Game().PlayerFolder()).empty());
            return;
        }
        for (const char* item : step.items)
            EXPECT_FALSE(HoldsItem(item)) << item;
    }
};

TEST_F(CWorkshopClosingStepsTest, AClosingStepLeftWhileItsAnswerPlaysLeadsOnAfterPlay)
{
    const SCase cases[] = {
        {kCrank, EMoment::AtTheStep, EWay::Menu},
        {kCrank, EMoment::InTheWait, EWay::Menu},
        {kCrank, EMoment::InTheWait, EWay::Sigterm},
        {kCrank, EMoment::InTheFilm, EWay::Sigterm},
        {kOil, EMoment::AtTheStep, EWay::Menu},
        {kOil, EMoment::InTheWait, EWay::Menu},
        {kOil, EMoment::AtTheStep, EWay::Sigterm},
        {kOilCan, EMoment::InTheWait, EWay::Menu},
        {kLamps, EMoment::AtTheStep, EWay::Sigterm},
        {kLamps, EMoment::InTheWait, EWay::Menu},
        {kLamps, EMoment::InTheFilm, EWay::Sigterm},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.step.name) + " left " + Name(c.moment) +
                     (c.way == EWay::Menu ? " through the menu" : " by SIGTERM"));
        ASSERT_TRUE(Workshop().EnterWorkshop());
        // Each story's end is played afresh: a finished story's Play would lead nowhere.
        if (!c.step.next)
            UnfinishTheStory();
        PlayTheStep(Workshop(), c.step);
        if (HasFatalFailure())
            return;
        WaitFor(c.step, c.moment);
        if (HasFatalFailure())
            return;
        ASSERT_STREQ(Window().GetLevel()->GetName().CStr(), c.step.level) << "the answer still plays";
        if (c.way == EWay::Menu)
        {
            ASSERT_TRUE(Workshop().LeaveThroughTheMenu());
            Workshop().Game().FollowRealClock();
            ASSERT_TRUE(Workshop().Game().EnterPlay());
        }
        else
            QuitBySigtermAndStart(c.step.level);
        if (HasFatalFailure())
            return;
        ExpectWhereTheStepLeads(c.step, c.moment);
    }
}

// The bonus chapter's tower door, its code set, opens and the button back to the main menu follows.
// Left while the door opens, the chapter goes on with the door opening as in play, its crossing not
// shown again: its closing line is said, then the button back comes.
TEST_F(CWorkshopClosingStepsTest, TheBonusChaptersTowerLeftWhileItOpensOpensOnReturn)
{
    for (const EMoment moment : {EMoment::AtTheStep, EMoment::InTheWait})
        for (const EWay way : {EWay::Menu, EWay::Sigterm})
        {
            SCOPED_TRACE(std::string("left ") + Name(moment) +
                         (way == EWay::Menu ? " through the menu" : " by SIGTERM"));
            ASSERT_TRUE(EnterTheBonusChapter());
            qe::scripts::CBlockBase* opens = Workshop().FindBlock("tower_opens");
            ASSERT_NE(opens, nullptr);
            Workshop().FindBlock("tower_lock")->Execute();
            ASSERT_TRUE(PlayUntil(
                Workshop(), [opens] { return opens->IsRunningCommand(); }, 2000));
            if (moment == EMoment::InTheWait)
                Workshop().Idle(4000);
            ASSERT_TRUE(opens->IsRunningCommand()) << "the door still opens";
            if (way == EWay::Menu)
            {
                ASSERT_TRUE(Workshop().LeaveThroughTheMenu());
                ASSERT_TRUE(EnterTheBonusChapterAgain());
            }
            else
                QuitBySigtermAndStart("Bonus_Location");
            if (HasFatalFailure())
                return;
            EXPECT_FALSE(Window().IsCutscenePlaying());
            // Left at once or in the wait, the door opened as the game was left: what opened it is
            // not done again, and the closing line, said after it, is said again.
            for (const int line : {5005})
                EXPECT_TRUE(PlayUntil(
                    Workshop(), [line] { return Said() == Text(line); }, 8000))
                    << "line " << line;
            EXPECT_TRUE(Workshop().IsShown("bonus_lake", "tower_open"));
            qe::scripts::CBlockBase* end = Workshop().FindBlock("bonus_end");
            ASSERT_NE(end, nullptr);
            EXPECT_TRUE(PlayUntil(
                Workshop(), [end] { return end->IsRunningCommand() || Workshop().BlockPuzzle("bonus_end"); },
                8000))
                << "the button back follows";
        }
}

// The system ends the game from outside while the pump's answer plays: the game plays in a child
// process, and the test, as the system would, sends it SIGTERM. Its own fixture, not a workshop
// suite, so that each run is a process of its own that forks before it loads anything.
class KilledClosingStepGameTest : public ::testing::Test
{
};

TEST_F(KilledClosingStepGameTest, TheOilUsedOnThePumpAndEndedBySigtermFromOutsideLeadsOn)
{
    if (!mvtest::HasOneThread())
        GTEST_SKIP() << "the game forks only in a process of one thread, as ctest runs this case alone";
    mvtest::CTempDir player;
    ASSERT_EQ(mvtest::PlayInChildUntilKilled(player.Path(),
                                             [](CWorkshopGame& game)
                                             {
                                                 PlayTheStep(game, kOil);
                                                 return !::testing::Test::HasFailure();
                                             }),
              "");

    CWorkshopGame game(false, player.Path());
    ASSERT_TRUE(game.Game().Start()) << "Play continues the save";
    ASSERT_STREQ(game.Window().GetLevel()->GetName().CStr(), "level_2") << "the pump's answer goes on";
    const std::u16string opening = mv::core::StringTable::Instance().GetString(4000);
    EXPECT_TRUE(PlayUntil(
        game,
        [&game, &opening]
        {
            return std::strcmp(game.Window().GetLevel()->GetName().CStr(), "level_3") == 0 &&
                   game.Said() == opening;
        },
        10000))
        << "the workshop begins with its opening line";
}

} // namespace
