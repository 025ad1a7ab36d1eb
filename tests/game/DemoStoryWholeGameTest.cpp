// The demo played as a new player plays it, in one game: the story to its end, then the bonus
// chapter that the finished story opens in the main menu. The workshop's rooms have suites of their
// own; here their lamps are lit as a solved room lights them.

#include "tests/game/DemoSave.h"
#include "tests/game/WorkshopGame.h"
#include "tests/support/PixelDifferences.h"

#include "anim/Clip.h"
#include "anim/TextObject.h"
#include "core/Atom.h"
#include "core/FixedString.h"
#include "core/StringTable.h"
#include "game/menus/MainMenuWindow.h"
#include "game/minigames/FinalBtn.h"
#include "game/minigames/Hog.h"
#include "game/minigames/HogItemList.h"
#include "game/minigames/HogPopupFrame.h"
#include "game/minigames/HogRewardPanel.h"
#include "game/shell/GameHud.h"
#include "game/shell/GameWindow.h"
#include "game/shell/GenericDialog.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/hud/InventoryPanel.h"
#include "game/shell/hud/NewsButton.h"
#include "game/shell/hud/NotepadPanel.h"
#include "game/shell/hud/SymbolsCounter.h"
#include "gui/Widget.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using mv::core::CPoint;
using mvtest::CWorkshopGame;

constexpr uint16_t kHidden = 2;
constexpr uint16_t kRemoved = 4;

const char* const kRooms[] = {"l3_music_room", "l3_clock_room", "l3_conservatory",
                              "l3_study",      "l3_games_room", "l3_gear_loft",
                              "l3_storeroom",  "l3_cellar",     "l3_strongroom"};

class CStoryPlayer
{
public:
    CWorkshopGame& Game() { return m_Game; }
    mvtest::CDemoGame& Demo() { return m_Game.Game(); }
    game::CGameWindow& Window() { return m_Game.Window(); }

    const game::CProfileSettings& Settings() const
    {
        return game::CProfileManager::Instance()->GetCurrentProfile()->GetSettings();
    }

    bool Shown(const char* scene, const char* object)
    {
        const qe::CSceneObject* found = m_Game.FindScene(scene)->FindObject(object);
        return found && (found->GetFlags() & (kHidden | kRemoved)) == 0;
    }

    // Frames until `done` holds, at most `ms` of game time.
    template <class F> bool PlayUntil(F done, uint32_t ms = 20000)
    {
        for (uint32_t t = 0; t < ms && !done(); t += 20)
            Demo().Step(20);
        return done();
    }

    // The whole window's pixel at a point of the design space.
    uint32_t PixelAt(int x, int y)
    {
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> pixels = Demo().Capture(width, height);
        return Demo().PixelAt(pixels, width, x, y);
    }

    // Where a player clicks an object of the scene on top: its middle, or, where the middle of its
    // picture is clear, the nearest point of what is drawn.
    CPoint Aim(const char* object)
    {
        qe::CScene* scene = m_Game.FindScene(m_Game.TopScene().c_str());
        qe::CSceneObject* found = scene ? scene->FindObject(object) : nullptr;
        if (!found)
            return CPoint(-1, -1);
        const CPoint middle(int(found->GetPosition().x), int(found->GetPosition().y));
        for (int r = 0; r < 40; r += 2)
            for (int dy = -r; dy <= r; dy += 2)
                for (int dx = -r; dx <= r; dx += 2)
                    if (found->HitTest(CPoint(middle.x + dx, middle.y + dy)))
                        return m_Game.OnTop(middle.x + dx, middle.y + dy);
        return m_Game.OnTop(middle.x, middle.y);
    }

    // A player click on an object of the scene on top.
    void ClickObject(const char* object, uint32_t after = 300)
    {
        const CPoint at = Aim(object);
        Demo().PlayerClick(at.x, at.y);
        Demo().StepFor(after);
    }

    // Through an exit of the main scene into the next: true once it is shown and its scripts rest.
    bool Walk(const char* exit, const char* scene)
    {
        ClickObject(exit, 800);
        Demo().PlayUntilIdle();
        return m_Game.MainScene() == scene;
    }

