/*
 * Checks CSpeedAchievement against the best time kept in the fake host's profile under "a7", in
 * whole seconds, with 0 meaning none. Times are added in milliseconds. OnSolved either finishes at
 * once or starts a wait that ends when the host stops showing the achievement. LowerBestTime alone
 * updates an existing best without ever showing it.
 */
#include "game/minigames/SpeedAchievement.h"
#include "tests/game/MinigameFakeHost.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Each row holds the stored best, the solve time in ms, whether OnSolved finishes at once, and the
// best stored afterwards. By the rows, a time under 20000 ms keeps its whole seconds with 1 as the
// least: 19999 keeps 19, 8000 keeps 8 and 400 keeps 1.
struct SpeedCase
{
    uint16_t best;
    uint32_t time;
    bool finishesNow;
    uint16_t bestAfter;
};

class SpeedAchievementTest : public ::testing::TestWithParam<SpeedCase>
{
};

TEST_P(SpeedAchievementTest, DecidesAgainstTheBestTime)
{
    mvtest::CMinigameFakeHost host;
    const SpeedCase& c = GetParam();
    host.m_Profile["a7"] = c.best;
    game::CSpeedAchievement speed;
    speed.AddTime(c.time);
    EXPECT_EQ(speed.OnSolved(), c.finishesNow);
    EXPECT_EQ(host.m_Profile["a7"], c.bestAfter);
    // A wait means the achievement was shown exactly once.
    EXPECT_EQ(host.m_SpeedAchievements, c.finishesNow ? 0 : 1);
    EXPECT_EQ(speed.IsWaiting(), !c.finishesNow);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpeedAchievementTest,
                         ::testing::Values(SpeedCase{0, 19999, false, 19},  // first fast solve shows it
                                           SpeedCase{0, 20000, true, 0},    // too slow: nothing kept
                                           SpeedCase{12, 8000, true, 8},    // faster: lowered, no show
                                           SpeedCase{12, 15000, true, 12},  // slower: unchanged
                                           SpeedCase{0, 400, false, 1},     // under a second keeps 1
                                           SpeedCase{5, 300, true, 1},      // never lowered to "none"
                                           SpeedCase{20, 19500, true, 19}), // lowered by a second
                         [](const auto& info) {
                             // Each row's name joins its two inputs, for example "Best0In19999".
                             return "Best" + std::to_string(info.param.best) + "In" +
                                    std::to_string(info.param.time);
                         });

TEST_P(SpeedAchievementTest, TheFirstRuleAloneNeverShowsIt)
{
    mvtest::CMinigameFakeHost host;
    const SpeedCase& c = GetParam();
    host.m_Profile["a7"] = c.best;
    game::CSpeedAchievement speed;
    speed.AddTime(c.time);
    // Only a best time of 1 to 20 seconds that this solve beats changes.
    const bool lowers = c.finishesNow && c.best != 0 && c.bestAfter != c.best;
    EXPECT_EQ(speed.LowerBestTime(), lowers);
    EXPECT_EQ(host.m_Profile["a7"], lowers ? c.bestAfter : c.best);
    EXPECT_EQ(host.m_SpeedAchievements, 0);
    EXPECT_FALSE(speed.IsWaiting());
}

TEST(SpeedAchievement, WaitsForTheAchievementToEndBeforeFinishing)
{
    mvtest::CMinigameFakeHost host;
    game::CSpeedAchievement speed;
    // A fresh host has no best, so 5000 ms is a first fast solve and starts a wait.
    speed.AddTime(5000);
    ASSERT_FALSE(speed.OnSolved());
    speed.AddTime(3000);
    EXPECT_EQ(speed.GetTime(), 5000u) << "the clock stops while waiting";
    // The host starts with the achievement showing, so UpdateWaiting returns false until
    // m_AchievementShowing is cleared.
    EXPECT_FALSE(speed.UpdateWaiting());
    host.m_AchievementShowing = false;
    EXPECT_TRUE(speed.UpdateWaiting());
    EXPECT_FALSE(speed.UpdateWaiting()) << "the wait ends once";
}

TEST(SpeedAchievement, ASecondProfileSolveDoesNotShowItAgain)
{
    mvtest::CMinigameFakeHost host;
    game::CSpeedAchievement first;
    first.AddTime(900);
    // 900 ms stores a best of 1 second and shows the achievement. The second solve's 700 ms also
    // counts as 1, which is not lower, so it finishes at once with no second show.
    first.OnSolved();
    game::CSpeedAchievement second;
    second.AddTime(700);
    EXPECT_TRUE(second.OnSolved());
    EXPECT_EQ(host.m_SpeedAchievements, 1);
}

} // namespace
