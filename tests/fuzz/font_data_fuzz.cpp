// Feeds every input to the font data check (as a dump), to the property file compiler and to the
// font declaration reader; a block that passes the check must be safe to read, and a compiled block
// must always pass it.
#include "core/ResourceDeclarations.h"
#include "graphics/Font.h"
#include "graphics/FontBuilder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

void ReadAsDump(const uint8_t* data, size_t size)
{
    std::vector<uint32_t> storage((size + 3) / 4);
    if (size > 0)
        std::memcpy(storage.data(), data, size);
    if (!mv::graphics::IsFontDataValid(storage.data(), size))
        return;
    mv::graphics::CFont font;
    font.SetData(reinterpret_cast<const mv::graphics::FontData*>(storage.data()));
    std::u16string text;
    for (uint32_t i = 0; i < font.GetGlyphCount(); ++i)
    {
        const mv::graphics::FontGlyph& glyph = font.GetGlyphTable()[i];
        if (font.FindGlyph(glyph.m_Code) != &glyph)
            __builtin_trap();
        text += char16_t(glyph.m_Code);
    }
    volatile int sink = font.GetTextWidth(text);
    (void)sink;
}

void Compile(const uint8_t* data, size_t size)
{
    std::string remembered;
    mv::graphics::CFontBuilder builder(remembered);
    builder.Parse(reinterpret_cast<const char*>(data), size);
    const std::vector<unsigned char> block = builder.Build(64, 64);
    std::vector<uint32_t> storage(block.size() / 4);
    std::memcpy(storage.data(), block.data(), block.size());
    if (!mv::graphics::IsFontDataValid(storage.data(), block.size()))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadAsDump(data, size);
    Compile(data, size);
    mv::core::CResourceDeclarations declarations;
    declarations.LoadBuffer(reinterpret_cast<const char*>(data), size, nullptr);
    declarations.LoadBuffer(reinterpret_cast<const char*>(data), size, "group");
    return 0;
}
