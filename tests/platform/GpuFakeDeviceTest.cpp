/*
 * Drives a fake GPU device only through its public calls and checks what it keeps: each accepted
 * call is logged in order with its arguments, refused calls leave no entry, getters report the
 * device's default states, and reset, lost states, queries, shaders and the cursor behave as the
 * device rules require. The fixture creates one device through a fake adapter before every test,
 * and the last test builds an adapter of its own to check modes and refused creation.
 */
#include "platform/gpu/FakeAdapter.h"
#include "platform/gpu/FakeDevice.h"
#include "platform/gpu/PixelShader.h"
#include "platform/gpu/Query.h"
#include "platform/gpu/Texture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace plat::gpu;

namespace
{

// Pretransformed vertex layout made of eight four-byte fields; sizeof(SVertex) is passed as the
// stride, and the draw log's byte count is checked against it.
struct SVertex
{
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v;
};

// Each test gets a fresh adapter and device whose call log starts empty.
class GpuFakeDevice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Creation uses no window and default present parameters; the device is owned by m_Owned
        // from here on.
        ASSERT_EQ(m_Adapter.CreateDevice(nullptr, SPresentParams(), m_Owned), kOk);
        // Non-owning view of the adapter's last device, which gives access to the fake-only log
        // and injection calls; it is valid only while m_Owned holds the device.
        m_Device = m_Adapter.GetLastDevice();
        ASSERT_NE(m_Device, nullptr);
        // The format is set before the log is cleared, so this setup call never shows up in a
        // test's expected sequence.
        m_Device->SetFVF(kFvfPretransformed);
        m_Device->ClearCalls();
    }

    // Members are destroyed in reverse order, so the device in m_Owned goes before the adapter
    // that made it.
    CFakeAdapter m_Adapter;
    std::unique_ptr<CDevice> m_Owned;
    CFakeDevice* m_Device = nullptr;
};

} // namespace

TEST_F(GpuFakeDevice, RecordsEveryCallInOrderWithItsArguments)
{
    CTexture* texture = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(4, 4, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture), kOk);
    SVertex vertices[6] = {};
    // One nonzero colour makes the copied vertex bytes differ from an all-zero buffer, so the
    // memcmp below proves they really were copied.
    vertices[2].diffuse = 0xFF112233;

    m_Device->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    m_Device->SetTextureStageState(1, TSS_COLOROP, TOP_DISABLE);
    m_Device->SetSamplerState(0, SAMP_MAGFILTER, TEXF_LINEAR);
    m_Device->BeginScene();
    m_Device->Clear(CLEAR_TARGET, 0xFF000000, 0.0f, 0);
    m_Device->SetTexture(0, texture);
    m_Device->DrawPrimitiveUP(PT_TRIANGLELIST, 2, vertices, sizeof(SVertex));
    // A line list draws from the same array: one line needs two vertices.
    m_Device->DrawPrimitiveUP(PT_LINELIST, 1, vertices, sizeof(SVertex));
    m_Device->EndScene();
    m_Device->Present();

    const auto& calls = m_Device->GetCalls();
    const EFakeCall expected[] = {EFakeCall::RenderState,  EFakeCall::TextureStageState,
                                  EFakeCall::SamplerState, EFakeCall::BeginScene,
                                  EFakeCall::Clear,        EFakeCall::Texture,
                                  EFakeCall::Draw,         EFakeCall::Draw,
                                  EFakeCall::EndScene,     EFakeCall::Present};
    ASSERT_EQ(calls.size(), std::size(expected));
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(calls[i].kind, expected[i]) << i;
    // Fields a, b and c hold the call's arguments in order; for stage states a is the stage.
    EXPECT_EQ(calls[0].a, uint32_t(RS_SRCBLEND));
    EXPECT_EQ(calls[0].b, uint32_t(BLEND_SRCALPHA));
    EXPECT_EQ(calls[1].a, 1u);
    EXPECT_EQ(calls[1].b, uint32_t(TSS_COLOROP));
    EXPECT_EQ(calls[1].c, uint32_t(TOP_DISABLE));
    EXPECT_EQ(calls[5].object, texture);
    EXPECT_EQ(calls[6].a, uint32_t(PT_TRIANGLELIST));
    // b is the vertex count taken from the primitive count: 2 triangles in a list need 2 × 3 = 6
    // vertices, and c keeps the 2.
    EXPECT_EQ(calls[6].b, 6u);
    EXPECT_EQ(calls[6].c, 2u);
    // The log keeps its own copy of the vertex bytes, 6 × 32 = 192 here, rather than the caller's
    // pointer.
    ASSERT_EQ(calls[6].vertices.size(), 6 * sizeof(SVertex));
    EXPECT_EQ(memcmp(calls[6].vertices.data(), vertices, sizeof(vertices)), 0);
    EXPECT_EQ(calls[7].a, uint32_t(PT_LINELIST));
    EXPECT_EQ(calls[7].b, 2u);
    EXPECT_EQ(m_Device->CountCalls(EFakeCall::Draw), 2u);

    uint32_t value = 0;
    // The getters read back the state the setters stored.
    ASSERT_EQ(m_Device->GetSamplerState(0, SAMP_MAGFILTER, value), kOk);
    EXPECT_EQ(value, uint32_t(TEXF_LINEAR));
    EXPECT_EQ(m_Device->GetTexture(0), texture);
    texture->Release();
}

