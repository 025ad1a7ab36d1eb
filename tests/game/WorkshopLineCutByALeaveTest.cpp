// Whole-game runs of a line cut by a leave while the scripts that said it change what the player
// sees: a workshop puzzle's answer says its line, waits and closes the puzzle's close-up (or opens the
// room again); the bonus chapter's tower lock says the door's first line, waits, closes the lock's
// close-up and opens the door with the chapter's closing line, and the chapter's end switches the HUD
// off. The player solves the puzzle with clicks in its open close-up and leaves while its line shows,
// through the in-game menu's Main Menu or because the system ends the game (SIGTERM, raised in this
// process); after Play the line the leave cut is said again once, then the lines said after it, and
// no line twice. A line read to its end is owed nothing, and the chapter's closing lines are read
// for their whole time though its HUD goes away.

#include "tests/game/CellarSolutions.h"
#include "tests/game/ClockRoomSolutions.h"
#include "tests/game/ConservatorySolutions.h"
#include "tests/game/GamesRoomSolutions.h"
#include "tests/game/GearLoftSolutions.h"
#include "tests/game/MusicRoomSolutions.h"
#include "tests/game/SaidLines.h"
#include "tests/game/StoreroomSolutions.h"
#include "tests/game/StrongroomSolutions.h"
#include "tests/game/StudySolutions.h"
#include "tests/game/WorkshopGame.h"
#include "tests/support/TempDir.h"

#include "core/Point.h"
#include "core/Rect.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/SaveGameFile.h"
#include "game/shell/hud/ReplicaBubble.h"
#include "quest/Level.h"
#include "quest/ScriptRecords.h"
#include "quest/scripts/BlockBase.h"
#include "quest/scripts/LevelScripts.h"
#include "quest/scripts/SceneScripts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

using mvtest::CSaidLines;
using mvtest::CWorkshopGame;
using SCloseUp = CWorkshopGame::SCloseUp;

// How the player leaves: the in-game menu's "Main Menu" and then Play, or a SIGTERM and the next start.
enum class EWay
{
    Menu,
    Sigterm
};

const char* Name(EWay way)
{
    return way == EWay::Menu ? "through the menu" : "by SIGTERM";
}

// A room's puzzles as its suite solves them: their close-ups, how the player opens one from the room,
// and the player's moves that solve it in its open close-up.
struct SRoom
{
    const char* room;
    std::vector<const SCloseUp*> closeUps;
    bool (*open)(CWorkshopGame& game, const SCloseUp& closeUp);
    void (*play)(CWorkshopGame& game, const SCloseUp& closeUp);
};

bool OpenFromTheRoom(CWorkshopGame& game, const SCloseUp& closeUp)
{
    return game.OpenCloseUp(closeUp);
}

// The mail machine takes the letter the ladder reaches, posted first.
bool OpenInTheStudy(CWorkshopGame& game, const SCloseUp& closeUp)
{
    if (std::string(closeUp.m_Block) == mvtest::study::kMailer.m_Block)
        return mvtest::study::OpenWithTheLetterPosted(game, closeUp);
    return game.OpenCloseUp(closeUp);
}

template <size_t N> std::vector<const SCloseUp*> List(const SCloseUp* const (&closeUps)[N])
{
    return std::vector<const SCloseUp*>(std::begin(closeUps), std::end(closeUps));
}

