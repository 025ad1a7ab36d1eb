#pragma once

#include <cstdint>

namespace mv::core
{
class CSettingsGroup;
}

namespace game
{

// The chapters of the guide's book. Each chapter keeps its place in the page numbering (its first
// page, which names its pictures and is what a save keeps), and fills as many spreads from there as
// the game's data gives it: a chapter with less to say ends early, and the book turns from its last
// spread to the next chapter's first, so that no spread stands blank. The numbers printed on the
// pages count the spreads the book really has.
class CGuideChapters
{
public:
    static constexpr int kCount = 12;

    // Every chapter filling all the pages up to the next chapter's first.
    CGuideChapters();

    // Takes each chapter's spreads from the elements "chapter" (attribute "spreads") of `guide`, in
    // the contents' order. A count that is missing, below 1 or beyond the chapter's pages keeps the
    // chapter whole, and says so in the log.
    void Read(const mv::core::CSettingsGroup& guide);

    int GetTitleText(int chapter) const;
    int32_t GetFirstPage(int chapter) const;
    // The chapter a content page (1 or more) belongs to.
    int GetChapter(int32_t page) const;
    // The spread after `page` (the first of the book after the contents page 0); -1 after the last.
    int32_t GetNextPage(int32_t page) const;
    // The spread before `page`; 0, the contents page, before the first.
    int32_t GetPreviousPage(int32_t page) const;
    // `page` when the book has it, else the last spread of its chapter; 0 stays the contents page.
    int32_t GetShownPage(int32_t page) const;
    // 1 for the book's first spread, counting only the spreads the book has.
    int32_t GetSpreadNumber(int32_t page) const;

private:
    int32_t GetLastPage(int chapter) const;

    int32_t m_Spreads[kCount] = {};
};

} // namespace game
