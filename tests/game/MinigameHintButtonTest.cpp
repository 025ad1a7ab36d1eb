/*
 * Tests the minigame hint button against a fake host and a stepped test clock. They check its
 * charge time per difficulty, its corner click rectangle, and how presses are handled before and
 * after it is ready. They also check quick-hint mode and tutorial presses.
 */
#include "game/minigames/MinigameHintButton.h"
#include "tests/game/MinigameFakeHost.h"
#include "tests/game/MinigameTestClock.h"

#include <gtest/gtest.h>

namespace
{

// Frames of 100 ms until the button is ready; the time it took.
int MsUntilReady(game::CMinigameHintButton& button, mvtest::CMinigameTestClock& clock)
{
    int ms = 0;
    // The 200000 ms cap ends the loop if the button never becomes ready; the result then fails the
    // expected time.
    while (button.GetState() != game::CMinigameHintButton::kReady && ms < 200000)
    {
        clock.Step(100);
        ms += 100;
        button.Update();
    }
    return ms;
}

TEST(MinigameHintButton, ChargesInFortyFiveSecondsAndNinetyOnTheHardestDifficulty)
{
    for (uint16_t difficulty : {1, 2})
    {
        mvtest::CMinigameFakeHost host;
        mvtest::CMinigameTestClock clock;
        host.m_Profile["difficulty"] = difficulty;
        game::CMinigameHintButton button;
        button.Layout();
        EXPECT_EQ(MsUntilReady(button, clock), difficulty == 2 ? 90000 : 45000);
    }
}

TEST(MinigameHintButton, CornerPressesBeforeReadySwallowedAndAfterCounted)
{
    mvtest::CMinigameFakeHost host;
    mvtest::CMinigameTestClock clock;
    game::CMinigameHintButton button;
    button.Layout();
    const mv::core::CRect corner = button.GetClickRect();
    // The rectangle spans x 1266 to 1365 and y 633 to 767, so 1265 lies left of it, 768 lies below
    // it, and 1365, 767 lies inside.
    EXPECT_EQ(corner, mv::core::CRect(1266, 633, 100, 135));

    EXPECT_TRUE(button.OnClick(1266, 633)) << "swallowed in the first second";
    EXPECT_FALSE(button.IsReady());
    EXPECT_FALSE(button.OnClick(1265, 700));
    EXPECT_FALSE(button.OnClick(1300, 768)) << "the bottom edge lies outside";

    MsUntilReady(button, clock);
    EXPECT_TRUE(button.OnClick(1365, 767));
    EXPECT_TRUE(button.IsReady()) << "stays ready";
    button.OnClick(1300, 700);
    // Two presses counted after ready, the one at 1365, 767 and the one at 1300, 700, bring "a3"
    // to 2.
    EXPECT_EQ(host.m_Profile["a3"], 2);
}

TEST(MinigameHintButton, QuickHintModeIsReadyAtOnceAndTutorialsKeepTheirPresses)
{
    mvtest::CMinigameFakeHost host;
    game::CMinigameHintButton button;
    button.Layout();
    host.m_QuickHint = true;
    EXPECT_TRUE(button.IsReady());
    // With a tutorial step set, a press on the ready button returns false.
    host.m_TutorialStep = 0;
    EXPECT_FALSE(button.OnClick(1300, 700));
}

} // namespace
