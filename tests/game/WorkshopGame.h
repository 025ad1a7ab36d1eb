#pragma once

#include "core/Point.h"
#include "core/Rect.h"
#include "tests/game/DemoGame.h"
#include "tests/game/DemoPictures.h"
#include "tests/support/WaveCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace game
{
class CMinigame;
class CGameHud;
class CGameWindow;
} // namespace game

namespace qe
{
class CLevel;
class CScene;
class CSceneObject;
class CSceneView;
namespace scripts
{
class CBlockBase;
}
} // namespace qe

namespace mvtest
{

struct SWave;
class CLoopbackMix;
class CSaidLines;

// The demo game played in its workshop (level 3), as the puzzle rooms' whole-game tests play it:
// headless, the real application on the demo's data, a fixed time step, the player's clicks through
// the window's messages. A room's suite builds one for all its cases (it loads the demo once), and
// each case begins at the hall with EnterWorkshop.
//
// Points are given in the coordinates of the scene on top (the room, or the close-up over it), as
// quest.xml places its objects; the helper turns them into the player's window points.
class CWorkshopGame
{
public:
    // The hall bears the name of its place on the map's workshop page.
    static constexpr const char* kHall = "DOC_OFFICE_ENTER";
    // The bonus chapter's tower door: the line said as its lock's wheels lock, and the chapter's
    // closing line, said as the door opens.
    static constexpr int kTowerDoorsFirstLine = 6100;
    static constexpr int kBonusClosingLine = 5005;

    struct SClick
    {
        int x = 0;
        int y = 0;
        // Game time played after the click, in ms.
        uint32_t after = 100;
    };

    // A close-up of a room: the object that opens it, its scene and its puzzle's minigame block.
    struct SCloseUp
    {
        const char* m_Object;
        const char* m_Scene;
        const char* m_Block;
    };

    // With `listen`, the sound device's mix is recorded in step with game time (the first game of the
    // test process must ask for it). The player's folder is `player`, or a new one when it is empty.
    explicit CWorkshopGame(bool listen = false, const std::filesystem::path& player = {});
    ~CWorkshopGame();

    // From the main menu into play, then a fresh start of the workshop at its hall: the level as a new
    // game has it, without playing the levels before. False when the game or the level does not start.
    bool Start();
    // A fresh start of the workshop for each case, whatever the case before left: a story game (a
    // window left in another mode goes back to the main menu first), the story unfinished, no sound
    // still playing.
    bool EnterWorkshop();

    CDemoGame& Game() { return m_Game; }
    game::CGameWindow& Window() const;
    qe::CLevel& Level() const;
    qe::CScene* FindScene(const char* name) const;
    std::string MainScene() const;
    std::string TopScene() const;

    // Through the room's door in the hall with a player click ("l3_music_room"); true once the room
    // is shown and its scripts rest.
    bool OpenRoom(const std::string& room);
    // A player click on an object of the scene shown; true once the close-up `closeUp` is on top.
    bool OpenCloseUp(const char* object, const char* closeUp);
    bool OpenCloseUp(const SCloseUp& closeUp) { return OpenCloseUp(closeUp.m_Object, closeUp.m_Scene); }
    // A player click beside the close-up on top, which closes it (unless a solved puzzle's answer
    // has closed it already); then play until the scripts rest.
    void CloseCloseUp();
    // Opens a close-up, plays the clicks that solve its puzzle and waits for the puzzle's block
    // `block`: true once that block is done (the close-up is still open: the puzzle's answer plays
    // in it, then closes it).
    bool SolveCloseUp(const char* object, const char* closeUp, const char* block,
                      const std::vector<SClick>& clicks);
    bool SolveCloseUp(const SCloseUp& closeUp, const std::vector<SClick>& clicks)
    {
        return SolveCloseUp(closeUp.m_Object, closeUp.m_Scene, closeUp.m_Block, clicks);
    }
    // The player skips the film playing with the button in the bottom middle of the screen; true once
    // it has ended.
    bool SkipCutscene();

