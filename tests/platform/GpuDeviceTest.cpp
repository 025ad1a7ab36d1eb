/*
 * Tests the GL device that stands in for a fixed-function pipeline, drawing through the same calls
 * the engine makes. The GpuDevice fixture builds a headless context and a device on it, resets the
 * device and then applies the engine's default states. Each test draws pretransformed quads
 * between BeginScene and EndScene, presents, and reads the back buffer as 0xAARRGGBB pixels with
 * the top row first. Textures are filled by locking them, and render targets are read by locking
 * them. Drawing through an A8R8G8B8 render target with the copy blend keeps the alpha that the
 * back buffer drops. Window tests compare against the frame kept by a capturing window context.
 */
#include "platform/Window.h"
#include "platform/gpu/GlAdapter.h"
#include "platform/gpu/GlDevice.h"
#include "platform/gpu/GlHeaders.h"
#include "platform/gpu/HeadlessContext.h"
#include "platform/gpu/PixelShader.h"
#include "platform/gpu/Query.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/WindowContext.h"
#include "tests/support/CapturingWindowContext.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace plat::gpu;

namespace
{

// The headless back buffer is kWidth by kHeight pixels, and At indexes frames with kWidth as the
// row stride.
constexpr uint32_t kWidth = 32;
constexpr uint32_t kHeight = 24;
// Begin clears to this colour. Its alpha byte is FF so that it equals what the back buffer reads
// back, since the back buffer keeps no alpha.
constexpr uint32_t kBackground = 0xFF204060;

// SVertex matches the pretransformed vertex layout: screen position with rhw, diffuse and specular
// colours, then one pair of texture coordinates.
struct SVertex
{
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v;
};
// The stride passed to DrawPrimitiveUP is sizeof(SVertex), so it must match the size the device
// expects for kFvfPretransformed.
static_assert(sizeof(SVertex) == kPretransformedStride);

// The two triangles covering the pixels [x0, x1) x [y0, y1), placed as the engine places them: shifted
// by half a pixel up and left.
std::vector<SVertex> Quad(float x0, float y0, float x1, float y1, uint32_t color, float u0 = 0, float v0 = 0,
                          float u1 = 1, float v1 = 1)
{
    // Pixel centres lie on whole coordinates, as the DiffuseQuad test expects. Quad(4, 3, 12, 9)
    // therefore puts its x edges at 3.5 and 11.5, which enclose the centres of columns 4 through
    // 11, and nothing outside them.
    const SVertex tl{x0 - 0.5f, y0 - 0.5f, 0, 1, color, 0, u0, v0};
    const SVertex tr{x1 - 0.5f, y0 - 0.5f, 0, 1, color, 0, u1, v0};
    const SVertex bl{x0 - 0.5f, y1 - 0.5f, 0, 1, color, 0, u0, v1};
    const SVertex br{x1 - 0.5f, y1 - 0.5f, 0, 1, color, 0, u1, v1};
    // Both triangles share the tr-bl diagonal. Each winds the same way as the cull test's
    // clockwise triangle, so CULL_CCW keeps quads. Six vertices give Draw 6 / 3 = 2 primitives.
    return {tl, tr, bl, bl, tr, br};
}

// The blend presets SetBlend maps to source and destination factors. The numbers also appear in
// failure messages.
enum EBlendMode
{
    kCopy = 1,
    kNormal = 2,
    kAdditive = 3,
};

class GpuDevice : public ::testing::Test
{
protected:
    // The context must exist before the device made on it. Reset comes before EngineDefaults
    // because a reset returns the device to its defaults, as the injected-loss test shows.
    void SetUp() override
    {
        m_Context = std::make_unique<CHeadlessContext>(kWidth, kHeight);
        ASSERT_TRUE(m_Context->IsValid());
        m_Device = std::make_unique<CGlDevice>(*m_Context);
        ASSERT_TRUE(m_Device->IsValid());
        ASSERT_EQ(m_Device->Reset(SPresentParams()), kOk);
        EngineDefaults();
    }

    // The device goes before the context it was created from, the reverse of SetUp.
    void TearDown() override
    {
        m_Device.reset();
        m_Context.reset();
    }

    // The states the engine's render-state cache sets on every new device.
    void EngineDefaults()
    {
        // Stage 0 modulates the texture by the current colour, and stage 1 is disabled. Both
        // stages clamp, filter linearly and use no mips. Tests that change a state rely on every
        // other state staying as set here.
        CDevice& d = *m_Device;
        d.SetRenderState(RS_ALPHABLENDENABLE, 1);
        SetBlend(kNormal);
        d.SetRenderState(RS_LIGHTING, 0);
        d.SetRenderState(RS_SPECULARENABLE, 0);
        d.SetRenderState(RS_ZWRITEENABLE, 0);
        d.SetRenderState(RS_ZENABLE, 0);
        d.SetRenderState(RS_CULLMODE, CULL_NONE);
        d.SetRenderState(RS_CLIPPING, 0);
        d.SetRenderState(RS_DITHERENABLE, 0);
        d.SetFVF(kFvfPretransformed);
        for (uint32_t stage = 0; stage < 2; ++stage)
        {
            const uint32_t op = stage == 0 ? TOP_MODULATE : TOP_DISABLE;
            d.SetTextureStageState(stage, TSS_COLOROP, op);
            d.SetTextureStageState(stage, TSS_COLORARG1, TA_TEXTURE);
            d.SetTextureStageState(stage, TSS_COLORARG2, TA_CURRENT);
            d.SetTextureStageState(stage, TSS_ALPHAOP, op);
            d.SetTextureStageState(stage, TSS_ALPHAARG1, TA_TEXTURE);
            d.SetTextureStageState(stage, TSS_ALPHAARG2, TA_CURRENT);
            d.SetSamplerState(stage, SAMP_ADDRESSU, TADDRESS_CLAMP);
            d.SetSamplerState(stage, SAMP_ADDRESSV, TADDRESS_CLAMP);
            d.SetSamplerState(stage, SAMP_MAGFILTER, TEXF_LINEAR);
            d.SetSamplerState(stage, SAMP_MINFILTER, TEXF_LINEAR);
            d.SetSamplerState(stage, SAMP_MIPFILTER, TEXF_NONE);
        }
    }

