// The guide's chapters: where each begins, how many spreads the data gives it, and how the book turns.
#include "game/shell/hud/GuideChapters.h"
#include "core/Settings.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using game::CGuideChapters;

CGuideChapters ReadChapters(const std::string& xml)
{
    CGuideChapters chapters;
    mv::core::CSettings root;
    EXPECT_TRUE(root.LoadXmlText("<?xml version=\"1.0\"?>" + xml));
    chapters.Read(*root.GetFirstChildOrEmpty());
    return chapters;
}

TEST(GuideChaptersTest, WithoutDataEveryChapterFillsAllItsPages)
{
    const CGuideChapters chapters;
    struct SCase
    {
        int32_t page;
        int chapter;
        int32_t next;
        int32_t previous;
    };
    const SCase cases[] = {{0, 0, 1, 0},    {1, 0, 2, 0},     {9, 0, 10, 8},    {10, 1, 11, 9},
                           {60, 7, 61, 59}, {79, 10, 80, 78}, {80, 11, 81, 79}, {81, 11, -1, 80}};
    for (const SCase& test : cases)
    {
        if (test.page > 0)
        {
            EXPECT_EQ(chapters.GetChapter(test.page), test.chapter) << test.page;
            EXPECT_EQ(chapters.GetSpreadNumber(test.page), test.page);
        }
        EXPECT_EQ(chapters.GetNextPage(test.page), test.next) << test.page;
        EXPECT_EQ(chapters.GetPreviousPage(test.page), test.previous) << test.page;
        EXPECT_EQ(chapters.GetShownPage(test.page), test.page);
    }
    EXPECT_EQ(chapters.GetFirstPage(7), 55);
    EXPECT_EQ(chapters.GetTitleText(11), 1897);
}

TEST(GuideChaptersTest, AChapterWithFewerSpreadsTurnsOnToTheNextChapter)
{
    const CGuideChapters chapters =
        ReadChapters("<guide><chapter spreads='2'/><chapter spreads='1'/><chapter spreads='7'/></guide>");
    struct SCase
    {
        int32_t page;
        int32_t next;
        int32_t previous;
        int32_t shown;
        int32_t number;
    };
    const SCase cases[] = {{1, 2, 0, 1, 1},     {2, 10, 1, 2, 2},    {5, 10, 2, 2, 2},    {10, 18, 2, 10, 3},
                           {17, 18, 10, 10, 3}, {18, 19, 10, 18, 4}, {24, 25, 23, 24, 10}};
    for (const SCase& test : cases)
    {
        EXPECT_EQ(chapters.GetNextPage(test.page), test.next) << test.page;
        EXPECT_EQ(chapters.GetPreviousPage(test.page), test.previous) << test.page;
        EXPECT_EQ(chapters.GetShownPage(test.page), test.shown) << test.page;
        EXPECT_EQ(chapters.GetSpreadNumber(test.shown), test.number) << test.page;
    }
    EXPECT_EQ(chapters.GetPreviousPage(25), 24) << "the attic's chapter, not given, keeps its pages";
}

TEST(GuideChaptersTest, ACountOutsideItsChapterKeepsTheChapterWhole)
{
    mvtest::CLogCapture log;
    const CGuideChapters chapters =
        ReadChapters("<guide><chapter spreads='0'/><chapter spreads='9'/>"
                     "<chapter/><chapter spreads='x'/><chapter spreads='3'/></guide>");
    EXPECT_EQ(chapters.GetNextPage(9), 10) << "the garden keeps its nine spreads";
    EXPECT_EQ(chapters.GetNextPage(17), 18) << "the hall has only eight pages";
    EXPECT_EQ(chapters.GetNextPage(24), 25);
    EXPECT_EQ(chapters.GetNextPage(32), 33);
    EXPECT_EQ(chapters.GetNextPage(35), 43) << "the workshop's three spreads";
    EXPECT_NE(log.Text().find("Guide chapter 2 keeps its 8 spreads"), std::string::npos) << log.Text();
}

} // namespace