    // The window point over a point of the scene on top, and over the middle of one of its objects.
    mv::core::CPoint OnTop(int x, int y) const;
    mv::core::CPoint ObjectOnTop(const char* object) const;
    // Player clicks at points of the scene on top, each followed by its time of play.
    void Play(const std::vector<SClick>& clicks);
    void Click(int x, int y, uint32_t after = 100) { Play({{x, y, after}}); }
    // A player's drag between points of the scene on top: the left button goes down at `from`, the
    // mouse moves to `to` in moves of at most 10 units with a frame after each, and the button goes up
    // there; then `after` ms of play.
    void Drag(const mv::core::CPoint& from, const mv::core::CPoint& to, uint32_t after = 100);
    // Frames of 20 ms.
    void Idle(uint32_t ms) { m_Game.StepFor(ms); }
    // Steps frames of 20 ms while `moving` holds, at most `mostFrames`; returns how many it stepped.
    int IdleWhile(const std::function<bool()>& moving, int mostFrames = 100);

    // The item `path` ("l2_toolbox/oil": its home scene and id) put into the inventory as the
    // player's take puts it there; false when the level has no such object.
    bool GiveItem(const char* path);
    // The item `path` taken from the inventory onto the pointer and used at the window point `on`
    // with the player's moves and clicks: the inventory slides up at the bottom edge. False when the
    // inventory does not hold it.
    bool UseItem(const char* path, const mv::core::CPoint& on);

    // The puzzle of the close-up on top (its first live minigame), null when there is none.
    game::CMinigame* Puzzle() const;
    template <class T> T* PuzzleAs() const { return dynamic_cast<T*>(Puzzle()); }
    // What the puzzle answers to a press at a point of the scene on top, given to it as the minigame
    // manager gives it.
    bool Press(int x, int y);
    // A script block of the level by its id (as quest.xml names it), null when there is none.
    qe::scripts::CBlockBase* FindBlock(const char* id) const;
    // The puzzle of the minigame block `id` whether or not its close-up is shown, null when the block
    // has none live.
    game::CMinigame* BlockPuzzle(const char* id) const;
    template <class T> T* BlockPuzzleAs(const char* id) const { return dynamic_cast<T*>(BlockPuzzle(id)); }
    // The puzzle of the minigame block `id` has been solved and its block is done, or the action block
    // `id` is done (the ladder, which never finishes by itself, is solved by taking the letter).
    bool IsSolved(const char* id) const;
    // Plays on for up to ten seconds until IsSolved: a fast solve waits for the speed achievement.
    bool WaitSolved(const char* id);
    // The colour drawn at a point of the scene on top (0xAARRGGBB).
    uint32_t PixelOnTop(int x, int y);
    // The height of the tallest letter of the captions the demo paints (light ink in a dark outline)
    // within a box of the scene on top, on a screen captured `width` pixels wide: the tallest run of
    // their ink down one column.
    int TallestLetter(const std::vector<uint32_t>& screen, uint32_t width, const mv::core::CRect& box);
    // An object of a scene of the level is shown (not hidden).
    bool IsShown(const char* scene, const std::string& object) const;
    // What the speech bubble says.
    std::u16string Said() const;

    // Back to the main menu, which saves the game; then Continue plays on from the save, true once
    // the level runs again.
    void LeaveForMainMenu();
    bool LeaveAndContinue();
    // The same as the player does it: the menu button, the menu's "Main Menu", then Play on the main
    // menu, each with the player's clicks (the two in the game's window with frames of `frame` ms);
    // true once the level runs again. Without Play: true once the main menu shows.
    bool LeaveThroughTheMenuAndPlay(uint32_t frame = 20);
    bool LeaveThroughTheMenu(uint32_t frame = 20);
    // The menu button and the menu's "Main Menu" pressed within this frame; true once the main menu
    // shows, false when the menu button is not there (a film hides it).
    bool LeaveThroughTheMenuAtOnce();
    // The system ends the game with SIGTERM, raised in this process: SDL turns the signal into a quit
    // message, and the game quits through its window's messages, saving. True once it has quit; false
    // (a failure of the case) when nothing turns the signal into a quit, as the signal would otherwise
    // end the test program.
    bool QuitBySigterm();
    // Saves at the hall (the main menu saves the game), damages the save by making the record of the
    // script block `guid` name the block `other` (one the level does not have, with a checksum that
    // fits) and continues: true once play has resumed, from the save's backup as the damaged save
    // fails its load.
    bool ContinueWithBlockRecordRenamed(const char* guid, const char* other);

