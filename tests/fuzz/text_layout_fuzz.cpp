// Lays out random texts with random flags, rectangles and points through every entry point of the
// text render, in two fixed fonts (one of them with zero-width glyphs, a negative symbol gap and
// strong negative kerning) or in a copy of one whose metrics, some glyphs and kerning come from the
// input (a damaged font file). Every walk must end, stay inside the text and report indices inside it.
#include "core/Color.h"
#include "core/Point.h"
#include "core/PointF.h"
#include "core/Quad.h"
#include "core/Rect.h"
#include "graphics/Font.h"
#include "graphics/FontBuilder.h"
#include "graphics/Renderer.h"
#include "graphics/TextRender.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using mv::graphics::CTextRender;

class CFixedFont
{
public:
    CFixedFont(int symbolGap, int zeroWidthAdvance, int pairValue)
    {
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<Font Padding=\"1 1 1 2\" PixHeight=\"13\" Baseline=\"2\" Space=\"4\" SymbolGap=\"" +
            std::to_string(symbolGap) + "\" LineGap=\"2\" Version=\"2\">";
        for (char c = 'a'; c <= 'y'; ++c)
            xml += Char(c, 6);
        xml += Char('z', zeroWidthAdvance) + Char('A', 10) + Char('V', 10);
        xml += "<Pair Chars=\"AV\" Value=\"" + std::to_string(pairValue) + "\"/></Font>";
        std::string remembered;
        mv::graphics::CFontBuilder builder(remembered);
        builder.Parse(xml.data(), xml.size());
        const std::vector<unsigned char> bytes = builder.Build(256, 64);
        m_Storage.assign((bytes.size() + 3) / 4, 0);
        std::memcpy(m_Storage.data(), bytes.data(), bytes.size());
        m_Font.SetData(reinterpret_cast<const mv::graphics::FontData*>(m_Storage.data()));
    }

    const mv::graphics::CFont* Get() const { return &m_Font; }
    // The block's bytes, in words so that a copy keeps the block's alignment.
    const std::vector<uint32_t>& GetStorage() const { return m_Storage; }

private:
    static std::string Char(char code, int advance)
    {
        return "<Char Code=\"" + std::string(1, code) + "\" Width=\"" + std::to_string(advance) +
               "\" Rect=\"0 0 6 10\" TopOffset=\"1\"/>";
    }

    std::vector<uint32_t> m_Storage;
    mv::graphics::CFont m_Font;
};

// Bands and lines go nowhere: no device is needed.
class CSilentRenderer : public mv::graphics::CRenderer
{
public:
    void FillQuad(const mv::core::CQuad&, const mv::core::CColor&) override {}
    void DrawLine(const mv::core::CPointF&, const mv::core::CPointF&, const mv::core::CColor&) override {}
};

class CReader
{
public:
    CReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    uint8_t Byte() { return m_Position < m_Size ? m_Data[m_Position++] : 0; }
    int16_t Short() { return int16_t(uint16_t(Byte() | (Byte() << 8))); }
    int32_t Int() { return int32_t(uint32_t(uint16_t(Short())) | uint32_t(uint16_t(Short())) << 16); }
    bool AtEnd() const { return m_Position >= m_Size; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
};

// A copy of a fixed font whose nine metrics, up to three glyphs' advance, top offset and picture
// size, and every kerning adjustment are read from the input; the structure (codes, counts,
// offsets) stays that of a valid block, as the font loader's checks leave it.
class CFuzzedFont
{
public:
    CFuzzedFont(const CFixedFont& base, CReader& reader) : m_Storage(base.GetStorage())
    {
        using mv::graphics::FontData;
        auto* block = reinterpret_cast<uint8_t*>(m_Storage.data());
        FontData& header = *reinterpret_cast<FontData*>(block);
        for (int32_t* metric : {&header.m_PixHeight, &header.m_Space, &header.m_LineGap, &header.m_SymbolGap,
                                &header.m_Baseline, &header.m_PaddingLeft, &header.m_PaddingRight,
                                &header.m_PaddingTop, &header.m_PaddingBottom})
            *metric = Metric(reader);
        for (int n = reader.Byte() % 4; n > 0; --n)
        {
            uint8_t* glyph =
                block + FontData::kHeaderSize + FontData::kGlyphSize * (reader.Byte() % header.m_GlyphCount);
            glyph[2] = reader.Byte();
            glyph[3] = reader.Byte();
            PutShort(glyph + 8, reader.Short());
            PutShort(glyph + 10, reader.Short());
        }
        for (uint32_t pair = FontData::kHeaderSize + FontData::kGlyphSize * header.m_GlyphCount;
             pair + FontData::kPairSize <= header.m_Size; pair += FontData::kPairSize)
            PutShort(block + pair + 2, reader.Short());
        m_Font.SetData(&header);
    }

