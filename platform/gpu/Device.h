#pragma once

#include "platform/gpu/GpuTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat::gpu
{

class CDeviceObject;
class CTexture;
class CQuery;
class CPixelShader;

// The graphics device the engine draws with. This class keeps the rules every device follows (state
// numbering and defaults, references held on bound objects, scene brackets, the lost state) and
// hands what reaches the hardware to its implementation: the OpenGL device, or the recording fake
// of the unit tests. Main thread only.
class CDevice
{
public:
    static constexpr uint32_t kStageCount = 2;

    // The cooperative state. OpenGL never loses its device, so Lost and NotReset come only from
    // InjectState, for tests of the recovery path.
    enum class EState
    {
        Ok,
        Lost,     // TestCooperativeLevel reports kErrDeviceLost; Reset fails
        NotReset, // TestCooperativeLevel reports kErrDeviceNotReset; Reset brings the device back
    };

    CDevice(const CDevice&) = delete;
    CDevice& operator=(const CDevice&) = delete;
    virtual ~CDevice();

    void InjectState(EState state) { m_State = state; }
    HResult TestCooperativeLevel() const;

    // Back buffer of the given size (windowed with width or height 0: the context's client size);
    // every state back to its default, every binding dropped. Fails with kErrInvalidCall while a
    // render-target texture (pool default) still exists, and with kErrDeviceLost while lost.
    HResult Reset(const SPresentParams& params);
    HResult GetDeviceCaps(SCaps& caps) const;
    void GetBackBufferSize(uint32_t& width, uint32_t& height) const;

    HResult SetRenderState(uint32_t state, uint32_t value);
    HResult GetRenderState(uint32_t state, uint32_t& value) const;
    HResult SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value);
    HResult GetTextureStageState(uint32_t stage, uint32_t type, uint32_t& value) const;
    HResult SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value);
    HResult GetSamplerState(uint32_t sampler, uint32_t type, uint32_t& value) const;
    // The device holds a reference on the texture while it is bound.
    HResult SetTexture(uint32_t stage, CTexture* texture);
    CTexture* GetTexture(uint32_t stage) const;
    // Only kFvfPretransformed can be drawn.
    HResult SetFVF(uint32_t fvf);
    // A render-target texture, or null for the back buffer. Only index 0 exists.
    HResult SetRenderTarget(uint32_t index, CTexture* target);
    CTexture* GetRenderTarget() const { return m_RenderTarget; }
    // Null returns to the device's own evaluation of the two texture stages.
    HResult SetPixelShader(CPixelShader* shader);

    // Pre-transformed vertices (x, y, z, rhw, diffuse 0xAARRGGBB, specular, u, v: 32 bytes) in
    // window pixels, pixel centres on integers. Only between BeginScene and EndScene.
    HResult DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices, uint32_t stride);
    // What the frames drawn so far cost the hardware: draw calls, and the changes of the stage-0
    // texture and of the blend states that split them. For measuring; Reset does not clear them.
    struct SCounters
    {
        uint64_t draws = 0;
        uint64_t textureChanges = 0;
        uint64_t blendChanges = 0;
    };
    const SCounters& GetCounters() const { return m_Counters; }
    void ClearCounters() { m_Counters = SCounters(); }

    // Fills the current render target with the colour (0xAARRGGBB); z and stencil have no buffer.
    HResult Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil);
    HResult BeginScene();
    HResult EndScene();
    HResult Present();

    // One level (levels must be 1). Render targets: USAGE_RENDERTARGET, POOL_DEFAULT and
    // FMT_A8R8G8B8 or FMT_X8R8G8B8. The new texture carries one reference for the caller.
    HResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                          uint32_t pool, CTexture** texture);
    // Only QUERYTYPE_EVENT exists.
    HResult CreateQuery(uint32_t type, CQuery** query);
    // Compiles a fragment source alone; the log holds the compiler's messages.
    virtual bool CompileFragmentShader(const std::string& source, std::string& log) = 0;
    HResult CreatePixelShader(const std::string& source, CPixelShader** shader, std::string& log);

    // The back buffer's pixels in the rectangle, top row first, as 0xFFRRGGBB (it has no alpha). The
    // last presented frame stays readable until the next is drawn. kErrInvalidCall when the device
    // was reset without a lockable back buffer.
    HResult ReadBackBuffer(uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                           std::vector<uint32_t>& pixels);

    // The hardware cursor: the image comes from level 0 of an A8R8G8B8 texture. The window layer reads
    // it back through GetCursor* to show it.
    HResult SetCursorProperties(uint32_t hotSpotX, uint32_t hotSpotY, CTexture* image);
    void SetCursorPosition(int32_t x, int32_t y, uint32_t flags);
    // Returns the previous visibility.
    bool ShowCursor(bool show);
    bool IsCursorShown() const { return m_CursorShown; }
    void GetCursorPosition(int32_t& x, int32_t& y) const;
    // Pixels 0xAARRGGBB, top row first; empty before SetCursorProperties.
    const std::vector<uint32_t>& GetCursorImage(uint32_t& width, uint32_t& height, uint32_t& hotSpotX,
                                                uint32_t& hotSpotY) const;