    void SetBlend(EBlendMode mode)
    {
        // Copy gives ONE/ZERO, normal gives SRCALPHA/INVSRCALPHA, and additive gives SRCALPHA/ONE.
        // With source alpha 0x80, normal yields source·128/255 + destination·127/255.
        const uint32_t source = mode == kCopy ? BLEND_ONE : BLEND_SRCALPHA;
        const uint32_t destination = mode == kCopy     ? BLEND_ZERO
                                     : mode == kNormal ? BLEND_INVSRCALPHA
                                                       : BLEND_ONE;
        m_Device->SetRenderState(RS_DESTBLEND, destination);
        m_Device->SetRenderState(RS_SRCBLEND, source);
    }

    void Draw(uint32_t type, const std::vector<SVertex>& vertices)
    {
        // A line list uses two vertices per primitive and a triangle list three. Integer division
        // drops any leftover vertices beyond the last whole primitive.
        const uint32_t perPrimitive = type == PT_LINELIST ? 2 : 3;
        ASSERT_EQ(m_Device->DrawPrimitiveUP(type, uint32_t(vertices.size()) / perPrimitive, vertices.data(),
                                            sizeof(SVertex)),
                  kOk);
    }

    // Begins a frame cleared to the background colour.
    void Begin()
    {
        // Each frame starts from a full clear, so nothing drawn in an earlier frame of the same
        // test remains.
        ASSERT_EQ(m_Device->BeginScene(), kOk);
        ASSERT_EQ(m_Device->Clear(CLEAR_TARGET, kBackground, 0.0f, 0), kOk);
    }

    void End()
    {
        // The test frames present outside a scene, which the device requires, as the last test
        // checks.
        ASSERT_EQ(m_Device->EndScene(), kOk);
        ASSERT_EQ(m_Device->Present(), kOk);
    }

    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void. On failure the caller gets whatever the vector holds.
    std::vector<uint32_t> Frame()
    {
        std::vector<uint32_t> pixels;
        EXPECT_EQ(m_Device->ReadBackBuffer(0, 0, kWidth, kHeight, pixels), kOk);
        return pixels;
    }

    // Creates a one-level managed texture, locks it with discard and copies the caller's bytes in
    // one block.
    CTexture* MakeTexture(uint32_t width, uint32_t height, uint32_t format, const void* data, size_t size)
    {
        CTexture* texture = nullptr;
        EXPECT_EQ(m_Device->CreateTexture(width, height, 1, 0, format, POOL_MANAGED, &texture), kOk);
        if (!texture)
            return nullptr;
        SLockedRect locked;
        EXPECT_EQ(texture->LockRect(0, locked, LOCK_DISCARD | LOCK_NOSYSLOCK), kOk);
        // The pitch times the rows the format stores must equal the data size, so a single memcpy
        // fills whole rows with no gaps. For example, a 2x2 R5G6B5 texture has a pitch of 4 and 2
        // rows, giving 8 bytes.
        EXPECT_EQ(size_t(uint32_t(locked.pitch)) * RowCount(format, height), size);
        memcpy(locked.bits, data, size);
        EXPECT_EQ(texture->UnlockRect(0), kOk);
        return texture;
    }

    CTexture* MakeRenderTarget(uint32_t width, uint32_t height)
    {
        // Stays nullptr if creation fails, which callers check before use.
        CTexture* target = nullptr;
        EXPECT_EQ(m_Device->CreateTexture(width, height, 1, USAGE_RENDERTARGET, FMT_A8R8G8B8, POOL_DEFAULT,
                                          &target),
                  kOk);
        return target;
    }

    // Draws the texture 1:1 into a cleared A8R8G8B8 render target with the copy blend and returns the
    // target's pixels, so that alpha survives.
    std::vector<uint32_t> DrawThroughRenderTarget(CTexture* texture, uint32_t width, uint32_t height)
    {
        // Point filtering maps each texel to one pixel. The clear value differs from every
        // expected texel, so a pixel left uncovered shows as a failure. The blend and filter
        // changes stay in effect for the rest of the test.
        CTexture* target = MakeRenderTarget(width, height);
        std::vector<uint32_t> pixels;
        if (!target)
            return pixels;
        SetBlend(kCopy);
        m_Device->SetSamplerState(0, SAMP_MAGFILTER, TEXF_POINT);
        m_Device->SetSamplerState(0, SAMP_MINFILTER, TEXF_POINT);
        EXPECT_EQ(m_Device->SetRenderTarget(0, target), kOk);
        EXPECT_EQ(m_Device->BeginScene(), kOk);
        m_Device->Clear(CLEAR_TARGET, 0x11223344, 0.0f, 0);
        m_Device->SetTexture(0, texture);
        Draw(PT_TRIANGLELIST, Quad(0, 0, float(width), float(height), 0xFFFFFFFF));
        m_Device->SetTexture(0, nullptr);
        EXPECT_EQ(m_Device->EndScene(), kOk);
        // The back buffer is restored before the target is locked and read.
        EXPECT_EQ(m_Device->SetRenderTarget(0, nullptr), kOk);
        pixels = TargetPixels(target);
        target->Release();
        return pixels;
    }

    // A render target's pixels, 0xAARRGGBB, top row first.
    static std::vector<uint32_t> TargetPixels(CTexture* target)
    {
        // Rows are walked by pitch, which may exceed width × 4. Each pixel is copied out with
        // memcpy, which works whatever the alignment of the locked bytes.
        std::vector<uint32_t> pixels;
        SLockedRect locked;
        EXPECT_EQ(target->LockRect(0, locked, LOCK_READONLY), kOk);
        for (uint32_t row = 0; row < target->GetDesc().height; ++row)
        {
            const auto* line =
                static_cast<const uint8_t*>(locked.bits) + size_t(row) * uint32_t(locked.pitch);
            for (uint32_t column = 0; column < target->GetDesc().width; ++column)
            {
                uint32_t pixel = 0;
                memcpy(&pixel, line + column * 4, 4);
                pixels.push_back(pixel);
            }
        }
        target->UnlockRect(0);
        return pixels;
    }

    // Declared before m_Device, so member destruction also drops the device first.
    std::unique_ptr<CHeadlessContext> m_Context;
    std::unique_ptr<CGlDevice> m_Device;
};

// The index assumes a full kWidth-wide frame. The results of the smaller render targets are
// indexed directly by their callers instead.
uint32_t At(const std::vector<uint32_t>& pixels, uint32_t x, uint32_t y)
{
    return pixels[size_t(y) * kWidth + x];
}

// Shift 16 gives red, 8 gives green, 0 gives blue and 24 gives alpha.
int ChannelOf(uint32_t color, int shift)
{
    return int((color >> shift) & 0xFF);
}

using mvtest::CCapturingWindowContext;

} // namespace