    // The search's reward panel, once all is found: its button ends the search, which returns to
    // `previous`.
    bool CollectReward(const char* previous)
    {
        game::CHog* hog = game::CHog::GetCurrent();
        if (!hog || !PlayUntil([&] { return hog->GetItemList().IsDone(); }, 3000))
            return false;
        Demo().StepFor(2000);
        const mv::core::CRect button = hog->GetItemList().GetRewardPanel().GetButtonRect();
        Demo().PlayerClick(button.x + button.width / 2, button.y + button.height / 2);
        Demo().StepFor(2000);
        Demo().PlayUntilIdle();
        return m_Game.MainScene() == previous;
    }

    // The item `path` from the inventory used on an object of the scene on top; the game plays on for
    // `after` ms, and until its scripts rest when `rest` is set.
    bool UseItem(const char* path, const char* target, uint32_t after = 600, bool rest = true)
    {
        if (!m_Game.UseItem(path, Aim(target)))
            return false;
        Demo().StepFor(after);
        if (rest)
            Demo().PlayUntilIdle();
        return true;
    }

    // A close-up opened from an object of the main scene.
    bool Open(const char* object, const char* closeUp) { return m_Game.OpenCloseUp(object, closeUp); }

    // A search played to its end: every find clicked where it is drawn, the popup opened from its
    // area and its own objects pressed in order (`popupSteps`: a lid, a key and its lock), then the
    // popup's finds; the reward panel's button ends it.
    void Search(const char* popupArea, const std::vector<const char*>& popupSteps, const char* previous)
    {
        game::CHog* hog = game::CHog::GetCurrent();
        ASSERT_NE(hog, nullptr);
        game::CHogItemList& list = hog->GetItemList();
        for (int i = 0; i < list.GetMainCount(); ++i)
            ClickFind(list, i, CPoint(0, 0));
        if (popupArea)
        {
            ClickObject(popupArea, 300);
            ASSERT_TRUE(hog->IsPopupOpen());
            const CPoint origin = hog->GetPopupFrame().GetContentOrigin();
            qe::CScene* popup = PopupScene(list);
            for (const char* step : popupSteps)
            {
                const mv::core::CPointF at = game::CHogItemList::GetObjectPosition(popup->FindObject(step));
                Demo().PlayerClick(origin.x + int(at.x), origin.y + int(at.y));
                Demo().StepFor(1200);
            }
            for (int i = list.GetMainCount(); i < list.GetItemCount(); ++i)
                ClickFind(list, i, origin);
        }
        ASSERT_TRUE(CollectReward(previous));
        ASSERT_TRUE(PlayUntil([&] { return !Window().IsAchievementShowing(); }, 8000));
    }

    // The symbol lying in the main scene, clicked: the counter shows it and counts one more.
    void CollectSymbol()
    {
        game::CSymbolsCounter& counter = *Window().GetHud().GetSymbolsCounter();
        const uint32_t before = counter.GetCount();
        ClickObject("symbol", 200);
        EXPECT_TRUE(counter.IsShown()) << "the counter comes up with the symbol";
        Demo().PlayUntilIdle();
        EXPECT_EQ(counter.GetCount(), before + 1);
        EXPECT_FALSE(Shown(m_Game.MainScene().c_str(), "symbol"));
        if (before > 0)
            return;
        // The first symbol brings the collection's message; its OK button closes it.
        ASSERT_TRUE(PlayUntil([&] { return Window().GetPopup() != nullptr; }, 3000));
        auto* dialog = dynamic_cast<game::CGenericDialog*>(Window().GetPopup().get());
        ASSERT_NE(dialog, nullptr);
        Demo().ClickWidget(
            dialog->FindChild(mv::core::CAtom(mv::core::CFixedString("ok_button")), true).get());
        Demo().StepFor(500);
        EXPECT_EQ(Window().GetPopup(), nullptr);
    }

    mv::gui::CWidget* MenuButton(const char* id)
    {
        game::CMainMenuWindow* menu = Demo().MainMenu();
        return menu ? dynamic_cast<mv::gui::CWidget*>(
                          menu->FindChild(mv::core::CAtom(mv::core::CFixedString(id)), false).get())
                    : nullptr;
    }

private:
    void ClickFind(game::CHogItemList& list, int i, const CPoint& origin)
    {
        if (list.IsFound(i))
            return;
        const mv::core::CPointF at = game::CHogItemList::GetObjectPosition(list.GetItem(i));
        Demo().PlayerClick(origin.x + int(at.x), origin.y + int(at.y));
        Demo().StepFor(1100);
        EXPECT_TRUE(list.IsFound(i)) << list.GetItem(i)->GetId() << " is found where it is drawn";
    }