const SRoom kRooms[] = {
    {"l3_music_room", List(mvtest::musicroom::kCloseUps), OpenFromTheRoom, mvtest::musicroom::Play},
    {"l3_clock_room", List(mvtest::clockroom::kCloseUps), OpenFromTheRoom, mvtest::clockroom::Play},
    {"l3_conservatory",
     {&mvtest::conservatory::kFlowerBed, &mvtest::conservatory::kCardTable,
      &mvtest::conservatory::kBlackboard, &mvtest::conservatory::kBandBoard,
      &mvtest::conservatory::kButterflyCase},
     OpenFromTheRoom,
     mvtest::conservatory::Play},
    {"l3_study",
     {&mvtest::study::kSunDial, &mvtest::study::kWallClock, &mvtest::study::kLockBox, &mvtest::study::kValves,
      &mvtest::study::kButtonPanel, &mvtest::study::kLadder, &mvtest::study::kMailer,
      &mvtest::study::kPictures, &mvtest::study::kStarChart},
     OpenInTheStudy,
     mvtest::study::Play},
    {"l3_games_room", List(mvtest::gamesroom::kCloseUps), OpenFromTheRoom, mvtest::gamesroom::Play},
    {"l3_gear_loft", List(mvtest::gearloft::kCloseUps), OpenFromTheRoom, mvtest::gearloft::Play},
    {"l3_storeroom", List(mvtest::storeroom::kCloseUps), OpenFromTheRoom, mvtest::storeroom::Play},
    {"l3_cellar",
     []
     {
         std::vector<const SCloseUp*> closeUps = List(mvtest::cellar::kCloseUps);
         closeUps.push_back(&mvtest::cellar::kGallery);
         return closeUps;
     }(),
     mvtest::cellar::Open, mvtest::cellar::Play},
    {"l3_strongroom", List(mvtest::strongroom::kCloseUps), OpenFromTheRoom, mvtest::strongroom::Play},
};

// The ladder never ends by itself: the letter the player takes from the shelf it reaches answers it.
const std::map<std::string, std::string> kPuzzleOfTake = {{"take_letter", "ladder_puzzle"}};

// The commands that change what the player sees, and so hid the line being read: a close-up closed,
// a scene opened, the HUD switched off.
const std::set<std::string> kChangesTheView = {"close_miniscene", "open_scene", "open_scene_no_fade",
                                               "disable_hide_hud", "end_bonus_part"};

// The commands of a tree in the order they run in a sequence.
void Flatten(const qe::SCommandNode& node, std::vector<const qe::SCommandNode*>& commands)
{
    if (node.m_Kind == qe::kNodeCommand)
        commands.push_back(&node);
    for (const qe::SCommandNode& child : node.m_Children)
        Flatten(child, commands);
}

// The line a tree says before a command that changes what the player sees; 0 when it has none.
uint32_t LineBeforeTheViewChanges(const qe::SCommandNode& tree)
{
    std::vector<const qe::SCommandNode*> commands;
    Flatten(tree, commands);
    uint32_t line = 0;
    for (const qe::SCommandNode* command : commands)
    {
        const std::string name = command->m_Name.CStr();
        if (name == "say" && line == 0)
            line = uint32_t(std::stoul(command->GetArgument(0)));
        else if (line != 0 && kChangesTheView.contains(name))
            return line;
    }
    return 0;
}

// A block of the demo's shape: it says a line and then changes what the player sees; a player reaches
// it by solving the puzzle of a room's close-up.
struct SAnswer
{
    std::string block;
    uint32_t line = 0;
    const SRoom* room = nullptr;
    const SCloseUp* closeUp = nullptr;
};

// The room and close-up whose puzzle is the block's input, or none.
bool FindPuzzle(const std::string& input, SAnswer& answer)
{
    const auto take = kPuzzleOfTake.find(input);
    const std::string puzzle = take == kPuzzleOfTake.end() ? input : take->second;
    for (const SRoom& room : kRooms)
        for (const SCloseUp* closeUp : room.closeUps)
            if (puzzle == closeUp->m_Block)
            {
                answer.room = &room;
                answer.closeUp = closeUp;
                return true;
            }
    return false;
}

