/*
 * Turns a set of characters into a bitmap font. Either FreeType renders each glyph's coverage or
 * every character becomes a filled box, and both paths collect SPicture records. PackPictures then
 * lays these out in rows and paints a white texture whose alpha is the coverage. For TrueType,
 * AlignToPen first widens pictures so that slanted ink stays in place and adds the reach to the
 * left padding, and kerning pairs are gathered before packing. The finished FontMakerResult is
 * written as the XML property file, as a PNG, and optionally as the engine's dump, which is built
 * by parsing that same XML.
 */
#include "tools/lib/FontMaker.h"

#include "core/TextConversion.h"
#include "graphics/FontBuilder.h"
#include "tools/lib/FileBytes.h"

#include <algorithm>
#include <cstdio>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace mvtools
{

namespace
{

// Both texture sides must stay at or below this, or PackPictures fails.
constexpr uint32_t kMaxTextureSize = 4096;

// A picture waiting for its place in the texture: coverage bytes, row by row.
struct SPicture
{
    FontMakerGlyph m_Glyph;
    // Columns from the pen to the first ink column; negative when the ink starts left of the pen.
    int m_Bearing = 0;
    // Ink size in pixels before padding; m_Coverage holds m_InkWidth x m_InkHeight bytes.
    int m_InkWidth = 0;
    int m_InkHeight = 0;
    std::vector<uint8_t> m_Coverage;
};

// The smallest power of two not below value, and 1 for 0 or 1: 5 gives 8, and 64 stays 64.
uint32_t NextPowerOfTwo(uint32_t value)
{
    uint32_t result = 1;
    while (result < value)
        result *= 2;
    return result;
}

// Places the pictures in rows, left to right, and draws them with `padding` blank pixels on every
// side; the texture height is the next power of two that holds every row.
bool PackPictures(std::vector<SPicture>& pictures, int padding, uint32_t textureWidth, FontMakerResult& font)
{
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (SPicture& picture : pictures)
    {
        FontMakerGlyph& glyph = picture.m_Glyph;
        // Each slot includes padding on both sides: with padding 1, an 8 x 12 box takes 10 x 14.
        glyph.m_Width = picture.m_InkWidth + 2 * padding;
        glyph.m_Height = picture.m_InkHeight + 2 * padding;
        // A slot wider than the whole texture can never fit a row.
        if (glyph.m_Width > int(textureWidth))
            return false;
        // Rows fill left to right; an overflowing slot starts a new row below the tallest slot so
        // far. With width 128 and 10-pixel slots, twelve fit and the thirteenth starts row two.
        if (x + glyph.m_Width > int(textureWidth))
        {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        glyph.m_X = x;
        glyph.m_Y = y;
        x += glyph.m_Width;
        rowHeight = std::max(rowHeight, glyph.m_Height);
    }
    // The height covers the last row, and is 1 when there are no pictures; the width comes from
    // the caller unchanged.
    const uint32_t height = NextPowerOfTwo(uint32_t(std::max(1, y + rowHeight)));
    if (height > kMaxTextureSize || textureWidth > kMaxTextureSize)
        return false;
    font.m_Width = textureWidth;
    font.m_Height = height;
    // Every pixel starts white with zero alpha, so padding and unused space are transparent.
    font.m_Pixels.assign(size_t(textureWidth) * height, 0x00FFFFFF);
    for (const SPicture& picture : pictures)
    {
        for (int row = 0; row < picture.m_InkHeight; ++row)
        {
            for (int column = 0; column < picture.m_InkWidth; ++column)
            {
                const uint32_t alpha = picture.m_Coverage[size_t(row) * picture.m_InkWidth + column];
                const size_t px = size_t(picture.m_Glyph.m_X + padding + column);
                const size_t py = size_t(picture.m_Glyph.m_Y + padding + row);
                // Ink is white with the coverage as alpha, placed inside the slot after the
                // padding.
                font.m_Pixels[py * textureWidth + px] = (alpha << 24) | 0x00FFFFFF;
            }
        }
        // Glyphs follow picture order, which is the character order without the skipped ones.
        font.m_Glyphs.push_back(picture.m_Glyph);
    }
    return true;
}

void CopyCoverage(const FT_Bitmap& bitmap, SPicture& picture)
{
    picture.m_InkWidth = int(bitmap.width);
    picture.m_InkHeight = int(bitmap.rows);
    picture.m_Coverage.resize(size_t(bitmap.width) * bitmap.rows);
    for (unsigned row = 0; row < bitmap.rows; ++row)
    {
        // Copies bitmap.width bytes per row and steps the source by pitch, so any extra bytes at
        // the end of FreeType's rows are left behind.
        const unsigned char* source = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
        std::copy(source, source + bitmap.width, picture.m_Coverage.begin() + ptrdiff_t(row) * bitmap.width);
    }
}

// Puts blank columns before the ink of a picture.
void AddBlankColumns(int columns, SPicture& picture)
{
    // There is nothing to shift for a non-positive count or a picture without ink.
    if (columns <= 0 || picture.m_InkWidth == 0)
        return;
    // A 5-column picture with 2 blank columns becomes 7 wide, with its ink in columns 2 to 6 of
    // each row.
    const int width = picture.m_InkWidth + columns;
    std::vector<uint8_t> coverage(size_t(width) * picture.m_InkHeight, 0);
    for (int row = 0; row < picture.m_InkHeight; ++row)
        std::copy_n(picture.m_Coverage.begin() + ptrdiff_t(row) * picture.m_InkWidth, picture.m_InkWidth,
                    coverage.begin() + ptrdiff_t(row) * width + columns);
    picture.m_InkWidth = width;
    picture.m_Coverage = std::move(coverage);
}

// The property file has no horizontal offset per glyph: every picture is drawn from the pen less the
// font's left padding. Slanted letters such as an italic "f" or "j" start left of the pen, so the
// left padding grows by the farthest such reach, and each picture gets blank columns for the rest
// of its bearing; every ink column then lands where the font puts it. Returns that reach.
int AlignToPen(std::vector<SPicture>& pictures)
{
    // Only pictures with ink count, and the reach never drops below 0. Bearings -2, 0 and 3 give
    // reach 2 and blank columns 0, 2 and 5. Each ink column then sits at the pen plus its bearing
    // once drawn from the pen minus the grown padding.
    int reach = 0;
    for (const SPicture& picture : pictures)
    {
        if (picture.m_InkWidth > 0)
            reach = std::max(reach, -picture.m_Bearing);
    }
    for (SPicture& picture : pictures)
        AddBlankColumns(reach + picture.m_Bearing, picture);
    return reach;
}

void CollectKerning(FT_Face face, const std::u16string& characters, FontMakerResult& font)
{
    // Without kerning data m_Pairs stays as it was, which is empty after the reset in
    // RenderTrueTypeFont.
    if (!FT_HAS_KERNING(face))
        return;
    // Every ordered pair is tried, so n characters cost n squared lookups.
    for (char16_t previous : characters)
    {
        const FT_UInt left = FT_Get_Char_Index(face, previous);
        for (char16_t next : characters)
        {
            FT_Vector delta{};
            const FT_UInt right = FT_Get_Char_Index(face, next);
            // delta.x is in 26.6 fixed point, and dividing by 64 truncates toward zero: -100
            // becomes -1, while 40 becomes 0 and the pair is dropped.
            if (left && right && FT_Get_Kerning(face, left, right, FT_KERNING_DEFAULT, &delta) == 0 &&
                delta.x / 64 != 0)
                font.m_Pairs.push_back({previous, next, int(delta.x / 64)});
        }
    }
}

bool RenderFace(FT_Face face, const TrueTypeFontOptions& options, FontMakerResult& font)
{
    // A width of 0 makes FreeType use the height for both dimensions.
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(options.m_PixelSize)) != 0)
        return false;
    // Size metrics are 26.6 fixed point and the descender is negative, hence the negation. An
    // ascender of 15 pixels and a descender of -4 give PixHeight 15 + 4 + 2 = 21 at padding 1.
    const int ascent = int(face->size->metrics.ascender / 64);
    const int descent = int(-face->size->metrics.descender / 64);
    const int p = options.m_Padding;
    // All four sides start at the option's padding; only the left side later grows by the pen
    // reach.
    font.m_Padding[0] = font.m_Padding[1] = font.m_Padding[2] = font.m_Padding[3] = p;
    font.m_PixHeight = ascent + descent + 2 * p;
    font.m_Descent = descent;
    // Adding 32, half of 64, rounds the advance to the nearest pixel; if the space cannot load,
    // m_Space stays 0.
    if (FT_Load_Char(face, ' ', FT_LOAD_DEFAULT) == 0)
        font.m_Space = int((face->glyph->advance.x + 32) / 64);

    std::u16string characters = options.m_Characters.empty() ? DefaultFontCharacters() : options.m_Characters;
    // The space gets no picture, only its advance, and removing it here also keeps it out of the
    // kerning pairs. Repeated characters are kept, and each one yields its own picture.
    characters.erase(std::remove(characters.begin(), characters.end(), u' '), characters.end());
    std::vector<SPicture> pictures;
    for (char16_t code : characters)
    {
        // Characters with no glyph (index 0) or that fail to render are skipped, so the glyph list
        // can be shorter than the character list.
        if (FT_Get_Char_Index(face, code) == 0 || FT_Load_Char(face, code, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        SPicture picture;
        CopyCoverage(slot->bitmap, picture);
        picture.m_Bearing = slot->bitmap_left;
        FontMakerGlyph& glyph = picture.m_Glyph;
        glyph.m_Code = code;
        // Advance and top offset are clamped to 0..255, so a glyph whose top rises above the
        // ascender gets offset 0.
        glyph.m_Advance = std::clamp(int((slot->advance.x + 32) / 64), 0, 255);
        glyph.m_TopOffset = std::clamp(ascent - slot->bitmap_top, 0, 255);
        pictures.push_back(std::move(picture));
    }
    // AlignToPen must run before packing because it widens the ink that PackPictures measures. The
    // packing padding stays p, since the extra left columns are already part of the ink.
    font.m_Padding[0] += AlignToPen(pictures);
    CollectKerning(face, characters, font);
    return PackPictures(pictures, p, options.m_TextureWidth, font);
}

void AppendAttribute(std::string& out, const char* name, const std::string& value)
{
    out += ' ';
    out += name;
    out += "=\"";
    out += mv::core::XmlEscape(value);
    out += '"';
}

std::string Utf8Of(char16_t code)
{
    std::string text;
    mv::core::AppendUtf8(text, code);
    return text;
}

} // namespace

std::u16string DefaultFontCharacters()
{
    std::u16string characters;
    for (char16_t c = u'!'; c <= u'~'; ++c)
        characters += c;
    return characters;
}

bool RenderTrueTypeFont(const TrueTypeFontOptions& options, FontMakerResult& font)
{
    // Resetting first means no values from an earlier call survive, whatever the outcome.
    font = FontMakerResult();
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face = nullptr;
    bool ok = FT_New_Face(library, options.m_FontPath.c_str(), 0, &face) == 0;
    if (!ok)
        std::fprintf(stderr, "make_font: cannot read the font '%s'\n", options.m_FontPath.c_str());
    else
    {
        ok = RenderFace(face, options, font);
        if (!ok)
            std::fprintf(stderr, "make_font: the characters do not fit the texture\n");
        // The face is released before the library that created it.
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return ok;
}

// Needs no FreeType: each character is a fully opaque cell of one size with bearing and top offset
// 0, so no pen alignment is needed and the pairs are copied as given.
bool MakeFixedFont(const FixedFontOptions& options, FontMakerResult& font)
{
    font = FontMakerResult();
    const int p = options.m_Padding;
    font.m_Padding[0] = font.m_Padding[1] = font.m_Padding[2] = font.m_Padding[3] = p;
    font.m_Space = options.m_Space;
    font.m_PixHeight = options.m_CellHeight + 2 * p;
    font.m_Descent = options.m_Descent;
    font.m_Pairs = options.m_Pairs;
    std::vector<SPicture> pictures;
    for (char16_t code : options.m_Characters)
    {
        // Spaces get no cell; only m_Space describes them.
        if (code == u' ')
            continue;
        SPicture picture;
        picture.m_InkWidth = options.m_CellWidth;
        picture.m_InkHeight = options.m_CellHeight;
        picture.m_Coverage.assign(size_t(options.m_CellWidth) * options.m_CellHeight, 255);
        picture.m_Glyph.m_Code = code;
        picture.m_Glyph.m_Advance = options.m_Advance;
        pictures.push_back(std::move(picture));
    }
    return PackPictures(pictures, p, options.m_TextureWidth, font);
}

std::string WriteFontProperties(const FontMakerResult& font)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Font Version=\"2\"";
    // Padding before PixHeight, and PixHeight before Baseline: each reads the values before it.
    AppendAttribute(out, "Padding",
                    std::to_string(font.m_Padding[0]) + " " + std::to_string(font.m_Padding[1]) + " " +
                        std::to_string(font.m_Padding[2]) + " " + std::to_string(font.m_Padding[3]));
    AppendAttribute(out, "Space", std::to_string(font.m_Space));
    AppendAttribute(out, "PixHeight", std::to_string(font.m_PixHeight));
    // Baseline is written from m_Descent, the pixels below the baseline.
    AppendAttribute(out, "Baseline", std::to_string(font.m_Descent));
    AppendAttribute(out, "SymbolGap", std::to_string(font.m_SymbolGap));
    AppendAttribute(out, "LineGap", std::to_string(font.m_LineGap));
    out += ">\n";
    for (const FontMakerGlyph& glyph : font.m_Glyphs)
    {
        out += "  <Char";
        AppendAttribute(out, "Code", Utf8Of(glyph.m_Code));
        // Rect is left, top, right and bottom, with right and bottom one past the slot: a 10 x 14
        // slot at (20, 0) gives "20 0 30 14".
        AppendAttribute(out, "Rect",
                        std::to_string(glyph.m_X) + " " + std::to_string(glyph.m_Y) + " " +
                            std::to_string(glyph.m_X + glyph.m_Width) + " " +
                            std::to_string(glyph.m_Y + glyph.m_Height));
        // The Width attribute carries the advance, not the width of the picture.
        AppendAttribute(out, "Width", std::to_string(glyph.m_Advance));
        AppendAttribute(out, "TopOffset", std::to_string(glyph.m_TopOffset));
        out += "/>\n";
    }
    for (const FontMakerPair& pair : font.m_Pairs)
    {
        out += "  <Pair";
        // Chars holds both characters back to back in UTF-8.
        AppendAttribute(out, "Chars", Utf8Of(pair.m_Previous) + Utf8Of(pair.m_Next));
        AppendAttribute(out, "Value", std::to_string(pair.m_Adjustment));
        out += "/>\n";
    }
    out += "</Font>\n";
    return out;
}

std::string MakeFontDump(const FontMakerResult& font)
{
    // The dump is parsed from the same XML text that is written to disk, so both describe the same
    // font.
    const std::string properties = WriteFontProperties(font);
    std::string rememberedChars;
    mv::graphics::CFontBuilder builder(rememberedChars);
    builder.Parse(properties.data(), properties.size());
    // The built block's bytes are returned unchanged as a string.
    const std::vector<unsigned char> block = builder.Build(int(font.m_Width), int(font.m_Height));
    return std::string(block.begin(), block.end());
}

bool WriteFontFiles(const FontMakerResult& font, const std::string& pngPath, const std::string& xmlPath,
                    const std::string& dumpPath)
{
    std::string png;
    // Stops at the first failure, and files written before it stay on disk.
    if (!EncodePng(font.m_Pixels, font.m_Width, font.m_Height, PngOptions(), png))
        return false;
    if (!WriteFileBytes(pngPath, png) || !WriteFileBytes(xmlPath, WriteFontProperties(font)))
        return false;
    // An empty dumpPath skips the dump and counts as success.
    return dumpPath.empty() || WriteFileBytes(dumpPath, MakeFontDump(font));
}

} // namespace mvtools
