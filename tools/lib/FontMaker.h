#pragma once

#include "tools/lib/ImageEncoder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mvtools
{

// One character's picture in the font texture (padding included) and its metrics.
struct FontMakerGlyph
{
    char16_t m_Code = 0;
    int m_X = 0;
    int m_Y = 0;
    int m_Width = 0;
    int m_Height = 0;
    int m_Advance = 0;
    // From the top of the line to the top of the picture.
    int m_TopOffset = 0;
};

struct FontMakerPair
{
    char16_t m_Previous = 0;
    char16_t m_Next = 0;
    int m_Adjustment = 0;
};

// A bitmap font ready to be written: the texture (white, coverage in alpha) and the values of the
// property file, as the file states them.
struct FontMakerResult
{
    Pixels m_Pixels;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    // Padding left, top, right, bottom around every picture. The left one also covers how far the
    // ink of slanted letters reaches left of the pen: pictures are drawn from the pen less it.
    int m_Padding[4] = {};
    int m_Space = 0;
    // The line's cell height, top and bottom padding included.
    int m_PixHeight = 0;
    // Pixels from the baseline to the bottom of the cell (without padding).
    int m_Descent = 0;
    int m_SymbolGap = 0;
    int m_LineGap = 0;
    std::vector<FontMakerGlyph> m_Glyphs;
    std::vector<FontMakerPair> m_Pairs;
};

struct TrueTypeFontOptions
{
    std::string m_FontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    int m_PixelSize = 16;
    int m_Padding = 1;
    // The characters rendered; the space is always described by its advance only.
    std::u16string m_Characters;
    uint32_t m_TextureWidth = 256;
};

// A font of known metrics for exact layout tests: every character a filled box.
struct FixedFontOptions
{
    std::u16string m_Characters;
    int m_CellWidth = 8;
    int m_CellHeight = 12;
    int m_Advance = 10;
    int m_Padding = 0;
    int m_Space = 10;
    int m_Descent = 2;
    std::vector<FontMakerPair> m_Pairs;
    uint32_t m_TextureWidth = 128;
};

// The printable ASCII characters '!' to '~'.
std::u16string DefaultFontCharacters();

// Renders the characters of a TrueType font with FreeType; false (with a line on stderr) when the
// font cannot be read or the pictures do not fit a 4096-pixel texture.
bool RenderTrueTypeFont(const TrueTypeFontOptions& options, FontMakerResult& font);
bool MakeFixedFont(const FixedFontOptions& options, FontMakerResult& font);

// The font property file (UTF-8 XML) of the font.
std::string WriteFontProperties(const FontMakerResult& font);
// The font data block the engine compiles from that property file (the ".bindump" bytes).
std::string MakeFontDump(const FontMakerResult& font);

// Writes the texture (PNG), the property file and, when `dumpPath` is not empty, the dump.
bool WriteFontFiles(const FontMakerResult& font, const std::string& pngPath, const std::string& xmlPath,
                    const std::string& dumpPath);

} // namespace mvtools
