#pragma once

#include "core/FontManager.h"
#include "graphics/Font.h"
#include "graphics/Surface.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "tools/lib/FontMaker.h"

#include <cstring>
#include <memory>
#include <vector>

namespace guitest
{

// A font of exact metrics for the widget tests: every printable ASCII character a filled 8 x 12
// box advancing 10, the space 10, lines 12 high with the maker's gap. It is stored in the font
// manager as "font_test", so templates can name it. Its texture exists only once a device does
// (AttachTexture).
class CTestFont
{
public:
    static CTestFont& Instance()
    {
        static CTestFont* font = new CTestFont();
        return *font;
    }

    const mv::graphics::CFont* Font() const { return &m_Font; }

    // Uploads the boxes to a surface of the device that exists now.
    bool AttachTexture()
    {
        mv::graphics::CSurface* surface = mv::graphics::CTextureManager::Instance().CreateSurface(
            uint16_t(m_Made.m_Width), uint16_t(m_Made.m_Height));
        if (surface == nullptr || !surface->UploadPixels(m_Made.m_Pixels.data()))
            return false;
        m_Texture = std::make_unique<mv::graphics::CTexture>(surface);
        m_Font.SetTexture(m_Texture.get());
        Register();
        return true;
    }

private:
    CTestFont()
    {
        mvtools::FixedFontOptions options;
        options.m_Characters = mvtools::DefaultFontCharacters() + u"\u00e9";
        mvtools::MakeFixedFont(options, m_Made);
        const std::string dump = mvtools::MakeFontDump(m_Made);
        m_Storage.assign((dump.size() + 3) / 4, 0);
        std::memcpy(m_Storage.data(), dump.data(), dump.size());
        m_Font.SetData(reinterpret_cast<const mv::graphics::FontData*>(m_Storage.data()));
        Register();
    }

    void Register() { mv::core::CFontManager::Instance().AddResource("font_test", m_Font); }

    mvtools::FontMakerResult m_Made;
    std::vector<uint32_t> m_Storage;
    mv::graphics::CFont m_Font;
    std::unique_ptr<mv::graphics::CTexture> m_Texture;
};

} // namespace guitest
