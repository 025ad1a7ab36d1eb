// Whole-game runs of the steps whose answer ends a level or the story: the crank winds the cottage's
// grand clock, the oil (or the shed's oil can) mends the yard's pump, the workshop's nine lamps play
// its ending, the bonus chapter's tower door opens. A player who leaves while the answer plays,
// through the in-game menu or because the system ends the game (SIGTERM, raised in this process, or
// sent from outside to a game in a child process), finds after Play the answer's end played as in
// play: its film, then the next level with its opening line, or the story's ending; the bonus
// chapter's closing lines; the item used never comes back. So does a player who leaves again while
// the answer plays on after Play, and one who leaves in any frame around the answer's changes. Every
// line is said once after Play, as in play: the answer's, then the next level's opening line, which a
// leave while it shows does not take from the player. Play loads the save as a slow machine does: the
// first frame after the load brings the seconds it took.

#include "tests/game/DemoSave.h"
#include "tests/game/MenusInput.h"
#include "tests/game/SaidLines.h"
#include "tests/game/WorkshopGame.h"
#include "tests/support/TempDir.h"

#include "core/Path.h"
#include "core/StringTable.h"
#include "core/TextConversion.h"
#include "game/menus/MainMenuWindow.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/SaveGameFile.h"
#include "game/shell/hud/InventoryPanel.h"
#include "game/shell/hud/ReplicaBubble.h"
#include "gui/BaseWidget.h"
#include "gui/LabelWidget.h"
#include "quest/Level.h"
#include "quest/SceneObject.h"
#include "quest/scripts/BlockBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{

using mvtest::CSaidLines;
using mvtest::CWorkshopGame;

const char* const kRooms[] = {"l3_music_room", "l3_clock_room", "l3_conservatory",
                              "l3_study",      "l3_games_room", "l3_gear_loft",
                              "l3_storeroom",  "l3_cellar",     "l3_strongroom"};

// A closing step: where it is played, the items the player uses there in turn on one place (the last
// item's answer ends the level; those before it are played to rest), the ms of its wait in which the
// player leaves, the level it leads to (none: the story ends), whether a film comes before it, the
// line said as it comes (the next level's opening, or the story's ending) and the answer's line said
// before it. Without items, the room's lamps are lit as a solved room lights them.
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
    int answer;
};

const SStep kCrank = {"crank", "level_1", "HALL", {"l1_cabinet/crank"}, {725, 300}, 1500, "level_2",
                      true,    2101,      2022};
const SStep kOil = {"oil",      "level_2", "GARDEN",  {"DOC_OFFICE/gear", "l2_toolbox/oil"},
                    {685, 335}, 3000,      "level_3", false,
                    4000,       2113};
const SStep kOilCan = {"oil can",  "level_2", "GARDEN",  {"DOC_OFFICE/gear", "BOILER_ROOM/shed_reward"},
                       {685, 335}, 300,       "level_3", false,
                       4000,       2113};
const SStep kLamps = {"lamps", "level_3", CWorkshopGame::kHall, {}, {}, 2000, nullptr, true, 4003, 4003};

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

// A second leave, while the answer plays on after Play, or none.
enum class EAgain
{
    None,
    Menu,
    Sigterm
};

struct SCase
{
    const SStep& step;
    EMoment moment;
    EWay way;
    EAgain again = EAgain::None;
};

// The game time a slow machine takes to load a save, which its real clock gives the first frame
// after the load.
constexpr uint32_t kSlowLoad = 4000;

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


// Every line said once after Play: the next level's opening line `count` times, and the answer, when
// it is said again, before it.
void ExpectSaidOnce(const CSaidLines& said, const SStep& step, int count)
{
    const std::u16string line = mv::core::StringTable::Instance().GetString(step.line);
    const std::u16string answer = mv::core::StringTable::Instance().GetString(step.answer);
    EXPECT_EQ(said.Count(line), count) << "the next level's opening line";
    EXPECT_TRUE(said.EachOnce()) << "a line said twice";
    if (said.Count(answer) > 0 && count > 0)
        EXPECT_LE(said.Place(answer), said.Place(line)) << "the answer comes before the opening line";
}

