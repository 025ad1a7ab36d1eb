/*
 * Builds a headless OpenGL screen for minigame tests and reads back what it draws. AddTexture
 * paints column textures into the working folder and gathers surface and catalogue XML. Start
 * writes that XML once, then creates the context, device and application and loads the catalogue,
 * so every AddTexture call must come before it. LoadClips writes clip files and loads the clip
 * library, and Draw renders two passes and captures the back buffer into m_Pixels, which Pixel
 * indexes. The destructor tears down renderer objects, application, device and context in that
 * order, then leaves the folder.
 */
#include "tests/game/MinigameGlScreen.h"

#include "anim/ClipsLoader.h"
#include "anim/ParticleLibrary.h"
#include "core/Application.h"
#include "core/Color.h"
#include "core/Rect.h"
#include "graphics/D3DDevice.h"
#include "graphics/Renderer.h"
#include "graphics/TextureCatalog.h"
#include "graphics/TextureManager.h"
#include "graphics/TextureManagerHooks.h"
#include "platform/gpu/GlAdapter.h"
#include "platform/gpu/HeadlessContext.h"
#include "tools/lib/ImageEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mvtest
{

CMinigameGlScreen::CMinigameGlScreen()
{
    EXPECT_TRUE(m_Folder.Enter());
}

CMinigameGlScreen::~CMinigameGlScreen()
{
    // m_Application is null when Start was never called; device objects are released while the
    // renderer still exists.
    if (m_Application)
        m_Application->GetRenderer().ReleaseDeviceObjects(false);
    m_Application.reset();
    mv::graphics::CD3DDevice::Instance()->Release(false);
    m_Context.reset();
    m_Folder.Leave();
}

void CMinigameGlScreen::AddTexture(const std::string& name, uint32_t width, uint32_t height,
                                   const std::vector<uint32_t>& colours)
{
    mvtools::Pixels pixels(size_t(width) * height);
    // Worked example: width 64 with four colours gives columns of 16, so x = 50 takes colour 50 /
    // 16 = 3. With width 10 and three colours the column is 3, and x = 9 gives 3, which the min
    // clamps to the last colour, 2.
    const uint32_t column = width / uint32_t(colours.size());
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            pixels[size_t(y) * width + x] = colours[std::min<size_t>(x / column, colours.size() - 1)];
    std::string png;
    ASSERT_TRUE(mvtools::EncodePng(pixels, width, height, {}, png));
    const std::string path = "textures/" + name + ".png";
    m_Folder.Dir().Write(path, png);
    // Each texture adds one surface entry and one image entry in group "main", both naming the
    // same PNG path.
    m_Surfaces += "<surface path=\"" + path + "\"/>\n";
    m_Catalog += "<image id=\"" + name + "\" path=\"" + path + "\"/>\n";
}

bool CMinigameGlScreen::Start(uint32_t designWidth)
{
    m_Width = designWidth;
    // A whole game played earlier in the process leaves the demo's particle effects loaded; this
    // screen holds none, as its puzzles expect (a reward's smoke would otherwise take seconds).
    mv::misc::anim::CParticleLibrary::Instance().Release();
    // The catalogue is written from what AddTexture gathered so far; a texture added after Start
    // is not in it.
    m_Folder.Dir().Write(mv::graphics::CTextureCatalog::kXmlName,
                         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n<surfaces>\n" +
                             m_Surfaces + "</surfaces>\n<group id=\"main\">\n" + m_Catalog +
                             "</group>\n</resources>\n");
    m_Context = std::make_unique<plat::gpu::CHeadlessContext>(m_Width, m_Height);
    // The shared device is released before the GL adapter factory is installed and before the
    // application is built.
    mv::graphics::CD3DDevice::Instance()->Release(false);
    mv::graphics::CD3DDevice::Instance()->SetAdapterFactory(
        [] { return std::make_unique<plat::gpu::CGlAdapter>(); });
    m_Application = std::make_unique<mv::core::CApplication>();
    mv::graphics::CRenderer& renderer = m_Application->GetRenderer();
    renderer.SetContext(m_Context.get());
    renderer.SetSourceSize(m_Width, m_Height);
    if (!renderer.SetScreenMode(false, true, m_Width, m_Height) || !m_Context->IsValid())
        return false;
    mv::graphics::CTextureCatalog& catalog = mv::graphics::CTextureCatalog::Instance();
    if (!catalog.Load(mv::graphics::CTextureCatalog::kDumpName))
        return false;
    mv::graphics::InstallTextureManagerHooks(*m_Application);
    // Textures load on demand, which is why Draw renders two passes.
    m_Application->GetHooks().textureManagerSetAllOnDemand(true);
    return mv::graphics::CTextureManager::Instance().BuildTextureInfo(catalog);
}

void CMinigameGlScreen::LoadClips(const std::vector<std::string>& clips)
{
    if (clips.empty())
        return;
    // Files are named from index 100 up, as clip100.xml, clip101.xml and so on, each prefixed with
    // an XML declaration.
    for (size_t i = 0; i < clips.size(); ++i)
        m_Folder.Dir().Write("clips/clip" + std::to_string(100 + i) + ".xml",
                             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + clips[i] + "\n");
    mv::misc::anim::ClipsLoader::Instance().Load();
}

const std::vector<uint32_t>&
CMinigameGlScreen::Draw(const std::function<void(mv::graphics::CRenderer&)>& draw, uint32_t clear)
{
    mv::graphics::CRenderer& renderer = m_Application->GetRenderer();
    // The first frame loads the textures on their draw; the second shows them.
    for (int pass = 0; pass < 2; ++pass)
    {
        m_Application->GetHooks().textureManagerUpdatePreload();
        EXPECT_TRUE(renderer.BeginFrame());
        renderer.Clear(mv::core::CColor(clear));
        draw(renderer);
        EXPECT_TRUE(renderer.EndFrame());
    }
    // The captured size is discarded; Pixel indexes with m_Width and m_Height instead.
    uint32_t width = 0, height = 0;
    EXPECT_TRUE(renderer.CaptureBackBuffer(m_Pixels, width, height, mv::core::CRect()));
    return m_Pixels;
}

uint32_t CMinigameGlScreen::Pixel(int x, int y) const
{
    // Out-of-range coordinates, or no captured frame, give 0.
    if (x < 0 || y < 0 || x >= int(m_Width) || y >= int(m_Height) || m_Pixels.empty())
        return 0;
    return m_Pixels[size_t(y) * m_Width + size_t(x)];
}

} // namespace mvtest
