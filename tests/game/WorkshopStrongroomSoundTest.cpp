// What a player hears at the strongroom's locks, read back from the sound device's recording while
// the game goes on: the telegraph's beep, the phone's busy tone once a wrong number has run, and the
// completion chime that the ruler lock plays when it opens and the barred door does not.

#include "tests/game/WorkshopGame.h"

#include "tests/support/WaveCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using mvtest::CWorkshopGame;
using mvtest::Joined;
using mvtest::Times;
using SClicks = std::vector<CWorkshopGame::SClick>;

// The pitches as demo/art makes the sounds.
constexpr double kTelegraphPitch = 880.0;
constexpr double kBusyPitch = 425.0;
constexpr double kCompletedPitch = 1568.0;

class CWorkshopStrongroomSoundTest : public mvtest::CWorkshopSoundTest
{
protected:
    void SetUp() override
    {
        CWorkshopSoundTest::SetUp();
        ASSERT_TRUE(Workshop().OpenRoom("l3_strongroom"));
    }

    // The share of a pitch over [from, to) seconds after the onset of what the click at `click` starts.
    double ShareAfterClick(const CWorkshopGame::SClick& click, double from, double to, double hz)
    {
        const double mark = QuietMark();
        Workshop().Click(click.x, click.y, 20);
        const double onset = OnsetAfter(mark, to + 0.2);
        EXPECT_GE(onset, 0.0);
        return onset < 0.0 ? -1.0 : m_Wave.ToneShare(onset + from, onset + to, hz);
    }
};

TEST_F(CWorkshopStrongroomSoundTest, TheTelegraphBeepsAtAPress)
{
    ASSERT_TRUE(Workshop().OpenCloseUp("area_telegraph", "l3_strongroom_telegraph"));
    EXPECT_GT(ShareAfterClick({250, 320}, 0.02, 0.12, kTelegraphPitch), 0.5);
}

TEST_F(CWorkshopStrongroomSoundTest, AWrongNumberRingsBusyOnceItsLastDigitHasRun)
{
    ASSERT_TRUE(Workshop().OpenCloseUp("area_phone", "l3_strongroom_phone"));
    // The holes of 1 to 4 lie round the dial from the finger stop.
    const auto hole = [](int digit) -> CWorkshopGame::SClick
    {
        const double angle = (30.0 - 30.0 * (digit - 1)) * 3.14159265358979 / 180.0;
        return {int(std::lround(280 + 120 * std::cos(angle))), int(std::lround(250 + 120 * std::sin(angle))),
                400};
    };
    Workshop().Play({hole(1), hole(2), hole(3), hole(4)});
    const double mark = QuietMark();
    Workshop().Click(hole(4).x, hole(4).y, 20);
    const double onset = OnsetAfter(mark, 1.0);
    ASSERT_GE(onset, 0.0);
    EXPECT_LT(m_Wave.ToneShare(onset, onset + 0.25, kBusyPitch), 0.2) << "the digit runs first";
    EXPECT_GT(m_Wave.ToneShare(onset + 0.35, onset + 0.6, kBusyPitch), 0.5) << "then the line is busy";
}

TEST_F(CWorkshopStrongroomSoundTest, OnlyTheRulerLockChimesWhenItOpens)
{
    struct SLastTurn
    {
        const char* m_Object;
        const char* m_CloseUp;
        SClicks m_AllButLast;
        CWorkshopGame::SClick m_Last;
        bool m_Chimes;
    };
    const SLastTurn locks[] = {
        {"area_strongbox",
         "l3_strongroom_strongbox",
         Joined({Times(4, {260, 240, 200}), Times(4, {360, 240, 200}), Times(4, {460, 240, 200})}),
         {460, 240},
         true},
        {"area_barred_door",
         "l3_strongroom_door",
         Joined({Times(5, {260, 250, 200}), Times(1, {360, 250, 200}), Times(4, {460, 250, 200})}),
         {460, 250},
         false},
    };
    for (const SLastTurn& lock : locks)
    {
        ASSERT_TRUE(Workshop().OpenCloseUp(lock.m_Object, lock.m_CloseUp));
        Workshop().Play(lock.m_AllButLast);
        const double share = ShareAfterClick(lock.m_Last, 0.15, 0.4, kCompletedPitch);
        if (lock.m_Chimes)
            EXPECT_GT(share, 0.5) << lock.m_CloseUp;
        else
            EXPECT_LT(share, 0.2) << lock.m_CloseUp;
        Workshop().CloseCloseUp();
    }
}

} // namespace