// The frames after a load on a slow machine: its real clock gives the first the seconds the load
// took.
void FirstFramesAfterASlowLoad(CWorkshopGame& game)
{
    game.Game().Step(kSlowLoad);
    game.Idle(20);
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

// What the player has seen of a closing step's answer after a frame of it: the film shows, has shown
// or not yet; the level played; the next level's opening line said, and shown to its end.
struct SSeen
{
    bool filmShowing = false;
    bool filmOver = false;
    std::string level;
    bool lineSaid = false;
    bool lineOver = false;

    bool operator==(const SSeen&) const = default;
};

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
            Workshop().Idle(200);
            ASSERT_TRUE(Window().IsCutscenePlaying());
        }
    }

    // The system ends the game with SIGTERM: SDL turns the signal into a quit message, and the game
    // quits through its window's messages, saving; the next start continues its save, which holds
    // the level the player left.
    static void QuitBySigtermAndStart(const char* level)
    {
        ASSERT_TRUE(Workshop().QuitBySigterm()) << "no quit message came";
        ASSERT_EQ(Window().LoadSavedGame(), 2) << "the save loads";
        ASSERT_STREQ(Window().GetLevel()->GetName().CStr(), level);
        FirstFramesAfterASlowLoad(Workshop());
    }

    // Play on the main menu, pressed as the player presses it, on a slow machine.
    static bool PlayAfterASlowLoad()
    {
        game::CMainMenuWindow* menu = Workshop().Game().MainMenu();
        if (!menu)
            return false;
        const boost::intrusive_ptr<mv::gui::CBaseWindow> hold(menu);
        Workshop().Game().ClickWidget(
            menu->FindChild(mv::core::CAtom(mv::core::CFixedString("play_button")), false).get());
        FirstFramesAfterASlowLoad(Workshop());
        return Workshop().Game().Window() && Window().GetLevel();
    }

    // Left by the way asked, then Play: false when the way was not open to the player.
    static bool LeaveAndPlay(EWay way, const char* level)
    {
        if (way == EWay::Sigterm)
        {
            QuitBySigtermAndStart(level);
            return !HasFatalFailure();
        }
        if (!Workshop().LeaveThroughTheMenuAtOnce())
            return false;
        EXPECT_TRUE(PlayAfterASlowLoad());
        return true;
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
    // the step leads to, without the items used, saying its opening line once. The story's ending
    // says its line (unless the player left in its film, after the line) and shows its film; then the
    // story is finished, its save gone, and the main menu shows. `said` logs the lines from Play on.
    static void ExpectWhereTheStepLeads(const SStep& step, EMoment moment, const CSaidLines& said)
    {
        bool filmShown = false;
        const std::u16string line = Text(step.line);
        const auto arrived = [&]
        {
            if (!Workshop().Game().Window())
                return Workshop().Game().MainMenu() != nullptr;
            if (Window().IsCutscenePlaying())
            {
                filmShown = true;
                Workshop().SkipCutscene();
            }
            const qe::CLevel* level = Window().GetLevel();
            return step.next && level && std::strcmp(level->GetName().CStr(), step.next) == 0 &&
                   said.Count(line) > 0;
        };
        ASSERT_TRUE(PlayUntil(Workshop(), arrived, 20000)) << "the step leads on";
        // A line said twice would come within the first half second.
        if (step.next)
            Workshop().Idle(500);
        EXPECT_EQ(filmShown, step.film);
        ExpectSaidOnce(said, step, step.next || moment != EMoment::InTheFilm ? 1 : 0);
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

    // After Play the step leads on from where the player left it: the film shows again unless the
    // player saw it to its end, the next level comes and says its opening line once unless the player
    // read it to its end before the leave (a line cut by the leave is said again), every line is said
    // once, and the items used never come back. `said` logs the lines from Play on.
    static void ExpectLedOn(const SStep& step, const SSeen& left, const CSaidLines& said)
    {
        bool filmShown = false;
        const std::u16string line = Text(step.line);
        const auto arrived = [&]
        {
            const qe::CLevel* level = Window().GetLevel();
            const bool next = level && std::strcmp(level->GetName().CStr(), step.next) == 0;
            if (Window().IsCutscenePlaying())
            {
                filmShown = true;
                Workshop().SkipCutscene();
            }
            return next && (left.lineOver || said.Count(line) > 0);
        };
        ASSERT_TRUE(PlayUntil(Workshop(), arrived, 20000)) << "the step leads on";
        // A line said twice would come within the first half second.
        Workshop().Idle(500);
        ExpectSaidOnce(said, step, left.lineOver ? 0 : 1);
        EXPECT_EQ(filmShown, step.film && !left.filmOver && left.level == step.level)
            << "the film shows again unless the player saw it to its end";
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
        {kCrank, EMoment::InTheWait, EWay::Sigterm, EAgain::Sigterm},
        {kCrank, EMoment::InTheWait, EWay::Menu, EAgain::Menu},
        {kOil, EMoment::InTheWait, EWay::Sigterm, EAgain::Sigterm},
        {kOil, EMoment::InTheWait, EWay::Menu, EAgain::Sigterm},
        {kOilCan, EMoment::InTheWait, EWay::Sigterm, EAgain::Menu},
        {kLamps, EMoment::InTheWait, EWay::Sigterm, EAgain::Sigterm},
        {kLamps, EMoment::InTheWait, EWay::Menu, EAgain::Menu},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.step.name) + " left " + Name(c.moment) +
                     (c.way == EWay::Menu ? " through the menu" : " by SIGTERM") +
                     (c.again == EAgain::None   ? ""
                      : c.again == EAgain::Menu ? ", again through the menu"
                                                : ", again by SIGTERM"));
        ASSERT_TRUE(Workshop().EnterWorkshop());
        // Each case begins with the story not finished: a finished story's Play leads nowhere.
        UnfinishTheStory();
        PlayTheStep(Workshop(), c.step);
        if (HasFatalFailure())
            return;
        WaitFor(c.step, c.moment);
        if (HasFatalFailure())
            return;
        ASSERT_STREQ(Window().GetLevel()->GetName().CStr(), c.step.level) << "the answer still plays";
        // The lines from the last Play on.
        std::optional<CSaidLines> said;
        if (c.again == EAgain::None)
            said.emplace(Workshop());
        if (c.way == EWay::Menu)
        {
            ASSERT_TRUE(Workshop().LeaveThroughTheMenu());
            ASSERT_TRUE(PlayAfterASlowLoad());
        }
        else
            QuitBySigtermAndStart(c.step.level);
        if (HasFatalFailure())
            return;
        if (c.again != EAgain::None)
        {
            // Half a second into the answer played on, its line shown again.
            Workshop().Idle(500);
            ASSERT_STREQ(Window().GetLevel()->GetName().CStr(), c.step.level) << "the answer plays on";
            ASSERT_TRUE(Window().GetLevel()->IsScriptActing()) << "the answer plays on";
            said.emplace(Workshop());
            ASSERT_TRUE(LeaveAndPlay(c.again == EAgain::Menu ? EWay::Menu : EWay::Sigterm, c.step.level));
        }
        ExpectWhereTheStepLeads(c.step, c.moment, *said);
    }
}

