/*
 * Tests the forward cursor over a std::list: it yields the items in list order, reports its end,
 * and stays at the end when advanced further.
 */
#include "core/ListCursor.h"

#include <gtest/gtest.h>

#include <list>

namespace
{

using mv::misc::CListCursor;

TEST(ListCursor, WalksTheListInOrderAndStopsAtItsEnd)
{
    const std::list<int> items{3, 1, 2};
    CListCursor<int> cursor(items);
    std::list<int> seen;
    for (; !cursor.AtEnd(); cursor.Advance())
        seen.push_back(cursor.Current());
    EXPECT_EQ(seen, items);
    // Advancing at the end stays there.
    EXPECT_TRUE(cursor.Advance().AtEnd());
}

TEST(ListCursor, NoListOrAnEmptyListIsAtItsEndAtOnce)
{
    const std::list<int> empty;
    EXPECT_TRUE(CListCursor<int>(empty).AtEnd());
    // A default-built cursor has no list and starts at its end.
    EXPECT_TRUE(CListCursor<int>().AtEnd());
}

} // namespace
