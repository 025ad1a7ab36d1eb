#include "graphics/Renderer.h"

#include "core/Color.h"
#include "core/Quad.h"
#include "core/Rect.h"
#include "core/RectF.h"
#include "graphics/D3DDevice.h"
#include "platform/Window.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/GlAdapter.h"
#include "platform/gpu/GlHeaders.h"
#include "platform/gpu/HeadlessContext.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/WindowContext.h"
#include "tests/support/CapturingWindowContext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace plat::gpu;
using mv::core::CColor;
using mv::core::CPointF;
using mv::core::CQuad;
using mv::core::CRectF;
using mv::graphics::CD3DDevice;
using mv::graphics::CRenderer;

namespace
{

constexpr uint32_t kBlack = 0xFF000000u;

// The renderer on the OpenGL device over a headless context of the given size.
class CGlRendering
{
public:
    CGlRendering(uint32_t width, uint32_t height, uint32_t sourceWidth, uint32_t sourceHeight)
        : m_Headless(std::make_unique<CHeadlessContext>(width, height))
    {
        Start(*m_Headless, width, height, sourceWidth, sourceHeight);
    }

    // Over a window's context; a back buffer that cannot be read back is drawn straight into the
    // window, as the game draws its frames.
    CGlRendering(CContext& context, uint32_t width, uint32_t height, uint32_t sourceWidth,
                 uint32_t sourceHeight, bool readable)
    {
        CD3DDevice::Instance()->SetBackBufferReadable(readable);
        Start(context, width, height, sourceWidth, sourceHeight);
    }

    ~CGlRendering()
    {
        // The device must go while its context still exists.
        m_Renderer.ReleaseDeviceObjects(false);
        CD3DDevice::Instance()->SetBackBufferReadable(true);
    }

    bool IsValid() const
    {
        return (!m_Headless || m_Headless->IsValid()) && CD3DDevice::Instance()->GetDevice() != nullptr;
    }
    CRenderer& Renderer() { return m_Renderer; }
    CDevice* Device() const { return CD3DDevice::Instance()->GetDevice(); }

    std::vector<uint32_t> Frame()
    {
        std::vector<uint32_t> pixels;
        uint32_t width = 0, height = 0;
        EXPECT_TRUE(m_Renderer.CaptureBackBuffer(pixels, width, height, mv::core::CRect()));
        return pixels;
    }

    uint32_t Pixel(const std::vector<uint32_t>& frame, uint32_t x, uint32_t y) const
    {
        return frame[size_t(y) * m_Renderer.GetWidth() + x];
    }

private:
    void Start(CContext& context, uint32_t width, uint32_t height, uint32_t sourceWidth,
               uint32_t sourceHeight)
    {
        CD3DDevice::Instance()->Release(false);
        CD3DDevice::Instance()->SetAdapterFactory([] { return std::make_unique<CGlAdapter>(); });
        m_Renderer.SetContext(&context);
        m_Renderer.SetSourceSize(sourceWidth, sourceHeight);
        m_Renderer.SetScreenMode(false, true, width, height);
    }

    std::unique_ptr<CHeadlessContext> m_Headless;
    CRenderer m_Renderer;
};

using mvtest::CCapturingWindowContext;

bool Near(uint32_t actual, uint32_t expected, int tolerance = 2)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return false;
    }
    return true;
}

} // namespace

TEST(RendererGl, LetterboxBarsStayBlack)
{
    struct SCase
    {
        uint32_t width, height;
    };
    // Wider than the design (bars left and right) and taller (bars above and below).
    const SCase cases[] = {{200, 80}, {100, 100}};
    for (const SCase& c : cases)
    {
        CGlRendering gl(c.width, c.height, 1366, 768);
        ASSERT_TRUE(gl.IsValid());
        CRenderer& r = gl.Renderer();
        ASSERT_TRUE(r.BeginFrame());
        r.FillQuad(CQuad(0, 0, 1366, 768), CColor(0xFFFFFFFFu));
        ASSERT_TRUE(r.EndFrame());
        const std::vector<uint32_t> frame = gl.Frame();
        ASSERT_EQ(frame.size(), size_t(c.width) * c.height);
        const CRectF viewport = r.GetViewportRect();
        const uint32_t left = uint32_t(viewport.x), top = uint32_t(viewport.y);
        const uint32_t right = uint32_t(viewport.x + viewport.width);
        const uint32_t bottom = uint32_t(viewport.y + viewport.height);
        EXPECT_TRUE(left > 0 || top > 0) << "the case has bars";
        for (uint32_t y = 0; y < c.height; ++y)
        {
            for (uint32_t x = 0; x < c.width; ++x)
            {
                const bool inside = x >= left && x < right && y >= top && y < bottom;
                ASSERT_EQ(gl.Pixel(frame, x, y), inside ? 0xFFFFFFFFu : kBlack)
                    << c.width << "x" << c.height << " at " << x << "," << y;
            }
        }
    }
}

