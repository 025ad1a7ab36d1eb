/*
 * Keeps a source and its string-table substitution together: SetSource always recomputes the text,
 * and a raw source is substituted before comparison, null counting as empty.
 */
#include "core/LocalizedString.h"

#include "core/StringTable.h"

namespace mv::core
{

CLocalizedString::CLocalizedString(const std::u16string& source)
{
    SetSource(source);
}

void CLocalizedString::SetSource(const std::u16string& source)
{
    m_Source = source;
    m_Text = StringTable::Instance().Substitute(source);
}

bool CLocalizedString::operator==(const char16_t* source) const
{
    return m_Text == StringTable::Instance().Substitute(source ? std::u16string(source) : std::u16string());
}

} // namespace mv::core
