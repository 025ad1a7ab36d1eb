#pragma once

#include "platform/gpu/Device.h"

namespace plat::gpu
{

// What reached a fake device, in order. The fields per kind:
// RenderState, TextureStageState, SamplerState: a = state (or stage), b = type (or value), c = value;
// Texture: a = stage, object = texture; RenderTarget, PixelShader: object; FVF: a = format;
// Draw: a = primitive type, b = vertex count, c = primitive count, vertices = the bytes drawn;
// Clear: a = colour; Reset: a = width, b = height.
enum class EFakeCall
{
    Reset,
    RenderState,
    TextureStageState,
    SamplerState,
    Texture,
    FVF,
    RenderTarget,
    PixelShader,
    Draw,
    Clear,
    BeginScene,
    EndScene,
    Present,
};

struct SFakeCall
{
    EFakeCall kind = EFakeCall::Reset;
    uint32_t a = 0;
    uint32_t b = 0;
    uint32_t c = 0;
    const void* object = nullptr;
    std::vector<uint8_t> vertices;
};

// A device that draws nothing and records every call that passed the device rules, for exact tests
// of the code that drives the device. Textures keep their pixels in their staging buffer; the back
// buffer reads back as the last clear colour.
class CFakeDevice : public CDevice
{
public:
    // The client size stands in for the window's, used by a windowed reset with size 0.
    CFakeDevice(uint32_t clientWidth = 800, uint32_t clientHeight = 600);
    ~CFakeDevice() override;

    const std::vector<SFakeCall>& GetCalls() const { return m_Calls; }
    size_t CountCalls(EFakeCall kind) const;
    void ClearCalls() { m_Calls.clear(); }

    void SetClientSize(uint32_t width, uint32_t height);
    // Without event queries CreateQuery fails with kErrNotAvailable.
    void SetQueriesAvailable(bool available) { m_QueriesAvailable = available; }
    // Each new query answers kFalse this many times before it reports done.
    void SetQueryPendingPolls(uint32_t polls) { m_QueryPendingPolls = polls; }

    // Succeeds unless the source is empty or holds "#error".
    bool CompileFragmentShader(const std::string& source, std::string& log) override;

private:
    HResult OnReset(uint32_t width, uint32_t height) override;
    void OnStatesRestored() override {}
    void OnRenderState(uint32_t state, uint32_t value) override;
    void OnTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override;
    void OnSamplerState(uint32_t sampler, uint32_t type, uint32_t value) override;
    void OnTexture(uint32_t stage, CTexture* texture) override;
    void OnFVF(uint32_t fvf) override;
    void OnRenderTarget(CTexture* target) override;
    void OnPixelShader(CPixelShader* shader) override;
    void OnDraw(uint32_t type, uint32_t vertexCount, const void* vertices) override;
    void OnClear(uint32_t color) override;
    void OnBeginScene() override;
    void OnEndScene() override;
    void OnPresent() override;
    CTexture* NewTexture(const SSurfaceDesc& desc) override;
    CQuery* NewQuery() override;
    CPixelShader* NewPixelShader(const std::string& source, std::string& log) override;
    void ReadBackBufferPixels(uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                              uint32_t* pixels) override;
    void FillCaps(SCaps& caps) const override;
    void GetDefaultBackBufferSize(uint32_t& width, uint32_t& height) const override;

    void Record(EFakeCall kind, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0, const void* object = nullptr);

    std::vector<SFakeCall> m_Calls;
    uint32_t m_ClientWidth;
    uint32_t m_ClientHeight;
    bool m_QueriesAvailable = true;
    uint32_t m_QueryPendingPolls = 0;
    uint32_t m_ClearColor = 0;
};

} // namespace plat::gpu
