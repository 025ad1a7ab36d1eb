// Whole-game runs over a player's files under damage: what is no readable save goes the way of a
// damaged save, a save that cannot be written is told, so is a profile that cannot be read, and
// broken game data is not blamed on the player's save.

#include "tests/game/DemoGame.h"
#include "tests/game/DemoSave.h"
#include "tests/game/MenusInput.h"
#include "tests/support/NoReadOverride.h"

#include "core/Log.h"
#include "core/StringTable.h"
#include "core/TextConversion.h"
#include "game/menus/MainMenuWindow.h"
#include "game/menus/MenuTemplate.h"
#include "game/menus/NameInText.h"
#include "game/shell/GameWindow.h"
#include "game/shell/GenericDialog.h"
#include "game/shell/ProfileManager.h"
#include "gui/LabelWidget.h"
#include "quest/QuestStructure.h"
#include "quest/Scene.h"
#include "quest/SceneView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

using mvtest::CDemoGame;

// One player whose save is in the hall and whose backup is in the garden, made once and copied
// for each case.
class SaveDamageWholeGameTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Made = new mvtest::CTempDir();
        CDemoGame game(s_Made->Path());
        game.AskForWindow();
        ASSERT_TRUE(game.Start());
        game.PlayUntilIdle();
        ASSERT_TRUE(game.Window()->StoreState());
        game.Window()->SaveGame();
        game.Window()->OpenScene("HALL", false, false);
        game.StepFor(200);
        game.PlayUntilIdle();
        ASSERT_TRUE(game.Window()->StoreState());
        game::CProfileManager::Instance()->GetCurrentSettings()->counters[0] = 7;
        game.Quit();
    }
    static void TearDownTestSuite()
    {
        delete s_Made;
        s_Made = nullptr;
    }

    void SetUp() override
    {
        std::filesystem::copy(s_Made->Path(), m_Player.Path(), std::filesystem::copy_options::recursive);
        m_Save = mvtest::FindDemoSave(m_Player.Path());
        ASSERT_FALSE(m_Save.empty());
        m_Backup = m_Save.string() + ".bp";
        m_BackupBytes = mvtest::ReadFileBytes(m_Backup.string());
    }

    static std::string MainScene(CDemoGame& game)
    {
        const qe::CScene* scene = game.Window()->GetSceneStack().GetMainView().GetScene();
        return scene ? scene->GetName().CStr() : "";
    }
    std::string LogText() const
    {
        mv::core::CLog::Instance().Flush();
        return mvtest::ReadFileBytes((m_Player.Path() / "data/Miravolt/Clockmaker/log.mvlog").string());
    }
    static uint16_t FirstCounter()
    {
        return game::CProfileManager::Instance()->GetCurrentSettings()->counters[0];
    }

    static mvtest::CTempDir* s_Made;
    mvtest::CTempDir m_Player;
    std::filesystem::path m_Save;
    std::filesystem::path m_Backup;
    std::string m_BackupBytes;
};

mvtest::CTempDir* SaveDamageWholeGameTest::s_Made = nullptr;

// A folder where the save should be: Play continues from the backup, and since no save can be
// written there, the player is told so once.
TEST_F(SaveDamageWholeGameTest, AFolderInPlaceOfTheSaveLoadsTheBackupAndFailedSavesAreTold)
{
    std::filesystem::remove(m_Save);
    std::filesystem::create_directories(m_Save / "kept");
    CDemoGame game(m_Player.Path());
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(MainScene(game), "HOUSE_ENTER");
    EXPECT_EQ(FirstCounter(), 7);
    game.PlayUntilIdle();
    ASSERT_TRUE(game.Window()->StoreState());
    game.Window()->SaveGame();
    game.Window()->SaveGame();
    const std::string text = LogText();
    const std::string told = "message: The game cannot be saved to '" + m_Save.string() + "'.";
    const size_t first = text.find(told);
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find(told, first + 1), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(m_Save / "kept"));
    EXPECT_EQ(mvtest::ReadFileBytes(m_Backup.string()), m_BackupBytes);
}

// A save that is gone while its backup is left (a crash after the save was removed): Play
// continues from the backup, which becomes the save again.
TEST_F(SaveDamageWholeGameTest, ALoneBackupIsPlayedOnAndBecomesTheSave)
{
    std::filesystem::remove(m_Save);
    CDemoGame game(m_Player.Path());
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(MainScene(game), "HOUSE_ENTER");
    EXPECT_EQ(FirstCounter(), 7);
    EXPECT_EQ(mvtest::ReadFileBytes(m_Save.string()), m_BackupBytes);
}

