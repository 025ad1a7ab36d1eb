#pragma once

#include "graphics/Font.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mv::graphics
{
class CTexture;
}

namespace mvtools
{
struct FontMakerResult;
}

namespace mvtest
{

// A font reading compiled font data (a dump, or what the font builder gives) from aligned storage
// of its own, as the engine's fonts read their blocks; on request the font maker's picture becomes
// its texture.
class CStoredFont
{
public:
    CStoredFont();
    ~CStoredFont();
    CStoredFont(const CStoredFont&) = delete;
    CStoredFont& operator=(const CStoredFont&) = delete;

    // False when the bytes are not valid font data; the font then reads nothing.
    bool Load(const void* bytes, size_t size);
    bool Load(const std::string& bytes) { return Load(bytes.data(), bytes.size()); }
    // The maker's picture on a surface of the device that exists now.
    bool AttachTexture(const mvtools::FontMakerResult& made);

    mv::graphics::CFont& Font() { return m_Font; }
    const mv::graphics::CFont& Font() const { return m_Font; }

private:
    std::vector<uint32_t> m_Storage;
    mv::graphics::CFont m_Font;
    std::unique_ptr<mv::graphics::CTexture> m_Texture;
};

} // namespace mvtest
