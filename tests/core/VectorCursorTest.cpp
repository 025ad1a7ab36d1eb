/*
 * Tests a forward cursor over a vector: it is at its end at once for an empty or absent vector, it
 * walks the items in order, Advance returns the cursor for chaining, and Next steps while
 * returning a copy of the cursor from before the step.
 */
#include "core/VectorCursor.h"

#include <gtest/gtest.h>

namespace
{

using mv::misc::CVectorCursor;

TEST(VectorCursor, EmptyVectorOrNoVectorIsAtItsEndAtOnce)
{
    const std::vector<int> empty;
    EXPECT_TRUE(CVectorCursor<int>(empty).AtEnd());
    EXPECT_TRUE(CVectorCursor<int>().AtEnd());
}

TEST(VectorCursor, WalksInOrderAndNextReturnsTheCursorAsItWas)
{
    const std::vector<int> items{4, 5, 6};
    CVectorCursor<int> cursor(items);
    std::vector<int> seen;
    for (; !cursor.AtEnd(); cursor.Advance())
        seen.push_back(cursor.Current());
    EXPECT_EQ(seen, items);

    CVectorCursor<int> walker(items);
    walker.Advance().Advance();
    const CVectorCursor<int> copy(walker);
    const CVectorCursor<int> before = walker.Next();
    EXPECT_EQ(before.Current(), 6);
    EXPECT_TRUE(walker.AtEnd());
    EXPECT_EQ(copy.Current(), 6);
    // Advancing at the end keeps the cursor at its end.
    walker.Advance();
    EXPECT_TRUE(walker.AtEnd());
}

} // namespace
