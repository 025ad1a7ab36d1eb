/*
 * Tests the render snapshot, which records one frame and writes a report. When the render state
 * cache has a snapshot requested, the next frame between BeginFrame and EndFrame is recorded. The
 * report goes to a render_snapshot_at_ file in the user-data folder with statistics, a texture
 * table and a render log, and the request is cleared. CSnapshotRig sets up an application whose
 * renderer draws through an OpenGL adapter on a 100 x 100 headless context. The tests cover
 * batch-breaking texture changes, rasterized pixels and texel counts, and degenerate primitives
 * sent straight to CRenderSnapshot's static recorder. They also cover a missing user-data folder
 * and a symlink lying where the snapshot is written.
 */
#include "graphics/RenderSnapshot.h"

#include "core/Application.h"
#include "core/Color.h"
#include "core/PointF.h"
#include "core/RectF.h"
#include "core/TextConversion.h"
#include "graphics/D3DDevice.h"
#include "graphics/RenderStateCache.h"
#include "graphics/Renderer.h"
#include "graphics/Surface.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "graphics/Vertex.h"
#include "platform/gpu/GlAdapter.h"
#include "platform/gpu/HeadlessContext.h"
#include "tests/support/AppFolder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using mv::graphics::CRenderSnapshot;

namespace
{

// The application's renderer on the OpenGL device, 100 x 100 window pixels as design units.
class CSnapshotRig
{
public:
    CSnapshotRig() : m_Context(100, 100)
    {
        // The test folder is entered before the application is created.
        EXPECT_TRUE(m_Folder.Enter());
        m_Application = std::make_unique<mv::core::CApplication>();
        // The shared device is released and then given a factory that makes OpenGL adapters,
        // before the renderer is pointed at the headless context.
        mv::graphics::CD3DDevice::Instance()->Release(false);
        mv::graphics::CD3DDevice::Instance()->SetAdapterFactory(
            [] { return std::make_unique<plat::gpu::CGlAdapter>(); });
        Renderer().SetContext(&m_Context);
        Renderer().SetSourceSize(100, 100);
        Renderer().SetScreenMode(false, true, 100, 100);
    }
    // Device objects are released while the application and context still exist, since members are
    // destroyed after the body.
    ~CSnapshotRig() { Renderer().ReleaseDeviceObjects(false); }

    mv::graphics::CRenderer& Renderer() { return m_Application->GetRenderer(); }
    std::filesystem::path UserData() const { return mv::core::WideToUtf8(m_Application->GetUserDataPath()); }

    // The text of the one snapshot file in the user-data folder, which is then removed.
    std::string TakeSnapshotFile() const
    {
        std::string text;
        // A name matches when rfind from position 0 finds the prefix at 0; every match is removed,
        // and if there are several, text keeps the last one read.
        for (const auto& entry : std::filesystem::directory_iterator(UserData()))
        {
            if (entry.path().filename().string().rfind("render_snapshot_at_", 0) != 0)
                continue;
            text = mvtest::ReadFileBytes(entry.path().string());
            std::filesystem::remove(entry.path());
        }
        return text;
    }

private:
    mvtest::CAppFolder m_Folder;
    plat::gpu::CHeadlessContext m_Context;
    std::unique_ptr<mv::core::CApplication> m_Application;
};

bool Has(const std::string& text, const std::string& line)
{
    return text.find(line) != std::string::npos;
}

} // namespace