// The level's blocks of the shape, read from its scripts, each with the puzzle a player solves to
// reach it; a block of the shape that a puzzle's solve answers but no room's solutions reach fails.
std::vector<SAnswer> AnswersThatChangeTheView(qe::CLevel& level)
{
    std::map<int64_t, std::string> ids;
    for (const auto& scene : level.GetScripts()->GetSceneScripts())
        for (const auto& block : scene->GetBlocks())
            ids[block->GetGuid()] = block->GetIdText();
    std::vector<SAnswer> answers;
    for (const auto& scene : level.GetScripts()->GetSceneScripts())
        for (const auto& block : scene->GetBlocks())
        {
            const qe::SBlockRecord& record = block->GetRecord();
            const uint32_t line = record.m_Commands ? LineBeforeTheViewChanges(*record.m_Commands) : 0;
            if (line == 0)
                continue;
            SAnswer answer{block->GetIdText(), line};
            bool reached = false;
            for (const int64_t input : record.m_UnblockInputs)
                reached = reached || FindPuzzle(ids[input], answer);
            if (reached)
                answers.push_back(answer);
            else
                ADD_FAILURE() << answer.block
                              << " says its line and changes the view, but no puzzle leads to it";
        }
    return answers;
}

// Counts the frames in which a line shows, from the first that shows it to the first that does not;
// with `stopAt`, the game stands still from the end of that frame of the line (0: its first), as if
// the player left at once then: whatever the test plays on meanwhile is not played.
class CLineFrames
{
public:
    CLineFrames(CWorkshopGame& game, const std::u16string& line, int stopAt = -1)
        : m_Game(game), m_Line(line), m_StopAt(stopAt)
    {
        m_Game.Game().SetStepListener([this](uint32_t) { Look(); });
    }
    ~CLineFrames() { m_Game.Game().SetStepListener(nullptr); }
    CLineFrames(const CLineFrames&) = delete;
    CLineFrames& operator=(const CLineFrames&) = delete;

    int Frames() const { return m_Frames; }
    bool IsOver() const { return m_Over; }

private:
    void Look()
    {
        if (m_Over)
            return;
        if (m_Game.Said() != m_Line)
        {
            m_Over = m_Frames > 0;
            return;
        }
        if (m_Frames++ == m_StopAt)
            m_Game.Game().FreezeAfterRelease(m_Game.Game().Releases());
    }

    CWorkshopGame& m_Game;
    std::u16string m_Line;
    int m_StopAt;
    int m_Frames = 0;
    bool m_Over = false;
};

class CWorkshopLineCutByALeaveTest : public mvtest::CWorkshopFastSolveTest
{
protected:
    // The player's moves `play`, which say `line`; with `stopAt`, play goes on to that frame of the
    // line, and the game stands still from its end (what `play` did after it was not played). Without,
    // the game's step listener is left to the caller.
    template <class F> static void PlayToTheLine(const std::u16string& line, int stopAt, F play)
    {
        if (stopAt < 0)
        {
            play();
            return;
        }
        const CLineFrames frames(Workshop(), line, stopAt);
        play();
        for (int i = 0; i < 500 && !Workshop().Game().IsFrozen(); ++i)
            Workshop().Idle(20);
        Workshop().Game().Thaw();
        ASSERT_EQ(frames.Frames(), stopAt + 1) << "the line shows in the frame of the leave";
    }

    // A fresh workshop, the answer's room opened and its puzzle solved with the player's clicks in its
    // open close-up; with `stopAt`, the game stands still in that frame of the answer's line.
    static void SolveThePuzzle(const SAnswer& answer, int stopAt = -1)
    {
        ASSERT_TRUE(Workshop().EnterWorkshop());
        ASSERT_TRUE(Workshop().OpenRoom(answer.room->room));
        ASSERT_TRUE(answer.room->open(Workshop(), *answer.closeUp)) << answer.closeUp->m_Scene;
        PlayToTheLine(Text(int(answer.line)), stopAt,
                      [&] { answer.room->play(Workshop(), *answer.closeUp); });
    }