    // The bonus chapter's save in the player's folder; empty when there is none.
    std::filesystem::path BonusSave() const;
    // The main menu's Bonus chapter, as its button starts it: the chapter's save continued, or a new
    // chapter begun. True once a level runs.
    bool EnterTheBonusChapterAgain();
    // A fresh bonus chapter at its lake, the boat's crossing over, begun from the main menu: a chapter
    // played to its end (its HUD and menu button gone) is left as its button back leaves it, another
    // game through the in-game menu, and the chapter's save (and its backup) is gone first.
    bool EnterTheBonusChapter();

    // The player's best puzzle time as the profile keeps it, in seconds (0: none yet). With one kept, a
    // fast solve finishes at once, without the speed achievement.
    void SetBestTime(uint16_t seconds);
    int BestTime() const;

    // The lamp of a room ("l3_music_room") burns on the hall's board.
    bool IsLampLit(const std::string& room) const;
    // The room counts as solved: its lamp block runs as it does when the room's last puzzle is solved.
    void MarkRoomSolved(const std::string& room);

    // Sound, when listening: the length of the recording so far (seconds of game time), what it holds
    // so far, and frames of 20 ms for `seconds` of game time while the player only listens.
    double Heard() const;
    bool Recording(SWave& wave) const;
    void Listen(double seconds);

private:
    qe::CSceneView& TopView() const;
    static std::string RoomName(const std::string& room);

    std::unique_ptr<CLoopbackMix> m_Mix;
    CDemoGame m_Game;
};

// Handles the window's messages as the game's loop does, without playing a frame, until the game
// has quit (true) or `rounds` rounds found none; a round without a message waits a millisecond, for
// a signal from outside to arrive.
bool HandleMessagesUntilQuit(int rounds);

// The system ends the game from outside. A fork copies only the calling thread: a game is forked
// only from a process of one thread, as a child of a process with more would wait for locks that
// threads left behind hold.
bool HasOneThread();
// A fresh workshop in the player's folder is played by `play` in a child process; once `play` has
// returned true the test, as the system would, sends the child SIGTERM, and the child handles its
// window's messages until the game quits. Empty when all went so, else what did not.
std::string PlayInChildUntilKilled(const std::filesystem::path& player,
                                   const std::function<bool(CWorkshopGame&)>& play);

// `count` clicks at one place, and series of clicks one after the other.
std::vector<CWorkshopGame::SClick> Times(int count, const CWorkshopGame::SClick& click);
std::vector<CWorkshopGame::SClick> Joined(std::initializer_list<std::vector<CWorkshopGame::SClick>> parts);

// The fixture of a room's suite: one game, started once for all the suite's cases, each case
// beginning at the hall of a freshly started workshop. A suite that reads the recording derives from
// CWorkshopSoundTest instead, which records the mix in step with game time (and its name ends in
// "SoundTest").
class CWorkshopTest : public ::testing::Test
{
public:
    static void SetUpTestSuite() { Begin(false); }
    static void TearDownTestSuite() { s_Workshop.reset(); }

protected:
    static void Begin(bool listen);
    void SetUp() override;
    static CWorkshopGame& Workshop() { return *s_Workshop; }

