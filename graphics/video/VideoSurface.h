#pragma once

#include <cstdint>
#include <memory>

namespace mv::core
{
class CColor;
}

namespace mv::graphics
{

class CRenderer;
class CSurface;
class CTexture;

// The surface a video shows its frames on and the texture handle it draws through.
class CVideoSurface
{
public:
    CVideoSurface();
    ~CVideoSurface();
    CVideoSurface(const CVideoSurface&) = delete;
    CVideoSurface& operator=(const CVideoSurface&) = delete;

    // A 32-bit surface of the size with its texture; false (nothing kept) when it cannot be made.
    bool Make(uint32_t width, uint32_t height);
    bool Exists() const { return m_Texture != nullptr; }
    // width x height 32-bit pixels of the surface's size.
    bool Upload(const uint8_t* pixels);
    // Drops the texture, forgets the surface and lets the texture manager free what nothing holds.
    void Drop();
    // Negative width or height: the surface's own.
    void Draw(CRenderer* renderer, float x, float y, float width, float height, const mv::core::CColor& color) const;
    uint32_t GetWidth() const;
    uint32_t GetHeight() const;

private:
    CSurface* m_Surface = nullptr;
    std::unique_ptr<CTexture> m_Texture;
};

} // namespace mv::graphics
