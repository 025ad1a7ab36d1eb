#pragma once

#include "core/ResourceManager.h"
#include "graphics/Font.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mv::core
{

// What the font loader needs of a font's texture: the texture slot and its surface's pixel size
// (the glyphs' texture coordinates divide by it).
struct SFontTexture
{
    graphics::CTexture* m_Texture = nullptr;
    int m_Width = 0;
    int m_Height = 0;
};

// Finds the texture named `image` in the texture catalogue; false when there is none.
using FontTextureFinder = bool (*)(const CAtom& image, SFontTexture& texture);

// The resource manager of fonts. Property files are compiled once into data blocks that every
// font naming the file shares; a ".bindump" beside the file holds the same bytes and is read in
// its place.
class CFontManager : public CResourceManager<graphics::CFont, FontDeclaration>
{
public:
    // The process's manager, created on first use and never destroyed.
    static CFontManager& Instance();

    CFontManager() = default;
    CFontManager(const CFontManager&) = delete;
    CFontManager& operator=(const CFontManager&) = delete;

    // The texture manager installs its lookup here; until then every font fails for want of its
    // texture.
    void SetTextureFinder(FontTextureFinder finder) { m_TextureFinder = finder; }

    bool LoadResource(const FontDeclaration& declaration, graphics::CFont* font) override;
    // Loads again into the same font; always true.
    bool ReloadResource(const FontDeclaration& declaration, graphics::CFont* font, uintptr_t word) override;

    // Writes every block compiled from XML to its property file name + ".bindump"; files that cannot
    // be opened are skipped.
    void WriteDumps() const;

private:
    struct SBlockDeleter
    {
        void operator()(void* block) const { ::operator delete(block); }
    };
    struct SCacheEntry
    {
        bool m_FromXml = false;
        const graphics::FontData* m_Data = nullptr;
    };

    // Copies `size` bytes into a block of the manager's own (aligned, kept for the manager's life);
    // null when the bytes are no valid font data or hold a metric no font can be drawn with (logged
    // with the name of the file `source` they came from).
    const graphics::FontData* AdoptBlock(const void* bytes, size_t size, const std::string& source);
    bool ReadDump(const FontDeclaration& declaration);
    bool CompileProperties(const FontDeclaration& declaration, const graphics::CFont& font, int textureWidth,
                           int textureHeight);

    FontTextureFinder m_TextureFinder = nullptr;
    std::map<std::string, SCacheEntry> m_Cache;
    std::vector<std::unique_ptr<void, SBlockDeleter>> m_Blocks;
    // The last "Pair" "Chars" text of every property file compiled so far.
    std::string m_RememberedChars;
};

} // namespace mv::core