// The frames around each change of a closing step's answer (its use, its film's start and end, the
// level's change, the next level's opening line and its end): the frame before the change, its own
// and the one after, each left in by the menu (where its button shows) and by SIGTERM; and while the
// opening line shows, every kSampleFrames-th frame (the SIGTERM case below leaves in each of them).
// Films run on after their videos open on the real clock, so the frames are found in a first play of
// the step, and each leave is judged by what the player had seen when leaving.
TEST_F(CWorkshopClosingStepsTest, AClosingStepLeftInAnyFrameAroundItsChangesLeadsOnAfterPlay)
{
    constexpr int kSampleFrames = 100;
    for (const SStep* step : {&kCrank, &kOil})
    {
        const std::u16string line = Text(step->line);
        SSeen seen;
        const auto look = [&]
        {
            const bool showing = Window().IsCutscenePlaying();
            seen.filmOver = seen.filmOver || (seen.filmShowing && !showing);
            seen.filmShowing = showing;
            seen.level = Window().GetLevel()->GetName().CStr();
            const bool lineShows = seen.level == step->next && Said() == line;
            seen.lineOver = seen.lineOver || (seen.lineSaid && !lineShows);
            seen.lineSaid = seen.lineSaid || lineShows;
        };
        ASSERT_TRUE(Workshop().EnterWorkshop());
        UnfinishTheStory();
        PlayTheStep(Workshop(), *step);
        if (HasFatalFailure())
            return;
        std::vector<int> frames = {0, 1};
        look();
        int lineFrames = 0;
        for (int frame = 1; frame < 1000 && !(seen.lineOver && frames.back() < frame - 1); ++frame)
        {
            const SSeen before = seen;
            Workshop().Idle(20);
            look();
            if (!(seen == before))
                frames.insert(frames.end(), {frame - 1, frame, frame + 1});
            else if (seen.lineSaid && !seen.lineOver && ++lineFrames % kSampleFrames == 0)
                frames.push_back(frame);
        }
        ASSERT_TRUE(seen.lineOver) << step->name << ": the next level's opening line, shown to its end";
        std::sort(frames.begin(), frames.end());
        frames.erase(std::unique(frames.begin(), frames.end()), frames.end());

        for (const int frame : frames)
            for (const EWay way : {EWay::Menu, EWay::Sigterm})
            {
                SCOPED_TRACE(std::string(step->name) + " left after frame " + std::to_string(frame) +
                             (way == EWay::Menu ? " through the menu" : " by SIGTERM"));
                PlayTheStep(Workshop(), *step);
                if (HasFatalFailure())
                    return;
                seen = SSeen();
                look();
                for (int i = 0; i < frame; ++i)
                {
                    Workshop().Idle(20);
                    look();
                }
                const SSeen left = seen;
                const CSaidLines said(Workshop());
                if (!LeaveAndPlay(way, left.level.c_str()))
                {
                    // The film hid the menu's button: the player could not leave by it; the film
                    // ends before the step is played again.
                    Window().GetCutscenePlayer().Stop();
                    continue;
                }
                if (HasFatalFailure())
                    return;
                ExpectLedOn(*step, left, said);
            }
    }
}

