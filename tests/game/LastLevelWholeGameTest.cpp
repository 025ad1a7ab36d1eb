// The end of the story: the last level completes, its save goes and the main menu follows, while
// the game keeps drawing frames as it does for a player (the sanitizers watch every one of them).

#include "tests/game/DemoGame.h"
#include "tests/game/DemoSave.h"

#include "core/FixedString.h"
#include "game/menus/MainMenuWindow.h"
#include "game/shell/GameWindow.h"
#include "quest/Level.h"
#include "quest/QuestStructure.h"
#include "quest/Scene.h"
#include "quest/ScriptRecords.h"
#include "quest/scripts/CommandBase.h"
#include "quest/scripts/CommandFactory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{

using mvtest::CDemoGame;

// The level's own last command, run in its scene as the level's script runs it.
void CompleteLevel(game::CGameWindow& window)
{
    qe::SCommandNode node;
    node.m_Name = mv::core::CFixedString("complete_level");
    std::unique_ptr<qe::scripts::CCommandBase> command = qe::scripts::CCommandFactory::Instance().Create(
        node, window.GetSceneStack().GetMainView().GetScene(), &window);
    ASSERT_TRUE(command);
    command->Update();
}

void DrawFrames(CDemoGame& game, int count)
{
    uint32_t width = 0, height = 0;
    for (int i = 0; i < count; ++i)
    {
        game.Step(20);
        EXPECT_FALSE(game.Capture(width, height).empty());
    }
}

TEST(LastLevelWholeGameTest, TheLastLevelsEndDeletesTheSaveAndReturnsToTheMainMenuWhileFramesAreDrawn)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    const int last = qe::CQuestStructure::Instance().GetLevelCount() - 1;
    ASSERT_TRUE(game.Window()->StartLevelByIndex(last));
    game.StepFor(100);
    game.PlayUntilIdle();
    game::CGameWindow& window = *game.Window();
    ASSERT_TRUE(window.StoreState());
    window.SaveGame();
    const std::filesystem::path save = mvtest::FindDemoSave(game.PlayerFolder());
    ASSERT_FALSE(save.empty());

    CompleteLevel(window);
    // The level ends in this update; the window still draws the frame before the menu replaces it.
    game.Step(20);
    uint32_t width = 0, height = 0;
    EXPECT_FALSE(game.Capture(width, height).empty());
    EXPECT_FALSE(std::filesystem::exists(save));
    EXPECT_FALSE(window.IsLevelRunning());
    EXPECT_EQ(window.GetLevel(), nullptr);
    game.Step(20);
    ASSERT_NE(game.MainMenu(), nullptr);
    EXPECT_EQ(game::CGameWindow::GetCurrent(), nullptr);
    DrawFrames(game, 10);
    EXPECT_FALSE(std::filesystem::exists(save)) << "nothing of the finished game is saved again";
}

} // namespace
