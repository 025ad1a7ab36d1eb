/*
 * Tests the renderer through a recording host and the fake device. Covered are letterbox scale and
 * offset, viewport moves that reach the host but not the device, vertex output and state scopes.
 * Vertex output includes the half-pixel shift, colour modulation, window clipping, quad
 * triangulation, line outlines and nine-slice tiling. Later tests handle lost-device recovery,
 * pending window modes and back-buffer capture. RendererFake's SetUp sets an 800×600 design and
 * window, creates the device via SetScreenMode, opens a frame and clears the call log.
 */
#include "graphics/Renderer.h"

#include "core/Color.h"
#include "core/Matrix3.h"
#include "core/Quad.h"
#include "core/Rect.h"
#include "core/RectF.h"
#include "graphics/D3DDevice.h"
#include "graphics/DrawContext.h"
#include "graphics/RendererHost.h"
#include "tests/graphics/FakeGraphics.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace plat::gpu;
using mv::core::CColor;
using mv::core::CPointF;
using mv::core::CQuad;
using mv::core::CRectF;
using mv::graphics::CD3DDevice;
using mv::graphics::CRenderer;
using mv::graphics::Vertex;

namespace
{

// One SetScreenMode request as the host received it.
struct SModeRequest
{
    bool fullscreen = false;
    bool is32Bit = false;
    uint32_t width = 0;
    uint32_t height = 0;
};

// Records viewport updates and mode requests, reports a fixed 1024×600 window, and accepts every
// mode request without acting on it.
class CRecordingHost : public mv::graphics::CRendererHost
{
public:
    void SetViewport(const CRectF& viewport, const CPointF& scale) override
    {
        ++viewportCalls;
        lastViewport = viewport;
        lastScale = scale;
    }
    void GetWindowSize(uint32_t& width, uint32_t& height) override
    {
        // PendingWindowModeWindowedAsksTheApplication expects this size back as the windowed
        // request.
        width = 1024;
        height = 600;
    }
    bool SetScreenMode(bool fullscreen, bool is32Bit, uint32_t width, uint32_t height) override
    {
        requests.push_back({fullscreen, is32Bit, width, height});
        return true;
    }

    int viewportCalls = 0;
    CRectF lastViewport;
    CPointF lastScale;
    std::vector<SModeRequest> requests;
};

// Design size 1366×768 in every case. Unkept aspect scales each axis by window over design, for
// example 1024/1366 ≈ 0.749634 and 768/768 = 1. Kept aspect centres a viewport whose pixel size
// over the design gives k. For 1024×768 the viewport is 1024×575, so ky = 575/768 ≈ 0.748698 and
// oy = (768 − 575)/2 = 96.5. A zero window side gives scale 1 and no offset.
TEST(RendererLetterbox, WorkedWindows)
{
    struct SCase
    {
        uint32_t ww, wh;
        bool keep;
        float kx, ky, ox, oy;
    };
    const SCase cases[] = {
        {1920, 1080, true, 1.4055637f, 1.40625f, 0, 0},
        {1024, 768, true, 0.749634f, 0.748698f, 0, 96.5f},
        {2560, 1080, true, 1.4055637f, 1.40625f, 320, 0},
        {1440, 900, true, 1440.0f / 1366.0f, 809.0f / 768.0f, 0, 45.5f},
        {1024, 768, false, 0.749634f, 1.0f, 0, 0},
        {1366, 768, true, 1, 1, 0, 0},
        {1366, 768, false, 1, 1, 0, 0},
        {0, 768, true, 1, 1, 0, 0},
        {1024, 0, true, 1, 1, 0, 0},
    };
    for (const SCase& c : cases)
    {
        CPointF k, offset;
        CRenderer::CalculateAspect(1366, 768, c.ww, c.wh, c.keep, k, offset);
        EXPECT_NEAR(k.x, c.kx, 1e-6f) << c.ww << "x" << c.wh;
        EXPECT_NEAR(k.y, c.ky, 1e-6f) << c.ww << "x" << c.wh;
        EXPECT_FLOAT_EQ(offset.x, c.ox) << c.ww << "x" << c.wh;
        EXPECT_FLOAT_EQ(offset.y, c.oy) << c.ww << "x" << c.wh;
    }
}

// A zero design side makes no division and leaves scale 1 and offset 0.
TEST(RendererLetterbox, DesignSizeOfZeroOnOneAxisScalesNothing)
{
    CPointF k, offset;
    CRenderer::CalculateAspect(1366, 0, 800, 600, true, k, offset);
    EXPECT_EQ(k, CPointF(1, 1));
    EXPECT_EQ(offset, CPointF(0, 0));
}

class RendererFake : public ::testing::Test
{
protected:
    void SetUp() override
    {
        graphicstest::UseFakeDevice();
        m_Renderer = std::make_unique<CRenderer>();
        m_Renderer->SetHost(&m_Host);
        m_Renderer->SetSourceSize(800, 600);
        ASSERT_TRUE(m_Renderer->SetScreenMode(false, true, 800, 600));
        m_Device = graphicstest::FakeDevice();
        ASSERT_NE(m_Device, nullptr);
        // 30×30 is also the image size that the NineSlice tests pass, so each third is 10 pixels.
        m_Texture = graphicstest::MakeFakeTexture(m_Device, 30, 30);
        // The fixture leaves a frame open. Tests that change the screen mode or capture call
        // EndFrame first.
        ASSERT_TRUE(m_Renderer->BeginFrame());
        m_Device->ClearCalls();
    }

