// Whole-game runs after a game killed in a new player's first session: the next start continues
// the same player and the same save.

#include "tests/game/DemoGame.h"
#include "tests/game/DemoSave.h"
#include "tests/game/MenusInput.h"

#include "core/Log.h"
#include "core/StringTable.h"
#include "game/menus/DifficultyWindow.h"
#include "game/shell/GameApplication.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "gui/LabelWidget.h"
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
// the player's counters as they were at the save. So it does when the kill damaged the profile:
// its backup holds the same. Were the player's profile files lost as well, the save's id gets a
// default player, whom the menu welcomes, and Play asks for the difficulty again and then goes on
// with the same save.
TEST(PlayerAfterCrashWholeGameTest, TheNextStartContinuesThePlayerAndTheirSave)
{
    mvtest::CTempDir dir;
    std::filesystem::create_directories(dir.Path() / "scratch");
    PlayFirstSessionAndCrash(dir.Path() / "left", dir.Path() / "scratch");
    if (HasFatalFailure())
        return;
    const std::filesystem::path left = mvtest::FindDemoSave(dir.Path() / "left");
    ASSERT_FALSE(left.empty());
    const std::string uid = left.stem().string();

    enum class EProfile
    {
        Kept,
        Damaged,
        Lost
    };
    struct SCase
    {
        const char* what;
        EProfile profile;
    };
    for (const SCase& c :
         {SCase{"as the kill left it", EProfile::Kept}, SCase{"its profile damaged", EProfile::Damaged},
          SCase{"its profile files lost too", EProfile::Lost}})
    {
        const bool profileLost = c.profile == EProfile::Lost;
        SCOPED_TRACE(c.what);
        const std::filesystem::path player = dir.Path() / ("player" + std::to_string(int(c.profile)));
        // The player's files only: the killed game's runtime folder still holds its socket.
        std::filesystem::create_directories(player);
        std::filesystem::copy(dir.Path() / "left/data", player / "data",
                              std::filesystem::copy_options::recursive);
        CDemoGame game(player);
        if (c.profile == EProfile::Damaged)
            std::filesystem::resize_file(game.SavesFile(uid + ".prf"), 30);
        if (profileLost)
        {
            ASSERT_TRUE(std::filesystem::remove(game.SavesFile(uid + ".prf")));
            std::filesystem::remove(game.SavesFile(uid + ".prf.bp"));
        }
        else
            EXPECT_NE(mvtest::ReadFileBytes(game.SavesFile("settings.xml"))
                          .find("current_profile_uid=\"" + uid + "\""),
                      std::string::npos);
        ASSERT_TRUE(game.StartAtMenu());
        EXPECT_TRUE(game.App().HadProfiles());
        CProfileManager* profiles = CProfileManager::Instance();
        EXPECT_EQ(profiles->GetProfileCount(), 1u);
        ASSERT_NE(profiles->GetCurrentProfile(), nullptr);
        EXPECT_EQ(std::string(profiles->GetCurrentProfile()->GetUid().CStr()), uid);
        if (profileLost)
        {
            const auto* welcome =
                dynamic_cast<mv::gui::CLabelWidget*>(mvtest::Child(*game.MainMenu(), "welcome_label"));
            ASSERT_NE(welcome, nullptr);
            EXPECT_EQ(welcome->GetText(), std::u16string(mv::core::StringTable::Instance().GetString(
                                                             CProfileManager::kDefaultNameId))
                                              .substr(0, 15));
            mv::core::CLog::Instance().Flush();
            const std::string log =
                mvtest::ReadFileBytes((player / "data/Miravolt/Clockmaker/log.mvlog").string());
            EXPECT_NE(log.find("The saves of '" + uid + "' have no usable profile"), std::string::npos);
        }
        else
            EXPECT_EQ(profiles->GetDifficulty(), game::CDifficultyWindow::kEasy);

        ASSERT_TRUE(game.EnterPlay());
        EXPECT_EQ(game.AskedForDifficulty(), profileLost);
        EXPECT_EQ(MainScene(game), kSavedScene);
        EXPECT_EQ(profiles->GetCurrentSettings()->counters[0], profileLost ? 0 : kSavedCounter);
    }
}

} // namespace