    qe::CScene* PopupScene(game::CHogItemList& list)
    {
        for (int i = list.GetMainCount(); i < list.GetItemCount(); ++i)
            return list.GetItem(i)->GetScene();
        return nullptr;
    }

    CWorkshopGame m_Game;
};

// Pixels of the window over a square of the design space, side 2r + 1, around a point.
std::vector<uint32_t> Square(CStoryPlayer& player, int x, int y, int r = 20)
{
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> pixels = player.Demo().Capture(width, height);
    std::vector<uint32_t> square;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            square.push_back(player.Demo().PixelAt(pixels, width, x + dx, y + dy));
    return square;
}

// Two colours alike in every channel, within `tolerance`.
bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance)
            return false;
    return true;
}

// The red needles of compasses drawn in the boathouse's left half, where the gull knocks the compass
// off the shelf (the map on the right wall has red marks of its own), above the list of finds.
int CompassesShown(CStoryPlayer& player)
{
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> pixels = player.Demo().Capture(width, height);
    int count = 0;
    for (int y = 80; y < 600; ++y)
        for (int x = 0; x < 900; ++x)
        {
            const uint32_t pixel = player.Demo().PixelAt(pixels, width, x, y);
            count += (pixel >> 16 & 0xFF) > 160 && (pixel >> 8 & 0xFF) < 70 && (pixel & 0xFF) < 70;
        }
    return count;
}

// The share of the screen, in thousandths, that the boat of the lake's film covers with its red
// hull, a colour nothing else of the film has.
size_t BoatShare(CStoryPlayer& player)
{
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> pixels = player.Demo().Capture(width, height);
    size_t count = 0;
    for (const uint32_t pixel : pixels)
    {
        const int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
        count += r > 120 && g < 80 && b < 80;
    }
    return pixels.empty() ? 0 : count * 1000 / pixels.size();
}

// The news button in the lower left corner, and the notepad's close button in the upper right.
const CPoint kNewsButton(45, 665);
const CPoint kNotepadClose(1266, 28);

// The notepad's right page, where a note's words stand, opened with the news button as the player
// opens it: the ink drawn there (pixels darker than the paper), and the note's words; the notepad
// is closed again by its close button.
struct SNotepadPage
{
    int ink = 0;
    std::u16string words;
};

SNotepadPage ReadTheNotepad(CStoryPlayer& player)
{
    SNotepadPage page;
    player.Demo().PlayerClick(kNewsButton.x, kNewsButton.y);
    player.Demo().StepFor(500);
    const game::CNotepadPanel& notepad = *player.Window().GetHud().GetNotepad();
    EXPECT_TRUE(notepad.IsOpen()) << "the news button opens the notepad";
    for (const uint32_t pixel : Square(player, 1013, 384, 130))
    {
        const int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
        page.ink += r + g + b < 250;
    }
    const mv::misc::anim::CClip* note = notepad.GetNoteClip();
    const auto* words =
        note ? dynamic_cast<const mv::misc::anim::CTextObject*>(note->FindObject("words")) : nullptr;
    if (words)
        page.words = words->GetText();
    player.Demo().PlayerClick(kNotepadClose.x, kNotepadClose.y);
    player.Demo().StepFor(500);
    EXPECT_FALSE(notepad.IsOpen()) << "its close button closes the notepad";
    return page;
}

// A player click at a point of the design space, and the tutorial's step after it.
int ClickForStep(CStoryPlayer& player, const CPoint& at, uint32_t after = 500)
{
    player.Demo().PlayerClick(at.x, at.y);
    player.Demo().StepFor(after);
    return player.Window().GetTutorialStep();
}

