// The guide's chapters: where each begins, how many spreads the data gives it, and how the book turns.
#include "game/shell/hud/GuideChapters.h"
#include "core/Settings.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using game::CGuideChapters;

CGuideChapters ReadChapters(const std::string& xml)
{
    // Returned by value after Read. If parsing fails, the EXPECT records it and an empty group is
    // read.
    CGuideChapters chapters;
    mv::core::CSettings root;
    EXPECT_TRUE(root.LoadXmlText("<?xml version=\"1.0\"?>" + xml));
    chapters.Read(*root.GetFirstChildOrEmpty());
    return chapters;
}

TEST(GuideChaptersTest, WithoutDataEveryChapterFillsAllItsPages)
{
    // A default-built object, never given data.
    const CGuideChapters chapters;
    struct SCase
    {
        int32_t page;
        int chapter;
        int32_t next;
        int32_t previous;
    };
    // Each case is a page, its chapter, and the pages that next and previous lead to. Example:
    // page 60 in chapter 6 turns on to 33, the workshop hall's first page, and 33 turns back to
    // 60. Page 81 has no next page and gives -1.
    const SCase cases[] = {{0, 0, 1, 0},     {1, 0, 2, 0},    {9, 0, 10, 8},    {10, 1, 11, 9},
                           {60, 6, 33, 59},  {42, 7, 61, 41}, {79, 10, 80, 78}, {80, 11, 81, 79},
                           {81, 11, -1, 80}, {32, 3, 43, 31}, {43, 4, 44, 32},  {33, 7, 34, 60}};
    for (const SCase& test : cases)
    {
        // Page 0 is left out of the chapter check, but its turns and shown page are still checked.
        if (test.page > 0)
            EXPECT_EQ(chapters.GetChapter(test.page), test.chapter) << test.page;
        EXPECT_EQ(chapters.GetNextPage(test.page), test.next) << test.page;
        EXPECT_EQ(chapters.GetPreviousPage(test.page), test.previous) << test.page;
        EXPECT_EQ(chapters.GetShownPage(test.page), test.page);
    }
    EXPECT_EQ(chapters.GetSpreadNumber(60), 60 - 10) << "level 2's spreads come before the workshop hall's";
    // Page 33 is numbered 51, right after page 60's 50.
    EXPECT_EQ(chapters.GetSpreadNumber(33), 51);
    EXPECT_EQ(chapters.GetFirstPage(7), 33);
    EXPECT_EQ(chapters.GetTitleText(11), 1897);
}

// The contents and the turning pages follow the story: level 1's four chapters, level 2's toolbox,
// yard and shed, then level 3's workshop hall with a spread for the hall and one for each room, and
// after them the chapters that open with the story finished. Each spread's number follows the last.
TEST(GuideChaptersTest, TheChaptersFollowTheStory)
{
    // Twelve chapters, each of one spread except the eighth, which has ten.
    const CGuideChapters chapters = ReadChapters(
        "<guide><chapter spreads='1'/><chapter spreads='1'/><chapter spreads='1'/>"
        "<chapter spreads='1'/><chapter spreads='1'/><chapter spreads='1'/><chapter spreads='1'/>"
        "<chapter spreads='10'/><chapter spreads='1'/><chapter spreads='1'/><chapter spreads='1'/>"
        "<chapter spreads='1'/></guide>");
    struct SChapter
    {
        int32_t firstPage;
        int titleText;
    };
    const SChapter story[] = {{1, 1886},  {10, 1887}, {18, 1888}, {25, 1889}, {43, 1891}, {47, 1892},
                              {55, 1893}, {33, 1890}, {61, 1894}, {64, 1895}, {74, 1896}, {80, 1897}};
    std::vector<int32_t> turned;
    // Starts from page 0 and stops as soon as GetNextPage gives a page not above 0.
    for (int32_t page = chapters.GetNextPage(0); page > 0; page = chapters.GetNextPage(page))
    {
        // Spread numbers count the turned spreads from 1, so the walk's order is the numbering's
        // order.
        EXPECT_EQ(chapters.GetSpreadNumber(page), int32_t(turned.size()) + 1) << page;
        turned.push_back(page);
    }
    // One page for each one-spread chapter, and pages 33 to 42 for the hall's ten.
    const std::vector<int32_t> expected = {1,  10, 18, 25, 43, 47, 55, 33, 34, 35, 36,
                                           37, 38, 39, 40, 41, 42, 61, 64, 74, 80};
    EXPECT_EQ(turned, expected);
    for (int chapter = 0; chapter < CGuideChapters::kCount; ++chapter)
    {
        EXPECT_EQ(chapters.GetFirstPage(chapter), story[chapter].firstPage) << chapter;
        EXPECT_EQ(chapters.GetTitleText(chapter), story[chapter].titleText) << chapter;
        EXPECT_EQ(chapters.GetChapter(story[chapter].firstPage), chapter);
    }
    // Walks back from the last turned page, stopping at index 1, whose predecessor is page 1.
    for (size_t back = turned.size() - 1; back > 0; --back)
        EXPECT_EQ(chapters.GetPreviousPage(turned[back]), turned[back - 1]) << turned[back];
}

// A chapter's spreads take their headings in order; a spread beyond its chapter's count takes none.
TEST(GuideChaptersTest, EachSpreadTakesItsHeading)
{
    // The first chapter lists three spread elements but counts two, so heading 7 is dropped. The
    // second chapter's one spread element covers only page 10.
    const CGuideChapters chapters =
        ReadChapters("<guide><chapter spreads='2'><spread heading='1961'/><spread/><spread heading='7'/>"
                     "</chapter><chapter spreads='8'><spread heading='1962'/></chapter></guide>");
    EXPECT_EQ(chapters.GetHeadingText(1), 1961);
    EXPECT_EQ(chapters.GetHeadingText(2), 0) << "a spread element without a heading";
    EXPECT_EQ(chapters.GetHeadingText(3), 0) << "the chapter has two spreads";
    EXPECT_EQ(chapters.GetHeadingText(10), 1962);
    EXPECT_EQ(chapters.GetHeadingText(11), 0);
    // Page 0 and page 82 lie outside every chapter and have no heading.
    EXPECT_EQ(chapters.GetHeadingText(0), 0);
    EXPECT_EQ(chapters.GetHeadingText(82), 0);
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
    // A page past its chapter's count is shown as the chapter's last given spread and turns like
    // it. Example: the garden keeps pages 1 and 2, so page 5 is shown as 2, numbered 2, turns on
    // to 10 and back to 2. Page 24 is numbered 2 + 1 + 7 = 10.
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
    // Captures the log to find the warning for a count that cannot be used.
    mvtest::CLogCapture log;
    const CGuideChapters chapters =
        ReadChapters("<guide><chapter spreads='0'/><chapter spreads='9'/>"
                     "<chapter/><chapter spreads='x'/><chapter spreads='3'/></guide>");
    EXPECT_EQ(chapters.GetNextPage(9), 10) << "the garden keeps its nine spreads";
    EXPECT_EQ(chapters.GetNextPage(17), 18) << "the hall has only eight pages";
    EXPECT_EQ(chapters.GetNextPage(24), 25);
    EXPECT_EQ(chapters.GetNextPage(32), 43) << "the attic turns on to level 2's toolbox";
    EXPECT_EQ(chapters.GetNextPage(45), 47) << "the toolbox's three spreads";
    // The whole captured log is streamed when the warning is not found.
    EXPECT_NE(log.Text().find("Guide chapter 2 keeps its 8 spreads"), std::string::npos) << log.Text();
}

} // namespace