TEST(GpuAdapter, ListsModesAndMakesAWindowedDeviceOfTheClientSize)
{
    // The windowed device takes this 40x30 client size rather than any size in the present
    // parameters.
    CHeadlessContext context(40, 30);
    ASSERT_TRUE(context.IsValid());
    CGlAdapter adapter;
    const uint32_t count = adapter.GetAdapterModeCount(FMT_X8R8G8B8);
    for (uint32_t i = 0; i < count; ++i)
    {
        SDisplayMode mode;
        ASSERT_EQ(adapter.EnumAdapterModes(FMT_X8R8G8B8, i, mode), kOk);
        EXPECT_GT(mode.width, 0u);
        EXPECT_GT(mode.height, 0u);
    }
    SDisplayMode mode;
    // Only indices below the count are valid, and A8R8G8B8 lists no display modes.
    EXPECT_EQ(adapter.EnumAdapterModes(FMT_X8R8G8B8, count, mode), kErrInvalidCall);
    EXPECT_EQ(adapter.GetAdapterModeCount(FMT_A8R8G8B8), 0u);

    std::unique_ptr<CDevice> device;
    ASSERT_EQ(adapter.CreateDevice(&context, SPresentParams(), device), kOk);
    uint32_t width = 0, height = 0;
    device->GetBackBufferSize(width, height);
    EXPECT_EQ(width, 40u);
    EXPECT_EQ(height, 30u);

    SPresentParams fullscreen;
    fullscreen.windowed = false;
    fullscreen.backBufferWidth = 64;
    fullscreen.backBufferHeight = 48;
    // A fullscreen reset takes its back buffer size from the parameters, 64x48 here, instead of
    // from the context.
    ASSERT_EQ(device->Reset(fullscreen), kOk);
    device->GetBackBufferSize(width, height);
    EXPECT_EQ(width, 64u);
    EXPECT_EQ(height, 48u);

    SCaps caps;
    ASSERT_EQ(device->GetDeviceCaps(caps), kOk);
    EXPECT_GE(caps.maxTextureWidth, 2048u);
    EXPECT_EQ(caps.maxTextureStages, 2u);
    EXPECT_TRUE(caps.compressedTextures);
}

TEST_F(GpuDevice, ClearFillsTheBackBufferWhichHasNoAlpha)
{
    // Alpha 00 is asked for but FF is read back, because the back buffer has no alpha channel.
    ASSERT_EQ(m_Device->Clear(CLEAR_TARGET, 0x00123456, 0.0f, 0), kOk);
    for (uint32_t pixel : Frame())
        ASSERT_EQ(pixel, 0xFF123456u);
}

TEST_F(GpuDevice, DiffuseQuadCoversExactlyItsPixelsInItsColour)
{
    Begin();
    Draw(PT_TRIANGLELIST, Quad(4, 3, 12, 9, 0xFF804020));
    End();
    const auto frame = Frame();
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
        {
            // Covered pixels form the half-open rectangle [4, 12) x [3, 9), following Quad's
            // half-pixel placement.
            const bool inside = x >= 4 && x < 12 && y >= 3 && y < 9;
            ASSERT_EQ(At(frame, x, y), inside ? 0xFF804020u : kBackground) << x << "," << y;
        }
}

TEST_F(GpuDevice, TexturedQuadDrawnOneToOneReproducesEveryTexel)
{
    constexpr uint32_t w = 8, h = 4;
    uint32_t texels[w * h];
    for (uint32_t i = 0; i < w * h; ++i)
        texels[i] = 0xFF000000u | (i * 0x070B0D);
    CTexture* texture = MakeTexture(w, h, FMT_A8R8G8B8, texels, sizeof(texels));
    ASSERT_NE(texture, nullptr);
    // At a 1:1 mapping every pixel centre lands on a texel centre. Linear filtering must then give
    // the exact texel, just as point filtering does.
    for (uint32_t filter : {TEXF_POINT, TEXF_LINEAR})
    {
        m_Device->SetSamplerState(0, SAMP_MAGFILTER, filter);
        m_Device->SetSamplerState(0, SAMP_MINFILTER, filter);
        Begin();
        m_Device->SetTexture(0, texture);
        Draw(PT_TRIANGLELIST, Quad(5, 6, 5 + w, 6 + h, 0xFFFFFFFF));
        m_Device->SetTexture(0, nullptr);
        End();
        const auto frame = Frame();
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                ASSERT_EQ(At(frame, 5 + x, 6 + y), texels[y * w + x])
                    << "filter " << filter << " " << x << "," << y;
        // One pixel past each edge must keep the background colour, so the quad bleeds nowhere.
        EXPECT_EQ(At(frame, 4, 6), kBackground);
        EXPECT_EQ(At(frame, 5 + w, 6), kBackground);
        EXPECT_EQ(At(frame, 5, 5), kBackground);
        EXPECT_EQ(At(frame, 5, 6 + h), kBackground);
    }
    texture->Release();
}

TEST_F(GpuDevice, BlendModesCombineSourceAndBackground)
{
    const uint32_t source = 0x80C08040;
    // Source alpha 0x80 as a weight. For red, normal gives 192·0.502 + 32·0.498 ≈ 112 and additive
    // gives 96.4 + 32 ≈ 128, and each channel may differ by 1.
    const double alpha = 128.0 / 255.0;
    struct SCase
    {
        EBlendMode mode;
        double sourceWeight;
        double destinationWeight;
    } cases[] = {{kCopy, 1.0, 0.0}, {kNormal, alpha, 1.0 - alpha}, {kAdditive, alpha, 1.0}};
    for (const SCase& c : cases)
    {
        SetBlend(c.mode);
        Begin();
        Draw(PT_TRIANGLELIST, Quad(0, 0, 4, 4, source));
        End();
        const uint32_t pixel = At(Frame(), 1, 1);
        EXPECT_EQ(pixel >> 24, 0xFFu) << c.mode;
        for (int shift : {16, 8, 0})
        {
            // Additive can pass 255 on bright channels, and the framebuffer saturates there, so
            // the expected value is clamped the same way.
            const double expected = std::min(255.0, ChannelOf(source, shift) * c.sourceWeight +
                                                        ChannelOf(kBackground, shift) * c.destinationWeight);
            EXPECT_NEAR(ChannelOf(pixel, shift), expected, 1.0) << "mode " << c.mode << " shift " << shift;
        }
    }
}

TEST_F(GpuDevice, StageWithoutTextureReadsOpaqueWhite)
{
    // With no texture bound, TA_TEXTURE must read as opaque white, whatever the diffuse colour
    // 0x10203040 holds. The copy blend shows that value unchanged.
    m_Device->SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    m_Device->SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    SetBlend(kCopy);
    Begin();
    Draw(PT_TRIANGLELIST, Quad(0, 0, 4, 4, 0x10203040));
    End();
    EXPECT_EQ(At(Frame(), 2, 2), 0xFFFFFFFFu);
}