// The next level's opening line left by SIGTERM in each frame while it shows, and in the first frame
// after it has ended: after the next start the line is said once, unless the player read it to its
// end before the leave. Nothing acts while the line shows, so a leave changes nothing that follows and
// one play of its frames serves every leave; a save that is the bytes of one already played after a
// start is not played again.
TEST_F(CWorkshopClosingStepsTest, TheNextLevelsOpeningLineLeftBySigtermInEachFrameWhileItShowsIsSaidOnce)
{
    // The frames whose leave wrote a save, and whether the line showed in them.
    struct SLeaves
    {
        std::vector<int> frames;
        bool lineShowing = false;
    };
    for (const SStep* step : {&kCrank, &kOil})
    {
        SCOPED_TRACE(step->name);
        const std::u16string line = Text(step->line);
        ASSERT_TRUE(Workshop().EnterWorkshop());
        UnfinishTheStory();
        PlayTheStep(Workshop(), *step);
        if (HasFatalFailure())
            return;
        const auto showing = [&]
        { return std::strcmp(Window().GetLevel()->GetName().CStr(), step->next) == 0 && Said() == line; };
        ASSERT_TRUE(PlayUntil(
            Workshop(),
            [&]
            {
                if (Window().IsCutscenePlaying())
                    Workshop().SkipCutscene();
                return showing();
            },
            20000));
        std::map<std::string, SLeaves> saves;
        std::filesystem::path path;
        for (int frame = 0;; ++frame)
        {
            const bool lineShowing = showing();
            ASSERT_FALSE(Window().GetLevel()->IsScriptActing()) << "the leave would change what follows";
            ASSERT_TRUE(Workshop().QuitBySigterm()) << "no quit message came";
            path = mvtest::FindDemoSave(Workshop().Game().PlayerFolder());
            SLeaves& leaves = saves[mvtest::ReadFileBytes(path.string())];
            ASSERT_TRUE(leaves.frames.empty() || leaves.lineShowing == lineShowing)
                << "the save of frame " << frame << " is that of frame " << leaves.frames.front();
            leaves.frames.push_back(frame);
            leaves.lineShowing = lineShowing;
            if (!lineShowing)
                break;
            Workshop().Idle(20);
        }
        for (const auto& [save, leaves] : saves)
        {
            SCOPED_TRACE("left in frames " + std::to_string(leaves.frames.front()) + " to " +
                         std::to_string(leaves.frames.back()) + " of the line");
            std::ofstream(path, std::ios::binary | std::ios::trunc) << save;
            const CSaidLines said(Workshop());
            ASSERT_EQ(Window().LoadSavedGame(), 2) << "the save loads";
            ASSERT_STREQ(Window().GetLevel()->GetName().CStr(), step->next);
            FirstFramesAfterASlowLoad(Workshop());
            // A line said twice would come within the first half second.
            Workshop().Idle(500);
            EXPECT_EQ(said.Count(line), leaves.lineShowing ? 1 : 0)
                << "said again unless the player read it to its end";
            EXPECT_TRUE(said.EachOnce()) << "a line said twice";
        }
        // The same save as an older game wrote it, without the line being read: it plays as it
        // always did, in the next level, without the line.
        const auto shown = std::find_if(saves.begin(), saves.end(),
                                        [](const auto& save) { return save.second.lineShowing; });
        ASSERT_NE(shown, saves.end());
        std::string older = shown->first;
        const auto note = game::CSaveGameFile::MakeLineNote(uint32_t(step->line));
        const size_t at = older.find(std::string(note.begin(), note.end()));
        ASSERT_NE(at, std::string::npos) << "the save keeps the line";
        older.replace(at, note.size(), note.size(), '\0');
        std::ofstream(path, std::ios::binary | std::ios::trunc) << older;
        const CSaidLines said(Workshop());
        ASSERT_EQ(Window().LoadSavedGame(), 2) << "the older save loads";
        ASSERT_STREQ(Window().GetLevel()->GetName().CStr(), step->next);
        FirstFramesAfterASlowLoad(Workshop());
        Workshop().Idle(500);
        EXPECT_EQ(said.Count(line), 0) << "an older save plays as it did";
    }
}

