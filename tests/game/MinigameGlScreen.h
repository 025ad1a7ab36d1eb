#pragma once

#include "tests/support/AppFolder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mv::core
{
class CApplication;
}
namespace mv::graphics
{
class CRenderer;
}
namespace plat::gpu
{
class CHeadlessContext;
}

namespace mvtest
{

// A window of the design size drawn by OpenGL on a headless context, in a working folder of its
// own, with textures of one colour each declared in the texture catalogue: enough for the
// minigames to find their art by name and for the tests to read the drawn pixels back.
class CMinigameGlScreen
{
public:
    CMinigameGlScreen();
    ~CMinigameGlScreen();
    CMinigameGlScreen(const CMinigameGlScreen&) = delete;
    CMinigameGlScreen& operator=(const CMinigameGlScreen&) = delete;

    // Before Start: a texture of side-by-side columns of equal width, one colour (0xAARRGGBB) each:
    // one colour for a plain picture, four for a button's four frames.
    void AddTexture(const std::string& name, uint32_t width, uint32_t height,
                    const std::vector<uint32_t>& colours);
    // The application, the renderer at this design width (height 768) in a window of that size,
    // and the declared textures. False when the device cannot be made.
    bool Start(uint32_t designWidth);
    // After Start: the clips (each its file's root element) written into the working folder's clip
    // files and the clip library loaded from them.
    void LoadClips(const std::vector<std::string>& clips);

    // One frame cleared to `clear`, drawn by `draw`; the pixels read back.
    const std::vector<uint32_t>& Draw(const std::function<void(mv::graphics::CRenderer&)>& draw,
                                      uint32_t clear = 0xFF000000u);
    uint32_t Pixel(int x, int y) const;
    uint32_t GetWidth() const { return m_Width; }
    mv::core::CApplication& GetApplication() { return *m_Application; }
    const CAppFolder& Folder() const { return m_Folder; }

private:
    CAppFolder m_Folder;
    std::string m_Surfaces;
    std::string m_Catalog;
    std::unique_ptr<plat::gpu::CHeadlessContext> m_Context;
    std::unique_ptr<mv::core::CApplication> m_Application;
    std::vector<uint32_t> m_Pixels;
    uint32_t m_Width = 0;
    uint32_t m_Height = 768;
};

} // namespace mvtest
