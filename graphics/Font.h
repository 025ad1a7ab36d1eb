#pragma once

#include "core/Color.h"
#include "core/FixedString.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace mv::graphics
{

class CTexture;

// One character of a font data block (36 bytes, little-endian, the same bytes in the ".bindump"
// file and in memory).
struct FontGlyph
{
    uint16_t m_Code = 0;
    uint8_t m_Advance = 0;
    // From the top of the line to the top of the picture.
    uint8_t m_TopOffset = 0;
    // The picture in the texture, pixels.
    int16_t m_X = 0;
    int16_t m_Y = 0;
    int16_t m_Width = 0;
    int16_t m_Height = 0;
    float m_ULeft = 0;
    float m_VTop = 0;
    float m_URight = 0;
    float m_VBottom = 0;
    uint32_t m_PairCount = 0;
    // Of the first kerning pair, from the start of the block.
    uint32_t m_PairOffset = 0;
};

// The adjustment added to a glyph's advance when it follows `m_Previous`.
struct FontKerningPair
{
    uint16_t m_Previous = 0;
    int16_t m_Adjustment = 0;
};

// Header of a font data block; the glyph table (ascending by code) follows it, then the kerning
// pairs, one run per glyph.
struct FontData
{
    static constexpr uint32_t kTag = 0x02544E46; // "FNT" and version 2
    static constexpr uint32_t kHeaderSize = 48;
    static constexpr uint32_t kGlyphSize = 36;
    static constexpr uint32_t kPairSize = 4;
    // The largest magnitude of a header metric (pixel height, space, gaps, baseline, paddings). A
    // font's pictures lie in one texture and no texture is larger than the largest image the
    // decoders accept (16384 pixels a side), so no font drawn from one has a metric beyond it; within
    // it the sums the text layout and its callers form stay far inside the int range.
    static constexpr int32_t kMaxMetric = 16384;

    uint32_t m_Tag = kTag;
    uint32_t m_Size = 0;
    int32_t m_PixHeight = 0;
    int32_t m_Space = 0;
    int32_t m_LineGap = 0;
    int32_t m_SymbolGap = 0;
    int32_t m_Baseline = 0;
    int32_t m_PaddingLeft = 0;
    int32_t m_PaddingRight = 0;
    int32_t m_PaddingTop = 0;
    int32_t m_PaddingBottom = 0;
    uint32_t m_GlyphCount = 0;
};

static_assert(sizeof(FontGlyph) == FontData::kGlyphSize);
static_assert(sizeof(FontKerningPair) == FontData::kPairSize);
static_assert(sizeof(FontData) == FontData::kHeaderSize);

// True when `size` bytes at `block` form a whole font data block: tag, size word equal to `size`,
// glyph table inside the block and ascending, every glyph's pairs inside the pair area and aligned.
// `block` must be 4-byte aligned.
bool IsFontDataValid(const void* block, size_t size);
// The name of the first header metric beyond +-FontData::kMaxMetric ("pixel height", "line
// gap"...), its value in `value`; null when every metric is within. Kept apart from the check of
// structure, which every block the font builder makes passes, whatever numbers its file held.
const char* FindMetricOutOfRange(const FontData& data, int32_t& value);

// A bitmap font: the shared data block with the glyphs, the declaration's name and colour, and the
// texture that holds the pictures. A plain record copied by value into the font manager.
class CFont
{
public:
    CFont() = default;

    // The glyph of `code`, or null.
    const FontGlyph* FindGlyph(uint16_t code) const;
    // The glyph's adjustment after `previous`, or 0.
    int GetKerning(const FontGlyph& glyph, uint16_t previous) const;
    // The first glyph record (null without data) and the number of records.
    const FontGlyph* GetGlyphTable() const;
    uint32_t GetGlyphCount() const { return m_Data ? m_Data->m_GlyphCount : 0; }
    // Sum of advance + symbol gap + kerning after the previous character over the characters that
    // have a glyph; the previous character is the one before in the text, glyph or not. Saturates
    // at the int range.
    int GetTextWidth(const std::u16string& text) const;

    // Rows below the top of a line where text decorations go: the underline just below the baseline,
    // a little lower for larger fonts; the strike-through line across the middle of the lower-case
    // letters (the height of "x", or half the baseline without one).
    int GetUnderlineRow() const;
    int GetStrikethroughRow() const;

    // Takes the block (owned elsewhere, living as long as the font) and copies its metrics.
    void SetData(const FontData* data);
    const FontData* GetData() const { return m_Data; }

    void SetName(const char* name) { m_Name = name; }
    const core::CFixedString& GetName() const { return m_Name; }
    void SetColor(const core::CColor& color) { m_Color = color; }
    const core::CColor& GetColor() const { return m_Color; }
    void SetTexture(CTexture* texture) { m_Texture = texture; }
    CTexture* GetTexture() const { return m_Texture; }

    int GetPixHeight() const { return m_PixHeight; }
    int GetSpace() const { return m_Space; }
    int GetLineGap() const { return m_LineGap; }
    int GetSymbolGap() const { return m_SymbolGap; }
    int GetBaseline() const { return m_Baseline; }
    int GetPaddingLeft() const { return m_PaddingLeft; }
    int GetPaddingRight() const { return m_PaddingRight; }
    int GetPaddingTop() const { return m_PaddingTop; }
    int GetPaddingBottom() const { return m_PaddingBottom; }

private:
    const FontData* m_Data = nullptr;
    core::CFixedString m_Name;
    core::CColor m_Color;
    CTexture* m_Texture = nullptr;
    int m_PixHeight = 0;
    int m_Space = 0;
    int m_LineGap = 0;
    int m_SymbolGap = 0;
    int m_Baseline = 0;
    int m_PaddingLeft = 0;
    int m_PaddingRight = 0;
    int m_PaddingTop = 0;
    int m_PaddingBottom = 0;
};

} // namespace mv::graphics
