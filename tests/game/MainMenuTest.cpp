// The main menu on the demo game, driven from start-up with input messages and a fixed time step.

#include "game/menus/MainMenuWindow.h"

#include "core/Log.h"
#include "game/menus/Branch.h"
#include "game/menus/CreditsWindow.h"
#include "game/menus/DifficultyWindow.h"
#include "game/menus/ExtrasWindow.h"
#include "game/menus/OptionsWindow.h"
#include "game/shell/GameApplication.h"
#include "game/shell/GameWindow.h"
#include "game/shell/GenericDialog.h"
#include "game/shell/ProfileManager.h"
#include "graphics/D3DDevice.h"
#include "graphics/Renderer.h"
#include "gui/LabelWidget.h"
#include "platform/gpu/Device.h"
#include "quest/Level.h"
#include "tests/game/MenusInput.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using game::CMainMenuWindow;
using mvtest::CDemoGame;
using mvtest::Child;

std::string Log(const CDemoGame& game)
{
    mv::core::CLog::Instance().Flush();
    return mvtest::ReadFileBytes((game.PlayerFolder() / "data/Miravolt/Clockmaker/log.mvlog").string());
}

// Clicks through the logos until the intro video runs (or, when it is missing, has ended).
void SkipLogos(CDemoGame& game)
{
    game.Step(20);
    for (int i = 0; i < 20 && game.MainMenu()->GetLogoIntro(); ++i)
    {
        game.StepFor(600);
        game.Click(683, 384);
    }
    game.Step(20);
}

void WaitForButtons(CDemoGame& game)
{
    for (int i = 0; i < 6000 && game.MainMenu()->IsVideoPlaying(); ++i)
        game.Step(20);
}

size_t DrawsOfOneFrame(CDemoGame& game)
{
    const plat::gpu::CDevice* device = mv::graphics::CD3DDevice::Instance()->GetDevice();
    const size_t before = device->GetCounters().draws;
    uint32_t width = 0, height = 0;
    game.Capture(width, height);
    return device->GetCounters().draws - before;
}

std::u16string MessageOf(const mv::gui::CBaseWindow* dialog)
{
    const auto* label =
        dialog ? dynamic_cast<const mv::gui::CLabelWidget*>(Child(*dialog, "message_label")) : nullptr;
    return label ? label->GetText() : u"";
}

TEST(MainMenuTest, FirstStartShowsLogosThenAMissingVideoIsLoggedAndTheMenuIsUsable)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.StartAtMenu());
    CMainMenuWindow& menu = *game.MainMenu();
    // Transparent and disabled until the video is almost over; a first run cannot skip it.
    const mv::gui::CWidget* play = Child(menu, "play_button");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->GetColor().a, 0);
    EXPECT_NE(play->GetFlags() & mv::gui::WIDGET_DISABLED, 0u);
    EXPECT_NE(Child(menu, "skip_btn")->GetFlags() & mv::gui::WIDGET_HIDDEN, 0u);
    game.Step(20);
    ASSERT_NE(menu.GetLogoIntro(), nullptr);
    EXPECT_EQ(menu.GetLogoIntro()->GetLogoCount(), 5u);
    // The logos cover the menu in black: a frame draws the black cover and the logo alone, and the
    // more-games feed waits.
    const size_t underLogos = DrawsOfOneFrame(game);
    EXPECT_EQ(underLogos, 2u);
    EXPECT_FALSE(menu.IsFeedLoaded());

    SkipLogos(game);
    EXPECT_EQ(menu.GetLogoIntro(), nullptr);
    EXPECT_GT(DrawsOfOneFrame(game), underLogos + 5);
    EXPECT_EQ(menu.IsFeedLoaded(), std::filesystem::exists("tqx.xml"));
    WaitForButtons(game);
    if (!std::filesystem::exists("video/main_menu.webm"))
        EXPECT_NE(Log(game).find("Can't load video 'video/main_menu.webm'."), std::string::npos);
    EXPECT_EQ(play->GetColor().a, 255);
    EXPECT_EQ(play->GetFlags() & mv::gui::WIDGET_DISABLED, 0u);
    EXPECT_NE(Child(menu, "guide_button")->GetFlags() & mv::gui::WIDGET_HIDDEN, 0u);
    // Without a feed the more-games button is out of sight.
    if (!menu.IsFeedLoaded())
        EXPECT_EQ(Child(menu, "more_games_button")->GetPosition().x, 10000.0f);
    // No story finished: the locked bonus button over its backdrop.
    EXPECT_EQ(Child(menu, "bonus_button_locked")->GetFlags() & mv::gui::WIDGET_HIDDEN, 0u);
    EXPECT_NE(Child(menu, "bonus_button")->GetFlags() & mv::gui::WIDGET_HIDDEN, 0u);
    const auto* welcome = dynamic_cast<mv::gui::CLabelWidget*>(Child(menu, "welcome_label"));
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->GetText(),
              std::u16string(game::CProfileManager::Instance()->GetCurrentProfile()->GetName().CStr()));

    // The locked bonus chapter explains itself.
    ASSERT_TRUE(game.ClickWidget(Child(menu, "bonus_button_locked")));
    ASSERT_NE(menu.GetPopup(), nullptr);
    EXPECT_NE(MessageOf(menu.GetPopup().get()).find(u"Finish the story"), std::u16string::npos);
}

