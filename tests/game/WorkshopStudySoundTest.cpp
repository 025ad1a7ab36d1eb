// What a player hears in the workshop's study, read back from the sound device's recording while
// the game goes on: the lock box's click started twice at once, and skips that stay silent where
// their puzzles finish silently.

#include "tests/game/WorkshopGame.h"

#include "game/minigames/Minigame.h"
#include "game/minigames/MinigameHost.h"
#include "tests/support/WaveCapture.h"

#include <gtest/gtest.h>

namespace
{

constexpr double kHeard = 0.003;

class CWorkshopStudySoundTest : public mvtest::CWorkshopSoundTest
{
protected:
    void SetUp() override
    {
        CWorkshopSoundTest::SetUp();
        ASSERT_TRUE(Workshop().OpenRoom("l3_study"));
    }

    double QuietMark()
    {
        Workshop().Listen(1.0);
        return Workshop().Heard();
    }

    double OnsetAfter(double mark)
    {
        Workshop().Listen(0.6);
        EXPECT_TRUE(Workshop().Recording(m_Wave));
        return m_Wave.Onset(mark, m_Wave.Seconds(), kHeard);
    }

    // The loudness of what starts after `mark`, over its first 60 ms.
    double LoudnessAfter(double mark)
    {
        const double onset = OnsetAfter(mark);
        EXPECT_GE(onset, 0.0);
        return onset < 0.0 ? 0.0 : m_Wave.Rms(onset, onset + 0.06);
    }

    bool Open(const char* what)
    {
        return Workshop().OpenCloseUp((std::string("area_") + what).c_str(),
                                      (std::string("l3_study_") + what).c_str());
    }

    mvtest::SWave m_Wave;
};

TEST_F(CWorkshopStudySoundTest, TheLockBoxClickIsStartedTwiceAtOnce)
{
    ASSERT_TRUE(Open("lock_box"));
    double mark = QuietMark();
    game::CMinigameHost::Get().PlaySound("locations_m25_clinic_security_puzzle_rotate");
    const double once = LoudnessAfter(mark);
    mark = QuietMark();
    Workshop().Click(70, 200, 20);
    const double twice = LoudnessAfter(mark);
    ASSERT_GT(once, 0.0);
    // Two starts of the same sound in the same frame add up.
    EXPECT_GT(twice / once, 1.6);
}

TEST_F(CWorkshopStudySoundTest, TheClocksSkipIsSilentAndTheSunDialsChimes)
{
    ASSERT_TRUE(Open("wall_clock"));
    double mark = QuietMark();
    Workshop().Puzzle()->Solve();
    Workshop().Listen(0.8);
    ASSERT_TRUE(Workshop().Recording(m_Wave));
    // The study's lamp lights with a chime of its own; the completion chime is not heard.
    EXPECT_LT(m_Wave.ToneShare(mark, mark + 0.5, kCompletionPitch), 0.2);
    Workshop().Game().PlayUntilIdle();
    Workshop().CloseCloseUp();

    ASSERT_TRUE(Open("sun_dial"));
    mark = QuietMark();
    Workshop().Puzzle()->Solve();
    const double onset = OnsetAfter(mark);
    ASSERT_GE(onset, 0.0);
    EXPECT_GT(m_Wave.ToneShare(onset + 0.02, onset + 0.2, kCompletionPitch), 0.5);
}

} // namespace