TEST_F(GpuDevice, SecondStageModulatesTheFirstStagesResult)
{
    const uint32_t texel = 0xFF808080;
    CTexture* texture = MakeTexture(1, 1, FMT_A8R8G8B8, &texel, 4);
    ASSERT_NE(texture, nullptr);
    // Stage 0 modulates the missing texture, which reads white, by the diffuse, so it passes
    // 0xFF00FF80 on. Stage 1 multiplies that by grey 0x80. Green becomes 255·128/255 ≈ 128, blue
    // 128·128/255 ≈ 64, and red stays 0. Alpha selects the current value, FF.
    m_Device->SetTextureStageState(1, TSS_COLOROP, TOP_MODULATE);
    m_Device->SetTextureStageState(1, TSS_ALPHAOP, TOP_SELECTARG2);
    SetBlend(kCopy);
    Begin();
    m_Device->SetTexture(1, texture);
    Draw(PT_TRIANGLELIST, Quad(0, 0, 4, 4, 0xFF00FF80));
    m_Device->SetTexture(1, nullptr);
    End();
    const uint32_t pixel = At(Frame(), 1, 1);
    EXPECT_EQ(ChannelOf(pixel, 16), 0);
    EXPECT_NEAR(ChannelOf(pixel, 8), 128, 1);
    EXPECT_NEAR(ChannelOf(pixel, 0), 64, 1);
    texture->Release();
}

// The common stage setups have programs of their own; followed by a second stage that passes the
// current value on, the same setups go through the general evaluation instead. Both must give the
// same pixels, alpha included, with filtered texels and diffuse colours varying across the quad.
TEST_F(GpuDevice, SpecialisedStageSetupsDrawWhatTheGeneralEvaluationDraws)
{
    constexpr uint32_t side = 4;
    uint32_t texels[side * side];
    for (uint32_t i = 0; i < side * side; ++i)
        texels[i] = (0x30u + i * 13u) << 24 | (i * 0x0B1D2F);
    CTexture* texture = MakeTexture(side, side, FMT_A8R8G8B8, texels, sizeof(texels));
    ASSERT_NE(texture, nullptr);
    CTexture* target = MakeRenderTarget(kWidth, kHeight);
    ASSERT_NE(target, nullptr);
    auto quad = Quad(1, 2, 27, 21, 0);
    // One colour per vertex. The two copies of bl (2 and 3) and of tr (1 and 4) match, so both
    // triangles interpolate alike along the diagonal.
    const uint32_t corners[] = {0xFFFF8040, 0x80FFFFFF, 0x4020C0FF, 0x4020C0FF, 0x80FFFFFF, 0xC0000000};
    for (size_t i = 0; i < quad.size(); ++i)
        quad[i].diffuse = corners[i];

    struct SCase
    {
        const char* name;
        bool textured;
        EBlendMode blend;
    } cases[] = {{"texture x diffuse, copy", true, kCopy},
                 {"texture x diffuse, normal", true, kNormal},
                 {"texture x diffuse, additive", true, kAdditive},
                 {"diffuse, copy", false, kCopy},
                 {"diffuse, normal", false, kNormal}};
    const auto draw = [&](const SCase& c, bool general)
    {
        // The general path makes stage 1 pass TA_CURRENT through unchanged, while the specialised
        // path disables it. Any difference in pixels therefore comes from the evaluation path, not
        // from the result.
        m_Device->SetTextureStageState(1, TSS_COLOROP, general ? TOP_SELECTARG1 : TOP_DISABLE);
        m_Device->SetTextureStageState(1, TSS_COLORARG1, TA_CURRENT);
        m_Device->SetTextureStageState(1, TSS_ALPHAOP, general ? TOP_SELECTARG1 : TOP_DISABLE);
        m_Device->SetTextureStageState(1, TSS_ALPHAARG1, TA_CURRENT);
        SetBlend(c.blend);
        EXPECT_EQ(m_Device->SetRenderTarget(0, target), kOk);
        // Both draws clear the same target first, so the second draw starts from the same pixels
        // as the first.
        Begin();
        m_Device->SetTexture(0, c.textured ? texture : nullptr);
        Draw(PT_TRIANGLELIST, quad);
        m_Device->SetTexture(0, nullptr);
        EXPECT_EQ(m_Device->EndScene(), kOk);
        EXPECT_EQ(m_Device->SetRenderTarget(0, nullptr), kOk);
        return TargetPixels(target);
    };
    for (const SCase& c : cases)
    {
        const auto specialised = draw(c, false);
        const auto general = draw(c, true);
        ASSERT_EQ(specialised.size(), general.size());
        // The centre pixel must differ from the background, so a case that drew nothing cannot
        // pass by matching an equally empty result.
        EXPECT_NE(At(specialised, 14, 12), kBackground) << c.name;
        for (size_t i = 0; i < general.size(); ++i)
            ASSERT_EQ(specialised[i], general[i]) << c.name << " pixel " << i % kWidth << "," << i / kWidth;
    }
    target->Release();
    texture->Release();
}