    void TearDown() override
    {
        m_Texture->Release();
        m_Renderer.reset();
        CD3DDevice::Instance()->Release(false);
    }

    // Sends the batch and joins every draw's vertices in order. Clearing the log afterwards lets a
    // loop's next case start empty.
    std::vector<Vertex> Flushed()
    {
        m_Renderer->FlushBatch();
        std::vector<Vertex> all;
        for (const SFakeCall* draw : graphicstest::Draws(m_Device))
        {
            const std::vector<Vertex> v = graphicstest::VerticesOf(*draw);
            all.insert(all.end(), v.begin(), v.end());
        }
        m_Device->ClearCalls();
        return all;
    }

    CRecordingHost m_Host;
    std::unique_ptr<CRenderer> m_Renderer;
    CFakeDevice* m_Device = nullptr;
    CTexture* m_Texture = nullptr;
    // Order is left u, top v, right u, bottom v, as TexturedQuadVerticesAndHalfPixelShift shows.
    const float m_FullUV[4] = {0, 0, 1, 1};
};

} // namespace

// An identical mode causes no Reset; changing only the 32-bit flag causes one.
TEST_F(RendererFake, UnchangedScreenModeLeavesDeviceAlone)
{
    EXPECT_TRUE(m_Renderer->SetScreenMode(false, true, 800, 600));
    EXPECT_EQ(m_Device->CountCalls(EFakeCall::Reset), 0u);
    EXPECT_TRUE(m_Renderer->SetScreenMode(false, false, 800, 600));
    EXPECT_EQ(m_Device->CountCalls(EFakeCall::Reset), 1u);
}

// A 400×400 design in 800×600 scales by min(2, 1.5) = 1.5 to a 600×600 viewport centred at x =
// (800 − 600)/2 = 100. Without keep-aspect the scale is 2 by 1.5 over the whole window. Neither
// change calls the device.
TEST_F(RendererFake, SourceSizeAndKeepAspectOnlyMoveTheViewport)
{
    const int before = m_Host.viewportCalls;
    m_Renderer->SetSourceSize(400, 400);
    EXPECT_EQ(m_Host.viewportCalls, before + 1);
    EXPECT_EQ(m_Host.lastViewport, CRectF(100.0f, 0.0f, 600.0f, 600.0f));
    EXPECT_EQ(m_Host.lastScale, CPointF(1.5f, 1.5f));
    EXPECT_EQ(m_Renderer->GetViewportRect(), CRectF(100.0f, 0.0f, 600.0f, 600.0f));
    m_Renderer->SetKeepAspect(false);
    EXPECT_EQ(m_Host.lastScale, CPointF(2.0f, 1.5f));
    EXPECT_EQ(m_Renderer->GetViewportRect(), CRectF(0.0f, 0.0f, 800.0f, 600.0f));
    EXPECT_TRUE(m_Device->GetCalls().empty());
    uint32_t w = 0, h = 0;
    m_Renderer->GetSourceSize(w, h);
    EXPECT_EQ(w, 400u);
    EXPECT_EQ(m_Renderer->GetSourceSize(), mv::core::CPoint(400, 400));
}