    const mv::graphics::CFont* Get() const { return &m_Font; }

private:
    // Mostly small values, sometimes any 32-bit one.
    static int32_t Metric(CReader& reader)
    {
        const uint8_t b = reader.Byte();
        return b < 0xC0 ? int32_t(b) - 0x60 : reader.Int();
    }

    static void PutShort(uint8_t* at, int16_t value) { std::memcpy(at, &value, sizeof(value)); }

    std::vector<uint32_t> m_Storage;
    mv::graphics::CFont m_Font;
};

// Mostly characters the fonts know (letters, a zero-width one, a kerned pair, white space and line
// feeds), sometimes any unit.
std::u16string ReadText(CReader& reader)
{
    static const char16_t kAlphabet[] = u"abcz AV\n\t\u3000xyz";
    constexpr size_t kLetters = sizeof(kAlphabet) / sizeof(kAlphabet[0]) - 1;
    std::u16string text;
    while (!reader.AtEnd())
    {
        const uint8_t b = reader.Byte();
        if (b >= 0xF0)
            text += char16_t(uint16_t(reader.Short()));
        else
            text += kAlphabet[b % kLetters];
    }
    return text;
}

// Each line consumes at least one character and never passes the end of the text.
void CheckLines(const CTextRender& render, const std::u16string& text)
{
    const char16_t* position = text.data();
    const char16_t* end = text.data() + text.size();
    int32_t width = 0;
    uint32_t length = 0, spaces = 0;
    while (render.BreakLine(position, end, width, length, spaces) != CTextRender::kTextEnd)
    {
        if (length == 0 || length > uint32_t(end - position))
            __builtin_trap();
        position += length;
    }
    if (position + length != end)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const CFixedFont s_Plain(0, 6, -2);
    static const CFixedFont s_Odd(-3, 0, -40);
    static CSilentRenderer s_Renderer;
    static CTextRender s_Render;

    CReader reader(data, size);
    const uint8_t mode = reader.Byte();
    const CFixedFont& fixed = (mode & 1) ? s_Odd : s_Plain;
    std::unique_ptr<CFuzzedFont> fuzzed;
    if (mode & 2)
        fuzzed = std::make_unique<CFuzzedFont>(fixed, reader);
    const mv::graphics::CFont* font = fuzzed ? fuzzed->Get() : fixed.Get();
    const uint32_t flags = uint16_t(reader.Short()) & 0x3FFFu;
    mv::core::CRect rect;
    rect.x = reader.Short();
    rect.y = reader.Short();
    rect.width = reader.Short();
    rect.height = reader.Short();
    mv::core::CPoint point;
    point.x = reader.Short();
    point.y = reader.Short();
    const int32_t selectionStart = reader.Byte() - 1;
    const int32_t selectionEnd = reader.Byte() - 1;
    const std::u16string text = ReadText(reader);
    const uint32_t length = uint32_t(text.size());

    const mv::core::CColor white(0xFFFFFFFFu), band(0x80FF0000u);
    if (s_Render.RenderText(s_Renderer, s_Renderer.GetDrawContext(), font, text.c_str(), &rect, flags, length,
                            &white, &band, &white, &band, selectionStart, selectionEnd))
        CheckLines(s_Render, text);

    mv::core::CPoint measured;
    s_Render.MeasureText(font, text.c_str(), &rect, flags, length, measured);

    for (uint32_t index : {0u, length / 2, length > 0 ? length - 1 : 0u})
    {
        mv::core::CRect charRect;
        s_Render.GetCharRect(font, text.c_str(), &rect, flags, length, index, charRect);
    }

    for (bool exact : {true, false})
    {
        int32_t index = -1;
        bool leftHalf = false, upperHalf = false;
        if (s_Render.HitTest(font, text.c_str(), &rect, flags, length, point, exact, index, leftHalf,
                             upperHalf) &&
            (index < -1 || (index >= 0 && uint32_t(index) >= length)))
            __builtin_trap();
    }
    return 0;
}