TEST(RendererGl, LetterboxOfTheWorkedWindow)
{
    CGlRendering gl(1024, 768, 1366, 768);
    ASSERT_TRUE(gl.IsValid());
    EXPECT_EQ(gl.Renderer().GetViewportRect(), CRectF(0.0f, 96.5f, 1024.0f, 575.0f));
    EXPECT_NEAR(gl.Renderer().GetAspectK().x, 0.749634f, 1e-6f);
    EXPECT_NEAR(gl.Renderer().GetAspectK().y, 0.748698f, 1e-6f);
}

TEST(RendererGl, FillQuadLinesAndBlending)
{
    CGlRendering gl(64, 48, 64, 48);
    ASSERT_TRUE(gl.IsValid());
    CRenderer& r = gl.Renderer();
    ASSERT_TRUE(r.BeginFrame());
    r.FillQuad(CQuad(0, 0, 64, 24), CColor(0xFFC00000u));
    // Normal: half-transparent green over red.
    r.FillQuad(CQuad(0, 0, 16, 24), CColor(0x8000FF00u));
    // Additive: green scaled by its alpha added to red.
    r.SetBlendMode(3);
    r.FillQuad(CQuad(16, 0, 16, 24), CColor(0x8000FF00u));
    // Copy: the source replaces the red whatever its alpha.
    r.SetBlendMode(1);
    r.FillQuad(CQuad(32, 0, 16, 24), CColor(0x200000FFu));
    r.SetBlendMode(2);
    // A line on the pixel row 40 (design y 40.5 lands on the pixel centres after the half-pixel shift).
    r.DrawLine(CPointF(4.5f, 40.5f), CPointF(60.5f, 40.5f), CColor(0xFF00FFFFu));
    // The colour stack multiplies every draw; alpha 0 draws nothing.
    r.PushColor();
    r.SetColor(CColor(0x00FFFFFFu));
    r.FillQuad(CQuad(0, 0, 64, 48), CColor(0xFFFFFFFFu));
    r.PopColor();
    ASSERT_TRUE(r.EndFrame());
    const std::vector<uint32_t> frame = gl.Frame();
    EXPECT_EQ(gl.Pixel(frame, 60, 10), 0xFFC00000u) << "FillQuad shows its colour";
    EXPECT_TRUE(Near(gl.Pixel(frame, 8, 10), 0xFF5F8000u)) << std::hex << gl.Pixel(frame, 8, 10);
    EXPECT_TRUE(Near(gl.Pixel(frame, 24, 10), 0xFFC08000u)) << std::hex << gl.Pixel(frame, 24, 10);
    EXPECT_EQ(gl.Pixel(frame, 40, 10), 0xFF0000FFu);
    EXPECT_EQ(gl.Pixel(frame, 30, 40), 0xFF00FFFFu) << "the line";
    EXPECT_EQ(gl.Pixel(frame, 30, 43), kBlack);
    EXPECT_EQ(gl.Pixel(frame, 30, 30), kBlack);
}

