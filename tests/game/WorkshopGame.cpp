/*
 * Drives the demo game through the workshop level by simulated play, for suites that share one
 * running game. CWorkshopGame wraps a CDemoGame, and can add a loopback mix that each game step
 * renders, so sound keeps pace with game time. Its methods take points in the top scene's
 * coordinates, map them through the top view to window points, send clicks or drags, then step
 * game time; queries read the scene stack, script blocks and hall lamps. CWorkshopTest keeps one
 * CWorkshopGame for a whole suite: Begin starts it, and each SetUp asserts that start and then
 * re-enters level_3's hall. Other helpers fork a child game to end with SIGTERM, replay
 * bonus-chapter saves, and check guide pages against the picture manifests.
 */
#include "tests/game/WorkshopGame.h"

#include "core/PointF.h"
#include "core/StandaloneApplicationWindows.h"
#include "core/StringTable.h"
#include "game/menus/MainMenuWindow.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/MinigameHost.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameOptionsWindow.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/hud/GuidePanel.h"
#include "game/shell/hud/HintButton.h"
#include "game/shell/hud/InventoryPanel.h"
#include "game/shell/hud/ReplicaBubble.h"
#include "gui/BaseWidget.h"
#include "gui/Widget.h"
#include "platform/Window.h"
#include "platform/WindowsMessages.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/SceneView.h"
#include "quest/scripts/ActionBlock.h"
#include "quest/scripts/AutoActionBlock.h"
#include "quest/scripts/BlockBase.h"
#include "quest/scripts/LevelScripts.h"
#include "quest/scripts/MinigameBlock.h"
#include "quest/scripts/SceneScripts.h"
#include "sound/AudioManager.h"
#include "tests/game/DemoPictures.h"
#include "tests/game/DemoSave.h"
#include "tests/game/GuideSpreadCheck.h"
#include "tests/game/SaidLines.h"
#include "tests/support/LoopbackMix.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace mvtest
{

namespace
{
// A scene change fades out and in; a room opens within this much game time.
constexpr uint32_t kSceneChangeTime = 800;
// Game time waited after the click that opens a close-up, and again after the corner click that
// closes one.
constexpr uint32_t kCloseUpOpenTime = 200;
// A puzzle's last move ends, its block fires and the manager lets the puzzle go.
constexpr uint32_t kSolvedTime = 600;
// The object flag that GiveItem sets and that IsShown and IsLampLit read: an object without it
// counts as shown.
constexpr uint8_t kHiddenFlag = 2;
// The profile's value that keeps the best puzzle time.
constexpr const char* kBestTimeValue = "a7";

// A player's click on the middle of a window's widget, each of its messages followed by a frame of
// `frame` ms; false when the window has none of that id.
bool PlayerClickWidget(CDemoGame& game, const mv::gui::CBaseWidget& window, const char* id,
                       uint32_t frame = 20)
{
    const auto widget = window.FindChild(mv::core::CAtom(mv::core::CFixedString(id)), true);
    if (!widget)
        return false;
    // The click lands on the widget's centre, its absolute position plus half its size: a widget
    // at (100, 40) sized 60 by 20 is clicked at (130, 50), with fractions truncated.
    const mv::core::CPointF at = widget->GetAbsolutePosition(true);
    const mv::core::CPointF size = widget->GetSize();
    game.PlayerClick(int(at.x + size.x / 2), int(at.y + size.y / 2), frame);
    return true;
}

// The child of PlayInChildUntilKilled: `play`, told through `tell` when it has played, then the
// window's messages until the game quits. Its exit code says whether all went as planned.
[[noreturn]] void PlayInChild(const std::filesystem::path& player,
                              const std::function<bool(CWorkshopGame&)>& play, int tell)
{
    // The child builds its own game, with no mix, in the given player folder; `play` runs only
    // once Start has reached the workshop hall.
    CWorkshopGame game(false, player);
    // The byte goes down the pipe only when Start, `play` and the write all succeed, so a parent
    // that reads nothing knows the child never played its part.
    const bool played = game.Start() && play(game) && write(tell, "p", 1) == 1;
    close(tell);
    // Ended here, without the game's and the test program's ends, which belong to the parent.
    _exit(played && HandleMessagesUntilQuit(60000) ? 0 : 1);
}
} // namespace

// The mix exists only for a listening game, and Heard and Recording report nothing without it.
CWorkshopGame::CWorkshopGame(bool listen, const std::filesystem::path& player)
    : m_Mix(listen ? std::make_unique<CLoopbackMix>() : nullptr), m_Game(player)
{
    m_Game.AskForWindow();
    // Each step hands its milliseconds to the mix, so the recording grows by exactly the game time
    // played.
    if (m_Mix)
        m_Game.SetStepListener([mix = m_Mix.get()](uint32_t ms) { mix->Render(ms); });
}

CWorkshopGame::~CWorkshopGame()
{
    // The loopback device goes with the mix that renders it: a later game of the process opens the
    // default device again.
    if (m_Mix)
    {
        // Only a listening game quits and destroys the audio manager; a game without a mix leaves
        // both for whatever runs next.
        m_Game.Quit();
        mv::sound::CAudioManager::DestroyInstance();
    }
}

bool CWorkshopGame::Start()
{
    if (!m_Game.Start())
        return false;
    // A listening test hears the game's sounds alone: the player has turned the music down.
    if (m_Mix)
        game::CProfileManager::Instance()->SetMusicVolume(0);
    // True only when the new game has reached the workshop hall.
    return EnterWorkshop();
}

bool CWorkshopGame::EnterWorkshop()
{
    // A case that lit every lamp finished the story, which leaves for the main menu within a few
    // frames: the next case plays on in a new game.
    m_Game.StepFor(60);
    // A case that played another chapter left its window there (the bonus chapter at its end, with
    // the HUD gone and no menu button): the workshop is the story's, in a game of the story.
    if (game::CGameWindow* window = m_Game.Window();
        window && window->GetGameMode() != game::CGameWindow::ModeStory)
        LeaveForMainMenu();
    // A player in the workshop has not finished the story, whatever an earlier case finished: the
    // main menu's Play continues the game.
    if (game::CProfileManager* profiles = game::CProfileManager::Instance();
        profiles && profiles->GetCurrentSettings())
        profiles->GetCurrentSettings()->mainStoryCompleted = 0;
    if (game::CMainMenuWindow* menu = m_Game.MainMenu())
    {
        // Starting from the main menu is needed before StartLevel, which needs a window; the 20 ms
        // step lets that window appear.
        menu->StartGame(false, 0, 0);
        m_Game.Step(20);
    }
    // A new game starts in silence (the main menu stops every sound as it starts one): a chime the
    // case before left ringing does not sound into this one.
    mv::sound::CAudioManager::Instance().StopAll();
    game::CGameWindow* window = m_Game.Window();
    // The workshop level restarts for each case, so one case's progress does not carry into the
    // next, apart from what the profile keeps.
    if (!window || !window->StartLevel("level_3", nullptr))
        return false;
    m_Game.StepFor(100);
    m_Game.PlayUntilIdle();
    return MainScene() == kHall;
}

game::CGameWindow& CWorkshopGame::Window() const
{
    return *m_Game.Window();
}

qe::CLevel& CWorkshopGame::Level() const
{
    return *Window().GetLevel();
}

qe::CScene* CWorkshopGame::FindScene(const char* name) const
{
    return Level().FindScene(name);
}

std::string CWorkshopGame::MainScene() const
{
    // The main view's scene is the room being played; the empty string stands for no scene.
    const qe::CScene* scene = Window().GetSceneStack().GetMainView().GetScene();
    return scene ? scene->GetName().CStr() : "";
}

std::string CWorkshopGame::TopScene() const
{
    // The top view holds an open close-up when there is one, which is what OpenCloseUp and the
    // close-up helpers compare against.
    const qe::CScene* scene = TopView().GetScene();
    return scene ? scene->GetName().CStr() : "";
}

qe::CSceneView& CWorkshopGame::TopView() const
{
    return Window().GetSceneStack().GetTopView();
}

std::string CWorkshopGame::RoomName(const std::string& room)
{
    // A prefix test: "l3_music_room" gives "music_room", and a name without "l3_" is returned
    // unchanged; door and lamp objects are named by this short form.
    return room.rfind("l3_", 0) == 0 ? room.substr(3) : room;
}

bool CWorkshopGame::OpenRoom(const std::string& room)
{
    // Rooms are reached only through their door in the hall, so any other main scene fails without
    // a click.
    if (MainScene() != kHall)
        return false;
    // A missing door gives (-1, -1) from ObjectOnTop; the click still goes out, and the scene
    // check below is what reports the failure.
    const mv::core::CPoint door = ObjectOnTop(("door_" + RoomName(room)).c_str());
    m_Game.PlayerClick(door.x, door.y);
    m_Game.StepFor(kSceneChangeTime);
    m_Game.PlayUntilIdle();
    return MainScene() == room;
}

bool CWorkshopGame::OpenCloseUp(const char* object, const char* closeUp)
{
    const mv::core::CPoint at = ObjectOnTop(object);
    m_Game.PlayerClick(at.x, at.y);
    m_Game.StepFor(kCloseUpOpenTime);
    m_Game.PlayUntilIdle();
    // Success means only that the expected close-up is now the top scene.
    return TopScene() == closeUp;
}

void CWorkshopGame::CloseCloseUp()
{
    // The top-left corner of the screen lies outside every close-up's frame.
    m_Game.PlayerClick(20, 20);
    m_Game.StepFor(kCloseUpOpenTime);
    // A solved puzzle's answer may still be playing; the room takes clicks again once it is over.
    m_Game.PlayUntilIdle();
}

bool CWorkshopGame::SolveCloseUp(const char* object, const char* closeUp, const char* block,
                                 const std::vector<SClick>& clicks)
{
    if (!OpenCloseUp(object, closeUp))
        return false;
    Play(clicks);
    // Time for the last move to end and the block to fire before the block is asked whether it is
    // done.
    m_Game.StepFor(kSolvedTime);
    return IsSolved(block);
}

bool CWorkshopGame::SkipCutscene()
{
    m_Game.StepFor(200);
    m_Game.PlayerClick(683, 733);
    // Polls at most 300 steps of 20 ms, six seconds of game time, and reports whether the cutscene
    // has ended.
    for (int i = 0; i < 300 && Window().IsCutscenePlaying(); ++i)
        m_Game.StepFor(20);
    return !Window().IsCutscenePlaying();
}

mv::core::CPoint CWorkshopGame::OnTop(int x, int y) const
{
    // Maps a point in the top scene's coordinates to a window point; the cast truncates toward
    // zero.
    const mv::core::CPointF view = TopView().SceneToView(mv::core::CPointF(float(x), float(y)));
    return mv::core::CPoint(int(view.x), int(view.y));
}

mv::core::CPoint CWorkshopGame::ObjectOnTop(const char* object) const
{
    qe::CScene* scene = TopView().GetScene();
    const qe::CSceneObject* found = scene ? scene->FindObject(object) : nullptr;
    if (!found)
        return mv::core::CPoint(-1, -1);
    // The object's position in its scene, mapped like any other scene point.
    const mv::core::CPointF at = found->GetPosition();
    return OnTop(int(at.x), int(at.y));
}

bool CWorkshopGame::GiveItem(const char* path)
{
    qe::CSceneObject* item = Level().FindObjectByPath(path);
    if (!item)
        return false;
    Window().GetHud().GetInventory()->AddItem(item, false);
    // The scene object is hidden too, so IsShown reports it gone from its scene.
    item->AddFlags(kHiddenFlag);
    return true;
}

bool CWorkshopGame::UseItem(const char* path, const mv::core::CPoint& on)
{
    // The inventory's cells stand 90 apart.
    const game::CInventoryPanel& inventory = *Window().GetHud().GetInventory();
    const qe::CSceneObject* item = Level().FindObjectByPath(path);
    // The inventory is searched for that very object; a path that finds nothing, or an item not
    // held, leaves `cell` at -1 and no input is sent.
    int cell = -1;
    for (uint32_t i = 0; i < inventory.GetCount(); ++i)
        if (item && inventory.GetItem(i) == item)
            cell = int(i);
    if (cell < 0)
        return false;
    // The pointer moves, waits, clicks the item's cell, then moves onto the target, waits and
    // clicks: cell 2 is clicked at x 503 + 180 = 683.
    m_Game.PlayerMove(683, 760);
    m_Game.StepFor(500);
    m_Game.PlayerClick(503 + 90 * cell, 723);
    m_Game.StepFor(100);
    m_Game.PlayerMove(on.x, on.y);
    m_Game.StepFor(500);
    m_Game.PlayerClick(on.x, on.y);
    return true;
}

void CWorkshopGame::Play(const std::vector<SClick>& clicks)
{
    for (const SClick& click : clicks)
    {
        // Each click is mapped when it is sent, so a close-up that opens partway through the
        // sequence changes the mapping for the clicks that follow.
        const mv::core::CPoint at = OnTop(click.x, click.y);
        m_Game.PlayerClick(at.x, at.y);
        m_Game.StepFor(click.after);
    }
}

void CWorkshopGame::Drag(const mv::core::CPoint& from, const mv::core::CPoint& to, uint32_t after)
{
    mv::core::CPoint at = OnTop(from.x, from.y);
    m_Game.PlayerMove(at.x, at.y);
    m_Game.Step(20);
    m_Game.SendMessage(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, m_Game.WindowPoint(at.x, at.y));
    m_Game.Step(20);
    const mv::core::CPoint travel = to - from;
    // One move for each 10 units along the longer axis, rounded up and at least one: a travel of
    // (35, -12) gives (35 + 9) / 10 = 4 moves.
    const int moves = std::max(1, (std::max(std::abs(travel.x), std::abs(travel.y)) + 9) / 10);
    for (int move = 1; move <= moves; ++move)
    {
        // Steps are integer fractions of the travel, so the last move lands exactly on `to`, where
        // the button is then released.
        at = OnTop(from.x + travel.x * move / moves, from.y + travel.y * move / moves);
        m_Game.SendMessage(plat::WM_MOUSEMOVE, plat::MK_LBUTTON, m_Game.WindowPoint(at.x, at.y));
        m_Game.Step(20);
    }
    m_Game.SendMessage(plat::WM_LBUTTONUP, 0, m_Game.WindowPoint(at.x, at.y));
    m_Game.StepFor(after);
}

game::CMinigame* CWorkshopGame::Puzzle() const
{
    qe::CScene* scene = TopView().GetScene();
    qe::scripts::CSceneScripts* scripts = scene ? scene->GetScripts() : nullptr;
    if (!scripts)
        return nullptr;
    for (const std::unique_ptr<qe::scripts::CBlockBase>& block : scripts->GetBlocks())
    {
        // The top scene's first minigame block that holds a minigame; null when the scene has no
        // scripts or no such block.
        const auto* minigame = dynamic_cast<const qe::scripts::CMinigameBlock*>(block.get());
        if (minigame && minigame->GetMinigame())
            return dynamic_cast<game::CMinigame*>(minigame->GetMinigame());
    }
    return nullptr;
}

bool CWorkshopGame::Press(int x, int y)
{
    game::CMinigame* puzzle = Puzzle();
    // The press goes straight to the puzzle's OnMouseDown, not through the window's messages;
    // false when there is no puzzle or the puzzle declines the press.
    return puzzle && puzzle->OnMouseDown(OnTop(x, y));
}

qe::scripts::CBlockBase* CWorkshopGame::FindBlock(const char* id) const
{
    // A linear search over every scene's blocks, where the first exact id match wins.
    for (const std::unique_ptr<qe::scripts::CSceneScripts>& scene : Level().GetScripts()->GetSceneScripts())
    {
        for (const std::unique_ptr<qe::scripts::CBlockBase>& block : scene->GetBlocks())
        {
            if (std::strcmp(block->GetIdText(), id) == 0)
                return block.get();
        }
    }
    return nullptr;
}

game::CMinigame* CWorkshopGame::BlockPuzzle(const char* id) const
{
    const auto* block = dynamic_cast<const qe::scripts::CMinigameBlock*>(FindBlock(id));
    return block ? dynamic_cast<game::CMinigame*>(block->GetMinigame()) : nullptr;
}

bool CWorkshopGame::IsSolved(const char* id) const
{
    const qe::scripts::CBlockBase* block = FindBlock(id);
    // Only action blocks and minigame blocks report done; a missing id or any other kind of block
    // reads as unsolved.
    if (const auto* action = dynamic_cast<const qe::scripts::CActionBlock*>(block))
        return action->IsDone();
    const auto* minigame = dynamic_cast<const qe::scripts::CMinigameBlock*>(block);
    return minigame && minigame->IsDone();
}

bool CWorkshopGame::WaitSolved(const char* id)
{
    // Waits at most 100 idles of 100 ms, ten seconds of game time.
    for (int i = 0; i < 100 && !IsSolved(id); ++i)
        Idle(100);
    return IsSolved(id);
}

uint32_t CWorkshopGame::PixelOnTop(int x, int y)
{
    const mv::core::CPoint at = OnTop(x, y);
    return m_Game.DrawnPixel(at.x, at.y);
}

int CWorkshopGame::TallestLetter(const std::vector<uint32_t>& screen, uint32_t width,
                                 const mv::core::CRect& box)
{
    // Near-white pixels count as ink: red above 235, green above 225 and blue above 195, with red
    // in bits 16 to 23 and blue in the low byte.
    const auto ink = [](uint32_t colour)
    { return ((colour >> 16) & 0xFF) > 235 && ((colour >> 8) & 0xFF) > 225 && (colour & 0xFF) > 195; };
    int tallest = 0;
    // For each column of the box (right and bottom edges excluded), the longest run of ink pixels
    // down it; ink at rows 10 through 21 gives 12, and the tallest run over all columns is
    // returned.
    for (int x = box.x; x < box.x + box.width; ++x)
    {
        int run = 0;
        for (int y = box.y; y < box.y + box.height; ++y)
        {
            const mv::core::CPoint at = OnTop(x, y);
            run = ink(m_Game.PixelAt(screen, width, at.x, at.y)) ? run + 1 : 0;
            tallest = std::max(tallest, run);
        }
    }
    return tallest;
}

bool CWorkshopGame::IsShown(const char* scene, const std::string& object) const
{
    qe::CScene* found = FindScene(scene);
    const qe::CSceneObject* shown = found ? found->FindObject(object.c_str()) : nullptr;
    // A missing scene or object counts as not shown.
    return shown && !shown->HasFlags(kHiddenFlag);
}

std::u16string CWorkshopGame::Said() const
{
    return Window().GetHud().GetReplicaBubble()->GetText();
}

void CWorkshopGame::LeaveForMainMenu()
{
    // The window is left directly, with no menu clicks, and nothing checks that the main menu came
    // up.
    Window().ReturnToMainMenu();
    m_Game.StepFor(200);
}

bool CWorkshopGame::LeaveAndContinue()
{
    LeaveForMainMenu();
    return m_Game.EnterPlay();
}

bool CWorkshopGame::LeaveThroughTheMenu(uint32_t frame)
{
    // Both clicks are player clicks with messages stepped by `frame` ms; true only when the main
    // menu exists 200 ms after the second.
    if (!PlayerClickWidget(m_Game, Window(), "menu_button", frame))
        return false;
    auto* menu = dynamic_cast<game::CGameOptionsWindow*>(Window().GetPopup().get());
    if (!menu || !PlayerClickWidget(m_Game, *menu, "main_menu_btn", frame))
        return false;
    m_Game.StepFor(200);
    return m_Game.MainMenu() != nullptr;
}

bool CWorkshopGame::LeaveThroughTheMenuAndPlay(uint32_t frame)
{
    return LeaveThroughTheMenu(frame) && m_Game.EnterPlay();
}

bool CWorkshopGame::LeaveThroughTheMenuAtOnce()
{
    // Widgets are clicked directly and the popup is read without stepping in between; a hidden
    // menu button fails at once.
    const auto button = Window().FindChild(mv::core::CAtom(mv::core::CFixedString("menu_button")), false);
    if (!button || (button->GetFlags() & mv::gui::WIDGET_HIDDEN))
        return false;
    m_Game.ClickWidget(button.get());
    const auto menu = Window().GetPopup();
    if (!menu)
        return false;
    m_Game.ClickWidget(menu->FindChild(mv::core::CAtom(mv::core::CFixedString("main_menu_btn")), true).get());
    m_Game.StepFor(200);
    return m_Game.MainMenu() != nullptr;
}

bool CWorkshopGame::QuitBySigterm()
{
    struct sigaction current = {};
    // Something must have replaced the default action, or raising the signal would end the test
    // process instead of quitting the game.
    if (sigaction(SIGTERM, nullptr, &current) != 0 || current.sa_handler == SIG_DFL)
    {
        ADD_FAILURE() << "nothing turns SIGTERM into a quit";
        return false;
    }
    raise(SIGTERM);
    // True only when WM_QUIT is handled within 100 empty rounds.
    return HandleMessagesUntilQuit(100);
}

std::filesystem::path CWorkshopGame::BonusSave() const
{
    // The first bonus save found in the saves folder, or an empty path when there is none.
    for (const auto& entry :
         std::filesystem::directory_iterator(m_Game.PlayerFolder() / "data/Miravolt/Clockmaker/saves"))
        if (entry.path().extension() == ".saveb")
            return entry.path();
    return {};
}

bool CWorkshopGame::EnterTheBonusChapterAgain()
{
    game::CMainMenuWindow* menu = m_Game.MainMenu();
    if (!menu)
        return false;
    // The true argument starts the bonus chapter; the check below accepts it once a window with a
    // level exists.
    menu->StartGame(true, 0, 0);
    m_Game.StepFor(20);
    return m_Game.Window() && Window().GetLevel();
}

bool CWorkshopGame::EnterTheBonusChapter()
{
    // A window already in the bonus chapter is left directly; any other window must get out
    // through its menu; with no window, neither is needed.
    if (m_Game.Window() && Window().GetGameMode() == game::CGameWindow::ModeBonus)
        LeaveForMainMenu();
    else if (m_Game.Window() && !LeaveThroughTheMenu())
        return false;
    if (const std::filesystem::path save = BonusSave(); !save.empty())
    {
        // The bonus save and its backup are removed so that the chapter starts over rather than
        // continuing.
        std::filesystem::remove(save);
        std::filesystem::remove(save.string() + ".bp");
    }
    if (!EnterTheBonusChapterAgain() || !Window().StartLevel("Bonus_Location", nullptr))
        return false;
    // Waits at most 500 steps of 20 ms for the opening cutscene.
    for (int i = 0; i < 500 && Window().IsCutscenePlaying(); ++i)
        m_Game.StepFor(20);
    m_Game.PlayUntilIdle();
    return MainScene() == "bonus_lake";
}

bool CWorkshopGame::ContinueWithBlockRecordRenamed(const char* guid, const char* other)
{
    // The save is written from the hall, so the game continues in the hall after the record is
    // renamed.
    Window().OpenScene(kHall, false, false);
    m_Game.StepFor(200);
    if (MainScene() != kHall)
        return false;
    LeaveForMainMenu();
    const std::filesystem::path save = FindDemoSave(m_Game.PlayerFolder());
    return !save.empty() && RenameBlockRecord(save, guid, other) && m_Game.EnterPlay();
}

void CWorkshopGame::SetBestTime(uint16_t seconds)
{
    // Stored in the profile under kBestTimeValue, which BestTime reads back.
    game::CMinigameHost::Get().SetProfileValue(kBestTimeValue, seconds);
}

int CWorkshopGame::BestTime() const
{
    return game::CMinigameHost::Get().GetProfileValue(kBestTimeValue);
}

bool CWorkshopGame::IsLampLit(const std::string& room) const
{
    qe::CScene* hall = FindScene(kHall);
    // A room's lamp is the hall object lamp_<short name>, lit when it is shown.
    const qe::CSceneObject* lamp = hall ? hall->FindObject(("lamp_" + RoomName(room)).c_str()) : nullptr;
    return lamp && !lamp->HasFlags(kHiddenFlag);
}

void CWorkshopGame::MarkRoomSolved(const std::string& room)
{
    auto* lamp = dynamic_cast<qe::scripts::CAutoActionBlock*>(FindBlock(("lamp_" + RoomName(room)).c_str()));
    if (!lamp)
        return;
    const auto done = [lamp] { return (lamp->GetState() & qe::scripts::CAutoActionBlock::kDone) != 0; };
    // The lamp block runs only when it is neither done nor already running, so calling this twice
    // does not run it a second time.
    if (!done() && !lamp->IsRunningCommand())
        lamp->Execute();
    // Only until the lamp burns: what its signal starts (the last lamp's closing cutscene) is the
    // test's to watch.
    for (int i = 0; i < 300 && !done(); ++i)
        m_Game.Step(20);
}

double CWorkshopGame::Heard() const
{
    // How much the mix has rendered so far; 0 without a mix.
    return m_Mix ? m_Mix->Now() : 0.0;
}

bool CWorkshopGame::Recording(SWave& wave) const
{
    if (!m_Mix)
        return false;
    wave = m_Mix->Wave();
    return true;
}

void CWorkshopGame::Listen(double seconds)
{
    // Seconds to milliseconds, rounded: 1.2345 s gives 1234.5 + 0.5, which is 1235 ms.
    m_Game.StepFor(uint32_t(seconds * 1000.0 + 0.5));
}

bool HandleMessagesUntilQuit(int rounds)
{
    // A process that has run many games holds a backlog of events that no window of this game takes
    // (the earlier games' windows), each read by a look that finds no message: they are read on the
    // way, and only rounds that find nothing queued at all count.
    constexpr int kMostLooks = 1000000;
    mv::core::CStandaloneApplicationWindows* host = mv::core::CStandaloneApplicationWindows::GetInstance();
    plat::SMessage message;
    // Only rounds that find nothing queued count toward `rounds`, and each one sleeps 1 ms; all
    // looks, busy or not, are capped at kMostLooks.
    for (int empty = 0, looks = 0; empty < rounds && looks < kMostLooks; ++looks)
    {
        if (host->GetWindowHandle()->PeekMessage(message))
        {
            host->WindowProc(message.window, message.message, message.wParam, message.lParam);
            // WM_QUIT is dispatched to the window before the function reports it.
            if (message.message == plat::WM_QUIT)
                return true;
            continue;
        }
        SDL_PumpEvents();
        // Events still queued go unread here; the round does not count, and the loop looks again.
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
            continue;
        ++empty;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

bool HasOneThread()
{
    // The thread count comes from Linux's /proc; with no "Threads:" line the answer is false.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("Threads:"))
            return std::stoi(line.substr(8)) == 1;
    return false;
}

std::string PlayInChildUntilKilled(const std::filesystem::path& player,
                                   const std::function<bool(CWorkshopGame&)>& play)
{
    int pipe[2] = {-1, -1};
    if (::pipe(pipe) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child < 0)
        return "no fork";
    if (child == 0)
    {
        // The child keeps only the write end, and PlayInChild never returns.
        close(pipe[0]);
        PlayInChild(player, play, pipe[1]);
    }
    // The parent closes its write end, so the child's exit without writing ends the read with
    // nothing read rather than blocking it.
    close(pipe[1]);
    char played = 0;
    const bool told = read(pipe[0], &played, 1) == 1;
    close(pipe[0]);
    // SIGTERM is sent only after the child reported that it played.
    if (told)
        kill(child, SIGTERM);
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return "the child was lost";
    if (!told)
        return "the child did not play its part";
    // Not exiting means the signal's default action killed the child; an exit code other than 0
    // means no quit came within the child's 60000 empty rounds.
    if (!WIFEXITED(status))
        return "SIGTERM ended the game without its quit";
    return WEXITSTATUS(status) == 0 ? "" : "the game did not quit on SIGTERM";
}

std::vector<CWorkshopGame::SClick> Times(int count, const CWorkshopGame::SClick& click)
{
    return std::vector<CWorkshopGame::SClick>(size_t(count), click);
}

// Joined({Times(2, a), {b}}) gives a, a, b.
std::vector<CWorkshopGame::SClick> Joined(std::initializer_list<std::vector<CWorkshopGame::SClick>> parts)
{
    std::vector<CWorkshopGame::SClick> all;
    for (const std::vector<CWorkshopGame::SClick>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// One game shared by every case of a suite; Begin creates and starts it.
std::unique_ptr<CWorkshopGame> CWorkshopTest::s_Workshop;
bool CWorkshopTest::s_Started = false;

void CWorkshopTest::Begin(bool listen)
{
    s_Workshop = std::make_unique<CWorkshopGame>(listen);
    s_Started = s_Workshop->Start();
}

void CWorkshopTest::SetUp()
{
    ASSERT_TRUE(s_Started) << "the demo game did not start";
    // Each case begins in the workshop hall of a freshly started level_3.
    ASSERT_TRUE(s_Workshop->EnterWorkshop());
}

game::CGameHud& CWorkshopTest::Hud()
{
    return Workshop().Window().GetHud();
}

CWorkshopTest::SBonusSave CWorkshopTest::SaveTheBonusChapter()
{
    Window().SaveGame();
    SBonusSave save{Workshop().BonusSave(), {}};
    // `bytes` stays empty when no bonus save exists.
    if (!save.path.empty())
        save.bytes = ReadFileBytes(save.path.string());
    return save;
}

void CWorkshopTest::BackAtTheBonusLake(const SBonusSave& atTheLake)
{
    std::ofstream(atTheLake.path, std::ios::binary | std::ios::trunc) << atTheLake.bytes;
    // With a window open, the save is reloaded in place and must return 2; otherwise the chapter
    // is entered from the main menu.
    if (Workshop().Game().Window())
        ASSERT_EQ(Window().LoadSavedGame(), 2);
    else
        ASSERT_TRUE(Workshop().EnterTheBonusChapterAgain());
    Workshop().Idle(20);
    ASSERT_EQ(Workshop().MainScene(), "bonus_lake");
}

void CWorkshopTest::ExpectTheTowerDoorsLinesOnce(const CSaidLines& said)
{
    const std::u16string first = Text(CWorkshopGame::kTowerDoorsFirstLine);
    const std::u16string closing = Text(CWorkshopGame::kBonusClosingLine);
    const auto closingSaid = [&] { return said.Count(closing) > 0; };
    // Waits at most 1000 idles of 20 ms for the closing line.
    for (int i = 0; i < 1000 && !closingSaid(); ++i)
        Workshop().Idle(20);
    EXPECT_TRUE(closingSaid()) << "the closing line";
    // A line said twice would come within the first half second.
    Workshop().Idle(500);
    EXPECT_EQ(said.Count(first), 1) << "the line cut by the leave, said again";
    EXPECT_EQ(said.Count(closing), 1) << "the closing line";
    EXPECT_LT(said.Place(first), said.Place(closing)) << "the cut line first";
    EXPECT_TRUE(said.EachOnce()) << "a line said twice";
    EXPECT_TRUE(Workshop().IsShown("bonus_lake", "tower_open")) << "the door stands open";
}

void CWorkshopTest::ExpectEachTowerSaveToSayTheDoorsLinesOnce(
    const std::filesystem::path& save, const std::map<std::string, std::vector<int>>& saves,
    const std::function<void()>& afterTheLoad)
{
    for (const auto& [bytes, frames] : saves)
    {
        // The trace names the first and last frame of each group, so every vector of frames must
        // hold at least one.
        SCOPED_TRACE("left by SIGTERM in frames " + std::to_string(frames.front()) + " to " +
                     std::to_string(frames.back()) + " of the first line");
        std::ofstream(save, std::ios::binary | std::ios::trunc) << bytes;
        const CSaidLines said(Workshop());
        ASSERT_EQ(Window().LoadSavedGame(), 2) << "the save loads";
        if (afterTheLoad)
            afterTheLoad();
        ExpectTheTowerDoorsLinesOnce(said);
    }
}

void CWorkshopFastSolveTest::SetUp()
{
    CWorkshopTest::SetUp();
    // A best time of 1 second is set once the case has reached the hall.
    Workshop().SetBestTime(1);
}

namespace
{
// The chapter opens on the hall's page; the rooms' pages follow in the order of the doors, each with
// four pictures of its own.
constexpr int kHallPage = 33;
// GuideCardNumber: door 2, slot 3 gives 133 + 4 + 3 = 140.
constexpr int kFirstRoomPicture = 133;

int GuideCardNumber(int door, int slot)
{
    return kFirstRoomPicture + 4 * (door - 1) + slot;
}

// The manifests do not change while the suites run: they are read once for all the cases.
const CDemoPictures& Pictures()
{
    // Built on first use and kept for the rest of the run.
    static const CDemoPictures s_Pictures;
    return s_Pictures;
}
} // namespace

void CWorkshopTest::OpenGuideAtRoom(int door)
{
    CDemoGame& game = Workshop().Game();
    game.PlayerClick(1216, 738);
    ASSERT_TRUE(Hud().GetGuide()->IsOpen());
    // The guide opens where it was left: back to its contents first.
    if (Hud().GetGuide()->GetPage() > 0)
        game.PlayerClick(470, 50);
    // The contents' eighth chapter, the workshop hall after level 2's, then the next-page corner once
    // a room.
    game.PlayerClick(900, 95 + 42 * 7 + 17);
    for (int page = 0; page < door; ++page)
        game.PlayerClick(1030, 670);
    // Door 3 must end on page 33 + 3 = 36.
    ASSERT_EQ(Hud().GetGuide()->GetPage(), kHallPage + door);
}

void CWorkshopTest::ExpectGuidePageOfRoom(int door)
{
    game::CGuidePanel* guide = Hud().GetGuide();
    ASSERT_NO_FATAL_FAILURE(OpenGuideAtRoom(door));
    for (int slot = 0; slot < 4; ++slot)
    {
        EXPECT_NE(guide->GetPicture(slot), nullptr) << slot;
        // Each slot's picture name ends in its card number: door 1, slot 0 ends in 133.
        EXPECT_EQ(guide->GetPictureName(slot), "guide_small_" + std::to_string(slot + 1) +
                                                   "_orin_vardek_dsrn" +
                                                   std::to_string(GuideCardNumber(door, slot)));
    }
    Workshop().Game().PlayerClick(1340, 20);
}

void CWorkshopTest::ExpectGuideCardsShowTheirPuzzles(int door)
{
    const CDemoPictures& pictures = Pictures();
    ASSERT_NO_FATAL_FAILURE(OpenGuideAtRoom(door));
    CDemoGame& game = Workshop().Game();
    uint32_t width = 0, height = 0;
    // One capture is checked against the manifests for the whole spread.
    const std::vector<uint32_t> screen = game.Capture(width, height);
    CGuideSpreadCheck(pictures).Expect(game, screen, width, *Hud().GetGuide());
    game.PlayerClick(1340, 20);
}

CDemoPictures::SScene CWorkshopTest::GuideCard(int door, int slot)
{
    const CDemoPictures& pictures = Pictures();
    const std::string path =
        "textures/hud/guide_page_" + std::to_string(GuideCardNumber(door, slot)) + ".png";
    for (const CDemoPictures::SScene& scene : pictures.Scenes())
        if (scene.path == path)
            return scene;
    // A missing card is recorded as a failure, and an empty scene is returned.
    ADD_FAILURE() << path << " is no picture";
    return {};
}

void CWorkshopTest::ExpectGuideCardDraws(int door, int slot, const char* drawn, int count,
                                         const char* notDrawn)
{
    const CDemoPictures::SScene card = GuideCard(door, slot);
    const auto shaped = [&](const char* shape)
    {
        // Counts the card's things whose shape equals the one asked for.
        return std::count_if(card.things.begin(), card.things.end(),
                             [&](const CDemoPictures::SThing& thing) { return thing.shape == shape; });
    };
    EXPECT_GE(shaped(drawn), count) << card.path << " \"" << card.title.text << "\"";
    EXPECT_EQ(shaped(notDrawn), 0) << card.path << " \"" << card.title.text << "\" draws a " << notDrawn;
}

int CWorkshopGame::IdleWhile(const std::function<bool()>& moving, int mostFrames)
{
    int frames = 0;
    // Returns the frames idled; a return of mostFrames means it may still be moving.
    for (; moving() && frames < mostFrames; ++frames)
        Idle(20);
    return frames;
}

void CWorkshopTest::ExpectEachCloseUpHoldsAPuzzle(const char* room,
                                                  std::span<const CWorkshopGame::SCloseUp* const> closeUps,
                                                  bool fullFrame)
{
    for (const CWorkshopGame::SCloseUp* closeUp : closeUps)
    {
        ASSERT_TRUE(Open(*closeUp)) << closeUp->m_Scene;
        EXPECT_NE(Workshop().Puzzle(), nullptr) << closeUp->m_Scene;
        if (fullFrame)
        {
            EXPECT_FALSE(Hud().GetHintButton()->IsVisible()) << "the full frame hides the HUD's hint";
        }
        Workshop().CloseCloseUp();
        // After each close-up closes, the room must be on top again before the next one opens.
        EXPECT_EQ(Workshop().TopScene(), room);
    }
}

std::function<uint32_t(float, float)> CWorkshopTest::ThingOnTop(const std::string& picture,
                                                                const std::string& caption)
{
    mv::core::CRect box;
    const CDemoPictures& pictures = Pictures();
    // The box of the last thing matching both picture and caption; an empty box is reported as a
    // failure.
    for (const CDemoPictures::SScene& scene : pictures.Scenes())
        for (const CDemoPictures::SThing& thing : scene.things)
            if (scene.path == picture && thing.caption.text == caption)
                box = thing.box;
    EXPECT_GT(box.width, 0) << picture << " has no thing captioned " << caption;
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> screen = Workshop().Game().Capture(width, height);
    // The screen is captured once and moved into the function; each call samples it at fractions
    // of the box: (0.5, 0.5) of a box at (100, 200) sized 40 by 60 reads scene point (120, 230),
    // mapped when called.
    return [box, width, screen = std::move(screen)](float u, float v)
    {
        const mv::core::CPoint at =
            Workshop().OnTop(box.x + int(u * float(box.width)), box.y + int(v * float(box.height)));
        return Workshop().Game().PixelAt(screen, width, at.x, at.y);
    };
}

std::u16string CWorkshopTest::Text(int id)
{
    // A line's text from the string table, for comparing with what the HUD says.
    return mv::core::StringTable::Instance().GetString(id);
}

} // namespace mvtest
