#include "game/shell/hud/GuideChapters.h"

#include "core/Log.h"
#include "core/SettingsGroup.h"

#include <algorithm>
#include <cstring>

namespace game
{

namespace
{

struct SChapter
{
    int textId;
    // The first page after the chapter's pages.
    int32_t endPage;
};

const SChapter kChapters[CGuideChapters::kCount] = {{1886, 10}, {1887, 18}, {1888, 25}, {1889, 33},
                                                    {1890, 43}, {1891, 47}, {1892, 55}, {1893, 61},
                                                    {1894, 64}, {1895, 74}, {1896, 80}, {1897, 82}};

int32_t PagesOf(int chapter)
{
    const int32_t first = chapter == 0 ? 1 : kChapters[chapter - 1].endPage;
    return kChapters[chapter].endPage - first;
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
    for (mv::core::SettingsGroupPtr element = guide.GetFirstChild(); element && chapter < kCount;
         element = element->GetNextSibling())
    {
        if (std::strcmp(element->GetName().CStr(), "chapter") != 0)
            continue;
        int spreads = 0;
        if (element->ReadInt("spreads", spreads) && spreads >= 1 && spreads <= PagesOf(chapter))
            m_Spreads[chapter] = spreads;
        else
            mv::core::CLog::Instance().Write(
                "game", 2, "Guide chapter %d keeps its %d spreads: \"%s\" given.", chapter + 1,
                m_Spreads[chapter], element->GetAttribute("spreads").c_str());
        ++chapter;
    }
}

int CGuideChapters::GetTitleText(int chapter) const
{
    return kChapters[chapter].textId;
}

int32_t CGuideChapters::GetFirstPage(int chapter) const
{
    return chapter == 0 ? 1 : kChapters[chapter - 1].endPage;
}

int32_t CGuideChapters::GetLastPage(int chapter) const
{
    return GetFirstPage(chapter) + m_Spreads[chapter] - 1;
}

int CGuideChapters::GetChapter(int32_t page) const
{
    int chapter = 0;
    while (chapter < kCount - 1 && kChapters[chapter].endPage <= page)
        ++chapter;
    return chapter;
}

int32_t CGuideChapters::GetNextPage(int32_t page) const
{
    if (page < GetFirstPage(0))
        return GetFirstPage(0);
    const int chapter = GetChapter(page);
    if (page < GetLastPage(chapter))
        return page + 1;
    return chapter + 1 < kCount ? GetFirstPage(chapter + 1) : -1;
}

int32_t CGuideChapters::GetPreviousPage(int32_t page) const
{
    if (page <= GetFirstPage(0))
        return 0;
    const int chapter = GetChapter(page);
    if (page > GetFirstPage(chapter))
        return std::min(page - 1, GetLastPage(chapter));
    return GetLastPage(chapter - 1);
}

int32_t CGuideChapters::GetShownPage(int32_t page) const
{
    if (page < GetFirstPage(0))
        return 0;
    return std::min(page, GetLastPage(GetChapter(page)));
}

int32_t CGuideChapters::GetSpreadNumber(int32_t page) const
{
    const int chapter = GetChapter(page);
    int32_t number = page - GetFirstPage(chapter) + 1;
    for (int before = 0; before < chapter; ++before)
        number += m_Spreads[before];
    return number;
}

} // namespace game
