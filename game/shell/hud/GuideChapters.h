#pragma once

#include <cstdint>

namespace mv::core
{
class CSettingsGroup;
}

namespace game
{

// The chapters of the guide's book, in the contents' order, which is the story's: the book turns
// from a chapter's last spread to the next chapter's first. Each chapter keeps its place in the page
// numbering (its first page, which names its pictures and is what a save keeps), wherever it stands
// in the contents, and fills as many spreads from there as the game's data gives it: a chapter with
// less to say ends early, so that no spread stands blank. The numbers printed on the pages count the
// spreads the book really has, in the order it turns them.
class CGuideChapters
{
public:
    static constexpr int kCount = 12;

    // Every chapter filling all the pages up to the next chapter's first.
    CGuideChapters();

    // Takes each chapter's spreads from the elements "chapter" (attribute "spreads") of `guide`, in
    // the contents' order, and the heading of each of its spreads from their "spread" children
    // (attribute "heading", a string-table id), in order. A count that is missing, below 1 or beyond
    // the chapter's pages keeps the chapter whole, and says so in the log.
    void Read(const mv::core::CSettingsGroup& guide);

    int GetTitleText(int chapter) const;
    int32_t GetFirstPage(int chapter) const;
    // The string-table id of the heading the data gives `page`'s spread (the room it shows); 0 for
    // none.
    int GetHeadingText(int32_t page) const;
    // The chapter a content page (1 or more) belongs to; 0 below the book, the last chapter above it.
    int GetChapter(int32_t page) const;
    // The spread after `page` (the first of the book after the contents page 0); -1 after the last.
    int32_t GetNextPage(int32_t page) const;
    // The spread before `page`; 0, the contents page, before the first.
    int32_t GetPreviousPage(int32_t page) const;
    // `page` when the book has it, else the last spread of its chapter; 0 stays the contents page.
    int32_t GetShownPage(int32_t page) const;
    // 1 for the book's first spread, counting only the spreads the book has.
    int32_t GetSpreadNumber(int32_t page) const;

    static constexpr int32_t kPageCount = 81;

private:
    int32_t GetLastPage(int chapter) const;
    void ReadHeadings(const mv::core::CSettingsGroup& chapter, int index);

    int32_t m_Spreads[kCount] = {};
    // By page: 1 to 81; the contents page 0 has none.
    int m_Headings[kPageCount + 1] = {};
};

} // namespace game