// Level 1 for a new player begins with the tutorial, each step done as its board says: the notepad
// and the map opened and closed, the key taken, the locked door clicked, the inventory opened, the
// key held and used on the door (whose picture then stands open), the doorstep's close-up opened
// and closed, and the search behind the bush: its feather, the lantern, the list. The rest of
// that search the player finds alone.
void PlayTheTutorial(CStoryPlayer& player)
{
    mvtest::CDemoGame& demo = player.Demo();
    game::CGameWindow& window = player.Window();
    ASSERT_EQ(window.GetTutorialStep(), 0);
    ASSERT_EQ(ClickForStep(player, CPoint(45, 665)), 1) << "the notepad";
    ASSERT_EQ(ClickForStep(player, CPoint(1266, 28)), 2) << "the notepad's close button";
    ASSERT_EQ(ClickForStep(player, CPoint(110, 740)), 3) << "the map";
    ASSERT_EQ(ClickForStep(player, CPoint(1320, 40)), 4) << "the map's close button";
    const std::vector<uint32_t> shutDoor = Square(player, 800, 450);
    player.ClickObject("key", 1500);
    player.ClickObject("area_door", 300);
    demo.PlayUntilIdle();
    ASSERT_EQ(window.GetTutorialStep(), 5);
    // The inventory opens at the bottom edge (6), the key goes onto the pointer (7) and unlocks the
    // door (8).
    ASSERT_TRUE(player.UseItem("HOUSE_ENTER/key", "area_door"));
    ASSERT_EQ(window.GetTutorialStep(), 8);
    demo.StepFor(600);
    EXPECT_GT(mvtest::Differences(shutDoor, Square(player, 800, 450)), 1000)
        << "the cottage door stands open";
    const uint32_t openDoor = player.PixelAt(800, 450);
    ASSERT_TRUE(player.Open("doorstep_note", "house_enter_door"));
    demo.PlayUntilIdle();
    const uint32_t doorstep = player.Game().PixelOnTop(320, 150);
    EXPECT_TRUE(Near(doorstep, openDoor, 16))
        << "the doorstep's door stands open as the garden's does: " << std::hex << doorstep << " "
        << openDoor;
    ASSERT_EQ(window.GetTutorialStep(), 9);
    player.Game().CloseCloseUp();
    ASSERT_EQ(window.GetTutorialStep(), 10);
    ASSERT_TRUE(player.Walk("area_bush", "hidden_homeless"));
    ASSERT_EQ(window.GetTutorialStep(), 11);
    ASSERT_EQ(ClickForStep(player, player.Aim("hog4_feather"), 1100), 12) << "the tutorial's find";
    ASSERT_EQ(ClickForStep(player, player.Game().OnTop(290, 140)), 13) << "the lantern";
    // The list's press ends the tutorial with the search's next frame.
    ASSERT_EQ(ClickForStep(player, player.Game().OnTop(720, 633)), -1) << "the list";
    player.Search(nullptr, {}, "HOUSE_ENTER");
}

// Level 1: the tutorial, the letter in the mailbox, the attic's search for the coin, the crank
// freed from the cabinet winds the grand clock, whose hands and pendulum then move; the clock's
// film leads into level 2.
void PlayTheCottage(CStoryPlayer& player)
{
    mvtest::CDemoGame& demo = player.Demo();
    demo.PlayUntilIdle();
    ASSERT_EQ(player.Game().MainScene(), "HOUSE_ENTER");
    PlayTheTutorial(player);
    if (::testing::Test::HasFatalFailure())
        return;

    ASSERT_TRUE(player.Open("area_mailbox", "l1_mailbox"));
    player.ClickObject("letter");
    player.Game().CloseCloseUp();
    ASSERT_TRUE(player.Walk("area_door", "HALL"));
    player.CollectSymbol();

    // The attic's search gives the coin that turns the cabinet's screws.
    ASSERT_TRUE(player.Walk("area_stairs", "LIBRARY"));
    player.Search("area_chest", {"chest_lid"}, "HALL");
    ASSERT_TRUE(player.Open("area_cabinet", "l1_cabinet"));
    ASSERT_TRUE(player.UseItem("LIBRARY/attic_reward", "cabinet_panel", 1000));
    player.ClickObject("crank", 1500);
    player.Game().CloseCloseUp();

    const std::vector<uint32_t> stoppedClock = Square(player, 725, 330, 40);
    ASSERT_TRUE(player.UseItem("l1_cabinet/crank", "area_clock", 300, false));
    const std::vector<uint32_t> swing = Square(player, 725, 330, 40);
    EXPECT_GT(mvtest::Differences(stoppedClock, swing), 100) << "the wound clock's works show";
    demo.StepFor(800);
    EXPECT_GT(mvtest::Differences(swing, Square(player, 725, 330, 40)), 50) << "the pendulum swings";
    // The clock's film plays (on its own clock), then level 2 begins.
    ASSERT_TRUE(player.PlayUntil([&] { return player.Window().GetLevel()->GetName() == "level_2"; }, 20000));
    demo.StepFor(100);
    demo.PlayUntilIdle();
}

