// What a player hears in the workshop's music room, read back from the sound device's recording
// while the game goes on: each piano key sounds its own note, and the casket's last button is
// followed by the completion chime.

#include "tests/game/WorkshopGame.h"

#include "tests/support/WaveCapture.h"

#include <gtest/gtest.h>

namespace
{

// The notes as demo/art/rooms makes them.
constexpr double kNotes[] = {523.25, 587.33, 659.25, 783.99, 880.0};

class CWorkshopMusicRoomSoundTest : public mvtest::CWorkshopSoundTest
{
protected:
    void SetUp() override
    {
        CWorkshopSoundTest::SetUp();
        ASSERT_TRUE(Workshop().OpenRoom("l3_music_room"));
    }
};

TEST_F(CWorkshopMusicRoomSoundTest, EachPianoKeySoundsItsOwnNote)
{
    ASSERT_TRUE(Workshop().OpenCloseUp("area_piano", "l3_piano"));
    // The melody, so that no wrong note's buzz follows a key.
    for (int key : {3, 5, 1, 2, 4})
    {
        const double mark = QuietMark();
        Workshop().Click(200 + 80 * (key - 1), 330, 20);
        const double onset = OnsetAfter(mark);
        ASSERT_GE(onset, 0.0) << "key " << key;
        const double pitch = kNotes[key - 1];
        EXPECT_GT(m_Wave.ToneShare(onset + 0.02, onset + 0.12, pitch), 0.6) << "key " << key;
        for (double other : kNotes)
        {
            if (other != pitch)
                EXPECT_LT(m_Wave.ToneShare(onset + 0.02, onset + 0.12, other), 0.4) << key << " " << other;
        }
    }
}

TEST_F(CWorkshopMusicRoomSoundTest, TheCasketsLastButtonIsFollowedByTheCompletionChime)
{
    ASSERT_TRUE(Workshop().OpenCloseUp("area_casket", "l3_casket"));
    Workshop().Play({{240, 300, 300}, {320, 300, 300}});
    const double mark = QuietMark();
    // The button's click at once, the chime 100 ms later when the button flips.
    Workshop().Click(560, 300, 20);
    const double onset = OnsetAfter(mark);
    ASSERT_GE(onset, 0.0);
    // The click has died away by then.
    EXPECT_GT(m_Wave.ToneShare(onset + 0.15, onset + 0.3, kCompletionPitch), 0.5);
    EXPECT_TRUE(Workshop().IsSolved("casket"));
}

} // namespace
