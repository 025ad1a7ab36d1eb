/*
 * Exercises the render-state cache against a fake device that records every call, along with the
 * device holder it depends on. Consecutive draws with the same state are queued together, and a
 * state change or FlushBatch sends them to the device. Long lists are split at whole primitives.
 * Setters that repeat the current value leave the dirty flag clear, and blend modes map to source
 * and destination factors. Defaults and scene brackets are checked on the device. The last tests
 * cover display-mode enumeration, device creation, reset and release, and CheckResult.
 */
#include "graphics/RenderStateCache.h"

#include "core/Color.h"
#include "graphics/D3DDevice.h"
#include "graphics/Vertex.h"
#include "tests/graphics/FakeGraphics.h"

#include <gtest/gtest.h>

using namespace plat::gpu;
using mv::graphics::CD3DDevice;
using mv::graphics::CRenderStateCache;
using mv::graphics::DisplayMode;
using mv::graphics::Vertex;

namespace
{

// Each test starts inside an open scene, with two fake textures and an empty call log.
class RenderStateCache : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Called before CreateOrReset, so the device the holder creates is the recording fake that
        // FakeDevice returns two lines down.
        graphicstest::UseFakeDevice();
        // No window, a zero size and windowed mode; the D3DDevice test at the end shows the
        // windowed back buffer then takes the client size, 800 wide.
        ASSERT_TRUE(CD3DDevice::Instance()->CreateOrReset(nullptr, 0, 0, false));
        m_Device = graphicstest::FakeDevice();
        m_Cache = std::make_unique<CRenderStateCache>();
        // RestoreDefaults must succeed before BeginScene. RestoreDefaultsSetsEngineStates reads
        // its states back with no further setup.
        ASSERT_TRUE(m_Cache->RestoreDefaults());
        ASSERT_TRUE(m_Cache->BeginScene());
        m_TextureA = graphicstest::MakeFakeTexture(m_Device);
        m_TextureB = graphicstest::MakeFakeTexture(m_Device);
        // After this, call counts and IndexOf positions cover only the test's own calls, not the
        // states, clear and texture creation from setup.
        m_Device->ClearCalls();
    }

    void TearDown() override
    {
        // The cache goes first and the textures next; the device is released last.
        m_Cache.reset();
        m_TextureA->Release();
        m_TextureB->Release();
        CD3DDevice::Instance()->Release(false);
    }

    // count vertices whose x numbers them from first.
    static std::vector<Vertex> Numbered(uint32_t count, uint32_t first = 0)
    {
        // Only x is set. For example, Numbered(3, 100) gives x = 100, 101, 102.
        std::vector<Vertex> list(count);
        for (uint32_t i = 0; i < count; ++i)
            list[i].x = float(first + i);
        return list;
    }

    // Sets shader, blend mode and texture before each draw, so only an argument that differs from
    // the previous call changes state. Blend mode 2 is the default that RestoreDefaults leaves
    // (SRCALPHA, INVSRCALPHA).
    void Draw(uint32_t kind, CTexture* texture, uint32_t count, uint32_t blend = 2)
    {
        m_Cache->SetPixelShader(nullptr);
        m_Cache->SetBlendMode(blend);
        m_Cache->SetTexture(0, texture);
        const std::vector<Vertex> list = Numbered(count);
        m_Cache->DrawPrimitive(kind, list.data(), count);
    }

    // Index of the first recorded call of the kind (with the object when given), or -1.
    int IndexOf(EFakeCall kind, const void* object = nullptr) const
    {
        const auto& calls = m_Device->GetCalls();
        for (size_t i = 0; i < calls.size(); ++i)
        {
            // A null object matches a call of this kind whatever its object.
            if (calls[i].kind == kind && (!object || calls[i].object == object))
                return int(i);
        }
        return -1;
    }

    CFakeDevice* m_Device = nullptr;
    std::unique_ptr<CRenderStateCache> m_Cache;
    CTexture* m_TextureA = nullptr;
    CTexture* m_TextureB = nullptr;
};

} // namespace