// The current colour 0x80FFFFFF times green gives alpha 0x80. The quad spans x −100..900 and y
// 500..700; cut to the 800×600 window and shifted by −0.5, that becomes x −0.5..799.5 and y up to
// 599.5.
TEST_F(RendererFake, FillQuadModulatesAndIsCutAtWindowEdges)
{
    m_Renderer->SetColor(CColor(0x80FFFFFFu));
    m_Renderer->FillQuad(CQuad(-100, 500, 1000, 200), CColor(0xFF00FF00u));
    const std::vector<Vertex> v = Flushed();
    ASSERT_EQ(v.size(), 6u);
    // The device's vertices carry the half-pixel shift: the window's edges lie at -0.5 and 799.5.
    float left = 1e9f, right = -1e9f;
    for (const Vertex& vertex : v)
    {
        EXPECT_GE(vertex.x, -0.5f);
        EXPECT_LE(vertex.x, 799.5f);
        EXPECT_LE(vertex.y, 599.5f);
        EXPECT_EQ(vertex.diffuse, 0x8000FF00u);
        left = std::min(left, vertex.x);
        right = std::max(right, vertex.x);
    }
    EXPECT_EQ(left, -0.5f);
    EXPECT_EQ(right, 799.5f);
}

// White on either side takes the other colour unchanged. Alphas multiply, 0x80 × 0x80 giving 0x40,
// and a zero alpha on either side draws nothing.
TEST_F(RendererFake, ImageColourRule)
{
    struct SCase
    {
        uint32_t top;
        uint32_t given;
        uint32_t expected; // 0: nothing drawn
    };
    const SCase cases[] = {
        {0x80FF8040u, 0xFFFFFFFFu, 0x80FF8040u}, // white takes the current colour unchanged
        {0xFFFFFFFFu, 0x80FF0000u, 0x80FF0000u}, {0x80FFFFFFu, 0x80FF0000u, 0x40FF0000u},
        {0x00FFFFFFu, 0xFFFFFFFFu, 0},           {0xFFFFFFFFu, 0x00FFFFFFu, 0},
    };
    for (const SCase& c : cases)
    {
        m_Renderer->SetColor(CColor(c.top));
        m_Renderer->DrawTextureUV(m_Texture, CRectF(0.0f, 0.0f, 10.0f, 10.0f), m_FullUV, CColor(c.given));
        const std::vector<Vertex> v = Flushed();
        if (c.expected == 0)
        {
            EXPECT_TRUE(v.empty()) << std::hex << c.top << " " << c.given;
            continue;
        }
        ASSERT_EQ(v.size(), 6u);
        EXPECT_EQ(v[0].diffuse, c.expected) << std::hex << c.top << " " << c.given;
    }
    m_Renderer->SetColor(CColor());
    m_Renderer->DrawTextureUV(nullptr, CRectF(0.0f, 0.0f, 10.0f, 10.0f), m_FullUV, CColor());
    EXPECT_TRUE(Flushed().empty()) << "no texture, no draw";
}

