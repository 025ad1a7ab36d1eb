#pragma once

#include <string>

namespace mv::core
{

// A text that may hold string-table references: the source as written and the text resolved
// through the string table (labels, tool tips, text objects).
class CLocalizedString
{
public:
    CLocalizedString() = default;
    explicit CLocalizedString(const std::u16string& source);
    CLocalizedString(const CLocalizedString& other) = default;
    CLocalizedString& operator=(const CLocalizedString& other) = default;
    ~CLocalizedString() = default;

    // Stores a new source and resolves it.
    void SetSource(const std::u16string& source);
    // Stores an already resolved text; the source stays as it was.
    void SetText(const std::u16string& text) { m_Text = text; }
    const char16_t* CStr() const { return m_Text.c_str(); }

    bool operator==(const CLocalizedString& other) const { return m_Text == other.m_Text; }
    // `source` is resolved before the comparison.
    bool operator==(const char16_t* source) const;

private:
    std::u16string m_Source;
    std::u16string m_Text;
};

} // namespace mv::core
