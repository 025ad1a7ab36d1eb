#pragma once

#include "graphics/Font.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace mv::core
{
struct SXmlElement;
}

namespace mv::graphics
{

// Compiles a font property file (XML: "Font", "Char" and "Pair" elements) into the bytes of a font
// data block, the same bytes a ".bindump" file holds.
class CFontBuilder
{
public:
    // `rememberedChars` is the last "Chars" text read; a "Value" before any "Chars" of a file uses
    // it, so it is shared by every file the caller compiles.
    explicit CFontBuilder(std::string& rememberedChars) : m_RememberedChars(rememberedChars) {}

    // Reads the file's values; what was read before a broken spot stays.
    void Parse(const char* data, size_t size);
    // The block, with texture coordinates for a texture of the given pixel size.
    std::vector<unsigned char> Build(int textureWidth, int textureHeight) const;

private:
    enum class Element
    {
        Other,
        Font,
        Char,
        Pair
    };

    static void OnStart(void* user, core::SXmlElement* elements, int depth);
    static void OnAttribute(void* user, core::SXmlElement* elements, int depth, const char* name,
                            size_t nameLength, const char* value, size_t valueLength, bool utf8);
    static void OnEnd(void* user, core::SXmlElement* elements, int depth);

    void ReadFontAttribute(const std::string& key, const std::string& value);
    void ReadCharAttribute(const std::string& key, const std::string& value);
    void ReadPairAttribute(const std::string& key, const std::string& value);
    // Adjustments by glyph code, then by previous code.
    std::map<uint16_t, std::map<uint16_t, int16_t>> CollectKerning() const;
    int CountPairTexts() const;

    std::string& m_RememberedChars;
    FontData m_Header;
    int m_Version = 0;
    FontGlyph m_Current;
    std::map<uint16_t, FontGlyph> m_Glyphs;
    // "Chars" text to "Value" text; the first value of a text stays.
    std::map<std::string, std::string> m_Pairs;
};

} // namespace mv::graphics