// The story finished while the player's profile cannot be written: the finished story is not on
// disk, so its save is kept, and the main menu that follows tells the player, as a save whose
// profile fails tells.
TEST_F(CWorkshopClosingStepsTest, AStoryFinishedWhoseProfileCannotBeWrittenIsToldAndKeepsItsSave)
{
    UnfinishTheStory();
    Window().SaveGame();
    const std::filesystem::path save = mvtest::FindDemoSave(Workshop().Game().PlayerFolder());
    ASSERT_FALSE(save.empty());
    PlayTheStep(Workshop(), kLamps);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(PlayUntil(
        Workshop(), [] { return Window().IsCutscenePlaying(); }, 10000));
    // A folder in the profile's place: nothing can be written there.
    const game::CProfileManager& profiles = *game::CProfileManager::Instance();
    const std::filesystem::path profile =
        mv::core::ToDiskPath((profiles.GetSavesFolder() + u"/" +
                              mv::core::Utf8ToWide(profiles.GetCurrentProfile()->GetUid().CStr()) + u".prf")
                                 .c_str());
    std::filesystem::remove(profile);
    std::filesystem::create_directories(profile / "kept");
    ASSERT_TRUE(Workshop().SkipCutscene());
    ASSERT_TRUE(PlayUntil(
        Workshop(), [] { return Workshop().Game().MainMenu() != nullptr; }, 2000));
    const game::CMainMenuWindow& menu = *Workshop().Game().MainMenu();
    const auto* label =
        menu.GetPopup()
            ? dynamic_cast<const mv::gui::CLabelWidget*>(mvtest::Child(*menu.GetPopup(), "message_label"))
            : nullptr;
    ASSERT_NE(label, nullptr) << "the player is told";
    EXPECT_EQ(label->GetText(), Text(1186));
    EXPECT_TRUE(std::filesystem::is_regular_file(save)) << "the save is kept";
    std::filesystem::remove_all(profile);
    EXPECT_TRUE(game::CProfileManager::Instance()->Save());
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
            ASSERT_TRUE(Workshop().EnterTheBonusChapter());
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
                ASSERT_TRUE(Workshop().EnterTheBonusChapterAgain());
            }
            else
                QuitBySigtermAndStart("Bonus_Location");
            if (HasFatalFailure())
                return;
            EXPECT_FALSE(Window().IsCutscenePlaying());
            // Left at once or in the wait, the door opened as the game was left: what opened it is
            // not done again, and the closing line, said after it, is said again.
            for (const int line : {CWorkshopGame::kBonusClosingLine})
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

