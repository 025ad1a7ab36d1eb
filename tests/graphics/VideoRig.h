#pragma once

#include "graphics/Renderer.h"
#include "tests/support/AppFolder.h"
#include "tools/lib/VideoPattern.h"
#include "tools/lib/WebmWriter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat::gpu
{
class CHeadlessContext;
}

namespace mv::graphics
{
class CVideo;
}

namespace videotest
{

// What a drawn video frame shows: the frame code of its colour (-1: none) and its alpha.
struct SShown
{
    int code = -1;
    int alpha = -1;
};

// A test's video world: its own application folder holding the videos it writes, the renderer on
// the OpenGL device over a headless context whose pixels are design units, and a frame clock that
// advances the time system by exact steps.
class CVideoRig
{
public:
    static constexpr uint32_t kWidth = 160;
    static constexpr uint32_t kHeight = 64;

    CVideoRig();
    ~CVideoRig();

    bool IsValid() const;
    mv::graphics::CRenderer& Renderer() { return m_Renderer; }

    // Writes a pattern video into the working folder; Theora for names ending in ".ogv".
    bool WriteVideo(const std::string& name, const mvtools::SVideoRecipe& recipe,
                    const mvtools::CWebmWriter::SOptions& options = {});
    // Writes bytes into the working folder.
    void WriteFile(const std::string& name, const std::string& bytes);
    std::string ReadFile(const std::string& name) const;
    // Packs the named files of the working folder into "game.pack" and removes them from disk.
    bool PackFiles(const std::vector<std::string>& names);

    // Advances the time system by ms and updates the video.
    void Tick(mv::graphics::CVideo& video, uint32_t ms);
    // Draws the video at natural size over black and over white and reads its pixel (x, y) back.
    SShown Show(mv::graphics::CVideo& video, uint32_t x = 2, uint32_t y = 2);

private:
    mvtest::CAppFolder m_Folder;
    std::unique_ptr<plat::gpu::CHeadlessContext> m_Context;
    mv::graphics::CRenderer m_Renderer;
    double m_Now = 1.0e6;
};

} // namespace videotest