TEST(RendererGl, TexturedQuadAtNaturalSizeReproducesTexels)
{
    CGlRendering gl(32, 24, 32, 24);
    ASSERT_TRUE(gl.IsValid());
    CTexture* texture = nullptr;
    ASSERT_EQ(gl.Device()->CreateTexture(4, 3, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture), kOk);
    std::vector<uint32_t> texels(12);
    for (uint32_t i = 0; i < texels.size(); ++i)
        texels[i] = 0xFF000000u | (i * 0x151515u + 0x0A3070u);
    SLockedRect locked;
    ASSERT_EQ(texture->LockRect(0, locked, 0), kOk);
    for (uint32_t y = 0; y < 3; ++y)
    {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
        for (uint32_t x = 0; x < 4; ++x)
            row[x] = texels[y * 4 + x];
    }
    ASSERT_EQ(texture->UnlockRect(0), kOk);

    CRenderer& r = gl.Renderer();
    ASSERT_TRUE(r.BeginFrame());
    const float uv[4] = {0, 0, 1, 1};
    r.DrawTextureUV(texture, CRectF(5.0f, 7.0f, 4.0f, 3.0f), uv, CColor());
    ASSERT_TRUE(r.EndFrame());
    const std::vector<uint32_t> frame = gl.Frame();
    for (uint32_t y = 0; y < 3; ++y)
    {
        for (uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(gl.Pixel(frame, 5 + x, 7 + y), texels[y * 4 + x]) << x << "," << y;
    }
    EXPECT_EQ(gl.Pixel(frame, 4, 7), kBlack);
    EXPECT_EQ(gl.Pixel(frame, 9, 7), kBlack);
    EXPECT_EQ(gl.Pixel(frame, 5, 10), kBlack);
    texture->Release();
}

TEST(RendererGl, RecoversFromLostDevice)
{
    CGlRendering gl(16, 16, 16, 16);
    ASSERT_TRUE(gl.IsValid());
    CRenderer& r = gl.Renderer();
    gl.Device()->InjectState(CDevice::EState::Lost);
    EXPECT_FALSE(r.BeginFrame());
    EXPECT_FALSE(r.BeginFrame());
    gl.Device()->InjectState(CDevice::EState::NotReset);
    ASSERT_TRUE(r.BeginFrame());
    // The reset brought the engine's states back: normal blending of a half-transparent white.
    r.FillQuad(CQuad(0, 0, 16, 16), CColor(0x80FFFFFFu));
    ASSERT_TRUE(r.EndFrame());
    const std::vector<uint32_t> frame = gl.Frame();
    EXPECT_TRUE(Near(gl.Pixel(frame, 8, 8), 0xFF808080u)) << std::hex << gl.Pixel(frame, 8, 8);
}

// A dimming laid over the whole screen (a close-up's, a dialog's, the scene change's fade, which
// reaches past the screen) darkens every pixel of it, the edge rows and columns too: in the device's
// back buffer and, as the game draws its frames, straight in the window, where the rows are turned
// over and an edge through a row of pixel centres would leave that row out.
TEST(RendererGl, AQuadOverTheWholeScreenCoversItsEdgeRows)
{
    constexpr uint32_t kWidth = 64, kHeight = 48;
    plat::CWindow window;
    ASSERT_TRUE(window.SetMode(false, int(kWidth), int(kHeight)));
    const CQuad quads[] = {CQuad(0, 0, kWidth, kHeight), CQuad(0, 0, kWidth + 400, kHeight + 400),
                           CQuad(-20, -20, kWidth + 40, kHeight + 40)};
    for (const bool intoWindow : {false, true})
    {
        for (const CQuad& quad : quads)
        {
            CCapturingWindowContext context(window);
            CGlRendering gl(context, kWidth, kHeight, kWidth, kHeight, !intoWindow);
            ASSERT_TRUE(gl.IsValid());
            CRenderer& r = gl.Renderer();
            ASSERT_TRUE(r.BeginFrame());
            r.FillQuad(quad, CColor(0xFFFFFFFFu));
            ASSERT_TRUE(r.EndFrame());
            ASSERT_EQ(context.m_Frame.size(), size_t(kWidth) * kHeight);
            for (uint32_t y = 0; y < kHeight; ++y)
                for (uint32_t x = 0; x < kWidth; ++x)
                    ASSERT_EQ(context.m_Frame[size_t(y) * kWidth + x], 0xFFFFFFFFu)
                        << (intoWindow ? "into the window" : "through the back buffer") << ", quad from "
                        << quad.corners[0].x << ", at " << x << "," << y;
        }
    }
}
