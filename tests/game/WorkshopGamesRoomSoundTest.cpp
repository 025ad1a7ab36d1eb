// What a player hears at the games room's lamp panel, read back from the sound device's recording
// while the game goes on: a lamp that may follow rings its bulb, any other press its dull "false".

#include "tests/game/WorkshopGame.h"

#include "tests/support/WaveCapture.h"

#include <gtest/gtest.h>

namespace
{

// The bulb's chime as demo/art/rooms makes it.
constexpr double kBulbPitch = 1046.5;

class CWorkshopGamesRoomSoundTest : public mvtest::CWorkshopSoundTest
{
protected:
    void SetUp() override
    {
        CWorkshopSoundTest::SetUp();
        ASSERT_TRUE(Workshop().OpenRoom("l3_games_room"));
    }
};

TEST_F(CWorkshopGamesRoomSoundTest, ALampThatMayFollowRingsAndAnyOtherPressSoundsFalse)
{
    ASSERT_TRUE(Workshop().OpenCloseUp("area_lamp_panel", "l3_lamp_panel"));
    // Lamp 24 follows the start lamp 25.
    double mark = QuietMark();
    Workshop().Click(70 + 66 * 5, 310, 20);
    double onset = OnsetAfter(mark);
    ASSERT_GE(onset, 0.0);
    EXPECT_GT(m_Wave.ToneShare(onset + 0.02, onset + 0.12, kBulbPitch), 0.5);
    // Lamp 1 does not follow lamp 24.
    mark = QuietMark();
    Workshop().Click(70, 110, 20);
    onset = OnsetAfter(mark);
    ASSERT_GE(onset, 0.0);
    EXPECT_LT(m_Wave.ToneShare(onset + 0.02, onset + 0.12, kBulbPitch), 0.2);
}

} // namespace