// Without a lockable back buffer the device draws straight into the window, turned over for its
// bottom-up rows; the window must show what the copy from the device's own back buffer shows:
// textures, blending, culling, and a render target drawn into the frame. Edges lie between pixel
// centres as the engine places them (a centre exactly on an edge may fall to the other side of it
// once turned over).
TEST(GpuWindowDevice, ANonLockableBackBufferIsDrawnStraightIntoTheWindowWithTheSamePixels)
{
    plat::CWindow window;
    ASSERT_TRUE(window.SetMode(false, int(kWidth), int(kHeight)));
    // The capturing context keeps the last presented frame in m_Frame, and the lambda returns a
    // copy of it.
    CCapturingWindowContext context(window);
    CGlDevice device(context);
    ASSERT_TRUE(device.IsValid());
    uint32_t texels[16];
    for (uint32_t i = 0; i < 16; ++i)
        texels[i] = 0xFF000000u | (i * 0x0F1020);
    // Each call resets the device with the given lockable flag. The reset restores the defaults,
    // so the states are set again each time, and the same scene is rebuilt from new resources.
    const auto frame = [&](bool lockable)
    {
        SPresentParams params;
        params.lockableBackBuffer = lockable;
        EXPECT_EQ(device.Reset(params), kOk);
        device.SetFVF(kFvfPretransformed);
        device.SetRenderState(RS_ALPHABLENDENABLE, 1);
        device.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
        device.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
        CTexture* texture = nullptr;
        CTexture* target = nullptr;
        EXPECT_EQ(device.CreateTexture(4, 4, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture), kOk);
        EXPECT_EQ(device.CreateTexture(8, 8, 1, USAGE_RENDERTARGET, FMT_A8R8G8B8, POOL_DEFAULT, &target),
                  kOk);
        SLockedRect locked;
        EXPECT_EQ(texture->LockRect(0, locked, 0), kOk);
        for (uint32_t row = 0; row < 4; ++row)
            memcpy(static_cast<uint8_t*>(locked.bits) + row * uint32_t(locked.pitch), texels + row * 4, 16);
        texture->UnlockRect(0);

        device.SetRenderTarget(0, target);
        EXPECT_EQ(device.BeginScene(), kOk);
        device.Clear(CLEAR_TARGET, 0xFF0000FF, 0.0f, 0);
        // The 8x8 target gets a red band over rows 0 to 2 on a blue clear. Drawn at (2, 12), its
        // top row puts red at (3, 12).
        auto top = Quad(0, 0, 8, 3, 0xFFFF0000);
        device.DrawPrimitiveUP(PT_TRIANGLELIST, 2, top.data(), sizeof(SVertex));
        device.EndScene();
        device.SetRenderTarget(0, nullptr);

        EXPECT_EQ(device.BeginScene(), kOk);
        device.Clear(CLEAR_TARGET, kBackground, 0.0f, 0);
        const auto diffuse = Quad(1, 1, 6, 4, 0xFF80C020);
        const auto translucent = Quad(3, 2, 12, 8, 0x8020A0FF);
        const auto textured = Quad(14, 2, 22, 10, 0xFFFFFFFF);
        const auto drawnTarget = Quad(2, 12, 10, 20, 0xFFFFFFFF);
        device.DrawPrimitiveUP(PT_TRIANGLELIST, 2, diffuse.data(), sizeof(SVertex));
        device.DrawPrimitiveUP(PT_TRIANGLELIST, 2, translucent.data(), sizeof(SVertex));
        device.SetTexture(0, texture);
        device.DrawPrimitiveUP(PT_TRIANGLELIST, 2, textured.data(), sizeof(SVertex));
        device.SetTexture(0, target);
        device.DrawPrimitiveUP(PT_TRIANGLELIST, 2, drawnTarget.data(), sizeof(SVertex));
        device.SetTexture(0, nullptr);
        // Clockwise on screen, then the same triangle counter-clockwise further right: only the
        // first is drawn with counter-clockwise culling.
        device.SetRenderState(RS_CULLMODE, CULL_CCW);
        // These pixel-centred vertices cover (25, 13), which must show yellow. The
        // counter-clockwise copy covers (13, 13), which CULL_CCW leaves at the background colour.
        const SVertex clockwise[] = {{23.5f, 11.5f, 0, 1, 0xFFFFFF00, 0, 0, 0},
                                     {31.5f, 11.5f, 0, 1, 0xFFFFFF00, 0, 0, 0},
                                     {23.5f, 19.5f, 0, 1, 0xFFFFFF00, 0, 0, 0}};
        const SVertex counterClockwise[] = {{11.5f, 11.5f, 0, 1, 0xFFFFFF00, 0, 0, 0},
                                            {11.5f, 19.5f, 0, 1, 0xFFFFFF00, 0, 0, 0},
                                            {19.5f, 11.5f, 0, 1, 0xFFFFFF00, 0, 0, 0}};
        device.DrawPrimitiveUP(PT_TRIANGLELIST, 1, clockwise, sizeof(SVertex));
        device.DrawPrimitiveUP(PT_TRIANGLELIST, 1, counterClockwise, sizeof(SVertex));
        device.EndScene();
        EXPECT_EQ(device.Present(), kOk);
        texture->Release();
        target->Release();
        return context.m_Frame;
    };

    // The lockable run is the reference: what the window received must equal what ReadBackBuffer
    // returns from the device's own back buffer.
    const auto copied = frame(true);
    std::vector<uint32_t> readBack;
    ASSERT_EQ(device.ReadBackBuffer(0, 0, kWidth, kHeight, readBack), kOk);
    EXPECT_EQ(copied, readBack);
    EXPECT_EQ(At(copied, 25, 13), 0xFFFFFF00u);
    EXPECT_EQ(At(copied, 13, 13), kBackground);
    EXPECT_EQ(At(copied, 3, 12), 0xFFFF0000u);

    // Without a lockable back buffer the window must get identical pixels, and reading the back
    // buffer is refused.
    const auto direct = frame(false);
    ASSERT_EQ(direct.size(), copied.size());
    for (size_t i = 0; i < copied.size(); ++i)
        ASSERT_EQ(direct[i], copied[i]) << "pixel " << i % kWidth << "," << i / kWidth;
    EXPECT_EQ(device.ReadBackBuffer(0, 0, kWidth, kHeight, readBack), kErrInvalidCall);
}

// Enough vertices in one frame to go round the stream's ring more than once, where no frame waits
// for the GPU between segments, and a draw too large for any segment: every draw still shows its
// own vertices.
TEST_F(GpuDevice, EveryDrawKeepsItsVerticesAcrossTheWholeVertexStream)
{
    // A third of a segment, exactly one segment, and two segments plus one quad's six vertices.
    // Four laps of these twelve draws pass through the ring several times within one frame.
    constexpr size_t kSegmentVertices = CGlVertexStream::kSegmentBytes / sizeof(SVertex);
    const size_t sizes[] = {kSegmentVertices / 3, kSegmentVertices, kSegmentVertices * 2 + 6};
    SetBlend(kCopy);
    Begin();
    uint32_t drawn = 0;
    for (int lap = 0; lap < 4; ++lap)
    {
        for (const size_t size : sizes)
        {
            // One pixel's quad, in a colour of its own, padded with triangles that cover nothing.
            const float x = float(drawn % kWidth), y = float(drawn / kWidth);
            // Draw n covers pixel n of row 0 in the colour (n + 1) × 0x010305, so every draw's
            // output can be told apart.
            std::vector<SVertex> vertices = Quad(x, y, x + 1, y + 1, 0xFF000000u | (drawn + 1) * 0x010305u);
            // Repeating the front vertex adds triangles with no area. They pad the draw to the
            // wanted vertex count without covering any pixel.
            vertices.resize(size, vertices.front());
            Draw(PT_TRIANGLELIST, vertices);
            ++drawn;
        }
    }
    End();
    const auto frame = Frame();
    for (uint32_t i = 0; i < drawn; ++i)
        EXPECT_EQ(At(frame, i % kWidth, i / kWidth), 0xFF000000u | (i + 1) * 0x010305u) << "draw " << i;
    // The pixel after the last draw must stay clear, so no draw spilled into the next position.
    EXPECT_EQ(At(frame, drawn % kWidth, drawn / kWidth), kBackground);
}

