// What a player hears in the workshop's hall, read back from the sound device's recording while the
// game goes on: turning the notice board's page rustles the paper, and a lamp chimes as it lights.

#include "tests/game/WorkshopGame.h"

#include "tests/support/WaveCapture.h"

#include <gtest/gtest.h>

namespace
{

// A 5 ms window that counts as heard, and the lamp's chime as demo/art/sounds.xml makes it.
constexpr double kHeard = 0.003;
constexpr double kLampPitch = 1174.66;

class CWorkshopHallSoundTest : public mvtest::CWorkshopSoundTest
{
protected:
    // The recording's length once what sounds now has died away.
    double QuietMark()
    {
        Workshop().Listen(1.5);
        return Workshop().Heard();
    }

    // Where a sound starts in the recording after `mark`; -1 when nothing is heard.
    double OnsetAfter(double mark)
    {
        Workshop().Listen(0.6);
        mvtest::SWave wave;
        EXPECT_TRUE(Workshop().Recording(wave));
        m_Wave = wave;

        return wave.Onset(mark, wave.Seconds(), kHeard);
    }

    mvtest::SWave m_Wave;
};

TEST_F(CWorkshopHallSoundTest, TurningTheNoticeBoardsPageRustlesThePaper)
{
    ASSERT_TRUE(Workshop().OpenCloseUp("notice_board", "l3_notice_board"));
    double mark = QuietMark();
    ASSERT_GT(mark, 0.0);
    EXPECT_LT(OnsetAfter(mark), 0.0) << "nothing sounds while the note is only read";
    mark = Workshop().Heard();
    Workshop().Click(540, 395, 20);
    const double onset = OnsetAfter(mark);
    ASSERT_GE(onset, 0.0);
    // A rush of paper, no tone.
    EXPECT_LT(m_Wave.ToneShare(onset + 0.05, onset + 0.15, m_Wave.Frequency(onset + 0.05, onset + 0.15)),
              0.4);
}

TEST_F(CWorkshopHallSoundTest, ALampChimesAsItLights)
{
    const double mark = QuietMark();
    Workshop().MarkRoomSolved("l3_study");
    const double onset = OnsetAfter(mark);
    ASSERT_GE(onset, 0.0);
    EXPECT_GT(m_Wave.ToneShare(onset, onset + 0.04, kLampPitch), 0.6);
}

} // namespace