    // The tower door's lock opened from the lake, its wheels turned from 6 - 2 - 3 to the code in the
    // notepad, 1 - 3 - 8, with the player's clicks in its open close-up; with `stopAt`, the game stands
    // still in that frame of the door's first line.
    static void SetTheTowerCode(int stopAt = -1)
    {
        ASSERT_TRUE(Workshop().OpenCloseUp("area_tower_door", "bonus_tower_lock"));
        PlayToTheLine(Text(CWorkshopGame::kTowerDoorsFirstLine), stopAt,
                      []
                      {
                          for (const auto& [x, turns] : {std::pair{220, 5}, {320, 1}, {420, 5}})
                              Workshop().Play(mvtest::Times(turns, {x, 200, 400}));
                      });
    }

    // A bonus chapter begun afresh from the main menu at its lake, the boat's crossing over and the
    // boathouse searched, the search's line read: the tower door takes the code.
    static bool EnterTheBonusChapterAtTheLake()
    {
        if (!Workshop().EnterTheBonusChapter())
            return false;
        qe::scripts::CBlockBase* search = Workshop().FindBlock("boathouse_search");
        if (!search)
            return false;
        search->Execute();
        Workshop().Idle(200);
        Workshop().Game().PlayUntilIdle();
        for (int i = 0; i < 500 && Hud().GetReplicaBubble()->IsShowing(); ++i)
            Workshop().Idle(20);
        return Workshop().MainScene() == "bonus_lake" && !Hud().GetReplicaBubble()->IsShowing();
    }

    // Back at the lake from the bytes of its save, and the tower's code set to that frame of the
    // door's first line; false when that failed (the failure is the case's).
    static bool SetTheTowerCodeAtTheLake(const SBonusSave& atTheLake, int stopAt)
    {
        BackAtTheBonusLake(atTheLake);
        if (!HasFatalFailure())
            SetTheTowerCode(stopAt);
        return !HasFatalFailure();
    }

    // The time a replica of that line shows, as the bubble gives it.
    static int32_t TimeOf(const std::u16string& line)
    {
        return std::max(game::CReplicaBubble::kMinDisplayTime,
                        int32_t(line.size()) * game::CReplicaBubble::kTimePerCharacter);
    }

    // Left by the way asked, and back with the main menu's Play (or the next start).
    static void LeaveAndPlay(EWay way)
    {
        if (way == EWay::Sigterm)
        {
            // The game quits, saving; the next start continues its save.
            ASSERT_TRUE(Workshop().QuitBySigterm()) << "no quit message came";
            ASSERT_EQ(Window().LoadSavedGame(), 2) << "the save loads";
            return;
        }
        ASSERT_TRUE(Workshop().LeaveThroughTheMenuAtOnce());
        ASSERT_TRUE(Workshop().Game().EnterPlay());
    }
};