TEST(MainMenuTest, QuitAsksFirstAndYesWritesTheSettings)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.StartAtMenu());
    CMainMenuWindow& menu = *game.MainMenu();
    SkipLogos(game);
    WaitForButtons(game);
    std::filesystem::remove(game.SavesFile("settings.xml"));
    ASSERT_TRUE(game.ClickWidget(Child(menu, "quit_button")));
    ASSERT_NE(menu.GetPopup(), nullptr);
    EXPECT_NE(MessageOf(menu.GetPopup().get()).find(u"quit"), std::u16string::npos);
    EXPECT_FALSE(std::filesystem::exists(game.SavesFile("settings.xml")));
    game.ClickWidget(Child(*menu.GetPopup(), "yes_button"));
    // No game to save from the menu, but the players and the settings are written.
    EXPECT_TRUE(std::filesystem::exists(game.SavesFile("settings.xml")));
}

// A window that opens takes the pointer at once, and one that closes hands it back at once: the
// button that opened it goes out, under the window and again once it has gone, and the pointer takes
// the shape of what lies under it, before the mouse moves.
TEST(MainMenuTest, AnOpeningOrClosingWindowTakesThePointerAtOnce)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(mvtest::StartAtIdleMenu(game));
    CMainMenuWindow& menu = *game.MainMenu();
    // Buttons pressed one after the other, each in the window on top; the last closes its window.
    const std::vector<std::vector<const char*>> cases = {{"quit_button", "no_button"},
                                                         {"options_button", "ok_button"},
                                                         {"change_player_button", "ok"},
                                                         {"change_player_button", "new", "cancel"}};
    for (const std::vector<const char*>& presses : cases)
    {
        SCOPED_TRACE(presses.back());
        const mv::gui::CWidget* opener = nullptr;
        for (size_t i = 0; i < presses.size(); ++i)
        {
            mv::gui::CBaseWindow* top = &menu;
            while (top->GetPopup())
                top = top->GetPopup().get();
            const mv::gui::CWidget* button = Child(*top, presses[i]);
            ASSERT_NE(button, nullptr) << presses[i];
            opener = i + 2 == presses.size() ? button : opener;
            mvtest::ClickCentre(game, *button);
            if (i + 1 < presses.size())
                mvtest::ExpectPointerTakenByTheWindowAbove(game, *button);
            game.StepFor(300);
        }
        ASSERT_NE(opener, nullptr);
        mvtest::ExpectLookOfAMove(game, *opener);
    }
}

