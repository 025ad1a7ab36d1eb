// What a player hears in the conservatory, read back from the sound device's recording: a butterfly
// chimes as it flies, and the last one home is followed by the puzzle's completion chime and the
// chime of its lamp.

#include "tests/game/WorkshopGame.h"

#include "tests/support/WaveCapture.h"

#include <gtest/gtest.h>

namespace
{

// A 5 ms window that counts as heard, and the pitches of the chimes as the demo's sound manifests
// make them.
constexpr double kHeard = 0.003;
constexpr double kFlightPitch = 1760.0;
constexpr double kCompletedPitch = 1568.0;
constexpr double kLampPitch = 1174.66;

const mv::core::CPoint kPlaces[] = {{256, 79}, {441, 215}, {370, 440}, {142, 434}, {71, 212}, {256, 260}};

class CWorkshopConservatorySoundTest : public mvtest::CWorkshopSoundTest
{
protected:
    void SetUp() override
    {
        CWorkshopSoundTest::SetUp();
        Workshop().SetBestTime(1);
        ASSERT_TRUE(Workshop().OpenRoom("l3_conservatory"));
        ASSERT_TRUE(Workshop().OpenCloseUp("area_butterfly_case", "l3_conservatory_case"));
    }

    double QuietMark()
    {
        Workshop().Listen(1.0);
        return Workshop().Heard();
    }

    // Where a sound starts in the recording after `mark`, after `seconds` more of play; -1 when
    // nothing is heard.
    double OnsetAfter(double mark, double seconds)
    {
        Workshop().Listen(seconds);
        EXPECT_TRUE(Workshop().Recording(m_Wave));
        return m_Wave.Onset(mark, m_Wave.Seconds(), kHeard);
    }

    // The start of the first 50 ms window after `from` in which `pitch` rules, -1 when none does.
    double FirstTone(double from, double pitch) const
    {
        for (double t = from; t + 0.05 < m_Wave.Seconds(); t += 0.025)
            if (m_Wave.ToneShare(t, t + 0.05, pitch) > 0.6)
                return t;
        return -1.0;
    }

    void Fly(int place) { Workshop().Click(kPlaces[place].x, kPlaces[place].y, 20); }

    mvtest::SWave m_Wave;
};

TEST_F(CWorkshopConservatorySoundTest, AButterflyChimesAsItFlies)
{
    const double mark = QuietMark();
    ASSERT_GT(mark, 0.0);
    Fly(0);
    const double onset = OnsetAfter(mark, 0.6);
    ASSERT_GE(onset, 0.0);
    EXPECT_GT(m_Wave.ToneShare(onset, onset + 0.05, kFlightPitch), 0.6);
}

TEST_F(CWorkshopConservatorySoundTest, TheLastButterflyHomeIsFollowedByTheCompletionChimeAndTheRoomsLamp)
{
    for (int place : {0, 4, 5, 1, 2, 3, 5, 0, 1})
    {
        Fly(place);
        Workshop().Idle(480);
    }
    const double mark = QuietMark();
    Fly(5);
    const double onset = OnsetAfter(mark, 1.5);
    ASSERT_GE(onset, 0.0);
    EXPECT_TRUE(Workshop().IsSolved("butterflies"));
    // The flight's chime, then the completion's as the butterfly lands, then the lamp's.
    EXPECT_GT(m_Wave.ToneShare(onset, onset + 0.05, kFlightPitch), 0.6);
    const double completed = FirstTone(onset, kCompletedPitch);
    ASSERT_GT(completed, onset);
    EXPECT_GT(FirstTone(completed, kLampPitch), completed);
}

} // namespace