// Texture A twice keeps the state, so both draws wait in the batch. Switching to B must first send
// those 12 vertices, then set B. FlushBatch then sends B's 6 on their own.
TEST_F(RenderStateCache, SameTextureDrawsJoinAndTextureChangeFlushesFirst)
{
    Draw(PT_TRIANGLELIST, m_TextureA, 6);
    Draw(PT_TRIANGLELIST, m_TextureA, 6);
    EXPECT_EQ(m_Device->CountCalls(EFakeCall::Draw), 0u) << "nothing drawn before a state change";
    Draw(PT_TRIANGLELIST, m_TextureB, 6);
    auto draws = graphicstest::Draws(m_Device);
    ASSERT_EQ(draws.size(), 1u);
    // b is the vertex count of a device draw: 6 + 6 joined into one.
    EXPECT_EQ(draws[0]->b, 12u);
    EXPECT_LT(IndexOf(EFakeCall::Draw), IndexOf(EFakeCall::Texture, m_TextureB))
        << "the two queued draws go before the new texture is set";
    m_Cache->FlushBatch();
    draws = graphicstest::Draws(m_Device);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1]->b, 6u);
}

// Changing from triangles to lines sends the queued triangles as their own draw.
TEST_F(RenderStateCache, KindChangeFlushes)
{
    Draw(PT_TRIANGLELIST, nullptr, 6);
    Draw(PT_LINELIST, nullptr, 2);
    m_Cache->FlushBatch();
    const auto draws = graphicstest::Draws(m_Device);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0]->a, uint32_t(PT_TRIANGLELIST));
    // c is the primitive count: 6 triangle-list vertices make 2 triangles, and 2 line-list
    // vertices make 1 line.
    EXPECT_EQ(draws[0]->c, 2u);
    EXPECT_EQ(draws[1]->a, uint32_t(PT_LINELIST));
    EXPECT_EQ(draws[1]->c, 1u);
}

// In each case the queued and new vertices come out as draws of at most 6000 vertices. Each draw
// is a multiple of 3 for triangles or 2 for lines. For example, 3 queued + 6003 = 6006 splits as
// 6000 + 6, and 2 + 12002 = 12004 splits as 6000 + 6000 + 4.
TEST_F(RenderStateCache, LongListsSplitAtWholePrimitives)
{
    struct SCase
    {
        uint32_t kind;
        // Vertices queued by an earlier call before the list, numbered from 100000 so they can be
        // told apart; 0 queues none.
        uint32_t queuedFirst;
        uint32_t count;
        // Expected vertex count of each device draw, in order.
        std::vector<uint32_t> drawn;
    };
    const SCase cases[] = {
        {PT_TRIANGLELIST, 3, 6003, {6000, 6}},
        {PT_TRIANGLELIST, 0, 6000, {6000}},
        {PT_LINELIST, 2, 12002, {6000, 6000, 4}},
    };
    for (const SCase& c : cases)
    {
        // The previous case ended with FlushBatch, so nothing is left queued. Clearing the log
        // makes Draws see only this case.
        m_Device->ClearCalls();
        if (c.queuedFirst)
        {
            const std::vector<Vertex> first = Numbered(c.queuedFirst, 100000);
            m_Cache->DrawPrimitive(c.kind, first.data(), c.queuedFirst);
        }
        const std::vector<Vertex> list = Numbered(c.count);
        m_Cache->DrawPrimitive(c.kind, list.data(), c.count);
        m_Cache->FlushBatch();
        const auto draws = graphicstest::Draws(m_Device);
        ASSERT_EQ(draws.size(), c.drawn.size());
        uint32_t next = 0;
        for (size_t i = 0; i < draws.size(); ++i)
        {
            EXPECT_EQ(draws[i]->b, c.drawn[i]);
            EXPECT_EQ(draws[i]->b % (c.kind == PT_LINELIST ? 2 : 3), 0u);
            // The list's vertices arrive in order and none is lost or repeated.
            for (const Vertex& v : graphicstest::VerticesOf(*draws[i]))
            {
                // Skips the earlier queued vertices, so next counts only the list's. Every x here
                // is an integer below 2^24, so the float comparison is exact.
                if (v.x < 100000.0f)
                {
                    EXPECT_EQ(v.x, float(next++));
                }
            }
        }
        // next equals count only if every list vertex was drawn once.
        EXPECT_EQ(next, c.count);
    }
}

