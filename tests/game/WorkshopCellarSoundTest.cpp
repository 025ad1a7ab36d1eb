// What a player hears in the cellar's shooting gallery, read back from the sound device's recording
// while the game goes on: a shot bangs, and a press within the shot's delay stays silent.

#include "tests/game/WorkshopGame.h"

#include "game/minigames/puzzles/ShootingRangeGame.h"
#include "tests/support/WaveCapture.h"

#include <gtest/gtest.h>

namespace
{

using Gallery = game::CShootingRangeGame;

class CWorkshopCellarSoundTest : public mvtest::CWorkshopSoundTest
{
protected:
    void SetUp() override
    {
        CWorkshopSoundTest::SetUp();
        ASSERT_TRUE(Workshop().OpenRoom("l3_cellar"));
    }
};

TEST_F(CWorkshopCellarSoundTest, AShotSoundsAndAPressWithinTheShotDelayIsSilent)
{
    // Through the booth, a click on the stage to start, and past the countdown.
    Workshop().Click(1210, 500, 1000);
    ASSERT_EQ(Workshop().MainScene(), "l3_cellar_gallery");
    Workshop().Click(683, 300, 20);
    Workshop().Idle(3000);
    auto* gallery = Workshop().PuzzleAs<Gallery>();
    ASSERT_NE(gallery, nullptr);
    ASSERT_EQ(gallery->GetState(), Gallery::kRunning);
    // The back row stands empty this early: the shots hit nothing.
    double mark = QuietMark();
    Workshop().Click(600, 200, 20);
    ASSERT_GE(OnsetAfter(mark, 0.3), 0.0) << "the shot";
    mark = Workshop().Heard();
    Workshop().Click(600, 200, 20);
    EXPECT_LT(OnsetAfter(mark, 0.2), 0.0) << "a press within the shot's delay";
    EXPECT_EQ(gallery->GetState(), Gallery::kRunning);
}

} // namespace