// Level 2: the hammer breaks the crate for the gear, the oil from the toolbox, the shed's search, a
// walk to the quay, and the mended pump turns and runs with water; level 3 follows.
void PlayTheWorkshop(CStoryPlayer& player)
{
    mvtest::CDemoGame& demo = player.Demo();
    ASSERT_EQ(player.Game().MainScene(), "DOC_OFFICE");
    player.CollectSymbol();
    player.ClickObject("hammer", 1500);
    ASSERT_TRUE(player.UseItem("DOC_OFFICE/hammer", "crate", 800));
    EXPECT_FALSE(player.Shown("DOC_OFFICE", "crate")) << "the broken crate leaves the scene";
    player.ClickObject("gear", 1500);
    ASSERT_TRUE(player.Open("area_toolbox", "l2_toolbox"));
    player.ClickObject("oil", 1500);
    player.Game().CloseCloseUp();

    ASSERT_TRUE(player.Walk("area_shed", "BOILER_ROOM"));
    player.Search("area_drawer", {"drawer_key", "drawer_lock"}, "DOC_OFFICE");
    // The toolbox's oil can in hand, the search's end gives no second one.
    {
        const game::CInventoryPanel& inventory = *player.Window().GetHud().GetInventory();
        const qe::CLevel& level = *player.Window().GetLevel();
        std::vector<const qe::CSceneObject*> held;
        for (uint32_t cell = 0; cell < inventory.GetCount(); ++cell)
            held.push_back(inventory.GetItem(cell));
        const auto holds = [&](const char* path)
        { return std::count(held.begin(), held.end(), level.FindObjectByPath(path)); };
        EXPECT_EQ(holds("l2_toolbox/oil"), 1);
        EXPECT_EQ(holds("BOILER_ROOM/shed_reward"), 0) << "a second oil can";
    }

    ASSERT_TRUE(player.Walk("area_yard_door", "GARDEN"));
    player.CollectSymbol();
    EXPECT_EQ(player.Window().GetHud().GetSymbolsCounter()->GetCount(), 3u)
        << "three symbols lie on the story's way";
    // Through the yard's gate to the quay, where the player learns where the pump's water comes from,
    // and back.
    ASSERT_TRUE(player.Walk("area_gate", "QUAY"));
    EXPECT_EQ(player.Game().Said(), mv::core::StringTable::Instance().GetString(2120));
    ASSERT_TRUE(player.Walk("area_back", "GARDEN"));
    const std::vector<uint32_t> brokenPump = Square(player, 685, 335, 60);
    // The spout above its mouth, where no water may show.
    const std::vector<uint32_t> inSpout = Square(player, 800, 430, 8);
    // Under the spout (its mouth at 800, 449), and under the middle of the pump's column.
    const std::vector<uint32_t> underSpout = Square(player, 800, 490, 12);
    const std::vector<uint32_t> underColumn = Square(player, 685, 530, 20);
    // The pump's head above the axle and the yard either side of the post, where a gear the size of
    // the one carried does not reach.
    const CPoint pumpSurround[] = {{685, 228}, {585, 335}, {785, 335}};
    std::vector<std::vector<uint32_t>> surround;
    for (const CPoint& at : pumpSurround)
        surround.push_back(Square(player, at.x, at.y, 10));
    const auto expectGearAtPumpScale = [&](const char* when)
    {
        for (size_t i = 0; i < surround.size(); ++i)
            EXPECT_LT(mvtest::Differences(surround[i],
                                          Square(player, pumpSurround[i].x, pumpSurround[i].y, 10), 16),
                      10)
                << when << ": the gear reaches " << pumpSurround[i].x << ", " << pumpSurround[i].y;
    };
    ASSERT_TRUE(player.UseItem("DOC_OFFICE/gear", "area_pump"));
    demo.PlayerMove(945, 470);
    demo.StepFor(100);
    const std::vector<uint32_t> geared = Square(player, 685, 335, 60);
    EXPECT_GT(mvtest::Differences(brokenPump, geared), 1000) << "the fitted gear shows on the pump";
    // Brass, as the gear picked up in the shed, on its body between the axle's hole and its teeth.
    const uint32_t body = Square(player, 705, 335, 0)[0];
    EXPECT_GT(int(body >> 16 & 0xFF) - int(body & 0xFF), 60) << std::hex << body;
    expectGearAtPumpScale("fitted");
    ASSERT_TRUE(player.UseItem("l2_toolbox/oil", "area_pump", 300, false));
    const std::vector<uint32_t> turning = Square(player, 685, 335, 60);
    EXPECT_GT(mvtest::Differences(brokenPump, turning), 1000) << "the mended pump's wheel shows";
    expectGearAtPumpScale("turning");
    demo.StepFor(500);
    EXPECT_GT(mvtest::Differences(turning, Square(player, 685, 335, 60)), 500) << "the wheel turns";
    // The wheel turns about the axle the gear was fitted on: its brass body rings the axle's hole.
    demo.PlayerMove(945, 470);
    demo.StepFor(20);
    for (const CPoint& at : {CPoint(705, 335), CPoint(665, 335), CPoint(685, 315), CPoint(685, 355)})
    {
        const uint32_t turningBody = Square(player, at.x, at.y, 0)[0];
        EXPECT_GT(int(turningBody >> 16 & 0xFF) - int(turningBody & 0xFF), 60)
            << "no brass at " << at.x << ", " << at.y << ": " << std::hex << turningBody;
    }
    EXPECT_LT(mvtest::Differences(inSpout, Square(player, 800, 430, 8), 16), 5)
        << "water shows inside the spout, above its mouth";
    EXPECT_GT(mvtest::Differences(underSpout, Square(player, 800, 490, 12)), 20)
        << "water runs from the spout";
    EXPECT_LT(mvtest::Differences(underColumn, Square(player, 685, 530, 20)), 20)
        << "no water falls from the middle of the column";
    ASSERT_TRUE(player.PlayUntil([&] { return player.Window().GetLevel()->GetName() == "level_3"; }, 8000));
    demo.StepFor(100);
    demo.PlayUntilIdle();
}

