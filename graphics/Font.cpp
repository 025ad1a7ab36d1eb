/*
 * Checks font data blocks and answers glyph and layout queries on them in place. IsFontDataValid
 * requires the tag and an exact size word. The glyph table must fit and be strictly ascending by
 * code. Each glyph's kerning run must lie in the pair area, be 4-byte aligned and be strictly
 * ascending by previous code. These orderings are what let FindGlyph and GetKerning binary-search
 * the block. CFont copies the header metrics on SetData and reads glyphs and pairs straight from
 * the block.
 */
#include "graphics/Font.h"

#include "core/Scalar.h"
#include "graphics/ImageDecoder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

namespace mv::graphics
{

// The block's records are read in place, so the in-memory layout must be the file's.
static_assert(std::endian::native == std::endian::little);
// A font's metrics are bounded by the texture that holds its pictures.
static_assert(FontData::kMaxMetric == misc::imagelib::kMaxImageSide);

namespace
{

// The glyph table starts right after the 48-byte header.
const FontGlyph* GlyphsOf(const FontData* data)
{
    return reinterpret_cast<const FontGlyph*>(reinterpret_cast<const unsigned char*>(data) +
                                              FontData::kHeaderSize);
}

// Index of the record whose key equals `code`, or -1; `key(i)` gives the key of record i.
template <typename KeyOf> int BinarySearch(int count, uint16_t code, KeyOf key)
{
    // Bounds are inclusive. An empty run gives hi = -1, so the loop is skipped and -1 is returned.
    // Keys must be strictly ascending.
    int lo = 0;
    int hi = count - 1;
    while (lo <= hi)
    {
        const int mid = (lo + hi) / 2;
        const uint16_t found = key(mid);
        if (found == code)
            return mid;
        if (code < found)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}

bool ArePairsValid(const unsigned char* bytes, const FontGlyph& glyph, size_t pairStart, size_t size)
{
    if (glyph.m_PairCount == 0)
        return true;
    const uint64_t begin = glyph.m_PairOffset;
    // Computed in 64 bits so a huge count cannot wrap below size, e.g. offset 100 with 3 pairs
    // ends at 112.
    const uint64_t end = begin + uint64_t(glyph.m_PairCount) * FontData::kPairSize;
    // The run must start at or after the end of the glyph table, end inside the block and sit on a
    // 4-byte boundary. With the block's own 4-byte alignment, each pair then reads aligned.
    if (begin < pairStart || end > size || begin % FontData::kPairSize != 0)
        return false;
    const auto* pairs = reinterpret_cast<const FontKerningPair*>(bytes + begin);
    // Strictly ascending previous codes, so duplicates are rejected too.
    for (uint32_t i = 1; i < glyph.m_PairCount; ++i)
    {
        if (pairs[i - 1].m_Previous >= pairs[i].m_Previous)
            return false;
    }
    return true;
}

} // namespace

bool IsFontDataValid(const void* block, size_t size)
{
    // 4-byte alignment lets the 32-bit header fields and the glyph floats be read through the
    // struct pointers.
    if (!block || size < FontData::kHeaderSize || reinterpret_cast<uintptr_t>(block) % 4 != 0)
        return false;
    const auto* data = static_cast<const FontData*>(block);
    // The size word must equal the buffer length exactly, not merely fit inside it.
    if (data->m_Tag != FontData::kTag || data->m_Size != size)
        return false;
    // 64 bits keeps a large glyph count from wrapping, e.g. 10 glyphs put the pair area at 48 +
    // 360 = 408.
    const uint64_t pairStart = FontData::kHeaderSize + uint64_t(data->m_GlyphCount) * FontData::kGlyphSize;
    if (pairStart > size)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(block);
    const FontGlyph* glyphs = GlyphsOf(data);
    for (uint32_t i = 0; i < data->m_GlyphCount; ++i)
    {
        // Strictly ascending codes forbid duplicates, which the binary search needs.
        if (i > 0 && glyphs[i - 1].m_Code >= glyphs[i].m_Code)
            return false;
        if (!ArePairsValid(bytes, glyphs[i], size_t(pairStart), size))
            return false;
    }
    return true;
}

const char* FindMetricOutOfRange(const FontData& data, int32_t& value)
{
    const struct
    {
        const char* name;
        int32_t value;
    } metrics[] = {{"pixel height", data.m_PixHeight},
                   {"space", data.m_Space},
                   {"line gap", data.m_LineGap},
                   {"symbol gap", data.m_SymbolGap},
                   {"baseline", data.m_Baseline},
                   {"left padding", data.m_PaddingLeft},
                   {"right padding", data.m_PaddingRight},
                   {"top padding", data.m_PaddingTop},
                   {"bottom padding", data.m_PaddingBottom}};
    for (const auto& metric : metrics)
    {
        // The bound is symmetric, so negative values such as a negative padding pass down to
        // -kMaxMetric.
        if (metric.value < -FontData::kMaxMetric || metric.value > FontData::kMaxMetric)
        {
            // Only the first offender in this table's order is reported.
            value = metric.value;
            return metric.name;
        }
    }
    return nullptr;
}

const FontGlyph* CFont::FindGlyph(uint16_t code) const
{
    const FontGlyph* glyphs = GetGlyphTable();
    if (!glyphs)
        return nullptr;
    const int index =
        BinarySearch(int(m_Data->m_GlyphCount), code, [glyphs](int i) { return glyphs[i].m_Code; });
    return index < 0 ? nullptr : &glyphs[index];
}

int CFont::GetKerning(const FontGlyph& glyph, uint16_t previous) const
{
    // No pairs means no adjustment. The run's offset counts from the start of the block.
    if (!m_Data || glyph.m_PairCount == 0)
        return 0;
    const auto* pairs = reinterpret_cast<const FontKerningPair*>(
        reinterpret_cast<const unsigned char*>(m_Data) + glyph.m_PairOffset);
    const int index =
        BinarySearch(int(glyph.m_PairCount), previous, [pairs](int i) { return pairs[i].m_Previous; });
    return index < 0 ? 0 : pairs[index].m_Adjustment;
}

const FontGlyph* CFont::GetGlyphTable() const
{
    return m_Data ? GlyphsOf(m_Data) : nullptr;
}

int CFont::GetTextWidth(const std::u16string& text) const
{
    // Summed in double so many large advances cannot overflow before the final clamp.
    double width = 0;
    uint16_t previous = 0;
    for (char16_t c : text)
    {
        const uint16_t code = uint16_t(c);
        if (const FontGlyph* glyph = FindGlyph(code))
            width += double(glyph->m_Advance) + m_SymbolGap + GetKerning(*glyph, previous);
        previous = code;
    }
    return int(std::clamp<double>(width, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int CFont::GetUnderlineRow() const
{
    // Glyph pictures carry their top padding, so the drawn baseline lies that much lower.
    const int64_t baselineRow = int64_t(m_Baseline) + m_PaddingTop;
    // Descent is the part of the pixel height below the baseline, never negative. E.g. height 30,
    // baseline 24 and top padding 2 give baseline row 26 and descent 6, so the underline is at 26
    // + max(1, 2) = 28.
    const int64_t descent = std::max<int64_t>(0, int64_t(m_PixHeight) - m_Baseline);
    // The underline stays at least one row below the baseline, even for a font with no descent.
    return core::ClampToInt(baselineRow + std::max<int64_t>(1, descent / 3));
}

int CFont::GetStrikethroughRow() const
{
    const int64_t baselineRow = int64_t(m_Baseline) + m_PaddingTop;
    const FontGlyph* x = FindGlyph(u'x');
    // Uses the top of the x picture when it lies above the baseline, otherwise half the baseline.
    // E.g. baseline 24, x top offset 12 and top padding 2 give x height 12 and strike row 26 - 6 =
    // 20.
    const int64_t xHeight =
        x && x->m_TopOffset < m_Baseline ? int64_t(m_Baseline) - x->m_TopOffset : int64_t(m_Baseline) / 2;
    // Halving with +1 rounds half up, e.g. an x height of 13 moves up 7 rows.
    return core::ClampToInt(baselineRow - (xHeight + 1) / 2);
}

void CFont::SetData(const FontData* data)
{
    // A null block clears only the pointer. The copied metrics stay, while glyph queries then give
    // null or 0.
    m_Data = data;
    if (!data)
        return;
    m_PixHeight = data->m_PixHeight;
    m_Space = data->m_Space;
    m_LineGap = data->m_LineGap;
    m_SymbolGap = data->m_SymbolGap;
    m_Baseline = data->m_Baseline;
    m_PaddingLeft = data->m_PaddingLeft;
    m_PaddingRight = data->m_PaddingRight;
    m_PaddingTop = data->m_PaddingTop;
    m_PaddingBottom = data->m_PaddingBottom;
}

} // namespace mv::graphics
