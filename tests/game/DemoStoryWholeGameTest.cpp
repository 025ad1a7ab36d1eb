// The demo played as a new player plays it, in one game: the story to its end, then the bonus
// chapter that the finished story opens in the main menu. The workshop's rooms have suites of their
// own; here their lamps are lit as a solved room lights them.

#include "tests/game/WorkshopGame.h"

#include "core/Atom.h"
#include "core/FixedString.h"
#include "game/menus/MainMenuWindow.h"
#include "game/minigames/FinalBtn.h"
#include "game/minigames/Hog.h"
#include "game/minigames/HogItemList.h"
#include "game/minigames/HogRewardPanel.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "gui/Widget.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"

#include <gtest/gtest.h>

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

    // A player click on the middle of an object of the scene on top.
    void ClickObject(const char* object, uint32_t after = 300)
    {
        const CPoint at = m_Game.ObjectOnTop(object);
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

    mv::gui::CWidget* MenuButton(const char* id)
    {
        game::CMainMenuWindow* menu = Demo().MainMenu();
        return menu ? dynamic_cast<mv::gui::CWidget*>(
                          menu->FindChild(mv::core::CAtom(mv::core::CFixedString(id)), false).get())
                    : nullptr;
    }

private:
    CWorkshopGame m_Game;
};

// The workshop's nine lamps lit, the closing film: the story is finished and the main menu follows.
void FinishTheStory(CStoryPlayer& player)
{
    for (const char* room : kRooms)
        player.Game().MarkRoomSolved(room);
    ASSERT_TRUE(player.PlayUntil([&] { return player.Window().IsCutscenePlaying(); }));
    player.Demo().FollowRealClock();
    ASSERT_TRUE(player.PlayUntil([&] { return player.Demo().MainMenu() != nullptr; }, 30000));
    EXPECT_TRUE(player.Settings().mainStoryCompleted);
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
    // The chapter starts, and its film opens, within the click: game time follows the clock again.
    player.Demo().ClickWidget(bonus);
    player.Demo().FollowRealClock();
    ASSERT_TRUE(player.PlayUntil([&] { return player.Demo().Window() != nullptr; }, 1000));
    ASSERT_STREQ(player.Window().GetLevel()->GetName().CStr(), "Bonus_Location");

    // The crossing cannot be skipped: a click on the skip button's place leaves it playing.
    ASSERT_TRUE(player.PlayUntil([&] { return player.Window().IsCutscenePlaying(); }, 1000));
    player.Demo().FollowRealClock();
    player.Demo().PlayerClick(683, 733);
    EXPECT_TRUE(player.Window().IsCutscenePlaying());
    ASSERT_TRUE(player.PlayUntil([&] { return !player.Window().IsCutscenePlaying(); }, 10000));
    player.Demo().FollowRealClock();
    player.Demo().PlayUntilIdle();
    EXPECT_EQ(player.Game().MainScene(), "bonus_lake");

    // The tower door stays shut until the code is found.
    const uint32_t shutDoor = player.PixelAt(1010, 400);
    player.ClickObject("area_tower_door");
    EXPECT_EQ(player.Game().TopScene(), "bonus_lake");

    ASSERT_TRUE(player.Walk("area_boathouse", "bonus_boathouse"));
    // The gull knocks the compass loose: a find the player does not click.
    ASSERT_TRUE(player.PlayUntil([&] { return !player.Shown("bonus_boathouse", "hog3_compass"); }, 3000));
    for (const char* find : {"hog3_key", "hog3_bell", "hog3_feather", "hog3_shell", "hog3_star",
                             "hog3_bottle", "hog3_magnifier"})
    {
        ASSERT_TRUE(player.Shown("bonus_boathouse", find)) << find;
        player.ClickObject(find, 600);
        EXPECT_FALSE(player.Shown("bonus_boathouse", find)) << find << " is found where it is drawn";
    }
    ASSERT_TRUE(player.CollectReward("bonus_lake"));
    EXPECT_TRUE(player.Game().IsSolved("boathouse_search"));

    // The wheels start at 6, 2, 3; the note says 1, 3, 8.
    // A search finished without a hint earns a cup, shown for a while; the game waits for it.
    ASSERT_TRUE(player.PlayUntil([&] { return !player.Window().IsAchievementShowing(); }, 8000));
    player.ClickObject("area_tower_door", 400);
    ASSERT_EQ(player.Game().TopScene(), "bonus_tower_lock");
    for (const auto& [wheel, turns] : {std::pair{"area1", 5}, {"area2", 1}, {"area3", 5}})
        for (int i = 0; i < turns; ++i)
            player.ClickObject(wheel, 400);
    ASSERT_TRUE(player.Game().IsSolved("tower_lock"));
    ASSERT_TRUE(player.PlayUntil([&] { return player.Shown("bonus_lake", "tower_open"); }, 3000));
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
    ASSERT_TRUE(player.Game().Start());
    FinishTheStory(player);
    PlayTheBonusChapter(player);
}

} // namespace