// The workshop's nine lamps lit, the closing film: the story is finished and the main menu follows.
void FinishTheStory(CStoryPlayer& player)
{
    for (const char* room : kRooms)
        player.Game().MarkRoomSolved(room);
    ASSERT_TRUE(player.PlayUntil([&] { return player.Window().IsCutscenePlaying(); }));
    ASSERT_TRUE(player.PlayUntil([&] { return player.Demo().MainMenu() != nullptr; }, 30000));
    EXPECT_TRUE(player.Settings().mainStoryCompleted);
    EXPECT_TRUE(mvtest::IsStoryFinishedOnDisk(player.Demo().PlayerFolder())) << "its save is gone";
    EXPECT_FALSE(player.Settings().bonusUnlocked);
}

// The bonus chapter: the boat's crossing (no skipping it), the boathouse's search with the gull's
// find, the code in the notepad, the tower door's wheels, the door standing open, and the button
// back to the main menu.
void PlayTheBonusChapter(CStoryPlayer& player)
{
    mv::gui::CWidget* bonus = player.MenuButton("bonus_button");
    ASSERT_NE(bonus, nullptr);
    ASSERT_EQ(bonus->GetFlags() & mv::gui::WIDGET_HIDDEN, 0u) << "the finished story opens the bonus chapter";
    // The chapter starts, and its film opens, within the click.
    player.Demo().ClickWidget(bonus);
    ASSERT_TRUE(player.PlayUntil([&] { return player.Demo().Window() != nullptr; }, 1000));
    ASSERT_STREQ(player.Window().GetLevel()->GetName().CStr(), "Bonus_Location");

    // The crossing cannot be skipped: a click on the skip button's place leaves it playing.
    ASSERT_TRUE(player.PlayUntil([&] { return player.Window().IsCutscenePlaying(); }, 1000));
    player.Demo().PlayerClick(683, 733);
    EXPECT_TRUE(player.Window().IsCutscenePlaying());
    player.Demo().StepFor(200);
    EXPECT_GE(BoatShare(player), 2u) << "the film shows the boat";
    ASSERT_TRUE(player.PlayUntil([&] { return !player.Window().IsCutscenePlaying(); }, 10000));
    player.Demo().PlayUntilIdle();
    EXPECT_EQ(player.Game().MainScene(), "bonus_lake");

    // The chapter's notepad begins empty.
    const std::vector<uint32_t> noNews = Square(player, kNewsButton.x, kNewsButton.y, 40);
    const SNotepadPage empty = ReadTheNotepad(player);
    EXPECT_TRUE(empty.words.empty());

    // The tower door stays shut until the code is found.
    const uint32_t shutDoor = player.PixelAt(1010, 400);
    player.ClickObject("area_tower_door");
    EXPECT_EQ(player.Game().TopScene(), "bonus_lake");

    ASSERT_TRUE(player.Walk("area_boathouse", "bonus_boathouse"));
    // The gull knocks the compass loose: a find the player does not click.
    ASSERT_TRUE(player.PlayUntil([&] { return !player.Shown("bonus_boathouse", "hog3_compass"); }, 3000));
    player.Demo().StepFor(1500);
    EXPECT_EQ(CompassesShown(player), 0) << "the compass crossed off leaves the scene";
    for (const char* find : {"hog3_key", "hog3_bell", "hog3_feather", "hog3_shell", "hog3_star",
                             "hog3_bottle", "hog3_magnifier"})
    {
        ASSERT_TRUE(player.Shown("bonus_boathouse", find)) << find;
        player.ClickObject(find, 600);
        EXPECT_FALSE(player.Shown("bonus_boathouse", find)) << find << " is found where it is drawn";
    }
    ASSERT_TRUE(player.CollectReward("bonus_lake"));
    EXPECT_TRUE(player.Game().IsSolved("boathouse_search"));

    // The search's end puts the code in the notepad: the news button shows its mark, and the
    // notepad opened from it shows the note with the code on its page.
    EXPECT_TRUE(player.Window().GetHud().GetNewsButton()->HasNews());
    EXPECT_GT(mvtest::Differences(noNews, Square(player, kNewsButton.x, kNewsButton.y, 40)), 100)
        << "the news button's rim shows the news";
    const SNotepadPage code = ReadTheNotepad(player);
    EXPECT_NE(code.words.find(u"1 - 3 - 8"), std::u16string::npos) << "the tower door's code in the notepad";
    EXPECT_GT(code.ink, empty.ink + 200) << "the note's words are drawn on the page";
    EXPECT_FALSE(player.Window().GetHud().GetNewsButton()->HasNews()) << "the note read, the mark goes";

    // The wheels start at 6, 2, 3; the note says 1, 3, 8.
    // A search finished without a hint earns a cup, shown for a while; the game waits for it.
    ASSERT_TRUE(player.PlayUntil([&] { return !player.Window().IsAchievementShowing(); }, 8000));
    player.ClickObject("area_tower_door", 400);
    ASSERT_EQ(player.Game().TopScene(), "bonus_tower_lock");
    for (const auto& [wheel, turns] : {std::pair{"area1", 5}, {"area2", 1}, {"area3", 5}})
        for (int i = 0; i < turns; ++i)
            player.ClickObject(wheel, 400);
    ASSERT_TRUE(player.Game().IsSolved("tower_lock"));
    // The door opens once the line of its lock has been read.
    ASSERT_TRUE(player.PlayUntil([&] { return player.Shown("bonus_lake", "tower_open"); }, 6000));
    player.Demo().StepFor(800);
    EXPECT_NE(player.PixelAt(1010, 400), shutDoor) << "the tower door stands open";

    // The chapter's end: the button in the top right corner leads back to the main menu.
    ASSERT_TRUE(player.PlayUntil([&] { return player.Game().Puzzle() != nullptr; }, 6000));
    ASSERT_NE(player.Game().PuzzleAs<game::FinalBtn>(), nullptr);
    player.Demo().PlayerClick(1356, 10);
    ASSERT_TRUE(player.PlayUntil([&] { return player.Demo().MainMenu() != nullptr; }, 1000));
    EXPECT_TRUE(player.Settings().bonusUnlocked);
    const std::filesystem::path saves = player.Demo().PlayerFolder() / "data/Miravolt/Clockmaker/saves";
    bool chapterSaved = false;
    for (const auto& entry : std::filesystem::directory_iterator(saves))
        chapterSaved = chapterSaved || entry.path().extension() == ".saveb";
    EXPECT_TRUE(chapterSaved) << "the bonus chapter keeps a save of its own";
}

TEST(DemoStoryWholeGameTest, ANewPlayerPlaysTheStoryToItsEndAndThenTheBonusChapter)
{
    CStoryPlayer player;
    player.Demo().KeepTutorial();
    ASSERT_TRUE(player.Demo().Start());
    PlayTheCottage(player);
    PlayTheWorkshop(player);
    FinishTheStory(player);
    PlayTheBonusChapter(player);
}

} // namespace