TEST_F(GpuDevice, LineListDrawsAlongPixelCentres)
{
    // Both ends lie on the centres of row 5. Pixels 3 to 10 must be red, with rows 4 and 6
    // untouched. The pixels at the ends themselves are not checked.
    const SVertex from{2, 5, 0, 1, 0xFFFF0000, 0, 0, 0};
    const SVertex to{12, 5, 0, 1, 0xFFFF0000, 0, 0, 0};
    Begin();
    Draw(PT_LINELIST, {from, to});
    End();
    const auto frame = Frame();
    for (uint32_t x = 3; x < 11; ++x)
    {
        EXPECT_EQ(At(frame, x, 5), 0xFFFF0000u) << x;
        EXPECT_EQ(At(frame, x, 4), kBackground) << x;
        EXPECT_EQ(At(frame, x, 6), kBackground) << x;
    }
    EXPECT_EQ(At(frame, 14, 5), kBackground);
}

TEST_F(GpuDevice, CullModesDropTrianglesByTheirWindingOnScreen)
{
    // Clockwise as seen on screen, with y growing downward.
    const SVertex a{0, 0, 0, 1, 0xFFFFFFFF, 0, 0, 0};
    const SVertex b{10, 0, 0, 1, 0xFFFFFFFF, 0, 0, 0};
    const SVertex c{0, 10, 0, 1, 0xFFFFFFFF, 0, 0, 0};
    const struct
    {
        uint32_t mode;
        bool clockwiseDrawn;
        bool counterClockwiseDrawn;
    } cases[] = {{CULL_NONE, true, true}, {CULL_CCW, true, false}, {CULL_CW, false, true}};
    for (const auto& k : cases)
    {
        m_Device->SetRenderState(RS_CULLMODE, k.mode);
        Begin();
        Draw(PT_TRIANGLELIST, {a, b, c});
        End();
        EXPECT_EQ(At(Frame(), 2, 2) == 0xFFFFFFFFu, k.clockwiseDrawn) << k.mode;
        Begin();
        Draw(PT_TRIANGLELIST, {a, c, b});
        End();
        EXPECT_EQ(At(Frame(), 2, 2) == 0xFFFFFFFFu, k.counterClockwiseDrawn) << k.mode;
    }
}

TEST_F(GpuDevice, SixteenBitFormatsExpandToTheirEightBitValues)
{
    // Scales an n-bit value to 0..255 with rounding. For example, 4-bit 8 becomes 8·255/15 = 136
    // (0x88), and 5-bit 16 becomes 131.6, rounded to 132.
    const auto expand = [](uint32_t value, uint32_t bits)
    { return uint32_t(std::lround(value * 255.0 / ((1 << bits) - 1))); };
    const auto argb = [](uint32_t a, uint32_t r, uint32_t g, uint32_t b)
    { return a << 24 | r << 16 | g << 8 | b; };
    const uint16_t words4444[4] = {0xF00F, 0x8421, 0x0FFF, 0x7ACE};
    const uint16_t words565[4] = {0xF800, 0x07E0, 0x001F, 0x8410};
    const uint16_t words1555[4] = {0xFC00, 0x03E0, 0x801F, 0x4210};
    struct SCase
    {
        uint32_t format;
        const uint16_t* words;
    } cases[] = {{FMT_A4R4G4B4, words4444}, {FMT_R5G6B5, words565}, {FMT_A1R5G5B5, words1555}};
    for (const SCase& c : cases)
    {
        CTexture* texture = MakeTexture(2, 2, c.format, c.words, 8);
        ASSERT_NE(texture, nullptr);
        // Drawn through an A8R8G8B8 target, so the decoded alpha survives to be compared.
        const auto pixels = DrawThroughRenderTarget(texture, 2, 2);
        ASSERT_EQ(pixels.size(), 4u);
        for (int i = 0; i < 4; ++i)
        {
            const uint32_t w = c.words[i];
            uint32_t expected = 0;
            if (c.format == FMT_A4R4G4B4)
                expected = argb(expand(w >> 12, 4), expand(w >> 8 & 15, 4), expand(w >> 4 & 15, 4),
                                expand(w & 15, 4));
            else if (c.format == FMT_R5G6B5)
                expected = argb(255, expand(w >> 11, 5), expand(w >> 5 & 63, 6), expand(w & 31, 5));
            else
                expected = argb(w >> 15 ? 255 : 0, expand(w >> 10 & 31, 5), expand(w >> 5 & 31, 5),
                                expand(w & 31, 5));
            EXPECT_EQ(pixels[size_t(i)], expected) << "format " << c.format << " texel " << i;
        }
        texture->Release();
    }
}

TEST_F(GpuDevice, CompressedFormatsDecodeTheirBlocks)
{
    // Colour block: red and blue end points; texel row 0 picks 0, 1, 0, 1, the other rows 0.
    const uint8_t colorBlock[8] = {0x00, 0xF8, 0x1F, 0x00, 0x44, 0x00, 0x00, 0x00};
    // DXT3 alpha: row 0 nibbles F, 0, 8, F; other rows F.
    uint8_t dxt3[16] = {0x0F, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // DXT3 and DXT5 blocks hold 8 bytes of alpha followed by an 8-byte colour block like DXT1's.
    memcpy(dxt3 + 8, colorBlock, 8);
    // DXT5 alpha: end points 255 and 0; row 0 indices 1, 0, 1, 0 (three bits each), the rest 0.
    uint8_t dxt5[16] = {0xFF, 0x00, 0x41, 0x00, 0x00, 0x00, 0x00, 0x00};
    memcpy(dxt5 + 8, colorBlock, 8);
    const uint32_t red = 0xFF0000, blue = 0x0000FF;
    struct SCase
    {
        uint32_t format;
        const uint8_t* block;
        size_t size;
        uint32_t row0[4];
    } cases[] = {
        {FMT_DXT1, colorBlock, 8, {0xFF000000 | red, 0xFF000000 | blue, 0xFF000000 | red, 0xFF000000 | blue}},
        {FMT_DXT3, dxt3, 16, {0xFF000000 | red, 0x00000000 | blue, 0x88000000 | red, 0xFF000000 | blue}},
        {FMT_DXT5, dxt5, 16, {0x00000000 | red, 0xFF000000 | blue, 0x00000000 | red, 0xFF000000 | blue}},
    };
    for (const SCase& c : cases)
    {
        CTexture* texture = MakeTexture(4, 4, c.format, c.block, c.size);
        ASSERT_NE(texture, nullptr);
        const auto pixels = DrawThroughRenderTarget(texture, 4, 4);
        ASSERT_EQ(pixels.size(), 16u);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pixels[size_t(i)], c.row0[i]) << "format " << c.format << " texel " << i;
        // Texel 15 lies in a row whose colour indices are all 0. Its colour must be the red end
        // point, with alpha ignored.
        EXPECT_EQ(pixels[15] & 0xFFFFFF, red) << c.format;
        texture->Release();
    }
}

