// Whole-game runs: the game application on the demo's data, headless, with a fixed time step.

#include "tests/game/DemoGame.h"
#include "tests/game/DemoSave.h"

#include "anim/ClipsLoader.h"
#include "anim/ParticleLibrary.h"
#include "core/Checksum.h"
#include "core/Log.h"
#include "game/minigames/Hog.h"
#include "game/shell/GameApplication.h"
#include "game/shell/GameWindow.h"
#include "game/shell/MinisceneView.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/SaveGameFile.h"
#include "graphics/TextureCatalog.h"
#include "quest/Level.h"
#include "quest/QuestScripts.h"
#include "quest/QuestStructure.h"
#include "quest/Scene.h"
#include "quest/StateBuffer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

using mvtest::CDemoGame;

std::string MainScene(game::CGameWindow& window)
{
    const qe::CScene* scene = window.GetSceneStack().GetMainView().GetScene();
    return scene ? scene->GetName().CStr() : "";
}

std::string SavePath(CDemoGame& game)
{
    const game::CProfile* profile = game::CProfileManager::Instance()->GetCurrentProfile();
    return game.SavesFile(std::string(profile->GetUid().CStr()) + ".save");
}

// The build makes dumps of the demo's catalogue, clips, particle effects and quest: the game reads
// each of them instead of its XML, and refuses none.
void ExpectLibrariesFromTheirDumps(const std::filesystem::path& player)
{
    EXPECT_FALSE(mv::graphics::CTextureCatalog::Instance().OwnsBlob());
    EXPECT_GT(mv::graphics::CTextureCatalog::Instance().GetTextureCount(), 0u);
    EXPECT_FALSE(mv::misc::anim::ClipsLoader::Instance().IsBuilt());
    EXPECT_GT(mv::misc::anim::ClipsLoader::Instance().GetClipCount(), 0u);
    EXPECT_FALSE(mv::misc::anim::CParticleLibrary::Instance().IsOwned());
    EXPECT_GT(mv::misc::anim::CParticleLibrary::Instance().GetCount(), 0u);
    EXPECT_FALSE(qe::CQuestStructure::Instance().IsBuiltHere());
    EXPECT_GT(qe::CQuestStructure::Instance().GetLevelCount(), 0);
    EXPECT_FALSE(qe::CQuestScripts::Instance().IsBuiltHere());
    EXPECT_GT(qe::CQuestScripts::Instance().GetLevelCount(), 0);
    mv::core::CLog::Instance().Flush();
    const std::string log = mvtest::ReadFileBytes((player / "data/Miravolt/Clockmaker/log.mvlog").string());
    EXPECT_NE(log.find("app created"), std::string::npos);
    // The file system speaks of the language while the application is made, before the log opens.
    EXPECT_NE(log.find("[gamepack][1]: "), std::string::npos) << log;
    for (const char* refusal : {"bindump", "image refused"})
        EXPECT_EQ(log.find(refusal), std::string::npos) << refusal << " in\n" << log;
}

TEST(DemoGameTest, FirstStartOpensTheFirstLevelAndTheNextStartContinuesFromTheSave)
{
    mvtest::CTempDir player;
    {
        CDemoGame game(player.Path());
        game.AskForWindow();
        ASSERT_TRUE(game.Start());
        ExpectLibrariesFromTheirDumps(player.Path());
        game::CGameWindow& window = *game.Window();
        EXPECT_TRUE(window.IsLevelRunning());
        EXPECT_STREQ(window.GetLevel()->GetName().CStr(), "level_1");
        EXPECT_EQ(MainScene(window), "HOUSE_ENTER");
        game.PlayUntilIdle();
        window.OpenScene("HALL", false, false);
        game.StepFor(200);
        game.PlayUntilIdle();
        EXPECT_TRUE(window.StoreState());
        game.Quit();
    }

    CDemoGame game(player.Path());
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(MainScene(*game.Window()), "HALL");
    // The file is the whole snapshot: its size follows the parts' declared sizes, the minigame block
    // after the level holds the live minigames, and the checksum is the engine's over every byte
    // before it.
    const uint32_t levelSize = game.Window()->GetLevel()->GetStateSize();
    const std::string save = mvtest::ReadFileBytes(SavePath(game));
    ASSERT_EQ(save.size(), levelSize + 40939u);
    EXPECT_EQ(mvtest::SaveField(save, 192), levelSize);
    // The HUD's block is as long as what its parts write now (the item ring holds nothing).
    qe::CStateBuffer hud;
    hud.Allocate(4096);
    game.Window()->GetHud().Save(hud);
    const size_t minigames = 212 + levelSize + hud.GetPosition();
    EXPECT_EQ(mvtest::SaveField(save, minigames), game.Window()->GetMinigames().GetLiveCount());
    const auto* bytes = reinterpret_cast<const uint8_t*>(save.data());
    size_t end = 0;
    ASSERT_TRUE(game::CSaveGameFile::FindChecksumEnd(bytes, save.size(), minigames, end));
    EXPECT_GE(end, minigames + 4);
    EXPECT_EQ(mvtest::SaveField(save, end), mv::core::Crc32(save.data(), end));
}