TEST_F(GpuFakeDevice, RejectedCallsAreNotRecorded)
{
    SVertex vertices[3] = {};
    // The device is not inside a scene here, so the draw is refused even though three vertices are
    // enough for one triangle.
    EXPECT_EQ(m_Device->DrawPrimitiveUP(PT_TRIANGLELIST, 1, vertices, sizeof(SVertex)), kErrInvalidCall);
    // Stage 2 is past the texture stages this device accepts.
    EXPECT_EQ(m_Device->SetTexture(2, nullptr), kErrInvalidCall);
    // Each count constant is one past the last valid index, so passing it must fail.
    EXPECT_EQ(m_Device->SetRenderState(kRenderStateCount, 0), kErrInvalidCall);
    EXPECT_EQ(m_Device->SetSamplerState(0, kSamplerStateCount, 0), kErrInvalidCall);
    // Refused calls return an error and leave nothing in the log.
    EXPECT_TRUE(m_Device->GetCalls().empty());
}

TEST_F(GpuFakeDevice, DeviceDefaultsFollowTheRulesOfTheDevice)
{
    const struct
    {
        uint32_t state;
        uint32_t value;
    } renderStates[] = {{RS_ALPHABLENDENABLE, 0}, {RS_SRCBLEND, BLEND_ONE}, {RS_DESTBLEND, BLEND_ZERO},
                        {RS_CULLMODE, CULL_CCW},  {RS_LIGHTING, 1},         {RS_TEXTUREFACTOR, 0xFFFFFFFF}};
    for (const auto& c : renderStates)
    {
        uint32_t value = 0;
        ASSERT_EQ(m_Device->GetRenderState(c.state, value), kOk);
        EXPECT_EQ(value, c.value) << c.state;
    }
    const struct
    {
        uint32_t stage, type, value;
    } stageStates[] = {{0, TSS_COLOROP, TOP_MODULATE}, {0, TSS_ALPHAOP, TOP_SELECTARG1},
                       {1, TSS_COLOROP, TOP_DISABLE},  {1, TSS_ALPHAOP, TOP_DISABLE},
                       {0, TSS_COLORARG1, TA_TEXTURE}, {1, TSS_ALPHAARG2, TA_CURRENT},
                       {1, TSS_TEXCOORDINDEX, 1}};
    for (const auto& c : stageStates)
    {
        uint32_t value = 0;
        ASSERT_EQ(m_Device->GetTextureStageState(c.stage, c.type, value), kOk);
        EXPECT_EQ(value, c.value) << c.stage << "/" << c.type;
    }
    uint32_t value = 0;
    m_Device->GetSamplerState(1, SAMP_ADDRESSU, value);
    EXPECT_EQ(value, uint32_t(TADDRESS_WRAP));
    m_Device->GetSamplerState(1, SAMP_MINFILTER, value);
    EXPECT_EQ(value, uint32_t(TEXF_POINT));
}