// The tower lock's code set, its block says the door's first line while the wheels lock, waits, and
// opens the door with the chapter's closing line. Left in any frame while the first line shows, by
// SIGTERM, and through the in-game menu's Main Menu in its first and last frame and some between:
// after the next start's Bonus chapter the first line, cut by the leave, is said again once, then
// the closing line once, and no line twice. The chapter at its lake, before the code is set, is kept
// in a save that each leave starts from; the saves the SIGTERMs write are played after a start once
// each, as the same bytes play alike.
TEST_F(CWorkshopClosingStepsTest, TheBonusChaptersTowerLineCutByALeaveInAnyFrameIsSaidAgainOnce)
{
    const std::u16string first = Text(CWorkshopGame::kTowerDoorsFirstLine);
    const std::u16string closing = Text(CWorkshopGame::kBonusClosingLine);
    ASSERT_TRUE(Workshop().EnterTheBonusChapter());
    const SBonusSave atTheLake = SaveTheBonusChapter();
    ASSERT_FALSE(atTheLake.path.empty());
    // The code set, into the first frame that shows the door's first line.
    const auto setTheCode = [&]
    {
        qe::scripts::CBlockBase* lock = Workshop().FindBlock("tower_lock");
        ASSERT_NE(lock, nullptr);
        lock->Execute();
        ASSERT_TRUE(PlayUntil(
            Workshop(), [&] { return Said() == first; }, 2000));
    };
    // Back at the lake from the save, as the next start loads it, or, `fromTheMenu`, as the main
    // menu's Bonus chapter does (a chapter played to its end has hidden the menu button).
    const auto backAtTheLake = [&](bool fromTheMenu)
    {
        if (fromTheMenu && Workshop().Game().Window())
            Workshop().LeaveForMainMenu();
        BackAtTheBonusLake(atTheLake);
    };

    // The frames in which the first line shows.
    backAtTheLake(false);
    setTheCode();
    if (HasFatalFailure())
        return;
    int lineFrames = 0;
    while (Said() == first && lineFrames < 1000)
    {
        Workshop().Idle(20);
        ++lineFrames;
    }
    ASSERT_GT(lineFrames, 100) << "the first line shows while the wheels lock";
    // The first line is read whole before the door opens.
    ASSERT_TRUE(PlayUntil(
        Workshop(), [&] { return Said() == closing; }, 1000))
        << "the closing line follows it";

    std::map<std::string, std::vector<int>> saves;
    for (int frame = 0; frame < lineFrames; ++frame)
    {
        backAtTheLake(false);
        setTheCode();
        if (HasFatalFailure())
            return;
        Workshop().Idle(20 * uint32_t(frame));
        ASSERT_EQ(Said(), first) << "frame " << frame;
        ASSERT_TRUE(Workshop().QuitBySigterm()) << "no quit message came";
        saves[mvtest::ReadFileBytes(atTheLake.path.string())].push_back(frame);
    }
    ExpectEachTowerSaveToSayTheDoorsLinesOnce(atTheLake.path, saves,
                                              [] { FirstFramesAfterASlowLoad(Workshop()); });

    for (const int frame : {0, 1, lineFrames / 4, lineFrames / 2, lineFrames - 2, lineFrames - 1})
    {
        SCOPED_TRACE("left through the menu in frame " + std::to_string(frame) + " of the first line");
        backAtTheLake(true);
        setTheCode();
        if (HasFatalFailure())
            return;
        Workshop().Idle(20 * uint32_t(frame));
        ASSERT_EQ(Said(), first);
        const CSaidLines said(Workshop());
        ASSERT_TRUE(Workshop().LeaveThroughTheMenuAtOnce());

        ASSERT_TRUE(Workshop().EnterTheBonusChapterAgain());
        FirstFramesAfterASlowLoad(Workshop());
        ExpectTheTowerDoorsLinesOnce(said);
    }
}

// The system ends the game from outside while the pump's answer plays: the game plays in a child
// process, and the test, as the system would, sends it SIGTERM. Its own fixture, not a workshop
// suite, so that each run is a process of its own that forks before it loads anything.
class KilledClosingStepGameTest : public ::testing::Test
{
protected:
    // A child game uses the oil on the pump and is ended by SIGTERM from outside as its answer plays:
    // empty where all went as planned, else what went wrong.
    static std::string UseTheOilInAChildKilledFromOutside(const std::filesystem::path& player)
    {
        return mvtest::PlayInChildUntilKilled(player,
                                              [](CWorkshopGame& game)
                                              {
                                                  PlayTheStep(game, kOil);
                                                  return !::testing::Test::HasFailure();
                                              });
    }

