// What a player hears in the workshop's hall, read back from the sound device's recording while the
// game goes on: turning the notice board's page rustles the paper, a lamp chimes as it lights, and
// the great clock's chime that comes with the story's closing line comes again with the line after
// Play when the player left in the wait after it.

#include "tests/game/WorkshopGame.h"

#include "game/shell/GameWindow.h"
#include "quest/scripts/BlockBase.h"
#include "tests/support/WaveCapture.h"

#include <gtest/gtest.h>

namespace
{

// A 5 ms window that counts as heard, and the lamp's chime as demo/art/sounds.xml makes it.
constexpr double kHeard = 0.003;
constexpr double kLampPitch = 1174.66;
// The great clock's chime and the line said with it as the last lamp lights.
constexpr double kClockChimePitch = 523.25;
constexpr int kClosingLine = 4003;

const char* const kRooms[] = {"l3_music_room", "l3_clock_room", "l3_conservatory",
                              "l3_study",      "l3_games_room", "l3_gear_loft",
                              "l3_storeroom",  "l3_cellar",     "l3_strongroom"};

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

// The story's end left through the menu in the wait after the last lamp's line: after Play the
// clock's chime that came with the line is heard again, with the line, before the closing film.
TEST_F(CWorkshopHallSoundTest, TheClosingChimeLeftInTheWaitAfterItsLineSoundsAgainAfterPlay)
{
    for (const char* room : kRooms)
        Workshop().MarkRoomSolved(room);
    qe::scripts::CBlockBase* finale = Workshop().FindBlock("workshop_finale");
    ASSERT_NE(finale, nullptr);
    for (int i = 0; i < 300 && Said() != Text(kClosingLine); ++i)
        Workshop().Idle(20);
    ASSERT_EQ(Said(), Text(kClosingLine));
    Workshop().Idle(1000);
    ASSERT_TRUE(finale->IsRunningCommand()) << "the wait after the line";
    ASSERT_TRUE(Workshop().LeaveThroughTheMenu());
    const double mark = QuietMark();
    ASSERT_TRUE(Workshop().Game().EnterPlay());
    const double onset = OnsetAfter(mark);
    ASSERT_GE(onset, 0.0) << "the chime sounds again";
    EXPECT_GT(m_Wave.ToneShare(onset + 0.1, onset + 0.4, kClockChimePitch), 0.6);
    EXPECT_EQ(Said(), Text(kClosingLine));
    EXPECT_FALSE(Workshop().Window().IsCutscenePlaying()) << "the chime is the line's, not the film's";
}

} // namespace
