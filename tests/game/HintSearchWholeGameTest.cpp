// The hint search of the demo's first level across its scenes: the mailbox's coin opens the panel
// in the cabinet's close-up, which is reached from the hall, which is reached from the laboratory.
// (The attic answers every hint with its own hidden objects while its search runs.)

#include "tests/game/DemoGame.h"

#include "game/shell/GameWindow.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using mvtest::CDemoGame;

// The attic search's reward, the coin that turns the cabinet's screws.
constexpr const char* kCoin = "LIBRARY/attic_reward";

std::string NameOf(const qe::CSceneObject* object)
{
    return object ? object->GetFullName() : "";
}

TEST(HintSearchWholeGameTest, TheCoinsHintPointsAtTheFirstDoorOfTheShortestWay)
{
    CDemoGame game;
    game.AskForWindow();
    ASSERT_TRUE(game.Start());
    game.PlayUntilIdle();
    qe::CLevel& level = *game.Window()->GetLevel();
    const qe::CScene* cabinet = level.FindScene("l1_cabinet");
    const qe::CScene* hall = level.FindScene("HALL");
    const qe::CScene* laboratory = level.FindScene("LABORATORY");
    ASSERT_TRUE(cabinet && hall && laboratory);

    EXPECT_EQ(NameOf(cabinet->FindHintAction(kCoin, true)), "l1_cabinet/cabinet_panel") << "used here";
    EXPECT_EQ(NameOf(hall->FindHintAction(kCoin, true)), "") << "nothing in the hall itself";
    EXPECT_EQ(NameOf(hall->FindHintAction(kCoin, false)), "HALL/area_cabinet");
    EXPECT_EQ(NameOf(laboratory->FindHintAction(kCoin, false)), "LABORATORY/area_back");

    int distance = 0;
    EXPECT_EQ(hall->FindNearestSceneWithAction(kCoin, distance), cabinet);
    EXPECT_EQ(distance, 1);
    EXPECT_EQ(laboratory->FindNearestSceneWithAction(kCoin, distance), hall);
    EXPECT_EQ(distance, 2);
    // Any item leads on through the hall to the attic while its hidden objects wait (its search is
    // a minigame); the answer is the scene behind the first door of the way.
    EXPECT_EQ(laboratory->FindNearestSceneWithAction("LABORATORY/nothing", distance), hall);
    EXPECT_EQ(distance, 2);
    EXPECT_EQ(NameOf(laboratory->FindHintAction("LABORATORY/nothing", false)), "LABORATORY/area_back");
}

} // namespace
