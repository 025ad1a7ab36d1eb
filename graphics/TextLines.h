#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mv::graphics
{

class CFont;
struct FontData;

// Where one text breaks into lines in one font, with one set of text flags, in a rectangle of one
// width: what every walk of that text would measure again. Kept by what draws the same text frame
// after frame; the text render makes the lines again as soon as the text, the font (or its data,
// which a reload replaces), the flags or the width differ from those they were made for.
class CTextLines
{
public:
    // One line as the text render breaks it: its first character, its length, its width and its
    // white-space count plus one, and whether a line feed or wrapping ended it or the text did.
    struct SLine
    {
        uint32_t start = 0;
        uint32_t length = 0;
        int32_t width = 0;
        uint32_t spaces = 0;
        int result = 0;
    };

    bool IsFor(const CFont& font, const char16_t* text, uint32_t length, uint32_t flags, int32_t width) const;
    // Forgets the lines: the next ones are for this text, font, flags and width.
    void Restart(const CFont& font, const char16_t* text, uint32_t length, uint32_t flags, int32_t width);
    void Add(const SLine& line) { m_Lines.push_back(line); }
    // The line starting `start` characters into the text; null when no line starts there.
    const SLine* Find(uint32_t start) const;
    size_t GetCount() const { return m_Lines.size(); }

private:
    const CFont* m_Font = nullptr;
    const FontData* m_Data = nullptr;
    std::u16string m_Text;
    uint32_t m_Flags = 0;
    int32_t m_Width = 0;
    std::vector<SLine> m_Lines;
};

} // namespace mv::graphics