// A profile the system refuses to give is left as it is, and its player is left out: once the main
// menu can be used, the player reads which player could not be read and that nothing was changed,
// rather than take the new player the game makes, and the difficulty Play asks, for progress lost.
TEST_F(SaveDamageWholeGameTest, AProfileThatCannotBeReadIsToldAtTheMainMenu)
{
    const std::string file = m_Save.stem().string() + ".prf";
    const std::filesystem::path profile = m_Save.parent_path() / file;
    std::filesystem::remove(profile.string() + ".bp");
    const std::string profileBytes = mvtest::ReadFileBytes(profile.string());
    const std::string save = mvtest::ReadFileBytes(m_Save.string());
    std::filesystem::permissions(profile, std::filesystem::perms::none);
    CDemoGame game(m_Player.Path());
    {
        mvtest::CNoReadOverride noOverride;
        if (std::ifstream(profile).good())
            GTEST_SKIP() << "this system lets the test read a file without read rights";
        ASSERT_TRUE(mvtest::StartAtIdleMenu(game));
    }
    game::CMainMenuWindow& menu = *game.MainMenu();
    auto* dialog = dynamic_cast<game::CGenericDialog*>(menu.GetPopup().get());
    ASSERT_NE(dialog, nullptr);
    const auto* label = dynamic_cast<const mv::gui::CLabelWidget*>(mvtest::Child(*dialog, "message_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), game::InsertName(mv::core::StringTable::Instance().GetString(
                                                     game::CMainMenuWindow::kProfileUnreadableId),
                                                 mv::core::Utf8ToWide(file)));
    EXPECT_NE(label->GetText().find(u"Nothing was changed"), std::u16string::npos);
    ASSERT_TRUE(game.ClickWidget(mvtest::Child(*dialog, "ok_button")));
    game.Step(20);
    EXPECT_EQ(menu.GetPopup(), nullptr) << "told once";
    game.Quit();
    std::filesystem::permissions(profile,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(mvtest::ReadFileBytes(profile.string()), profileBytes);
    EXPECT_EQ(mvtest::ReadFileBytes(m_Save.string()), save);
}

// Quest data that cannot be used is reported as broken game data: no word about the player's
// save, which stays as it was, and the player's counters stay too.
TEST_F(SaveDamageWholeGameTest, BrokenQuestDataIsToldAndTouchesNoPlayerData)
{
    const std::string save = mvtest::ReadFileBytes(m_Save.string());
    CDemoGame game(m_Player.Path());
    ASSERT_TRUE(game.StartAtMenu());
    game.Step(20);
    ASSERT_NE(game.MainMenu(), nullptr);
    const uint8_t damaged[] = {0x51, 0x53, 0x54, 0x02, 0xFF, 0xFF, 0xFF, 0x7F};
    qe::CQuestStructure& quest = qe::CQuestStructure::Instance();
    EXPECT_FALSE(quest.LoadImage(damaged, sizeof(damaged)));
    game.MainMenu()->StartGame(false, 0, 0);
    // The game's own dialog says the data is damaged, not that the save cannot be read.
    const auto* dialog = dynamic_cast<game::CGenericDialog*>(game.MainMenu()->GetPopup().get());
    const auto* label =
        dialog ? dynamic_cast<const mv::gui::CLabelWidget*>(game::FindMenuChild(*dialog, "message_label"))
               : nullptr;
    EXPECT_EQ(label ? label->GetText() : u"",
              mv::core::StringTable::Instance().GetString(game::CMainMenuWindow::kGameDataDamagedId));
    EXPECT_EQ(game.Window(), nullptr);
    EXPECT_EQ(FirstCounter(), 7);
    EXPECT_NE(LogText().find("message: The game's data is damaged ('properties/quest.bindump'"),
              std::string::npos);
    EXPECT_EQ(mvtest::ReadFileBytes(m_Save.string()), save);
    EXPECT_EQ(mvtest::ReadFileBytes(m_Backup.string()), m_BackupBytes);
    // With the data whole again, the same save plays on.
    ASSERT_TRUE(quest.Load());
    game.MainMenu()->StartGame(false, 0, 0);
    game.Step(20);
    ASSERT_NE(game.Window(), nullptr);
    EXPECT_EQ(MainScene(game), "HALL");
}

} // namespace
