/*
 * Caches the line breaks of one text and tells whether a cache still matches a request. Lines are
 * appended in order of their start and looked up by binary search.
 */
#include "graphics/TextLines.h"

#include "graphics/Font.h"

#include <algorithm>

namespace mv::graphics
{

bool CTextLines::IsFor(const CFont& font, const char16_t* text, uint32_t length, uint32_t flags,
                       int32_t width) const
{
    // The text is compared by content and the font data by pointer, so equal text in another
    // buffer still matches.
    return m_Font == &font && m_Data == font.GetData() && m_Flags == flags && m_Width == width &&
           m_Text.compare(0, std::u16string::npos, text, length) == 0;
}

void CTextLines::Restart(const CFont& font, const char16_t* text, uint32_t length, uint32_t flags,
                         int32_t width)
{
    m_Font = &font;
    m_Data = font.GetData();
    m_Text.assign(text, length);
    m_Flags = flags;
    m_Width = width;
    m_Lines.clear();
}

const CTextLines::SLine* CTextLines::Find(uint32_t start) const
{
    // Binary search needs the lines in rising start order, which UseLines gives by appending them
    // in sequence.
    const auto line = std::lower_bound(m_Lines.begin(), m_Lines.end(), start,
                                       [](const SLine& each, uint32_t at) { return each.start < at; });
    return line != m_Lines.end() && line->start == start ? &*line : nullptr;
}

} // namespace mv::graphics