// Rect 10,20 size 30×40 has corners x 10..40 and y 20..60, shifted by −0.5 to 9.5..39.5 and
// 19.5..59.5. Its two triangles are top-left, top-right, bottom-left, then bottom-left, top-right,
// bottom-right.
TEST_F(RendererFake, TexturedQuadVerticesAndHalfPixelShift)
{
    const float uv[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    m_Renderer->DrawTextureUV(m_Texture, CRectF(10.0f, 20.0f, 30.0f, 40.0f), uv, CColor());
    const std::vector<Vertex> v = Flushed();
    ASSERT_EQ(v.size(), 6u);
    const float expected[6][4] = {{9.5f, 19.5f, 0.25f, 0.5f},  {39.5f, 19.5f, 0.75f, 0.5f},
                                  {9.5f, 59.5f, 0.25f, 1.0f},  {9.5f, 59.5f, 0.25f, 1.0f},
                                  {39.5f, 19.5f, 0.75f, 0.5f}, {39.5f, 59.5f, 0.75f, 1.0f}};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_FLOAT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(v[i].u, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(v[i].v, expected[i][3]) << i;
        EXPECT_EQ(v[i].z, 0.0f);
        EXPECT_EQ(v[i].rhw, 1.0f);
        EXPECT_EQ(v[i].specular, 0u);
    }
}

// Each of the four triangles starts at the centre: x = 10 − 0.5 with uv 0.5, 0.5.
TEST_F(RendererFake, QuadImageIsFourTrianglesAroundTheCentre)
{
    CQuad quad(0, 0, 20, 20);
    m_Renderer->DrawTextureQuadUV(m_Texture, quad, m_FullUV, CColor());
    const std::vector<Vertex> v = Flushed();
    ASSERT_EQ(v.size(), 12u);
    for (int t = 0; t < 4; ++t)
    {
        EXPECT_FLOAT_EQ(v[t * 3].x, 9.5f);
        EXPECT_FLOAT_EQ(v[t * 3].u, 0.5f);
        EXPECT_FLOAT_EQ(v[t * 3].v, 0.5f);
    }
    // Triangle 0: centre, corner 0 (top-left), corner 3 (bottom-left).
    EXPECT_FLOAT_EQ(v[1].u, 0.0f);
    EXPECT_FLOAT_EQ(v[1].v, 0.0f);
    EXPECT_FLOAT_EQ(v[2].y, 19.5f);
    EXPECT_FLOAT_EQ(v[2].v, 1.0f);
}

// The 20×5 rect at 10,10 becomes four lines, 8 vertices in one line-list draw. The first runs from
// y 10 to 15, which is 9.5 to 14.5 after the shift, and carries u = 0.
TEST_F(RendererFake, LinesAndRectOutline)
{
    m_Renderer->DrawRect(CRectF(10.0f, 10.0f, 20.0f, 5.0f), CColor(0xFFFF0000u));
    m_Renderer->FlushBatch();
    const auto draws = graphicstest::Draws(m_Device);
    ASSERT_EQ(draws.size(), 1u) << "four lines batch into one draw";
    EXPECT_EQ(draws[0]->a, uint32_t(PT_LINELIST));
    EXPECT_EQ(draws[0]->b, 8u);
    const std::vector<Vertex> v = graphicstest::VerticesOf(*draws[0]);
    // The first line runs from the top-left to the bottom-left corner.
    EXPECT_FLOAT_EQ(v[0].x, 9.5f);
    EXPECT_FLOAT_EQ(v[0].y, 9.5f);
    EXPECT_FLOAT_EQ(v[1].y, 14.5f);
    EXPECT_EQ(v[0].diffuse, 0xFFFF0000u);
    EXPECT_EQ(v[0].u, 0.0f);
}

// The scope restores colour, blend mode, transform and clip when it ends. The defaults are
// CColor(), mode 2, identity and no clip region.
TEST_F(RendererFake, StateStacksForwardAndScopeRestores)
{
    {
        mv::graphics::CRenderStateScope scope(m_Renderer.get());
        m_Renderer->SetColor(CColor(0x40FFFFFFu));
        m_Renderer->SetBlendMode(3);
        m_Renderer->MultiplyTransform(mv::core::Matrix3::Translation(5, 0));
        m_Renderer->SetClipRect(CQuad(0, 0, 10, 10));
        EXPECT_EQ(m_Renderer->GetBlendMode(), 3u);
        EXPECT_TRUE(m_Renderer->GetDrawContext().HasClipRegion());
    }
    EXPECT_EQ(m_Renderer->GetColor(), CColor());
    EXPECT_EQ(m_Renderer->GetBlendMode(), 2u);
    EXPECT_EQ(m_Renderer->GetTransform(), mv::core::Matrix3::Identity());
    EXPECT_FALSE(m_Renderer->GetDrawContext().HasClipRegion());
}

TEST_F(RendererFake, NineSlice)
{
    const CPointF size(30, 30);
    struct SCase
    {
        const char* what;
        CRectF rect;
        size_t vertices;
    };
    const SCase cases[] = {
        {"smaller than the image: stretched once", CRectF(0.0f, 0.0f, 20.0f, 90.0f), 6},
        {"exactly the image", CRectF(0.0f, 0.0f, 30.0f, 30.0f), 6},
        // 2.5 widths: 5 whole middle columns and a partial one, three rows of 8 pieces.
        {"2.5 widths", CRectF(0.0f, 0.0f, 75.0f, 30.0f), 8 * 3 * 6},
        // 45 high: two middle rows and a partial row of 5.
        {"partial row", CRectF(0.0f, 0.0f, 30.0f, 45.0f), 3 * 5 * 6},
    };
    for (const SCase& c : cases)
    {
        m_Renderer->DrawTextureNineSliceUV(m_Texture, size, m_FullUV, c.rect, m_FullUV, CColor());
        EXPECT_EQ(Flushed().size(), c.vertices) << c.what;
    }

    m_Renderer->DrawTextureNineSliceUV(m_Texture, size, m_FullUV, CRectF(0.0f, 0.0f, 75.0f, 30.0f), m_FullUV,
                                       CColor());
    const std::vector<Vertex> v = Flushed();
    // The sixth piece of the top row is the partial one: 5 wide, the left half of the middle third.
    const Vertex* partial = &v[6 * 6];
    // The top row runs left piece 0..10, five whole middles 10..60, then the partial piece 60..65
    // and the right piece 65..75. The partial's u runs from 1/3 to 1/3 + (1/3)(5/10) = 0.5.
    EXPECT_FLOAT_EQ(partial[0].x, 60.0f - 0.5f);
    EXPECT_FLOAT_EQ(partial[1].x, 65.0f - 0.5f);
    EXPECT_FLOAT_EQ(partial[0].u, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(partial[1].u, 0.5f);
    const Vertex* right = &v[7 * 6];
    EXPECT_FLOAT_EQ(right[0].x, 64.5f);
    EXPECT_FLOAT_EQ(right[1].x, 74.5f);
}

TEST_F(RendererFake, NineSlicePartialRowShortensItsV)
{
    const CPointF size(30, 30);
    m_Renderer->DrawTextureNineSliceUV(m_Texture, size, m_FullUV, CRectF(0.0f, 0.0f, 30.0f, 45.0f), m_FullUV,
                                       CColor());
    const std::vector<Vertex> v = Flushed();
    ASSERT_EQ(v.size(), 90u);
    // Rows: top, two middle, the partial row (5 high), bottom; each of three pieces.
    const Vertex* partialLeft = &v[3 * 3 * 6];
    // Nine pieces (top row and two middle rows) come before the partial row, so it starts at
    // vertex 54. It covers y 30..35, and its v ends at 1/3 + (1/3)(5/10) = 0.5.
    EXPECT_FLOAT_EQ(partialLeft[0].y, 30.0f - 0.5f);
    EXPECT_FLOAT_EQ(partialLeft[2].y, 35.0f - 0.5f);
    EXPECT_NEAR(partialLeft[2].v, 1.0f / 3.0f + (1.0f / 3.0f) * 5.0f / 10.0f, 1e-6f);
}

// While the device is lost, BeginFrame fails with no Reset or BeginScene. Once the device is
// resettable, a single Reset keeps the same device and the frame opens.
TEST_F(RendererFake, LostDeviceSkipsFramesUntilResettable)
{
    m_Renderer->EndFrame();
    m_Device->ClearCalls();
    m_Device->InjectState(CDevice::EState::Lost);
    EXPECT_FALSE(m_Renderer->BeginFrame());
    EXPECT_FALSE(m_Renderer->BeginFrame());
    EXPECT_EQ(m_Device->CountCalls(EFakeCall::Reset), 0u);
    EXPECT_EQ(m_Device->CountCalls(EFakeCall::BeginScene), 0u);
    m_Device->InjectState(CDevice::EState::NotReset);
    EXPECT_TRUE(m_Renderer->BeginFrame());
    EXPECT_EQ(m_Device->CountCalls(EFakeCall::Reset), 1u);
    EXPECT_EQ(graphicstest::FakeDevice(), m_Device) << "a reset keeps the device";
    EXPECT_FALSE(m_Renderer->IsDeviceLost());
    m_Renderer->EndFrame();
}

// The windowed request asks the host with 32-bit off and the host's own window size, 1024×600.
// Applying clears the pending mode, so a second call asks nothing.
TEST_F(RendererFake, PendingWindowModeWindowedAsksTheApplication)
{
    m_Renderer->SetPendingWindowMode(false);
    m_Renderer->ApplyPendingWindowMode();
    ASSERT_EQ(m_Host.requests.size(), 1u);
    EXPECT_FALSE(m_Host.requests[0].fullscreen);
    EXPECT_FALSE(m_Host.requests[0].is32Bit);
    EXPECT_EQ(m_Host.requests[0].width, 1024u);
    EXPECT_EQ(m_Host.requests[0].height, 600u);
    m_Renderer->ApplyPendingWindowMode();
    EXPECT_EQ(m_Host.requests.size(), 1u) << "consumed";
}

// In full screen the pending mode waits. Only CheckDeviceState, seeing NotReset, sends the
// request, with width 0, and releases the device. The host records without creating one, so
// BeginFrame makes the device again.
TEST_F(RendererFake, PendingModeInFullScreenWaitsForLostDevice)
{
    m_Renderer->EndFrame();
    ASSERT_TRUE(m_Renderer->SetScreenMode(true, true, 800, 600));
    m_Renderer->SetPendingWindowMode(true);
    m_Renderer->ApplyPendingWindowMode();
    EXPECT_TRUE(m_Host.requests.empty());
    graphicstest::FakeDevice()->InjectState(CDevice::EState::NotReset);
    EXPECT_TRUE(m_Renderer->CheckDeviceState());
    ASSERT_EQ(m_Host.requests.size(), 1u);
    EXPECT_TRUE(m_Host.requests[0].fullscreen);
    EXPECT_EQ(m_Host.requests[0].width, 0u);
    EXPECT_EQ(CD3DDevice::Instance()->GetDevice(), nullptr) << "the device goes and is made anew";
    // The application did not apply a mode here, so the next frame creates the device again.
    EXPECT_TRUE(m_Renderer->BeginFrame());
    EXPECT_NE(CD3DDevice::Instance()->GetDevice(), nullptr);
    m_Renderer->EndFrame();
}

// A zero rect captures the whole 800×600 back buffer. With a 400×300 design (scale 2), the rect
// 350,250 100×100 is cut to 50×50 inside the design and then scaled to 100×100. A rect starting at
// x 500 lies outside the design and yields an empty capture that still returns true.
TEST_F(RendererFake, CaptureBackBufferRegion)
{
    m_Renderer->EndFrame();
    m_Renderer->SetSourceSize(400, 300);
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(m_Renderer->CaptureBackBuffer(pixels, width, height, mv::core::CRect(0, 0, 0, 0)));
    EXPECT_EQ(width, 800u);
    EXPECT_EQ(height, 600u);
    EXPECT_EQ(pixels.size(), size_t(800 * 600));
    ASSERT_TRUE(m_Renderer->CaptureBackBuffer(pixels, width, height, mv::core::CRect(350, 250, 100, 100)));
    EXPECT_EQ(width, 100u) << "cut to the design area, then scaled by 2";
    EXPECT_EQ(height, 100u);
    ASSERT_TRUE(m_Renderer->CaptureBackBuffer(pixels, width, height, mv::core::CRect(500, 0, 10, 10)));
    EXPECT_EQ(width, 0u);
    EXPECT_TRUE(pixels.empty());
    m_Renderer->BeginFrame();
}
