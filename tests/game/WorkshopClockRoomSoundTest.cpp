// What a player hears in the workshop's clock room, read back from the sound device's recording
// while the game goes on: the completion chime after the chest's last turn, and none after the star
// chart's, which opens silently.

#include "tests/game/WorkshopGame.h"

#include "tests/support/WaveCapture.h"

#include <gtest/gtest.h>

namespace
{

class CWorkshopClockRoomSoundTest : public mvtest::CWorkshopSoundTest
{
protected:
    void SetUp() override
    {
        CWorkshopSoundTest::SetUp();
        Workshop().SetBestTime(1);
        ASSERT_TRUE(Workshop().OpenRoom("l3_clock_room"));
    }
};

TEST_F(CWorkshopClockRoomSoundTest, TheChestsLastTurnIsFollowedByTheCompletionChime)
{
    ASSERT_TRUE(Workshop().OpenCloseUp("area_chest", "l3_chest"));
    // Wheels 1 to 3 to the code, and wheel 4 one turn short of it.
    const int turns[] = {2, 3, 1, 3};
    for (int wheel = 0; wheel < 4; ++wheel)
    {
        for (int i = 0; i < turns[wheel]; ++i)
            Workshop().Click(210 + 100 * wheel, 220, 300);
    }
    const double mark = QuietMark();
    Workshop().Click(510, 220, 20);
    const double onset = OnsetAfter(mark, 0.9);
    ASSERT_GE(onset, 0.0);
    EXPECT_GT(m_Wave.ToneShare(onset + 0.3, onset + 0.45, kCompletionPitch), 0.5);
    EXPECT_TRUE(Workshop().IsSolved("animal_lock"));
}

TEST_F(CWorkshopClockRoomSoundTest, TheStarChartOpensWithoutAChime)
{
    ASSERT_TRUE(Workshop().OpenCloseUp("area_star_chart", "l3_star_chart"));
    const int turns[] = {3, 3, 1};
    for (int disk = 0; disk < 3; ++disk)
    {
        for (int i = 0; i < turns[disk]; ++i)
            Workshop().Click(180 + 120 * disk, 230, 400);
    }
    const double mark = QuietMark();
    Workshop().Click(420, 230, 20);
    const double onset = OnsetAfter(mark, 0.9);
    ASSERT_GE(onset, 0.0) << "the disk's click";
    EXPECT_LT(m_Wave.ToneShare(onset + 0.35, onset + 0.6, kCompletionPitch), 0.2);
    EXPECT_TRUE(Workshop().IsSolved("star_chart"));
}

} // namespace