TEST_F(GpuDevice, RenderTargetKeepsItsDrawingTopRowFirstAndCanBeDrawn)
{
    CTexture* target = MakeRenderTarget(8, 8);
    ASSERT_NE(target, nullptr);
    SetBlend(kCopy);
    ASSERT_EQ(m_Device->SetRenderTarget(0, target), kOk);
    Begin();
    // The copy blend writes 0x80FF0000 unchanged, so alpha 0x80 stays in the target's top two
    // rows.
    Draw(PT_TRIANGLELIST, Quad(0, 0, 8, 2, 0x80FF0000));
    m_Device->EndScene();
    ASSERT_EQ(m_Device->SetRenderTarget(0, nullptr), kOk);

    SLockedRect locked;
    ASSERT_EQ(target->LockRect(0, locked, LOCK_READONLY), kOk);
    uint32_t first = 0, third = 0;
    memcpy(&first, locked.bits, 4);
    // Row 2 begins 2 × pitch bytes in and keeps Begin's clear colour, showing that the lock
    // returns the top row first.
    memcpy(&third, static_cast<uint8_t*>(locked.bits) + 2 * locked.pitch, 4);
    target->UnlockRect(0);
    EXPECT_EQ(first, 0x80FF0000u);
    EXPECT_EQ(third, kBackground);

    // The target maps 1:1 onto (10, 10) to (17, 17). Pixels from its top two rows come out opaque
    // red, because the back buffer drops the 0x80 alpha. Pixel (12, 12) reads target row 2 and
    // gets the background.
    m_Device->SetSamplerState(0, SAMP_MAGFILTER, TEXF_POINT);
    Begin();
    m_Device->SetTexture(0, target);
    Draw(PT_TRIANGLELIST, Quad(10, 10, 18, 18, 0xFFFFFFFF));
    m_Device->SetTexture(0, nullptr);
    End();
    const auto frame = Frame();
    EXPECT_EQ(At(frame, 10, 10), 0xFFFF0000u);
    EXPECT_EQ(At(frame, 17, 11), 0xFFFF0000u);
    EXPECT_EQ(At(frame, 12, 12), kBackground);
    target->Release();
}

TEST_F(GpuDevice, ReadBackBufferChecksItsRectangle)
{
    std::vector<uint32_t> pixels;
    // 30 + 3 passes the width of 32, and y = 24 equals the height.
    EXPECT_EQ(m_Device->ReadBackBuffer(30, 0, 3, 1, pixels), kErrInvalidCall);
    EXPECT_EQ(m_Device->ReadBackBuffer(0, 24, 1, 1, pixels), kErrInvalidCall);
    // 0xFFFFFFFF + 2 wraps to 1 in 32 bits, yet the rectangle must still be refused.
    EXPECT_EQ(m_Device->ReadBackBuffer(0xFFFFFFFF, 0, 2, 1, pixels), kErrInvalidCall);
    // The last pixel, (31, 23), is the largest valid one-pixel rectangle.
    EXPECT_EQ(m_Device->ReadBackBuffer(31, 23, 1, 1, pixels), kOk);
    EXPECT_EQ(pixels.size(), 1u);
}

TEST_F(GpuDevice, InjectedLossIsRecoveredOnlyByAReset)
{
    // A lost device refuses every call with kErrDeviceLost, including Reset.
    m_Device->InjectState(CDevice::EState::Lost);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), kErrDeviceLost);
    EXPECT_EQ(m_Device->BeginScene(), kErrDeviceLost);
    EXPECT_EQ(m_Device->Present(), kErrDeviceLost);
    EXPECT_EQ(m_Device->Reset(SPresentParams()), kErrDeviceLost);

    // In the not-reset state Reset is allowed, but only once no default-pool render target is
    // alive.
    m_Device->InjectState(CDevice::EState::NotReset);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), kErrDeviceNotReset);
    CTexture* target = MakeRenderTarget(4, 4);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(m_Device->Reset(SPresentParams()), kErrInvalidCall) << "render targets must go before a reset";
    target->Release();
    ASSERT_EQ(m_Device->Reset(SPresentParams()), kOk);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), kOk);
    uint32_t blend = 0;
    m_Device->GetRenderState(RS_ALPHABLENDENABLE, blend);
    // Reset left alpha blending off, so the engine's states must be applied again before drawing.
    EXPECT_EQ(blend, 0u) << "a reset restores the device defaults";

    EngineDefaults();
    Begin();
    Draw(PT_TRIANGLELIST, Quad(0, 0, 2, 2, 0xFF00FF00));
    End();
    EXPECT_EQ(At(Frame(), 0, 0), 0xFF00FF00u);
}

TEST_F(GpuDevice, BoundTextureStaysAliveUntilUnbound)
{
    const uint32_t texel = 0xFF0000FF;
    CTexture* texture = MakeTexture(1, 1, FMT_X8R8G8B8, &texel, 4);
    ASSERT_NE(texture, nullptr);
    // Binding adds a reference, so after the caller's Release the device's binding alone keeps the
    // texture alive to be drawn.
    ASSERT_EQ(m_Device->SetTexture(0, texture), kOk);
    EXPECT_EQ(texture->GetRefCount(), 2u);
    EXPECT_EQ(texture->Release(), 1u);
    Begin();
    Draw(PT_TRIANGLELIST, Quad(0, 0, 2, 2, 0xFFFFFFFF));
    End();
    EXPECT_EQ(At(Frame(), 1, 1), 0xFF0000FFu);
    EXPECT_EQ(m_Device->GetTexture(0), texture);
    m_Device->SetTexture(0, nullptr); // the last reference: the texture goes here
    EXPECT_EQ(m_Device->GetTexture(0), nullptr);
}