TEST(RenderSnapshot, ListsTheFramesTexturesBatchesAndAreas)
{
    CSnapshotRig rig;
    mv::graphics::CTextureManager& textures = mv::graphics::CTextureManager::Instance();
    mv::graphics::CSurface* a = textures.CreateSurface(8, 8);
    mv::graphics::CSurface* b = textures.CreateSurface(4, 4);
    ASSERT_TRUE(a && b);
    const mv::graphics::CTexture textureA(a), textureB(b);
    mv::graphics::CRenderer& renderer = rig.Renderer();
    const mv::core::CColor white(0xFFFFFFFFu);

    // Texture changes A, B, A: the second A broke a batch.
    renderer.GetRenderStateCache().RequestSnapshot();
    // The request was made before BeginFrame, so this frame is the one recorded.
    ASSERT_TRUE(renderer.BeginFrame());
    renderer.DrawImage(&textureA, mv::core::CRectF(0, 0, 10, 10), 0, white);
    renderer.DrawImage(&textureB, mv::core::CRectF(20, 0, 10, 10), 0, white);
    renderer.DrawImage(&textureA, mv::core::CRectF(40, 0, 10, 10), 0, white);
    renderer.EndFrame();
    // Writing the snapshot at EndFrame clears the request.
    EXPECT_FALSE(renderer.GetRenderStateCache().IsSnapshotRequested());
    std::string text = rig.TakeSnapshotFile();
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(Has(text, "General statistics:\n"));
    // A, B, A: only the return to A breaks a batch, so one change counts as sub-optimal.
    EXPECT_TRUE(Has(text, "Total sub-optimal texture changes (non-batching): 1\n")) << text;
    // Three quads of two triangles each.
    EXPECT_TRUE(Has(text, "Total triangles drawn: 6\n"));
    // Three 10 x 10 quads at one pixel per design unit: 3 x 100 = 300.
    EXPECT_TRUE(Has(text, "Total pixels rasterized: 300\n")) << text;
    EXPECT_TRUE(Has(text, "  #,   sx,   sy,    vmem, tc,     vp,     pr,     tf,      bf, bf/vmem, filename\n"));
    // The texture table starts with a row for no texture, counted once.
    EXPECT_TRUE(Has(text, "  1,    0,    0,       0,  1,      0,      0,      0,       0,    0.00, zero texture\n"))
        << text;
    // A was drawn twice, each time with 6 vertices, 100 pixels and 64 texels, giving 12, 200 and
    // 128, and its counted bytes twice over, a ratio of 2.00.
    char line[160];
    std::snprintf(line, sizeof(line), "  2,    8,    8, %7u,  2,     12,    200,    128, %7u,    2.00, ",
                  a->GetCountedBytes(), a->GetCountedBytes() * 2);
    EXPECT_TRUE(Has(text, line)) << text;
    EXPECT_TRUE(Has(text, "texture change: #2(8x8): ")) << text;
    EXPECT_TRUE(Has(text, "texture change: #3(4x4): "));
    // The log shows each vertex push with its positions and colours.
    EXPECT_TRUE(Has(text, "push a TriangleList with 6 vertices:\n    >x="));
    EXPECT_TRUE(Has(text, "a=255 r=255 g=255 b=255\n"));
    EXPECT_TRUE(Has(text, "\nRender log:\n"));
    EXPECT_TRUE(Has(text, "End of render log.\n"));

    // A 10 x 10 right triangle covers 50 pixels; without a request nothing is written.
    renderer.GetRenderStateCache().RequestSnapshot();
    ASSERT_TRUE(renderer.BeginFrame());
    const mv::core::CPointF points[3] = {{0, 0}, {10, 0}, {0, 10}};
    const mv::core::CPointF uvs[3] = {{0, 0}, {1, 0}, {0, 1}};
    // The triangle's texture coordinates span half of the 8 x 8 texture, so 64 / 2 = 32 texels are
    // counted, and its area is 10 x 10 / 2 = 50 pixels.
    renderer.DrawTexturedTriangle(&textureA, points, uvs, white);
    renderer.EndFrame();
    text = rig.TakeSnapshotFile();
    EXPECT_TRUE(Has(text, "Total pixels rasterized: 50\n")) << text;
    EXPECT_TRUE(Has(text, "Total texels fetched: 32\n")) << text;
    // A frame with no request leaves no snapshot file.
    ASSERT_TRUE(renderer.BeginFrame());
    renderer.EndFrame();
    EXPECT_TRUE(rig.TakeSnapshotFile().empty());
}