    // What the suites' cases ask of the game most often.
    static game::CGameWindow& Window() { return Workshop().Window(); }
    static game::CGameHud& Hud();
    static bool Open(const CWorkshopGame::SCloseUp& closeUp) { return Workshop().OpenCloseUp(closeUp); }
    static bool Shown(const char* scene, const std::string& object)
    {
        return Workshop().IsShown(scene, object);
    }
    static std::u16string Said() { return Workshop().Said(); }
    // A text of the string table.
    static std::u16string Text(int id);
    // The bonus chapter's save: where it lies and its bytes, which a case plays again from.
    struct SBonusSave
    {
        std::filesystem::path path;
        std::string bytes;
    };
    // The bonus chapter saved where it stands; an empty path when no save was written.
    static SBonusSave SaveTheBonusChapter();
    // Back at the bonus chapter's lake from its save `atTheLake`, its bytes written again, as the next
    // start loads it (a game window is there), or as the main menu's Bonus chapter continues it.
    static void BackAtTheBonusLake(const SBonusSave& atTheLake);
    // After Play the tower door's first line, cut by a leave, is said once, then the closing line
    // once, no line twice, and the door stands open. `said` logs the lines from the leave on.
    static void ExpectTheTowerDoorsLinesOnce(const CSaidLines& said);
    // Each of `saves`, the saves leaves by SIGTERM wrote at `save` (by their bytes, with the frames of
    // the door's first line that wrote them), played once as the next start loads it, `afterTheLoad`
    // played then: the door's lines are said once each.
    static void
    ExpectEachTowerSaveToSayTheDoorsLinesOnce(const std::filesystem::path& save,
                                              const std::map<std::string, std::vector<int>>& saves,
                                              const std::function<void()>& afterTheLoad = {});
    // The guide opened with the player's clicks at its workshop chapter and turned on to the page of the
    // room behind door `door` (1 to 9).
    static void OpenGuideAtRoom(int door);
    // The guide's workshop chapter, opened with the player's clicks and turned on to the page of the
    // room behind door `door` (1 to 9), shows that room's page with its four small pictures; the guide
    // is closed again.
    static void ExpectGuidePageOfRoom(int door);
    // The guide's page of that room shows on each of its four cards what the card's title promises: a
    // small picture of the puzzle and its way, every line whole and inside its card, none drawn over
    // (mvtest::CGuideSpreadCheck).
    static void ExpectGuideCardsShowTheirPuzzles(int door);
    // The manifest's picture of card `slot` (0 to 3) of that room's page.
    static CDemoPictures::SScene GuideCard(int door, int slot);
    // That card draws its puzzle rather than a thing of the room: at least `count` things of shape
    // `drawn` and none of shape `notDrawn`.
    static void ExpectGuideCardDraws(int door, int slot, const char* drawn, int count, const char* notDrawn);
    // Each close-up opens from the room with its puzzle and closes back to the room; with `fullFrame`
    // the puzzle's frame hides the HUD's hint button meanwhile.
    static void ExpectEachCloseUpHoldsAPuzzle(const char* room,
                                              std::span<const CWorkshopGame::SCloseUp* const> closeUps,
                                              bool fullFrame = false);
    // The colours drawn over a thing of the picture `picture` ("textures/scenes/l3_strongroom.jpg"), the
    // thing the picture captions `caption`, as the scene on top shows it: a function of a point of the
    // thing's box given in shares of its width and height. The frame is read when this is called.
    static std::function<uint32_t(float, float)> ThingOnTop(const std::string& picture,
                                                            const std::string& caption);
    // The channels of a colour read back as 0xAARRGGBB.
    static int Red(uint32_t colour) { return int((colour >> 16) & 0xFF); }
    static int Green(uint32_t colour) { return int((colour >> 8) & 0xFF); }
    static int Blue(uint32_t colour) { return int(colour & 0xFF); }

private:
    static std::unique_ptr<CWorkshopGame> s_Workshop;
    static bool s_Started;
};

// The fixture of a suite whose cases keep a best puzzle time already: a fast solve finishes at once,
// without the speed achievement.
class CWorkshopFastSolveTest : public CWorkshopTest
{
protected:
    void SetUp() override;
};

class CWorkshopSoundTest : public CWorkshopTest
{
public:
    static void SetUpTestSuite() { Begin(true); }

protected:
    // The completion chime as demo/art makes it.
    static constexpr double kCompletionPitch = 1568.0;

    // The recording's length once what sounds now has died away after `settle` seconds of play.
    double QuietMark(double settle = 1.0)
    {
        Workshop().Listen(settle);
        return Workshop().Heard();
    }

    // Where a sound starts in the recording after `mark`, after `seconds` more of play; -1 when
    // nothing is heard (a 5 ms window above 0.003 counts as heard).
    double OnsetAfter(double mark, double seconds = 0.6)
    {
        Workshop().Listen(seconds);
        EXPECT_TRUE(Workshop().Recording(m_Wave));
        return m_Wave.Onset(mark, m_Wave.Seconds(), 0.003);
    }

    SWave m_Wave;
};

} // namespace mvtest