// Setting each state to the value it already holds leaves the dirty flag clear. Stage state 16
// with TEXF_LINEAR counts as such a value here.
TEST_F(RenderStateCache, UnchangedStateDoesNotDirty)
{
    EXPECT_FALSE(m_Cache->IsDirty());
    m_Cache->SetBlendMode(2);
    m_Cache->SetTexture(0, nullptr);
    m_Cache->SetPixelShader(nullptr);
    m_Cache->SetRenderTarget(nullptr);
    m_Cache->SetStageState(0, 16, TEXF_LINEAR);
    EXPECT_FALSE(m_Cache->IsDirty());
    m_Cache->SetBlendMode(3);
    EXPECT_TRUE(m_Cache->IsDirty());
    m_Cache->SetBlendMode(2);
    // After 3 and then back to 2, the flag is still set, but StatesDiffer compares values and
    // finds none changed.
    EXPECT_TRUE(m_Cache->IsDirty()) << "a set dirty flag stays set";
    EXPECT_FALSE(m_Cache->StatesDiffer());
}

TEST_F(RenderStateCache, BlendModesReachDeviceAndUnknownModeChangesNothing)
{
    struct SCase
    {
        uint32_t mode;
        uint32_t source;
        uint32_t destination;
    };
    const SCase cases[] = {
        {1, BLEND_ONE, BLEND_ZERO}, {3, BLEND_SRCALPHA, BLEND_ONE}, {2, BLEND_SRCALPHA, BLEND_INVSRCALPHA}};
    for (const SCase& c : cases)
    {
        // The device's blend factors are read back after Draw, with no flush in between.
        Draw(PT_TRIANGLELIST, nullptr, 3, c.mode);
        uint32_t source = 0, destination = 0;
        m_Device->GetRenderState(RS_SRCBLEND, source);
        m_Device->GetRenderState(RS_DESTBLEND, destination);
        EXPECT_EQ(source, c.source) << c.mode;
        EXPECT_EQ(destination, c.destination) << c.mode;
    }
    m_Device->ClearCalls();
    // Mode 7 is not one of the mapped modes. No render state reaches the device, yet the cache
    // records 7 as applied and the device keeps mode 2's SRCALPHA source.
    Draw(PT_TRIANGLELIST, nullptr, 3, 7);
    EXPECT_EQ(m_Device->CountCalls(EFakeCall::RenderState), 0u);
    EXPECT_EQ(m_Cache->GetAppliedBlendMode(), 7u) << "counts as applied";
    uint32_t source = 0;
    m_Device->GetRenderState(RS_SRCBLEND, source);
    EXPECT_EQ(source, uint32_t(BLEND_SRCALPHA));
}

// Only reads the device. SetUp's RestoreDefaults set every state checked here.
TEST_F(RenderStateCache, RestoreDefaultsSetsEngineStates)
{
    uint32_t value = 0;
    const std::pair<uint32_t, uint32_t> renderStates[] = {
        {RS_ALPHABLENDENABLE, 1}, {RS_SRCBLEND, BLEND_SRCALPHA}, {RS_DESTBLEND, BLEND_INVSRCALPHA},
        {RS_LIGHTING, 0},         {RS_CULLMODE, CULL_NONE},      {RS_ZWRITEENABLE, 0},
        {RS_CLIPPING, 0},
    };
    for (const auto& [state, expected] : renderStates)
    {
        m_Device->GetRenderState(state, value);
        EXPECT_EQ(value, expected) << state;
    }
    m_Device->GetTextureStageState(0, TSS_COLOROP, value);
    EXPECT_EQ(value, uint32_t(TOP_MODULATE));
    m_Device->GetTextureStageState(1, TSS_ALPHAOP, value);
    EXPECT_EQ(value, uint32_t(TOP_DISABLE));
    m_Device->GetSamplerState(0, SAMP_MINFILTER, value);
    EXPECT_EQ(value, uint32_t(TEXF_LINEAR));
    m_Device->GetSamplerState(1, SAMP_ADDRESSU, value);
    EXPECT_EQ(value, uint32_t(TADDRESS_CLAMP));
}

TEST_F(RenderStateCache, SceneBracketsClearFlushAndPresent)
{
    Draw(PT_TRIANGLELIST, m_TextureA, 3);
    // EndScene must still succeed and present with the fake's pending-poll count set to 3.
    m_Device->SetQueryPendingPolls(3);
    EXPECT_TRUE(m_Cache->EndScene());
    // EndScene sends the one queued draw and presents once.
    EXPECT_EQ(m_Device->CountCalls(EFakeCall::Draw), 1u);
    EXPECT_EQ(m_Device->CountCalls(EFakeCall::Present), 1u);

    m_Device->ClearCalls();
    ASSERT_TRUE(m_Cache->BeginScene());
    const auto& calls = m_Device->GetCalls();
    ASSERT_GE(calls.size(), 2u);
    // BeginScene starts the device scene and then clears to opaque black (0xFF000000). It also
    // leaves stage 0 without a texture.
    EXPECT_EQ(calls[0].kind, EFakeCall::BeginScene);
    EXPECT_EQ(calls[1].kind, EFakeCall::Clear);
    EXPECT_EQ(calls[1].a, 0xFF000000u);
    EXPECT_EQ(m_Device->GetTexture(0), nullptr) << "no texture stays bound across frames";

    // With queries unavailable, a full end–begin–end cycle still succeeds. That gives two presents
    // since the log was cleared.
    m_Device->SetQueriesAvailable(false);
    EXPECT_TRUE(m_Cache->EndScene());
    ASSERT_TRUE(m_Cache->BeginScene());
    EXPECT_TRUE(m_Cache->EndScene());
    EXPECT_EQ(m_Device->CountCalls(EFakeCall::Present), 2u);
}

