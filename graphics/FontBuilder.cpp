/*
 * Builds a font data block from an XML font description. Parse feeds the document to the XML
 * parser with static callbacks. OnStart tags each element with its kind, OnAttribute routes font,
 * char and pair attributes to the readers, and OnEnd stores the finished char by its code. Header
 * metrics, glyph fields and pair texts build up in members across callbacks, so attribute order
 * matters: pixheight uses the paddings already read, and baseline uses the pixel height. Build
 * lays out the header, the glyph table sorted by code and one kerning run per glyph in a single
 * byte vector.
 */
#include "graphics/FontBuilder.h"

#include "core/NumberParse.h"
#include "core/TextConversion.h"
#include "core/XmlReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace mv::graphics
{

namespace
{

// Attribute names are compared lower-case, so "PixHeight" matches "pixheight".
std::string LowerCopy(const char* text, size_t length)
{
    std::string result(text, length);
    for (char& c : result)
        c = core::XmlLower(c);
    return result;
}

// Up to four C integers (0x hexadecimal, leading 0 octal) separated by white space. The first two
// keep the values given when they cannot be read, the last two become 0.
void ReadFourIntegers(const std::string& text, long values[4])
{
    // Cleared first, so a short list leaves right and bottom at 0 rather than at a caller's value.
    values[2] = 0;
    values[3] = 0;
    const char* cursor = text.c_str();
    for (int i = 0; i < 4; ++i)
    {
        char* end = nullptr;
        // Base 0 lets strtol take decimal, 0x hexadecimal or leading-0 octal, e.g. "1 2 0x10"
        // gives 1, 2, 16, 0.
        const long value = std::strtol(cursor, &end, 0);
        // Stops at the first word that does not parse, leaving later entries as they were.
        if (end == cursor)
            return;
        values[i] = value;
        cursor = end;
    }
}

uint8_t WidthToAdvance(const std::string& text)
{
    // The fraction is dropped toward zero, e.g. "7.9" gives 7 and "-1.5" gives -1.
    const double value = std::trunc(core::ParseFloat(text.c_str()));
    // Values outside the int32 range give 0, and so does NaN, which the negated comparison
    // catches.
    if (!(value > -2147483648.0 && value < 2147483648.0))
        return 0;
    // Only the low byte is kept, so 300 becomes 44 and -1 becomes 255.
    return uint8_t(int32_t(value));
}

// Differences of clamped 32-bit values are taken in 64 bits and brought back into range.
int32_t ClampToInt32(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

float Ratio(int value, int total)
{
    // A texture coordinate is a fraction of the texture size; a zero or negative size gives 0.
    return total > 0 ? float(value) / float(total) : 0.0f;
}

template <typename T> void Put(std::vector<unsigned char>& block, size_t offset, const T& record)
{
    // memcpy writes the record's bytes at any offset, whatever the alignment inside the vector.
    std::memcpy(block.data() + offset, &record, sizeof(T));
}

} // namespace

void CFontBuilder::Parse(const char* data, size_t size)
{
    // Text and the two other callbacks are null, so only element starts, attributes and ends are
    // seen.
    core::CXmlParser::Parse(data, size, this, &CFontBuilder::OnStart, &CFontBuilder::OnAttribute, nullptr,
                            &CFontBuilder::OnEnd, nullptr);
}

void CFontBuilder::OnStart(void*, core::SXmlElement* elements, int depth)
{
    core::SXmlElement& element = elements[depth];
    Element kind = Element::Other;
    if (core::XmlNameIs(element.m_Name, element.m_NameLength, "font"))
        kind = Element::Font;
    else if (core::XmlNameIs(element.m_Name, element.m_NameLength, "char"))
        kind = Element::Char;
    else if (core::XmlNameIs(element.m_Name, element.m_NameLength, "pair"))
        kind = Element::Pair;
    // The kind is kept in the element's spare slot, so the attribute and end callbacks for that
    // depth switch on it without comparing names again.
    element.m_Spare[0] = uintptr_t(kind);
}

void CFontBuilder::OnAttribute(void* user, core::SXmlElement* elements, int depth, const char* name,
                               size_t nameLength, const char* value, size_t valueLength, bool)
{
    auto* self = static_cast<CFontBuilder*>(user);
    const std::string key = LowerCopy(name, nameLength);
    const std::string text(value, valueLength);
    switch (Element(elements[depth].m_Spare[0]))
    {
    case Element::Font:
        self->ReadFontAttribute(key, text);
        break;
    case Element::Char:
        self->ReadCharAttribute(key, text);
        break;
    case Element::Pair:
        self->ReadPairAttribute(key, text);
        break;
    case Element::Other:
        break;
    }
}

void CFontBuilder::OnEnd(void* user, core::SXmlElement* elements, int depth)
{
    auto* self = static_cast<CFontBuilder*>(user);
    // A char is committed on its end tag, and a later char with the same code replaces the earlier
    // one. m_Current is not reset, so fields a char omits keep the previous char's values.
    if (Element(elements[depth].m_Spare[0]) == Element::Char)
        self->m_Glyphs[self->m_Current.m_Code] = self->m_Current;
}

void CFontBuilder::ReadFontAttribute(const std::string& key, const std::string& value)
{
    if (key == "padding")
    {
        // Left and top start from their current values, so a list whose first words do not parse
        // keeps them.
        long values[4] = {m_Header.m_PaddingLeft, m_Header.m_PaddingTop, 0, 0};
        ReadFourIntegers(value, values);
        m_Header.m_PaddingLeft = int32_t(values[0]);
        m_Header.m_PaddingTop = int32_t(values[1]);
        m_Header.m_PaddingRight = int32_t(values[2]);
        m_Header.m_PaddingBottom = int32_t(values[3]);
    }
    else if (key == "space")
        m_Header.m_Space = core::ParseInt(value.c_str());
    else if (key == "pixheight")
        m_Header.m_PixHeight = ClampToInt32(int64_t(core::ParseInt(value.c_str())) - m_Header.m_PaddingTop -
                                            m_Header.m_PaddingBottom);
    else if (key == "baseline")
        m_Header.m_Baseline = ClampToInt32(int64_t(m_Header.m_PixHeight) - core::ParseInt(value.c_str()));
    else if (key == "symbolgap")
        m_Header.m_SymbolGap = core::ParseInt(value.c_str());
    else if (key == "linegap")
        m_Header.m_LineGap = core::ParseInt(value.c_str());
    else if (key == "version")
        m_Version = core::ParseInt(value.c_str());
}

void CFontBuilder::ReadCharAttribute(const std::string& key, const std::string& value)
{
    if (key == "rect")
    {
        long values[4] = {m_Current.m_X, m_Current.m_Y, 0, 0};
        ReadFourIntegers(value, values);
        const int16_t left = int16_t(values[0]);
        const int16_t top = int16_t(values[1]);
        // Files before version 2 give the bottom row inclusive; their widths were always exact.
        const int extra = m_Version < 2 ? 1 : 0;
        m_Current.m_X = left;
        m_Current.m_Y = top;
        // The third and fourth numbers are the right and bottom edges. E.g. rect "10 20 18 31"
        // gives width 8 and height 12 before version 2, or height 11 from version 2.
        m_Current.m_Width = int16_t(int16_t(values[2]) - left);
        m_Current.m_Height = int16_t(int16_t(values[3]) - top + extra);
    }
    else if (key == "width")
        m_Current.m_Advance = WidthToAdvance(value);
    else if (key == "code")
    {
        const std::u16string code = core::Utf8ToWide(value);
        // Only the first UTF-16 unit of the text becomes the code; an empty code gives 0.
        m_Current.m_Code = code.empty() ? 0 : uint16_t(code[0]);
    }
    else if (key == "topoffset")
        m_Current.m_TopOffset = uint8_t(core::ParseInt(value.c_str()));
}

void CFontBuilder::ReadPairAttribute(const std::string& key, const std::string& value)
{
    // A pair's chars must come before its value. The value is stored under the most recent chars
    // text, which carries over to later pairs.
    if (key == "chars")
        m_RememberedChars = value;
    else if (key == "value")
        m_Pairs.emplace(m_RememberedChars, value);
}

std::map<uint16_t, std::map<uint16_t, int16_t>> CFontBuilder::CollectKerning() const
{
    std::map<uint16_t, std::map<uint16_t, int16_t>> kerning;
    for (const auto& [chars, value] : m_Pairs)
    {
        const std::u16string units = core::Utf8ToWide(chars);
        if (units.size() >= 2)
            kerning[uint16_t(units[1])][uint16_t(units[0])] = int16_t(core::ParseInt(value.c_str()));
    }
    return kerning;
}

int CFontBuilder::CountPairTexts() const
{
    int count = 0;
    for (const auto& entry : m_Pairs)
    {
        // Uses the same two-unit test as CollectKerning, so the pair area can be sized before the
        // pairs are laid out.
        if (core::Utf8ToWide(entry.first).size() >= 2)
            ++count;
    }
    return count;
}

std::vector<unsigned char> CFontBuilder::Build(int textureWidth, int textureHeight) const
{
    // Works on a copy, so Build leaves the builder unchanged and can run again.
    std::map<uint16_t, FontGlyph> glyphs = m_Glyphs;
    for (auto& [code, glyph] : glyphs)
    {
        // Pair counts are rebuilt below from the kerning map.
        glyph.m_PairCount = 0;
        glyph.m_ULeft = Ratio(glyph.m_X, textureWidth);
        glyph.m_VTop = Ratio(glyph.m_Y, textureHeight);
        glyph.m_URight = Ratio(glyph.m_X + glyph.m_Width, textureWidth);
        glyph.m_VBottom = Ratio(glyph.m_Y + glyph.m_Height, textureHeight);
    }
    FontGlyph space;
    space.m_Code = 32;
    space.m_Advance = uint8_t(m_Header.m_Space);
    // Space and line feed are always present and replace any char elements with those codes. Space
    // advances by the header's space value cut to 8 bits.
    glyphs[32] = space;
    FontGlyph lineFeed;
    lineFeed.m_Code = 10;
    glyphs[10] = lineFeed;

    const auto kerning = CollectKerning();
    // The pair area follows the glyph table directly, the layout IsFontDataValid checks.
    const size_t pairStart = FontData::kHeaderSize + glyphs.size() * FontData::kGlyphSize;
    std::vector<unsigned char> block(pairStart + size_t(CountPairTexts()) * FontData::kPairSize, 0);
    FontData header = m_Header;
    header.m_Tag = FontData::kTag;
    // The size word covers the whole block, as the check requires.
    header.m_Size = uint32_t(block.size());
    header.m_GlyphCount = uint32_t(glyphs.size());
    Put(block, 0, header);

    size_t glyphOffset = FontData::kHeaderSize;
    size_t pairOffset = pairStart;
    for (auto& [code, glyph] : glyphs)
    {
        // Every glyph gets an offset, even one without pairs; it points at the next free pair
        // slot.
        glyph.m_PairOffset = uint32_t(pairOffset);
        // Space and line feed never get kerning pairs.
        const auto found = (code == 32 || code == 10) ? kerning.end() : kerning.find(code);
        if (found != kerning.end())
        {
            // The inner map's order puts previous codes in ascending order, as the binary search
            // in GetKerning needs.
            for (const auto& [previous, adjustment] : found->second)
            {
                Put(block, pairOffset, FontKerningPair{previous, adjustment});
                pairOffset += FontData::kPairSize;
                ++glyph.m_PairCount;
            }
        }
        // Written after its pairs, so the record holds the final count and offset.
        Put(block, glyphOffset, glyph);
        glyphOffset += FontData::kGlyphSize;
    }
    return block;
}

} // namespace mv::graphics
