/*
 * Holds the guide book's chapter table, giving each chapter's title text, fixed first page and
 * page capacity in contents order, and the number of spreads each chapter fills according to the
 * data. The constructor fills every chapter to capacity; Read narrows the counts and collects
 * headings by page. The lookups map a page to its chapter, to its neighbours in turning order and
 * to its printed spread number. Pages past a chapter's spread count still map to that chapter but
 * are skipped when turning.
 */
#include "game/shell/hud/GuideChapters.h"

#include "core/Log.h"
#include "core/SettingsGroup.h"

#include <algorithm>
#include <cstring>

namespace game
{

namespace
{

// A chapter's string-table title, its first page in the book's numbering, and the pages it can
// fill at most.
struct SChapter
{
    int textId;
    int32_t firstPage;
    int32_t pages;
};

// As the story goes: level 1's garden, hall, cabinet and attic; level 2's toolbox, yard and shed;
// level 3's workshop hall and its rooms (whose pages come before level 2's: the book's numbering is
// older than the story's order); then the chapters that open after the story.
const SChapter kChapters[CGuideChapters::kCount] = {
    {1886, 1, 9},  {1887, 10, 8},  {1888, 18, 7}, {1889, 25, 8},  {1891, 43, 4}, {1892, 47, 8},
    {1893, 55, 6}, {1890, 33, 10}, {1894, 61, 3}, {1895, 64, 10}, {1896, 74, 6}, {1897, 80, 2}};

// Example: chapter 3 covers pages 25 to 32, chapter 4 starts at 43, and pages 33 to 42 belong to
// chapter 7, which comes later in the contents.
int32_t PagesOf(int chapter)
{
    return kChapters[chapter].pages;
}

} // namespace

CGuideChapters::CGuideChapters()
{
    for (int chapter = 0; chapter < kCount; ++chapter)
        m_Spreads[chapter] = PagesOf(chapter);
}

void CGuideChapters::Read(const mv::core::CSettingsGroup& guide)
{
    int chapter = 0;
    // Only the first twelve "chapter" elements count; other elements are skipped without advancing
    // the chapter.
    for (mv::core::SettingsGroupPtr element = guide.GetFirstChild(); element && chapter < kCount;
         element = element->GetNextSibling())
    {
        if (std::strcmp(element->GetName().CStr(), "chapter") != 0)
            continue;
        int spreads = 0;
        // The count must parse and lie between 1 and the chapter's capacity; for the first
        // chapter, 1 to 9.
        if (element->ReadInt("spreads", spreads) && spreads >= 1 && spreads <= PagesOf(chapter))
            m_Spreads[chapter] = spreads;
        else
            mv::core::CLog::Instance().Write(
                "game", 2, "Guide chapter %d keeps its %d spreads: \"%s\" given.", chapter + 1,
                m_Spreads[chapter], element->GetAttribute("spreads").c_str());
        // Headings are read even when the count was refused.
        ReadHeadings(*element, chapter);
        ++chapter;
    }
}

void CGuideChapters::ReadHeadings(const mv::core::CSettingsGroup& chapter, int index)
{
    int32_t page = GetFirstPage(index);
    // Spreads beyond the chapter's accepted count are ignored; a heading that is missing or not
    // positive leaves 0 but still uses up its page.
    for (mv::core::SettingsGroupPtr spread = chapter.GetFirstChild(); spread && page <= GetLastPage(index);
         spread = spread->GetNextSibling())
    {
        if (std::strcmp(spread->GetName().CStr(), "spread") != 0)
            continue;
        int heading = 0;
        if (spread->ReadInt("heading", heading) && heading > 0)
            m_Headings[page] = heading;
        ++page;
    }
}

int CGuideChapters::GetHeadingText(int32_t page) const
{
    // Pages outside 1 to 81 have no heading.
    return page >= 1 && page <= kPageCount ? m_Headings[page] : 0;
}

int CGuideChapters::GetTitleText(int chapter) const
{
    return kChapters[chapter].textId;
}

int32_t CGuideChapters::GetFirstPage(int chapter) const
{
    return kChapters[chapter].firstPage;
}

int32_t CGuideChapters::GetLastPage(int chapter) const
{
    return GetFirstPage(chapter) + m_Spreads[chapter] - 1;
}

int CGuideChapters::GetChapter(int32_t page) const
{
    for (int chapter = 0; chapter < kCount; ++chapter)
    {
        // Uses the full capacity, not the spread count, so a page cut off by the data still maps
        // to its own chapter, which GetShownPage and GetPreviousPage rely on.
        if (page >= kChapters[chapter].firstPage && page < kChapters[chapter].firstPage + PagesOf(chapter))
            return chapter;
    }
    // Below 1 gives chapter 0; above the book (page 82 or more) gives the last chapter.
    return page < 1 ? 0 : kCount - 1;
}

int32_t CGuideChapters::GetNextPage(int32_t page) const
{
    if (page < 1)
        return GetFirstPage(0);
    const int chapter = GetChapter(page);
    // Example: with the first chapter cut to 5 spreads, GetNextPage(5) skips pages 6 to 9 and
    // returns 10.
    if (page < GetLastPage(chapter))
        return page + 1;
    // After the last chapter (pages 80 and 81 when full) there is no next spread.
    return chapter + 1 < kCount ? GetFirstPage(chapter + 1) : -1;
}

int32_t CGuideChapters::GetPreviousPage(int32_t page) const
{
    if (page < 1)
        return 0;
    const int chapter = GetChapter(page);
    // The min covers a page past the last spread: with 5 spreads, page 9 turns back to 5.
    if (page > GetFirstPage(chapter))
        return std::min(page - 1, GetLastPage(chapter));
    // From a chapter's first page the book turns to the previous chapter's last spread; page 43
    // goes to 32 while chapter 3 is full.
    return chapter == 0 ? 0 : GetLastPage(chapter - 1);
}

int32_t CGuideChapters::GetShownPage(int32_t page) const
{
    if (page < 1)
        return 0;
    // Clamps a page cut off by the data to the last spread of its chapter.
    return std::min(page, GetLastPage(GetChapter(page)));
}

int32_t CGuideChapters::GetSpreadNumber(int32_t page) const
{
    const int chapter = GetChapter(page);
    // Example: page 44 in chapter 4 is its second spread; with chapters 0 to 3 full (9, 8, 7 and 8
    // spreads) the number is 2 + 32 = 34.
    int32_t number = page - GetFirstPage(chapter) + 1;
    for (int before = 0; before < chapter; ++before)
        number += m_Spreads[before];
    return number;
}

} // namespace game