TEST_F(GpuFakeDevice, WindowedResetTakesTheClientSizeAndDropsBindings)
{
    uint32_t width = 0, height = 0;
    m_Device->GetBackBufferSize(width, height);
    // 800×600 is the back buffer size right after the fixture creates the device.
    EXPECT_EQ(width, 800u);
    EXPECT_EQ(height, 600u);

    CTexture* texture = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(2, 2, 1, 0, FMT_A4R4G4B4, POOL_MANAGED, &texture), kOk);
    m_Device->SetTexture(1, texture);
    // Binding adds the device's reference to the test's own, which raises the count from 1 to 2.
    EXPECT_EQ(texture->GetRefCount(), 2u);
    m_Device->SetRenderState(RS_ALPHABLENDENABLE, 1);

    m_Device->SetClientSize(1024, 768);
    // A windowed reset with default parameters takes the back buffer size from the client size set
    // just before.
    ASSERT_EQ(m_Device->Reset(SPresentParams()), kOk);
    m_Device->GetBackBufferSize(width, height);
    EXPECT_EQ(width, 1024u);
    EXPECT_EQ(height, 768u);
    EXPECT_EQ(m_Device->GetTexture(1), nullptr);
    // Reset unbinds the texture and releases the device's reference, which leaves only the test's.
    EXPECT_EQ(texture->GetRefCount(), 1u);
    // Starting at 1 means the check can pass only if the getter wrote back the reset default of 0.
    uint32_t blend = 1;
    m_Device->GetRenderState(RS_ALPHABLENDENABLE, blend);
    EXPECT_EQ(blend, 0u);
    texture->Release();
}

TEST_F(GpuFakeDevice, LostStatesFollowTheDeviceRules)
{
    // While the device is Lost, Reset also fails and keeps reporting the device as lost.
    m_Device->InjectState(CDevice::EState::Lost);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), kErrDeviceLost);
    EXPECT_EQ(m_Device->BeginScene(), kErrDeviceLost);
    EXPECT_EQ(m_Device->Reset(SPresentParams()), kErrDeviceLost);
    m_Device->InjectState(CDevice::EState::NotReset);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), kErrDeviceNotReset);
    // In NotReset, Present still reports lost, but Reset now succeeds and brings the device back
    // to kOk.
    EXPECT_EQ(m_Device->Present(), kErrDeviceLost);
    ASSERT_EQ(m_Device->Reset(SPresentParams()), kOk);
    EXPECT_EQ(m_Device->TestCooperativeLevel(), kOk);

    // A device lost in the middle of a frame drops the draws without failing them.
    m_Device->SetFVF(kFvfPretransformed);
    ASSERT_EQ(m_Device->BeginScene(), kOk);
    // The scene was begun while the device was usable, and the device is lost only after that.
    m_Device->InjectState(CDevice::EState::Lost);
    SVertex vertices[3] = {};
    // The log is cleared after setup so that the count below can only come from the draw.
    m_Device->ClearCalls();
    EXPECT_EQ(m_Device->DrawPrimitiveUP(PT_TRIANGLELIST, 1, vertices, sizeof(SVertex)), kOk);
    EXPECT_EQ(m_Device->CountCalls(EFakeCall::Draw), 0u);
    EXPECT_EQ(m_Device->EndScene(), kOk);
    // A frame begun before the loss ends normally, and only Present reports it.
    EXPECT_EQ(m_Device->Present(), kErrDeviceLost);
}

TEST_F(GpuFakeDevice, QueriesCanBeMissingOrSlow)
{
    // With two pending polls, the first two flushing GetData calls return kFalse and the third
    // returns kOk with the done byte set to 1.
    m_Device->SetQueryPendingPolls(2);
    CQuery* query = nullptr;
    ASSERT_EQ(m_Device->CreateQuery(QUERYTYPE_EVENT, &query), kOk);
    ASSERT_EQ(query->Issue(ISSUE_END), kOk);
    uint8_t done = 0;
    EXPECT_EQ(query->GetData(&done, 1, GETDATA_FLUSH), kFalse);
    EXPECT_EQ(query->GetData(&done, 1, GETDATA_FLUSH), kFalse);
    EXPECT_EQ(query->GetData(&done, 1, GETDATA_FLUSH), kOk);
    EXPECT_EQ(done, 1);
    query->Release();

    // With queries switched off, creation fails and sets the out pointer to null, overwriting the
    // pointer that was just released.
    m_Device->SetQueriesAvailable(false);
    EXPECT_EQ(m_Device->CreateQuery(QUERYTYPE_EVENT, &query), kErrNotAvailable);
    EXPECT_EQ(query, nullptr);
}

