/*
 * Keeps font bytes in word-aligned storage of its own for the font to read, and turns the font
 * maker's pixels into the font's texture.
 */
#include "tests/support/StoredFont.h"

#include "graphics/Surface.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "tools/lib/FontMaker.h"

#include <cstring>

namespace mvtest
{

CStoredFont::CStoredFont() = default;

CStoredFont::~CStoredFont() = default;

bool CStoredFont::Load(const void* bytes, size_t size)
{
    // Rounded up to whole words: 10 bytes take 3 words, the last two bytes zeroed.
    m_Storage.assign((size + 3) / 4, 0);
    std::memcpy(m_Storage.data(), bytes, size);
    if (!mv::graphics::IsFontDataValid(m_Storage.data(), size))
        return false;
    m_Font.SetData(reinterpret_cast<const mv::graphics::FontData*>(m_Storage.data()));
    return true;
}

bool CStoredFont::AttachTexture(const mvtools::FontMakerResult& made)
{
    mv::graphics::CSurface* surface =
        mv::graphics::CTextureManager::Instance().CreateSurface(uint16_t(made.m_Width), uint16_t(made.m_Height));
    if (surface == nullptr || !surface->UploadPixels(made.m_Pixels.data()))
        return false;
    // Owned here, so the texture lives as long as the font that points to it.
    m_Texture = std::make_unique<mv::graphics::CTexture>(surface);
    m_Font.SetTexture(m_Texture.get());
    return true;
}

} // namespace mvtest
