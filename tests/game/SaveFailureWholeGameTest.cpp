// Whole-game runs where the game cannot be saved, its save or the player's profile: the player reads
// it in the game's own dialog, once in the run, over the game or over the main menu the game
// returns to.

#include "tests/game/DemoGame.h"

#include "core/Path.h"
#include "core/StringTable.h"
#include "core/TextConversion.h"
#include "game/menus/MainMenuWindow.h"
#include "game/shell/GameWindow.h"
#include "game/shell/GenericDialog.h"
#include "game/shell/ProfileManager.h"
#include "gui/LabelWidget.h"
#include "tests/game/MenusInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

using mvtest::CDemoGame;
using mvtest::Child;

constexpr int kSaveFailedTextId = 1183;
constexpr int kProfileNotSavedTextId = 1186;

// The dialogs open over `window` and over each other, with the message `textId`: by default that
// the game cannot be saved.
int SaveFailureDialogs(const mv::gui::CBaseWindow& window, int textId = kSaveFailedTextId)
{
    const std::u16string said = mv::core::StringTable::Instance().GetString(textId);
    int count = 0;
    for (mv::gui::CBaseWindow* popup = window.GetPopup().get(); popup; popup = popup->GetPopup().get())
    {
        const auto* label = dynamic_cast<const mv::gui::CLabelWidget*>(Child(*popup, "message_label"));
        if (dynamic_cast<game::CGenericDialog*>(popup) && label && label->GetText() == said)
            ++count;
    }
    return count;
}

// A folder in place of the file: nothing can be written there, the player's root included.
std::filesystem::path Block(const std::u16string& path)
{
    const std::filesystem::path disk = mv::core::ToDiskPath(path.c_str());
    std::filesystem::remove(disk);
    std::filesystem::create_directories(disk / "kept");
    return disk;
}

std::filesystem::path BlockTheSave(CDemoGame& game)
{
    std::u16string path;
    EXPECT_TRUE(game.Window()->GetSavePath(path));
    return Block(path);
}

// The player's profile keeps their options and counters beside the save.
std::filesystem::path BlockTheProfile(CDemoGame&)
{
    const game::CProfileManager& profiles = *game::CProfileManager::Instance();
    return Block(profiles.GetSavesFolder() + u"/" +
                 mv::core::Utf8ToWide(profiles.GetCurrentProfile()->GetUid().CStr()) + u".prf");
}

// Play that changes the player's counters (a hint taken, the map opened), then the save.
void PlayAndSave(CDemoGame& game)
{
    ++game::CProfileManager::Instance()->GetCurrentSettings()->counters[0];
    game.Window()->SaveGame();
    game.Step(20);
}

// A failed save says that progress is lost; a profile that cannot be written, while the game's
// progress is still saved, says that only the player's options and achievements are not kept.
TEST(SaveFailureWholeGameTest, AFailedSaveIsToldOverTheGameOnceInTheRun)
{
    struct SCase
    {
        const char* what;
        std::filesystem::path (*block)(CDemoGame&);
        int told;
        const char16_t* saying;
    };
    for (const SCase& c :
         {SCase{"the save", &BlockTheSave, kSaveFailedTextId, u"Progress made from now on will be lost"},
          SCase{"the profile", &BlockTheProfile, kProfileNotSavedTextId, u"progress is still saved"}})
    {
        CDemoGame game;
        game.AskForWindow();
        ASSERT_TRUE(game.Start()) << c.what;
        game.PlayUntilIdle();
        ASSERT_TRUE(game.Window()->StoreState()) << c.what;
        const std::filesystem::path blocked = c.block(game);
        const std::u16string said = mv::core::StringTable::Instance().GetString(c.told);
        ASSERT_NE(said.find(c.saying), std::u16string::npos) << c.what;

        PlayAndSave(game);
        EXPECT_EQ(SaveFailureDialogs(*game.Window(), c.told), 1) << c.what;
        std::u16string save;
        ASSERT_TRUE(game.Window()->GetSavePath(save));
        EXPECT_EQ(std::filesystem::is_regular_file(mv::core::ToDiskPath(save.c_str())),
                  c.told != kSaveFailedTextId)
            << c.what;
        // Failing again while the dialog is open, or after it was closed, tells nothing new.
        PlayAndSave(game);
        EXPECT_EQ(SaveFailureDialogs(*game.Window(), c.told), 1) << c.what;
        ASSERT_NE(game.Window()->GetPopup(), nullptr) << c.what;
        ASSERT_TRUE(game.ClickWidget(Child(*game.Window()->GetPopup(), "ok_button"))) << c.what;
        game.Step(20);
        EXPECT_EQ(game.Window()->GetPopup(), nullptr) << c.what;
        game.StepFor(game::CGameWindow::kAutosavePeriod + 1000);
        PlayAndSave(game);
        EXPECT_EQ(game.Window()->GetPopup(), nullptr) << c.what;
        EXPECT_TRUE(std::filesystem::is_directory(blocked / "kept")) << c.what;
    }
}

TEST(SaveFailureWholeGameTest, ASaveThatFailsOnTheWayToTheMainMenuIsToldThere)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    game.PlayUntilIdle();
    ASSERT_TRUE(game.Window()->StoreState());
    BlockTheSave(game);
    game.Window()->ReturnToMainMenu();
    game.Step(20);
    game.Step(20);
    ASSERT_NE(game.MainMenu(), nullptr);
    EXPECT_EQ(SaveFailureDialogs(*game.MainMenu()), 1);
}

} // namespace
