/*
 * Sets up what the OpenGL drawing tests need: a process-wide working folder with two small
 * textures declared in the texture catalogue and the texture manager built from it, and a canvas
 * that points the graphics device at the OpenGL adapter over a headless context so frames can be
 * drawn and read back. CGlData is a function-local static, so its constructor runs on first use
 * and its folder stays entered. LoadClips and LoadParticles rewrite files in that folder and
 * reload the libraries. Near compares colours channel by channel to allow for rounding in
 * blending.
 */
#include "tests/anim/AnimGlSupport.h"

#include "anim/ClipsLoader.h"
#include "anim/ParticleLibrary.h"
#include "core/Rect.h"
#include "graphics/D3DDevice.h"
#include "graphics/TextureCatalog.h"
#include "graphics/TextureManager.h"
#include "platform/gpu/GlAdapter.h"
#include "platform/gpu/HeadlessContext.h"
#include "tests/anim/AnimTestSupport.h"
#include "tests/support/AppFolder.h"
#include "tools/lib/ImageEncoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace animtest
{

namespace
{

// Fills the 4 x 4 quad row by row at index y * 4 + x; texel (3, 1), for example, is index 7 and,
// with y < 2 and x >= 2, green.
mvtools::Pixels QuadTexels()
{
    mvtools::Pixels texels(16);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            texels[y * 4 + x] = y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kWhite);
    return texels;
}

// Encodes size x size texels as PNG and writes them under the folder; a failed encoding fails the
// test, but the file is written whatever the result.
void WritePng(const mvtest::CTempDir& dir, const std::string& name, const mvtools::Pixels& texels,
              uint32_t size)
{
    std::string png;
    EXPECT_TRUE(mvtools::EncodePng(texels, size, size, {}, png));
    dir.Write(name, png);
}

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    // Creates the parent folders first, since the clips or properties folder may not exist yet.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

CGlData& CGlData::Instance()
{
    // Made on the first call and kept until exit, so the textures, catalogue and texture manager
    // are set up once per process.
    static CGlData data;
    return data;
}

CGlData::CGlData()
{
    // The folder stays the working folder until the process ends: surfaces load from it on demand.
    EXPECT_TRUE(m_Folder.Enter());
    const mvtest::CTempDir& dir = m_Folder.Dir();
    WritePng(dir, "tex/quad.png", QuadTexels(), 4);
    WritePng(dir, "tex/dot.png", mvtools::Pixels(16, kWhite), 4);
    dir.Write(mv::graphics::CTextureCatalog::kXmlName,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n<surfaces>\n"
              "<surface path=\"tex/quad.png\"/>\n<surface path=\"tex/dot.png\"/>\n</surfaces>\n"
              "<group id=\"main\">\n<image id=\"quad\" path=\"tex/quad.png\"/>\n"
              "<image id=\"dot\" path=\"tex/dot.png\"/>\n</group>\n</resources>\n");
    std::filesystem::create_directories(dir.Path() / "properties");
    mv::graphics::CTextureCatalog& catalog = mv::graphics::CTextureCatalog::Instance();
    EXPECT_TRUE(catalog.Load(mv::graphics::CTextureCatalog::kDumpName));
    EXPECT_TRUE(mv::graphics::CTextureManager::Instance().BuildTextureInfo(catalog));
    // Starts game time moving before any clip is drawn.
    StepTime(1);
}

void CGlData::LoadClips(const std::vector<std::string>& clips)
{
    const std::filesystem::path folder = std::filesystem::current_path() / "clips";
    // The folder is shared by every test in the process, so clips from an earlier call are removed
    // before the new set is written.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Names run clip100.xml, clip101.xml and so on, three digits for up to 900 clips.
    for (size_t i = 0; i < clips.size(); ++i)
        WriteText(folder / ("clip" + std::to_string(100 + i) + ".xml"), XmlFile(clips[i]));
    mv::misc::anim::ClipsLoader::Instance().Load();
}

void CGlData::LoadParticles(const std::string& particles)
{
    WriteText(std::filesystem::current_path() / "properties/particle.xml",
              XmlFile("<particles>\n" + particles + "</particles>\n"));
    mv::misc::anim::CParticleLibrary::Instance().Load();
}

CGlCanvas::CGlCanvas(uint32_t width, uint32_t height)
    : m_Context(std::make_unique<plat::gpu::CHeadlessContext>(width, height))
{
    // Drops any device an earlier canvas left, then makes the OpenGL adapter the factory the
    // device uses.
    mv::graphics::CD3DDevice::Instance()->Release(false);
    mv::graphics::CD3DDevice::Instance()->SetAdapterFactory(
        [] { return std::make_unique<plat::gpu::CGlAdapter>(); });
    m_Renderer.SetContext(m_Context.get());
    m_Renderer.SetSourceSize(width, height);
    // Source size and screen mode both take the canvas size.
    m_Renderer.SetScreenMode(false, true, width, height);
}

CGlCanvas::~CGlCanvas()
{
    // The device must go while its context still exists.
    m_Renderer.ReleaseDeviceObjects(false);
}

bool CGlCanvas::IsValid() const
{
    // Fails when the headless context could not be made or the device was not created over it.
    return m_Context->IsValid() && mv::graphics::CD3DDevice::Instance()->GetDevice() != nullptr;
}

std::vector<uint32_t> CGlCanvas::Frame()
{
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    // Reads the back buffer after the last EndFrame; the width and height it reports are
    // discarded, and Pixel uses the renderer's width instead.
    EXPECT_TRUE(m_Renderer.CaptureBackBuffer(pixels, width, height, mv::core::CRect()));
    return pixels;
}

uint32_t CGlCanvas::Pixel(const std::vector<uint32_t>& frame, uint32_t x, uint32_t y) const
{
    // Row-major: (12, 7) on a 32-wide frame is index 7 * 32 + 12 = 236.
    return frame[size_t(y) * m_Renderer.GetWidth() + x];
}

bool Near(uint32_t actual, uint32_t expected, int tolerance)
{
    // Checks the four 8-bit channels from the lowest byte up; 0xFF800000 against 0xFF7F0001
    // differs by 1, 0, 1, 0 and passes the default tolerance of 2.
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return false;
    }
    return true;
}

} // namespace animtest