TEST(RenderSnapshot, DegenerateTrianglesAndLinesAddNoArea)
{
    // All three vertices have y = 0 and x = 0, 5 and 10, so they lie on one line.
    mv::graphics::Vertex line[3] = {};
    line[1].x = 5;
    line[2].x = 10; // three points on one line
    CRenderSnapshot::Begin();
    CRenderSnapshot::OnTextureChange(nullptr);
    CRenderSnapshot::OnBlendChange(3);
    // The first argument is the primitive type: the checks below count 4 as a triangle list and 2
    // as a line list.
    CRenderSnapshot::OnVertices(4, line, 3);
    CRenderSnapshot::OnVertices(2, line, 2);
    const std::string text = CRenderSnapshot::Format();
    EXPECT_TRUE(Has(text, "Total pixels rasterized: 0\n")) << text;
    EXPECT_TRUE(Has(text, "Total triangles drawn: 1\n"));
    EXPECT_TRUE(Has(text, "blend mode change: BlendAdditive\n"));
    EXPECT_TRUE(Has(text, "push a LineList with 2 vertices:\n"));
    // A zero-area triangle must add 0 to the pixel count, not a NaN.
    EXPECT_FALSE(Has(text, "nan"));
    // The zero-texture row has 3 + 2 = 5 vertices and no pixels.
    EXPECT_TRUE(Has(text, "  1,    0,    0,       0,  1,      5,      0,      0,       0,    0.00, zero texture\n"))
        << text;
    // Without an application there is no user-data folder, so Write fails, and the recorder is no
    // longer recording.
    EXPECT_FALSE(CRenderSnapshot::Write()) << "no application, no user-data folder";
    EXPECT_FALSE(CRenderSnapshot::IsRecording());
}

TEST(RenderSnapshot, AFileThatCannotBeOpenedIsLoggedAndTheRequestCleared)
{
    CSnapshotRig rig;
    // With the user-data folder gone, the snapshot file cannot be opened.
    std::filesystem::remove_all(rig.UserData());
    mvtest::CLogCapture log;
    mv::graphics::CRenderer& renderer = rig.Renderer();
    renderer.GetRenderStateCache().RequestSnapshot();
    ASSERT_TRUE(renderer.BeginFrame());
    renderer.EndFrame();
    EXPECT_FALSE(renderer.GetRenderStateCache().IsSnapshotRequested());
    // The failure is only logged; the frame still ends normally and the request is cleared.
    EXPECT_TRUE(Has(log.Text(), "cannot be written")) << log.Text();
}

// A link lying in the user-data folder under the snapshot's name is replaced, not written through.
TEST(RenderSnapshot, ALinkInTheSnapshotsPlaceIsReplacedNotWrittenThrough)
{
    CSnapshotRig rig;
    mvtest::CTempDir elsewhere;
    const std::filesystem::path target = elsewhere.Path() / "target.txt";
    std::ofstream(target) << "keep me";
    mv::graphics::CRenderer& renderer = rig.Renderer();
    std::string name;
    // The name has a resolution of a second: retry when the write fell into the next one.
    for (int attempt = 0; attempt < 5 && name != CRenderSnapshot::FileName(); ++attempt)
    {
        // The name is taken before the frame; the loop ends once FileName still returns the same
        // name afterwards, up to 5 tries.
        name = CRenderSnapshot::FileName();
        std::string lowerCase = name;
        std::transform(lowerCase.begin(), lowerCase.end(), lowerCase.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        // Both the name and its lowercase form are linked, so a link lies in place whichever
        // spelling is written.
        for (const std::string& linked : {name, lowerCase})
        {
            // create_symlink fails when the path exists, so any link or file from an earlier
            // attempt is removed first.
            std::filesystem::remove(rig.UserData() / linked);
            std::filesystem::create_symlink(target, rig.UserData() / linked);
        }
        renderer.GetRenderStateCache().RequestSnapshot();
        ASSERT_TRUE(renderer.BeginFrame());
        renderer.EndFrame();
    }
    // The link's target must keep its text, so nothing was written through the link.
    EXPECT_EQ(mvtest::ReadFileBytes(target.string()), "keep me");
    // The link must be replaced by a regular file holding the snapshot.
    EXPECT_FALSE(std::filesystem::is_symlink(rig.UserData() / name));
    EXPECT_TRUE(Has(mvtest::ReadFileBytes((rig.UserData() / name).string()), "General statistics:\n"));
}