protected:
    CDevice() = default;
    // Implementations call it at the end of their destructor, with the hardware still usable.
    void ReleaseAllObjects();
    // Sets every state to the device defaults and drops every binding; implementations call it once
    // their hardware is ready, and Reset calls it again.
    void RestoreDeviceDefaults();

    // What reaches the hardware; each is called after the rules above accepted the call.
    virtual HResult OnReset(uint32_t width, uint32_t height) = 0;
    // Every state was set to its default and every binding dropped: bring the hardware in line.
    virtual void OnStatesRestored() = 0;
    virtual void OnRenderState(uint32_t state, uint32_t value) = 0;
    virtual void OnTextureStageState(uint32_t stage, uint32_t type, uint32_t value) = 0;
    virtual void OnSamplerState(uint32_t sampler, uint32_t type, uint32_t value) = 0;
    virtual void OnTexture(uint32_t stage, CTexture* texture) = 0;
    virtual void OnFVF(uint32_t fvf) = 0;
    virtual void OnRenderTarget(CTexture* target) = 0;
    virtual void OnPixelShader(CPixelShader* shader) = 0;
    virtual void OnDraw(uint32_t type, uint32_t vertexCount, const void* vertices) = 0;
    virtual void OnClear(uint32_t color) = 0;
    virtual void OnBeginScene() = 0;
    virtual void OnEndScene() = 0;
    virtual void OnPresent() = 0;
    virtual CTexture* NewTexture(const SSurfaceDesc& desc) = 0;
    virtual CQuery* NewQuery() = 0;
    virtual CPixelShader* NewPixelShader(const std::string& source, std::string& log) = 0;
    virtual void ReadBackBufferPixels(uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                                      uint32_t* pixels) = 0;
    virtual void FillCaps(SCaps& caps) const = 0;

    uint32_t m_BackBufferWidth = 0;
    uint32_t m_BackBufferHeight = 0;
    bool m_LockableBackBuffer = true;

private:
    friend class CDeviceObject;
    void AddObject(CDeviceObject* object);
    void ForgetObject(CDeviceObject* object);
    bool HasRenderTargetTextures() const;
    virtual void GetDefaultBackBufferSize(uint32_t& width, uint32_t& height) const = 0;

    EState m_State = EState::Ok;
    bool m_InScene = false;
    SCounters m_Counters;
    uint32_t m_RenderStates[kRenderStateCount] = {};
    uint32_t m_StageStates[kStageCount][kTextureStageStateCount] = {};
    uint32_t m_SamplerStates[kStageCount][kSamplerStateCount] = {};
    uint32_t m_Fvf = 0;
    CTexture* m_Textures[kStageCount] = {};
    CTexture* m_RenderTarget = nullptr;
    CPixelShader* m_PixelShader = nullptr;
    std::vector<CDeviceObject*> m_Objects;

    bool m_CursorShown = false;
    int32_t m_CursorX = 0;
    int32_t m_CursorY = 0;
    uint32_t m_CursorWidth = 0;
    uint32_t m_CursorHeight = 0;
    uint32_t m_CursorHotSpotX = 0;
    uint32_t m_CursorHotSpotY = 0;
    std::vector<uint32_t> m_CursorImage;
};

} // namespace plat::gpu