TEST_F(RenderStateCache, ClearUsesTheColour)
{
    // The colour reaches the device's clear as the call's a value, alpha included.
    m_Cache->Clear(mv::core::CColor(0x80123456u));
    ASSERT_EQ(m_Device->CountCalls(EFakeCall::Clear), 1u);
    EXPECT_EQ(m_Device->GetCalls().back().a, 0x80123456u);
}

// No fixture here: the fake adapter is reached through the holder without creating a device.
// EnumDisplayModes resizes the 3-entry vector to the adapter's 2 modes and marks them 32-bit.
TEST(RenderStateCacheModes, EnumDisplayModesListsAdapterModes)
{
    graphicstest::UseFakeDevice();
    auto* adapter = static_cast<CFakeAdapter*>(CD3DDevice::Instance()->GetAdapter());
    ASSERT_NE(adapter, nullptr);
    SDisplayMode a, b;
    a.width = 1366;
    a.height = 768;
    b.width = 1920;
    b.height = 1080;
    adapter->SetModes({a, b});
    CRenderStateCache cache;
    std::vector<DisplayMode> modes(3);
    EXPECT_TRUE(cache.EnumDisplayModes(modes));
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[1].width, 1920u);
    EXPECT_EQ(modes[1].height, 1080u);
    EXPECT_EQ(modes[1].is32Bit, 1);
    CD3DDevice::Instance()->Release(false);
}

// When creation fails with kErrNotAvailable, the holder keeps no device and RestoreDefaults
// returns false.
TEST(D3DDevice, FailedCreationLeavesNoDevice)
{
    graphicstest::UseFakeDevice(kErrNotAvailable);
    EXPECT_FALSE(CD3DDevice::Instance()->CreateOrReset(nullptr, 0, 0, false));
    EXPECT_EQ(CD3DDevice::Instance()->GetDevice(), nullptr);
    CRenderStateCache cache;
    EXPECT_FALSE(cache.RestoreDefaults());
    CD3DDevice::Instance()->Release(false);
}

// Windowed with size 0×0 takes the 800-wide client size. A second CreateOrReset resets the same
// device to 1024×768. Release(true) keeps the device; Release(false) drops it.
TEST(D3DDevice, ResetKeepsTheDeviceAndFullScreenTakesTheSize)
{
    graphicstest::UseFakeDevice();
    CD3DDevice* holder = CD3DDevice::Instance();
    ASSERT_TRUE(holder->CreateOrReset(nullptr, 0, 0, false));
    CDevice* device = holder->GetDevice();
    uint32_t width = 0, height = 0;
    device->GetBackBufferSize(width, height);
    EXPECT_EQ(width, 800u) << "windowed: the client size";
    ASSERT_TRUE(holder->CreateOrReset(nullptr, 1024, 768, true));
    EXPECT_EQ(holder->GetDevice(), device);
    device->GetBackBufferSize(width, height);
    EXPECT_EQ(width, 1024u);
    EXPECT_EQ(height, 768u);
    holder->Release(true);
    EXPECT_EQ(holder->GetDevice(), device);
    holder->Release(false);
    EXPECT_EQ(holder->GetDevice(), nullptr);
}

// CheckResult returns false for both success codes, kOk and kFalse, and true for kErrDeviceLost.
TEST(D3DDevice, CheckResultReportsFailuresOnly)
{
    EXPECT_FALSE(mv::graphics::CheckResult(kOk, "Present", 0));
    EXPECT_FALSE(mv::graphics::CheckResult(kFalse, "Present", 0));
    EXPECT_TRUE(mv::graphics::CheckResult(kErrDeviceLost, "Present", 0));
}