TEST_F(GpuDevice, TextureOutlivingItsDeviceStaysUsableAsAnObject)
{
    const uint32_t texel = 0xFF00FF00;
    CTexture* texture = MakeTexture(1, 1, FMT_A8R8G8B8, &texel, 4);
    ASSERT_NE(texture, nullptr);
    // Destroying the device detaches the texture, but its locked bytes still hold what was
    // written.
    m_Device.reset();
    EXPECT_EQ(texture->GetDevice(), nullptr);
    SLockedRect locked;
    ASSERT_EQ(texture->LockRect(0, locked, LOCK_READONLY), kOk);
    EXPECT_EQ(*static_cast<uint32_t*>(locked.bits), texel);
    texture->UnlockRect(0);
    texture->Release();
}

TEST_F(GpuDevice, CreateTextureRefusesWhatTheDeviceCannotMake)
{
    CTexture* texture = nullptr;
    // The device refuses zero width, zero levels, the unknown format 99, a width of 1 << 20, and a
    // R5G6B5 render target. The out pointer stays null after each failure.
    EXPECT_EQ(m_Device->CreateTexture(0, 4, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture), kErrInvalidCall);
    EXPECT_EQ(m_Device->CreateTexture(4, 4, 0, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture), kErrInvalidCall);
    EXPECT_EQ(m_Device->CreateTexture(4, 4, 1, 0, 99, POOL_MANAGED, &texture), kErrInvalidCall);
    EXPECT_EQ(m_Device->CreateTexture(1 << 20, 4, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture),
              kErrInvalidCall);
    EXPECT_EQ(m_Device->CreateTexture(4, 4, 1, USAGE_RENDERTARGET, FMT_R5G6B5, POOL_DEFAULT, &texture),
              kErrInvalidCall);
    EXPECT_EQ(texture, nullptr);
    // Odd sizes of block formats round up to whole blocks.
    ASSERT_EQ(m_Device->CreateTexture(5, 6, 1, 0, FMT_DXT5, POOL_MANAGED, &texture), kOk);
    SLockedRect locked;
    ASSERT_EQ(texture->LockRect(0, locked, 0), kOk);
    // Width 5 rounds up to 2 DXT5 blocks of 16 bytes each, giving a pitch of 32.
    EXPECT_EQ(locked.pitch, 32);
    // A second lock and a second unlock of the same level are both refused.
    EXPECT_EQ(texture->LockRect(0, locked, 0), kErrInvalidCall) << "already locked";
    EXPECT_EQ(texture->UnlockRect(0), kOk);
    EXPECT_EQ(texture->UnlockRect(0), kErrInvalidCall);
    texture->Release();
}

TEST_F(GpuDevice, EventQueryReportsTheFrameDone)
{
    Begin();
    Draw(PT_TRIANGLELIST, Quad(0, 0, 4, 4, 0xFFFFFFFF));
    End();
    CQuery* query = nullptr;
    ASSERT_EQ(m_Device->CreateQuery(QUERYTYPE_EVENT, &query), kOk);
    ASSERT_EQ(query->Issue(ISSUE_END), kOk);
    uint8_t done = 0;
    HResult hr = kFalse;
    // The rasterizer finishes in its own time on a loaded machine: poll for up to ten seconds.
    for (int i = 0; i < 10000 && hr == kFalse; ++i)
    {
        hr = query->GetData(&done, 1, GETDATA_FLUSH);
        if (hr == kFalse)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(hr, kOk);
    EXPECT_EQ(done, 1);
    query->Release();
    // Query type 99 is not one the device knows, which gives kErrNotAvailable rather than
    // kErrInvalidCall.
    EXPECT_EQ(m_Device->CreateQuery(99, &query), kErrNotAvailable);
}

TEST_F(GpuDevice, FragmentSourcesCompileWithALogAndDrawAsPixelShaders)
{
    std::string log;
    // A failed compile returns false and fills the log.
    EXPECT_FALSE(m_Device->CompileFragmentShader("#version 330 core\nvoid main() { undefined(); }\n", log));
    EXPECT_FALSE(log.empty());
    // The source reads the interpolated vDiffuse and writes fragColor. It keeps the diffuse alpha
    // but forces red.
    const std::string red = "#version 330 core\nin vec4 vDiffuse;\nout vec4 fragColor;\n"
                            "void main() { fragColor = vec4(1.0, 0.0, 0.0, vDiffuse.a); }\n";
    EXPECT_TRUE(m_Device->CompileFragmentShader(red, log));

    CPixelShader* shader = nullptr;
    ASSERT_EQ(m_Device->CreatePixelShader(red, &shader, log), kOk) << log;
    Begin();
    m_Device->SetPixelShader(shader);
    // The bound pixel shader replaces the stage evaluation, so green diffuse is drawn red.
    // Unbinding it restores the stages for the second quad.
    Draw(PT_TRIANGLELIST, Quad(0, 0, 2, 2, 0xFF00FF00));
    m_Device->SetPixelShader(nullptr);
    Draw(PT_TRIANGLELIST, Quad(2, 0, 4, 2, 0xFF00FF00));
    End();
    const auto frame = Frame();
    EXPECT_EQ(At(frame, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(At(frame, 3, 0), 0xFF00FF00u);
    shader->Release();
}

TEST_F(GpuDevice, DrawsOutsideAScenePassNoRules)
{
    const auto quad = Quad(0, 0, 2, 2, 0xFFFFFFFF);
    // Drawing outside a scene is refused, and so is a nested BeginScene.
    EXPECT_EQ(m_Device->DrawPrimitiveUP(PT_TRIANGLELIST, 2, quad.data(), sizeof(SVertex)), kErrInvalidCall);
    ASSERT_EQ(m_Device->BeginScene(), kOk);
    EXPECT_EQ(m_Device->BeginScene(), kErrInvalidCall);
    // A stride of 28 does not match the 32-byte SVertex.
    EXPECT_EQ(m_Device->DrawPrimitiveUP(PT_TRIANGLELIST, 2, quad.data(), 28), kErrInvalidCall);
    m_Device->SetFVF(FVF_XYZRHW | FVF_DIFFUSE);
    // This FVF lacks the specular and texture fields, so its layout differs from the 32-byte
    // stride passed with it.
    EXPECT_EQ(m_Device->DrawPrimitiveUP(PT_TRIANGLELIST, 2, quad.data(), sizeof(SVertex)), kErrInvalidCall);
    EXPECT_EQ(m_Device->Present(), kErrInvalidCall) << "present inside a scene";
    EXPECT_EQ(m_Device->EndScene(), kOk);
    // A second EndScene without a matching BeginScene is refused.
    EXPECT_EQ(m_Device->EndScene(), kErrInvalidCall);
}
