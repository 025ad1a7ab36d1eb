// Whole-game runs after a game killed in a new player's first session: the next start continues
// the same player and the same save.

#include "tests/game/DemoGame.h"
#include "tests/game/DemoSave.h"

#include "game/menus/DifficultyWindow.h"
#include "game/shell/GameApplication.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "quest/Scene.h"
#include "quest/SceneView.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using game::CProfileManager;
using mvtest::CDemoGame;

// What the child's first session did before it was killed.
constexpr const char* kSavedScene = "HALL";
constexpr uint16_t kSavedCounter = 7;

// A new player's first session in a child process on the player folder `player`: Play (the
// difficulty chosen), into the hall, one counter changed, a save, and then the child kills itself
// as a crash would, before anything else is written. Exits with a status of its own when a step
// fails before the kill.
void PlayFirstSessionAndCrash(const std::filesystem::path& player, const std::filesystem::path& scratch)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The killed child leaves its own temporary folders in the test's.
        setenv("TMPDIR", scratch.c_str(), 1);
        CDemoGame game(player);
        if (!game.Start() || !game.AskedForDifficulty())
            _exit(2);
        game.PlayUntilIdle();
        game.Window()->OpenScene(kSavedScene, false, false);
        game.StepFor(200);
        game.PlayUntilIdle();
        CProfileManager::Instance()->GetCurrentSettings()->counters[0] = kSavedCounter;
        if (!game.Window()->StoreState())
            _exit(3);
        game.Window()->SaveGame();
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the first session failed before its save: status " << status;
}

std::string MainScene(CDemoGame& game)
{
    const qe::CScene* scene = game.Window()->GetSceneStack().GetMainView().GetScene();
    return scene ? scene->GetName().CStr() : "";
}

// The next start knows the player: the same id names the save, the difficulty chosen before the
// kill is theirs, so Play does not ask for it again, and the game goes on in the saved scene with
// the player's counters as they were at the save.
TEST(PlayerAfterCrashWholeGameTest, TheNextStartContinuesThePlayerAndTheirSave)
{
    mvtest::CTempDir dir;
    const std::filesystem::path player = dir.Path() / "player";
    std::filesystem::create_directories(dir.Path() / "scratch");
    PlayFirstSessionAndCrash(player, dir.Path() / "scratch");
    if (HasFatalFailure())
        return;
    const std::filesystem::path save = mvtest::FindDemoSave(player);
    ASSERT_FALSE(save.empty());
    const std::string uid = save.stem().string();

    CDemoGame game(player);
    EXPECT_NE(
        mvtest::ReadFileBytes(game.SavesFile("settings.xml")).find("current_profile_uid=\"" + uid + "\""),
        std::string::npos);
    ASSERT_TRUE(game.StartAtMenu());
    EXPECT_TRUE(game.App().HadProfiles());
    CProfileManager* profiles = CProfileManager::Instance();
    EXPECT_EQ(profiles->GetProfileCount(), 1u);
    ASSERT_NE(profiles->GetCurrentProfile(), nullptr);
    EXPECT_EQ(std::string(profiles->GetCurrentProfile()->GetUid().CStr()), uid);
    EXPECT_EQ(profiles->GetDifficulty(), game::CDifficultyWindow::kEasy);

    ASSERT_TRUE(game.EnterPlay());
    EXPECT_FALSE(game.AskedForDifficulty());
    EXPECT_EQ(MainScene(game), kSavedScene);
    EXPECT_EQ(profiles->GetCurrentSettings()->counters[0], kSavedCounter);
}

} // namespace
