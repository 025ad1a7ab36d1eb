// What a player hears at the storeroom's scales, read back from the sound device's recording while
// the game goes on: the pans sigh as they move only when a swap tips them, not when two weights of
// one pan change places.

#include "tests/game/WorkshopGame.h"

#include "game/minigames/puzzles/WeightsMinigames.h"
#include "quest/ImageObject.h"
#include "tests/support/WaveCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using mv::core::CPoint;

class CWorkshopStoreroomSoundTest : public mvtest::CWorkshopSoundTest
{
protected:
    void SetUp() override
    {
        CWorkshopSoundTest::SetUp();
        ASSERT_TRUE(Workshop().OpenRoom("l3_storeroom"));
    }

    static CPoint WeightOn(int place)
    {
        const auto* scales = Workshop().PuzzleAs<game::CWeightsMinigames>();
        const mv::core::CPointF at = scales->GetWeight(scales->GetWeightOn(place))->GetPosition();
        return CPoint(int(std::lround(at.x)), int(std::lround(at.y)));
    }
    // Swaps the weights of two places and tells how loud the pans are well after both clicks' sounds
    // (a weight sounds as it is taken and as it is put).
    double SwapAndListen(int from, int to)
    {
        const double mark = QuietMark(1.5);
        const CPoint a = WeightOn(from);
        const CPoint b = WeightOn(to);
        Workshop().Play({{a.x, a.y, 100}, {b.x, b.y, 20}});
        const double onset = OnsetAfter(mark, 1.2);
        EXPECT_GE(onset, 0.0);
        return m_Wave.Rms(onset + 0.6, onset + 0.95);
    }
};

TEST_F(CWorkshopStoreroomSoundTest, ThePansSoundOnlyWhenASwapTipsThem)
{
    ASSERT_TRUE(Workshop().OpenCloseUp("area_scales", "l3_storeroom_scales"));
    ASSERT_NE(Workshop().PuzzleAs<game::CWeightsMinigames>(), nullptr);
    // The pans start where the weights tip them: two weights of the first pan leave them there.
    EXPECT_LT(SwapAndListen(0, 1), 0.003);
    // The 19 now on place 0 swapped with the other pan's 25 tips the upper scale: 60 against 52.
    EXPECT_GT(SwapAndListen(0, 5), 0.01);
}

} // namespace