TEST(MainMenuTest, TheSkipButtonEndsTheVideoAndOtherPressesWaitForIt)
{
    mvtest::CTempDir player;
    {
        CDemoGame game(player.Path());
        game.AskForWindow();
        ASSERT_TRUE(game.StartAtMenu());
        game.Quit();
    }
    CDemoGame game(player.Path());
    ASSERT_TRUE(game.StartAtMenu());
    CMainMenuWindow& menu = *game.MainMenu();
    game.Step(20);
    for (int i = 0; i < 2000 && menu.GetLogoIntro(); ++i)
    {
        game.Step(20);
        if (i % 26 == 25)
            game.Click(683, 384);
    }
    ASSERT_TRUE(menu.IsVideoPlaying());
    ASSERT_GT(menu.GetRemainingVideoTime(), CMainMenuWindow::kButtonsUsableAt);
    const mv::gui::CWidget* skip = Child(menu, "skip_btn");
    EXPECT_EQ(skip->GetFlags() & mv::gui::WIDGET_HIDDEN, 0u);
    // Other buttons wait for the video.
    game.ClickWidget(Child(menu, "play_button"));
    EXPECT_EQ(menu.GetPopup(), nullptr);
    EXPECT_FALSE(menu.IsStarting());
    game.ClickWidget(skip);
    EXPECT_EQ(menu.GetRemainingVideoTime(), -1);
    game.Step(20);
    EXPECT_FALSE(menu.IsVideoPlaying());
    EXPECT_NE(skip->GetFlags() & mv::gui::WIDGET_HIDDEN, 0u);
    const mv::gui::CWidget* play = Child(menu, "play_button");
    EXPECT_EQ(play->GetColor().a, 255);
    EXPECT_EQ(play->GetFlags() & mv::gui::WIDGET_DISABLED, 0u);
}

TEST(MainMenuTest, OptionsCreditsAndExtrasOpenOneAtATime)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.StartAtMenu());
    CMainMenuWindow& menu = *game.MainMenu();
    SkipLogos(game);
    WaitForButtons(game);
    ASSERT_TRUE(game.ClickWidget(Child(menu, "options_button")));
    EXPECT_NE(dynamic_cast<game::COptionsWindow*>(menu.GetPopup().get()), nullptr);
    menu.ClosePopup();
    ASSERT_TRUE(game.ClickWidget(Child(menu, "credits_btn")));
    EXPECT_NE(dynamic_cast<game::CCreditsWindow*>(menu.GetPopup().get()), nullptr);
    menu.ClosePopup();
    ASSERT_TRUE(game.ClickWidget(Child(menu, "extras_button")));
    EXPECT_NE(dynamic_cast<game::CExtrasWindow*>(menu.GetPopup().get()), nullptr);
    // The demo's feed is valid: its button stands at its place.
    if (menu.IsFeedLoaded())
        EXPECT_EQ(Child(menu, "more_games_button")->GetPosition().x, 832.0f);
}

TEST(MainMenuTest, ANarrowDesignShiftsEveryFixedPlaceLeft)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.StartAtMenu());
    CMainMenuWindow& menu = *game.MainMenu();
    // A 1024-wide full screen narrows the design; the application lays the menu out again.
    game.App().OnScreenModeChanged(true, true, 1024, 768);
    ASSERT_EQ(game.App().GetRenderer().GetSourceSize().x, 1024);
    struct SPlace
    {
        const char* id;
        float x;
        float y;
    };
    const SPlace places[] = {{"extras_button", 904, 530},       {"play_button", 917, 331},
                             {"credits_btn", 874, 394},         {"options_button", 872, 460},
                             {"quit_button", 916, 668},         {"bonus_button", 248, 612},
                             {"bonus_button_locked", 248, 612}, {"bonus_btn_back", 0, 0}};
    for (const SPlace& place : places)
    {
        SCOPED_TRACE(place.id);
        ASSERT_NE(Child(menu, place.id), nullptr);
        EXPECT_EQ(Child(menu, place.id)->GetPosition().x, place.x - 171.0f);
        EXPECT_EQ(Child(menu, place.id)->GetPosition().y, place.y);
    }
    const mv::gui::CWidget* change = Child(menu, "change_player_button");
    EXPECT_EQ(change->GetPosition().x, 512.0f - change->GetSize().x / 2.0f);
}