// Every block of the workshop that says a line and then closes its close-up or opens a scene, found
// in the quest's scripts: its puzzle solved with the player's clicks in its open close-up, and the game
// left in the first, the middle and the last frame in which the answer's line shows, through the menu
// and by SIGTERM by turns. After Play the line is said once, no line twice, and the player sees what
// the answer left, as after a play without a leave.
TEST_F(CWorkshopLineCutByALeaveTest, EachAnswersLineCutByALeaveAsItsCloseUpClosesIsSaidAgainOnce)
{
    ASSERT_TRUE(Workshop().EnterWorkshop());
    const std::vector<SAnswer> answers = AnswersThatChangeTheView(Workshop().Level());
    ASSERT_GE(answers.size(), 50u) << "a block per puzzle of the workshop";
    int turn = 0;
    for (const SAnswer& answer : answers)
    {
        SCOPED_TRACE(answer.block + " of " + answer.closeUp->m_Scene);
        const std::u16string line = Text(int(answer.line));
        // A play without a leave: the frames in which the line shows, and what the player sees then.
        int lineFrames = 0;
        {
            SolveThePuzzle(answer);
            if (HasFatalFailure())
                return;
            const CLineFrames frames(Workshop(), line);
            for (int i = 0; i < 500 && !frames.IsOver(); ++i)
                Workshop().Idle(20);
            ASSERT_TRUE(frames.IsOver());
            lineFrames = frames.Frames();
        }
        Workshop().Game().PlayUntilIdle();
        const std::string seen = Workshop().TopScene();
        ASSERT_GT(lineFrames, 2) << "the answer's line shows";

        for (const int frame : {0, lineFrames / 2, lineFrames - 1})
        {
            const EWay way = turn++ % 2 == 0 ? EWay::Menu : EWay::Sigterm;
            SCOPED_TRACE("left " + std::string(Name(way)) + " in frame " + std::to_string(frame) + " of " +
                         std::to_string(lineFrames) + " of the line");
            SolveThePuzzle(answer, frame);
            if (HasFatalFailure())
                return;
            const CSaidLines said(Workshop());
            LeaveAndPlay(way);
            if (HasFatalFailure())
                return;
            // The line is said again at once; a line said twice would come after it.
            Workshop().Idle(6000);
            EXPECT_EQ(said.Count(line), 1) << "the line the leave cut, said again";
            EXPECT_TRUE(said.EachOnce()) << "a line said twice";
            Workshop().Game().PlayUntilIdle();
            EXPECT_EQ(Workshop().TopScene(), seen) << "what the answer left";
        }
    }
}

// The tower door's lock set with the player's clicks in its open close-up, and the game left by
// SIGTERM in each frame in which the door's first line shows, and through the menu in its first,
// second, middle and last frame: after the next start, or the main menu's Bonus chapter, the first line
// is said again once, then the closing line once, and no line twice. The chapter at its lake is kept
// in a save that each leave starts from; the saves the SIGTERMs write are played once each, as the
// same bytes play alike.
TEST_F(CWorkshopLineCutByALeaveTest, TheTowerDoorsFirstLineCutByALeaveInAnyFrameIsSaidAgainOnce)
{
    ASSERT_TRUE(EnterTheBonusChapterAtTheLake());
    const SBonusSave atTheLake = SaveTheBonusChapter();
    ASSERT_FALSE(atTheLake.path.empty());

    int lineFrames = 0;
    {
        BackAtTheBonusLake(atTheLake);
        const CLineFrames frames(Workshop(), Text(CWorkshopGame::kTowerDoorsFirstLine));
        SetTheTowerCode();
        for (int i = 0; i < 1000 && !frames.IsOver(); ++i)
            Workshop().Idle(20);
        lineFrames = frames.Frames();
    }
    ASSERT_GT(lineFrames, 100) << "the first line shows while the wheels lock";

    std::map<std::string, std::vector<int>> saves;
    for (int frame = 0; frame < lineFrames; ++frame)
    {
        SCOPED_TRACE("left by SIGTERM in frame " + std::to_string(frame) + " of the first line");
        ASSERT_TRUE(SetTheTowerCodeAtTheLake(atTheLake, frame));
        ASSERT_TRUE(Workshop().QuitBySigterm()) << "no quit message came";
        saves[mvtest::ReadFileBytes(atTheLake.path.string())].push_back(frame);
    }
    ExpectEachTowerSaveToSayTheDoorsLinesOnce(atTheLake.path, saves);

    for (const int frame : {0, 1, lineFrames / 2, lineFrames - 1})
    {
        SCOPED_TRACE("left through the menu in frame " + std::to_string(frame) + " of the first line");
        ASSERT_TRUE(SetTheTowerCodeAtTheLake(atTheLake, frame));
        const CSaidLines said(Workshop());
        ASSERT_TRUE(Workshop().LeaveThroughTheMenuAtOnce());
        ASSERT_TRUE(Workshop().EnterTheBonusChapterAgain());
        ExpectTheTowerDoorsLinesOnce(said);
    }
}

