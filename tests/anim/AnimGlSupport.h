#pragma once

#include "graphics/Renderer.h"
#include "tests/support/AppFolder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat::gpu
{
class CHeadlessContext;
}

namespace animtest
{

// Colours of the "quad" texture's quarters: red top-left, green top-right, blue bottom-left, white
// bottom-right (2 x 2 texels each). "dot" is 4 x 4 opaque white.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// One working folder for the whole process, with the textures above declared in the texture
// catalogue and the texture manager built from it (which happens once per process). The clip and
// particle libraries load from files written into it.
class CGlData
{
public:
    static CGlData& Instance();
    void LoadClips(const std::vector<std::string>& clips);
    void LoadParticles(const std::string& particles);

private:
    CGlData();

    mvtest::CAppFolder m_Folder;
};

// The renderer on the OpenGL device over a headless context, the design size equal to the window.
class CGlCanvas
{
public:
    CGlCanvas(uint32_t width, uint32_t height);
    ~CGlCanvas();
    CGlCanvas(const CGlCanvas&) = delete;
    CGlCanvas& operator=(const CGlCanvas&) = delete;

    bool IsValid() const;
    mv::graphics::CRenderer& Renderer() { return m_Renderer; }
    std::vector<uint32_t> Frame();
    uint32_t Pixel(const std::vector<uint32_t>& frame, uint32_t x, uint32_t y) const;

private:
    std::unique_ptr<plat::gpu::CHeadlessContext> m_Context;
    mv::graphics::CRenderer m_Renderer;
};

// Every channel within the tolerance.
bool Near(uint32_t actual, uint32_t expected, int tolerance = 2);

} // namespace animtest
