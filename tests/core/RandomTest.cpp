/*
 * Tests the seeded random generator: a fixed seed gives a fixed sequence that repeats on
 * reseeding, and values stay within 0..kRandMax while reaching near both ends.
 */
#include "core/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

std::vector<int> Draw(int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(mv::core::Rand());
    return values;
}

TEST(Random, SequenceIsTheClassicGeneratorForItsSeed)
{
    mv::core::SeedRand(1);
    // The expected values pin the exact sequence for seed 1, so any change to the generator's
    // arithmetic fails here.
    EXPECT_EQ(Draw(5), (std::vector<int>{16838, 5758, 10113, 17515, 31051}));
    mv::core::SeedRand(1234);
    const auto first = Draw(50);
    mv::core::SeedRand(1234);
    EXPECT_EQ(Draw(50), first);
    mv::core::SeedRand(1235);
    EXPECT_NE(Draw(50), first);
}

TEST(Random, ValuesStayInTheClassicRangeAndCoverIt)
{
    mv::core::SeedRand(42);
    int low = mv::core::kRandMax, high = 0;
    for (int value : Draw(200000))
    {
        ASSERT_GE(value, 0);
        ASSERT_LE(value, mv::core::kRandMax);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    // 200000 draws are enough to come within 100 of each end of the range.
    EXPECT_LT(low, 100);
    EXPECT_GT(high, mv::core::kRandMax - 100);
}

} // namespace