    // The next start continues the save in `level` (the pump's answer goes on in level 2), and the
    // workshop begins with its opening line, said once.
    static void ExpectThePumpsAnswerToLeadOn(const std::filesystem::path& player,
                                             const char* level = "level_2")
    {
        CWorkshopGame game(false, player);
        ASSERT_TRUE(game.Game().StartAtMenu());
        const CSaidLines said(game);
        ASSERT_TRUE(game.Game().EnterPlay()) << "Play continues the save";
        ASSERT_STREQ(game.Window().GetLevel()->GetName().CStr(), level);
        const std::u16string opening = mv::core::StringTable::Instance().GetString(kOil.line);
        EXPECT_TRUE(PlayUntil(
            game,
            [&game, &said, &opening]
            {
                return std::strcmp(game.Window().GetLevel()->GetName().CStr(), "level_3") == 0 &&
                       said.Count(opening) > 0;
            },
            10000))
            << "the workshop begins with its opening line";
        // A line said twice would come within the first half second.
        game.Idle(500);
        ExpectSaidOnce(said, kOil, 1);
    }
};

TEST_F(KilledClosingStepGameTest, TheOilUsedOnThePumpAndEndedBySigtermFromOutsideLeadsOn)
{
    if (!mvtest::HasOneThread())
        GTEST_SKIP() << "the game forks only in a process of one thread, as ctest runs this case alone";
    mvtest::CTempDir player;
    ASSERT_EQ(UseTheOilInAChildKilledFromOutside(player.Path()), "");

    ExpectThePumpsAnswerToLeadOn(player.Path());
}

// Ended again from outside half a second into the answer taken up again after a slow load: the answer
// still plays then, and the save keeps it.
TEST_F(KilledClosingStepGameTest, TheOilsAnswerEndedBySigtermFromOutsideAgainAfterASlowLoadLeadsOn)
{
    if (!mvtest::HasOneThread())
        GTEST_SKIP() << "the game forks only in a process of one thread, as ctest runs this case alone";
    mvtest::CTempDir player;
    ASSERT_EQ(UseTheOilInAChildKilledFromOutside(player.Path()), "");
    ASSERT_EQ(mvtest::PlayInChildUntilKilled(
                  player.Path(),
                  [](CWorkshopGame& game)
                  {
                      if (game.Window().LoadSavedGame() != 2)
                          return false;
                      FirstFramesAfterASlowLoad(game);
                      game.Idle(500);
                      return std::strcmp(game.Window().GetLevel()->GetName().CStr(), "level_2") == 0;
                  }),
              "");
    ExpectThePumpsAnswerToLeadOn(player.Path());
}

// Ended from outside in the frame the pump's answer changes the level to the workshop, and half a
// second into the workshop's opening line: the save holds the workshop, and the next start says the
// line once.
TEST_F(KilledClosingStepGameTest, TheOilsLevelChangeEndedBySigtermFromOutsideSaysTheWorkshopsLineOnce)
{
    if (!mvtest::HasOneThread())
        GTEST_SKIP() << "the game forks only in a process of one thread, as ctest runs this case alone";
    // The frames played past the frame of the level change before the signal.
    const uint32_t framesIntoTheLevel[] = {0, 25};
    std::vector<mvtest::CTempDir> players(std::size(framesIntoTheLevel));
    for (size_t i = 0; i < std::size(framesIntoTheLevel); ++i)
        ASSERT_EQ(mvtest::PlayInChildUntilKilled(
                      players[i].Path(),
                      [frames = framesIntoTheLevel[i]](CWorkshopGame& game)
                      {
                          PlayTheStep(game, kOil);
                          if (!PlayUntil(
                                  game,
                                  [&game] {
                                      return std::strcmp(game.Window().GetLevel()->GetName().CStr(),
                                                         "level_3") == 0;
                                  },
                                  10000))
                              return false;
                          game.Idle(20 * frames);
                          return !::testing::Test::HasFailure();
                      }),
                  "")
            << framesIntoTheLevel[i] << " frames into the workshop";
    for (size_t i = 0; i < std::size(framesIntoTheLevel); ++i)
    {
        SCOPED_TRACE(std::to_string(framesIntoTheLevel[i]) + " frames into the workshop");
        ExpectThePumpsAnswerToLeadOn(players[i].Path(), "level_3");
    }
}

} // namespace