TEST(DemoGameTest, ADamagedSaveLoadsItsBackupAndTheBackupReplacesIt)
{
    mvtest::CTempDir player;
    std::string saveName;
    {
        CDemoGame game(player.Path());
        game.AskForWindow();
        ASSERT_TRUE(game.Start());
        game.PlayUntilIdle();
        EXPECT_TRUE(game.Window()->StoreState());
        game.Window()->SaveGame();
        game.Window()->OpenScene("HALL", false, false);
        game.StepFor(200);
        game.PlayUntilIdle();
        EXPECT_TRUE(game.Window()->StoreState());
        game.Quit();
    }
    // The save (in the hall) is damaged; its backup holds the garden.
    const std::filesystem::path path = mvtest::FindDemoSave(player.Path());
    ASSERT_FALSE(path.empty());
    std::string save = mvtest::ReadFileBytes(path.string());
    // A byte of the level's state.
    save[300] ^= 0x5A;
    std::ofstream(path, std::ios::binary) << save;

    CDemoGame game(player.Path());
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(MainScene(*game.Window()), "HOUSE_ENTER");
    EXPECT_TRUE(mvtest::ReadFileBytes(path.string()) == mvtest::ReadFileBytes(path.string() + ".bp"));
}

TEST(DemoGameTest, SceneChangeFadesOutAndIn)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    game::CGameWindow& window = *game.Window();
    game.PlayUntilIdle();
    window.OpenScene("HALL", false, true);
    EXPECT_TRUE(window.IsTransitionRunning());
    game.Step(50);
    EXPECT_EQ(window.GetFadeAlpha(), 0);
    game.Step(50);
    // The delay is over: the fade-out begins.
    EXPECT_EQ(window.GetFadeAlpha(), 0);
    game.Step(150);
    EXPECT_EQ(window.GetFadeAlpha(), 127);
    EXPECT_EQ(MainScene(window), "HOUSE_ENTER");
    game.Step(150);
    // 300 ms after it began the scene switches, under a black screen.
    EXPECT_EQ(MainScene(window), "HALL");
    EXPECT_EQ(window.GetFadeAlpha(), 255);
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> black = game.Capture(width, height);
    ASSERT_EQ(black.size(), size_t(width) * height);
    EXPECT_EQ(black[size_t(height / 2) * width + width / 2], 0xFF000000u);
    game.Step(150);
    EXPECT_EQ(window.GetFadeAlpha(), 127);
    game.Step(150);
    EXPECT_EQ(window.GetFadeAlpha(), 0);
    EXPECT_FALSE(window.IsTransitionRunning());
    const std::vector<uint32_t> clear = game.Capture(width, height);
    EXPECT_NE(clear[size_t(height / 2) * width + width / 2], 0xFF000000u);
}

TEST(DemoGameTest, AMinisceneOpensAtOnceInItsFrame)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    game::CGameWindow& window = *game.Window();
    game.PlayUntilIdle();
    window.OpenScene("l1_mailbox", false, true);
    EXPECT_FALSE(window.IsTransitionRunning());
    ASSERT_EQ(window.GetSceneStack().GetMinisceneCount(), 1u);
    const game::CMinisceneView& view = window.GetSceneStack().GetMinisceneView(0);
    // A 640 x 400 scene in the 1366 x 768 design space.
    EXPECT_EQ(view.GetScenePosition(), mv::core::CPoint(363, 159));
    EXPECT_EQ(view.GetFrameRect(), mv::core::CRect(346, 118, 675, 474));
    EXPECT_EQ(MainScene(window), "HOUSE_ENTER");
    // Opening a full scene closes every mini-scene.
    window.OpenScene("HALL", false, false);
    EXPECT_EQ(window.GetSceneStack().GetMinisceneCount(), 0u);
}

} // namespace

TEST(DemoGameTest, TheAtticRunsItsHiddenObjectSceneWithTheLevelsPopupCommands)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    game::CGameWindow& window = *game.Window();
    game.PlayUntilIdle();
    EXPECT_GE(window.GetMinigames().GetLiveCount(), 1u);
    EXPECT_GE(window.GetPopupCommands().FindScene("l1_attic_chest"), 0);
    window.OpenScene("LIBRARY", false, false);
    game.StepFor(200);
    EXPECT_EQ(window.GetMinigames().GetActiveCount(), 1u);
    EXPECT_EQ(window.GetHud().GetState(), game::CGameHud::StateHog);
    EXPECT_NE(game::CHog::GetCurrent(), nullptr);
}