TEST(MainMenuTest, PlayAsksTheDifficultyOnceThenContinuesAndComesBackWithoutLogos)
{
    mvtest::CTempDir player;
    {
        CDemoGame game(player.Path());
        game.AskForWindow();
        ASSERT_TRUE(game.StartAtMenu());
        CMainMenuWindow& menu = *game.MainMenu();
        SkipLogos(game);
        WaitForButtons(game);
        game.ClickWidget(Child(menu, "play_button"));
        auto* difficulty = dynamic_cast<game::CDifficultyWindow*>(menu.GetPopup().get());
        EXPECT_NE(difficulty, nullptr);
        if (!difficulty)
            return;
        EXPECT_EQ(game::CProfileManager::Instance()->GetDifficulty(), 1);
        // The pair behaves as radio buttons.
        game.ClickWidget(Child(*difficulty, "hard"));
        EXPECT_EQ(game::CProfileManager::Instance()->GetDifficulty(), 2);
        game.ClickWidget(Child(*difficulty, "hard"));
        EXPECT_EQ(game::CProfileManager::Instance()->GetDifficulty(), 2);
        game.ClickWidget(Child(*difficulty, "ok"));
        EXPECT_TRUE(menu.IsStarting());
        // Further presses wait for the game window.
        game.ClickWidget(Child(menu, "play_button"));
        game.Step(20);
        EXPECT_NE(game.Window(), nullptr);
        if (!game.Window())
            return;
        game.Window()->ReturnToMainMenu();
        game.Step(20);
        game.Step(20);
        CMainMenuWindow* back = game.MainMenu();
        EXPECT_NE(back, nullptr);
        if (!back)
            return;
        // No logos and no video when coming back from a game.
        EXPECT_EQ(back->GetLogoIntro(), nullptr);
        EXPECT_FALSE(back->IsVideoPlaying());
        EXPECT_NE(Child(*back, "skip_btn")->GetFlags() & mv::gui::WIDGET_HIDDEN, 0u);
        game.Quit();
    }

    // The next run: the story is under way, so "play" continues at once; the skip button shows.
    CDemoGame game(player.Path());
    ASSERT_TRUE(game.StartAtMenu());
    EXPECT_EQ(game::CProfileManager::Instance()->GetDifficulty(), 2);
    CMainMenuWindow& menu = *game.MainMenu();
    EXPECT_EQ(Child(menu, "skip_btn")->GetFlags() & mv::gui::WIDGET_HIDDEN, 0u);
    SkipLogos(game);
    WaitForButtons(game);
    game.ClickWidget(Child(menu, "play_button"));
    EXPECT_EQ(menu.GetPopup(), nullptr);
    game.Step(20);
    ASSERT_NE(game.Window(), nullptr);
}

TEST(MainMenuTest, AnUnreadableSaveNamesThePlayerAsPlainTextAndStartsANewGameOnOk)
{
    mvtest::CTempDir player;
    {
        CDemoGame game(player.Path());
        game.AskForWindow();
        ASSERT_TRUE(game.Start());
        game.PlayUntilIdle();
        EXPECT_TRUE(game.Window()->StoreState());
        game.Quit();
    }
    // A player whose name looks like a format, and a save and backup that cannot be read.
    for (const auto& entry :
         std::filesystem::directory_iterator(player.Path() / "data/Miravolt/Clockmaker/saves"))
    {
        const std::string ext = entry.path().extension().string();
        if (ext == ".save" || ext == ".bp")
            std::ofstream(entry.path(), std::ios::binary) << "not a save";
    }
    CDemoGame game(player.Path());
    ASSERT_TRUE(game.StartAtMenu());
    game::CProfileManager::Instance()->GetCurrentProfile()->SetName(u"%s%n%d Ann");
    CMainMenuWindow& menu = *game.MainMenu();
    SkipLogos(game);
    WaitForButtons(game);
    game.ClickWidget(Child(menu, "play_button"));
    ASSERT_NE(menu.GetPopup(), nullptr);
    EXPECT_EQ(
        MessageOf(menu.GetPopup().get()),
        u"The saved game of %s%n%d Ann cannot be read. It is kept in the saves folder (*.unread), and a "
        u"new game will begin.");
    EXPECT_EQ(game.Window(), nullptr);
    game.ClickWidget(Child(*menu.GetPopup(), "ok_button"));
    game.Step(20);
    ASSERT_NE(game.Window(), nullptr);
    EXPECT_TRUE(game.Window()->IsLevelRunning());
}

} // namespace