TEST_F(GpuFakeDevice, PixelShadersAndTheCursorImage)
{
    std::string log;
    CPixelShader* shader = nullptr;
    // Source containing an #error directive fails to compile and fills the log.
    EXPECT_EQ(m_Device->CreatePixelShader("#error broken", &shader, log), kErrFail);
    EXPECT_FALSE(log.empty());
    ASSERT_EQ(m_Device->CreatePixelShader("void main() {}", &shader, log), kOk);
    m_Device->SetPixelShader(shader);
    // Binding a shader is logged, and the call's object is the shader pointer.
    EXPECT_EQ(m_Device->GetCalls().back().object, shader);
    // The shader is unbound before the test drops its last reference.
    m_Device->SetPixelShader(nullptr);
    shader->Release();

    CTexture* image = nullptr;
    ASSERT_EQ(m_Device->CreateTexture(2, 2, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &image), kOk);
    SLockedRect locked;
    ASSERT_EQ(image->LockRect(0, locked, 0), kOk);
    const uint32_t pixels[4] = {1, 2, 3, 0xFF00FF00};
    memcpy(locked.bits, pixels, sizeof(pixels));
    image->UnlockRect(0);
    // The image is 2 pixels wide, so a hot spot x of 2 is one past the last column (0..1) and is
    // refused.
    EXPECT_EQ(m_Device->SetCursorProperties(2, 0, image), kErrInvalidCall) << "hot spot outside the image";
    ASSERT_EQ(m_Device->SetCursorProperties(1, 0, image), kOk);
    // ShowCursor returns the earlier visibility, which was hidden.
    EXPECT_FALSE(m_Device->ShowCursor(true));
    EXPECT_TRUE(m_Device->IsCursorShown());
    m_Device->SetCursorPosition(40, 50, CURSOR_IMMEDIATE_UPDATE);
    uint32_t width = 0, height = 0, hotX = 0, hotY = 0;
    const auto& cursor = m_Device->GetCursorImage(width, height, hotX, hotY);
    EXPECT_EQ(width, 2u);
    EXPECT_EQ(hotX, 1u);
    ASSERT_EQ(cursor.size(), 4u);
    // The cursor copy holds 2 × 2 = 4 pixels in the locked order, so the last pixel written comes
    // out at index 3.
    EXPECT_EQ(cursor[3], 0xFF00FF00u);
    int32_t x = 0, y = 0;
    m_Device->GetCursorPosition(x, y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 50);
    image->Release();
}

TEST(GpuFakeAdapter, ListsItsModesAndCanRefuseADevice)
{
    CFakeAdapter adapter;
    SDisplayMode small;
    small.width = 800;
    small.height = 600;
    SDisplayMode large;
    large.width = 1920;
    large.height = 1080;
    adapter.SetModes({small, large});
    ASSERT_EQ(adapter.GetAdapterModeCount(FMT_X8R8G8B8), 2u);
    SDisplayMode mode;
    ASSERT_EQ(adapter.EnumAdapterModes(FMT_X8R8G8B8, 1, mode), kOk);
    // Modes are listed in the order given, so index 1 is the large one.
    EXPECT_EQ(mode.width, 1920u);
    // Index 2 equals the mode count and is refused.
    EXPECT_EQ(adapter.EnumAdapterModes(FMT_X8R8G8B8, 2, mode), kErrInvalidCall);

    std::unique_ptr<CDevice> device;
    adapter.SetCreateResult(kErrNotAvailable);
    // A forced creation result fails the call and leaves the device pointer empty.
    EXPECT_EQ(adapter.CreateDevice(nullptr, SPresentParams(), device), kErrNotAvailable);
    EXPECT_EQ(device, nullptr);
    SPresentParams fullscreen;
    fullscreen.windowed = false;
    // Creation is allowed again, so the failure below comes only from the full-screen parameters,
    // which have no size.
    adapter.SetCreateResult(kOk);
    EXPECT_EQ(adapter.CreateDevice(nullptr, fullscreen, device), kErrInvalidCall)
        << "full screen needs a size";
}