// The bonus chapter played to its end with the player's clicks: the door's first line, said as the
// lock's wheels lock, and the closing line, said as the door opens, are each drawn for their whole
// time, though the lock's close-up closes and the chapter's end switches the HUD off after them. A
// frame draws a line when a point of the bubble's frame under its text shows other than the lake
// shows it once the lines are over and the HUD is gone.
TEST_F(CWorkshopLineCutByALeaveTest, TheBonusChaptersLastLinesShowForTheirWholeTime)
{
    const std::u16string first = Text(CWorkshopGame::kTowerDoorsFirstLine);
    const std::u16string closing = Text(CWorkshopGame::kBonusClosingLine);
    ASSERT_TRUE(EnterTheBonusChapterAtTheLake());
    struct SFrame
    {
        std::u16string line;
        mv::core::CPoint point;
        uint32_t colour;
    };
    std::vector<SFrame> frames;
    Workshop().Game().SetStepListener(
        [&](uint32_t)
        {
            const std::u16string line = Said();
            if (line != first && line != closing)
                return;
            const mv::core::CRect& frame = Hud().GetReplicaBubble()->GetFrameRect();
            const mv::core::CPoint point(frame.x + frame.width / 2, frame.y + frame.height - 12);
            frames.push_back({line, point, Workshop().Game().DrawnPixel(point.x, point.y)});
        });
    SetTheTowerCode();
    for (int i = 0; i < 1000 && (Hud().GetState() != game::CGameHud::StateOff || !Said().empty()); ++i)
        Workshop().Idle(20);
    Workshop().Game().SetStepListener(nullptr);
    EXPECT_EQ(Hud().GetState(), uint32_t(game::CGameHud::StateOff)) << "the chapter's end";
    std::map<std::u16string, int> drawn;
    for (const SFrame& frame : frames)
        drawn[frame.line] += frame.colour != Workshop().Game().DrawnPixel(frame.point.x, frame.point.y);
    // To a frame: the frame that says a line counts its own time.
    EXPECT_GE((drawn[first] + 1) * 20, TimeOf(first)) << "the door's first line";
    EXPECT_GE((drawn[closing] + 1) * 20, TimeOf(closing)) << "the closing line";
}

// The bonus chapter played to its end, both of the door's lines read, and left 40 s later by SIGTERM
// from the end's view: the save written then owes no line, and loaded, says none.
TEST_F(CWorkshopLineCutByALeaveTest, ALineReadToItsEndIsNotOwedInTheSave)
{
    ASSERT_TRUE(EnterTheBonusChapterAtTheLake());
    SetTheTowerCode();
    for (int i = 0; i < 1000 && !Workshop().BlockPuzzle("bonus_end"); ++i)
        Workshop().Idle(20);
    ASSERT_NE(Workshop().BlockPuzzle("bonus_end"), nullptr) << "the button back to the main menu";
    Workshop().Idle(40000);
    const std::filesystem::path path = Workshop().BonusSave();
    ASSERT_FALSE(path.empty());
    std::filesystem::remove(path);
    ASSERT_TRUE(Workshop().QuitBySigterm()) << "no quit message came";
    ASSERT_TRUE(std::filesystem::is_regular_file(path)) << "the leave writes the save";
    const std::string save = mvtest::ReadFileBytes(path.string());
    for (const int line : {CWorkshopGame::kTowerDoorsFirstLine, CWorkshopGame::kBonusClosingLine})
    {
        const auto note = game::CSaveGameFile::MakeLineNote(uint32_t(line));
        EXPECT_EQ(save.find(std::string(note.begin(), note.end())), std::string::npos) << "line " << line;
    }
    const CSaidLines said(Workshop());
    ASSERT_EQ(Window().LoadSavedGame(), 2) << "the save loads";
    Workshop().Idle(1000);
    EXPECT_TRUE(said.Said().empty()) << "no line is said again";
}

} // namespace
