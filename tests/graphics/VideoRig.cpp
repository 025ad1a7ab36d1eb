/*
 * Builds a headless rig for video tests: the constructor enters a fresh application folder, points
 * the device singleton at OpenGL adapters over an offscreen 160 x 64 context and sizes the
 * renderer to match. Tests write encoded pattern videos into the folder, may move them into a
 * pack, step a fake clock through Tick, and read a drawn frame back through Show. Show turns two
 * captured pixels into an alpha and a pattern code.
 */
#include "tests/graphics/VideoRig.h"

#include "core/Color.h"
#include "core/FileSystem.h"
#include "core/Quad.h"
#include "core/Rect.h"
#include "core/TimeSystem.h"
#include "graphics/D3DDevice.h"
#include "graphics/video/Video.h"
#include "platform/gpu/GlAdapter.h"
#include "platform/gpu/HeadlessContext.h"
#include "tests/support/TempDir.h"
#include "tools/lib/PackBuilder.h"
#include "tools/lib/TheoraWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace videotest
{

using mv::graphics::CD3DDevice;

CVideoRig::CVideoRig() : m_Context(std::make_unique<plat::gpu::CHeadlessContext>(kWidth, kHeight))
{
    EXPECT_TRUE(m_Folder.Enter());
    CD3DDevice::Instance()->Release(false);
    CD3DDevice::Instance()->SetAdapterFactory([] { return std::make_unique<plat::gpu::CGlAdapter>(); });
    m_Renderer.SetContext(m_Context.get());
    m_Renderer.SetSourceSize(kWidth, kHeight);
    m_Renderer.SetScreenMode(false, true, kWidth, kHeight);
    // The first reading only sets the clock; every later one advances it by exact steps.
    mv::core::CTimeSystem::Instance().UpdateAt(m_Now);
}

CVideoRig::~CVideoRig()
{
    m_Renderer.ReleaseDeviceObjects(false);
}

bool CVideoRig::IsValid() const
{
    return m_Context->IsValid() && CD3DDevice::Instance()->GetDevice() != nullptr;
}

bool CVideoRig::WriteVideo(const std::string& name, const mvtools::SVideoRecipe& recipe,
                           const mvtools::CWebmWriter::SOptions& options)
{
    std::string bytes, error;
    bool ok = false;
    // The suffix check is case-sensitive, so "clip.OGV" would be encoded as WebM; names of four
    // characters or fewer never count as Theora.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ogv") == 0)
        ok = mvtools::CTheoraWriter(recipe).Encode(bytes, error);
    else
    {
        mvtools::CWebmWriter writer(recipe);
        writer.SetOptions(options);
        ok = writer.Encode(bytes, error);
    }
    EXPECT_TRUE(ok) << error;
    if (ok)
        WriteFile(name, bytes);
    return ok;
}

void CVideoRig::WriteFile(const std::string& name, const std::string& bytes)
{
    m_Folder.Dir().Write(name, bytes);
}

std::string CVideoRig::ReadFile(const std::string& name) const
{
    return mvtest::ReadFileBytes(m_Folder.Dir().File(name));
}

bool CVideoRig::PackFiles(const std::vector<std::string>& names)
{
    mvtools::CPackBuilder builder;
    for (const std::string& name : names)
    {
        if (!builder.Add(name, ReadFile(name)))
            return false;
        // Each file leaves the disk once packed, so a later Open can find it only through the
        // pack; a failing Add returns with the earlier files already removed.
        std::filesystem::remove(m_Folder.Dir().File(name));
    }
    if (!builder.Write(m_Folder.Dir().File("game.pack")))
        return false;
    // The file system mounts "game.pack" when it is made.
    mv::core::CFileSystem::DestroyInstance();
    return true;
}

void CVideoRig::Tick(mv::graphics::CVideo& video, uint32_t ms)
{
    // Steps are exact: from the starting 1,000,000, four ticks of 16 reach 1,000,064.
    m_Now += ms;
    mv::core::CTimeSystem::Instance().UpdateAt(m_Now);
    video.Update();
}

SShown CVideoRig::Show(mv::graphics::CVideo& video, uint32_t x, uint32_t y)
{
    // 80: the second copy starts at the middle, so the left copy's pixel (x, y) has its twin at (x
    // + 80, y).
    const float offset = float(kWidth / 2);
    SShown shown;
    if (!m_Renderer.BeginFrame())
        return shown;
    // The left half stays black; the right half is white under the second copy.
    m_Renderer.FillQuad(mv::core::CQuad(offset, 0, float(kWidth) - offset, float(kHeight)),
                        mv::core::CColor(0xFFFFFFFFu));
    video.Draw(&m_Renderer, 0, 0);
    video.Draw(&m_Renderer, offset, 0);
    m_Renderer.EndFrame();
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    // Points are read from the left copy only, so x must lie below 80; a failed capture or a row
    // outside the image leaves both fields at -1.
    if (!m_Renderer.CaptureBackBuffer(pixels, width, height, mv::core::CRect()) || x >= kWidth / 2 || y >= height)
        return shown;
    const uint32_t overBlack = pixels[size_t(y) * width + x];
    const uint32_t overWhite = pixels[size_t(y) * width + x + uint32_t(offset)];
    // Over black the pixel is colour x alpha, over white it adds 255 x (1 - alpha).
    int alpha = 255;
    // Worked example: a channel of 100 over black and 155 over white gives 255 - 55 = 200; the
    // smallest value over the three colour channels is kept.
    for (int shift = 0; shift < 24; shift += 8)
        alpha = std::min(alpha, 255 - (int((overWhite >> shift) & 0xFF) - int((overBlack >> shift) & 0xFF)));
    shown.alpha = alpha;
    // No code is looked up below 16, which also keeps the division below away from zero; a bare
    // background gives 255 - (255 - 0) = 0 here.
    if (alpha < 16)
        return shown;
    uint32_t color = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
    {
        // Dividing by alpha undoes the blend, 100 x 255 / 200 = 127; the colour is capped at 255
        // and made opaque before matching.
        const int channel = std::min(255, int((overBlack >> shift) & 0xFF) * 255 / alpha);
        color |= uint32_t(channel) << shift;
    }
    shown.code = mvtools::CVideoPattern::FindCode(color, mvtools::CVideoPattern::kCodeCount);
    return shown;
}

} // namespace videotest
