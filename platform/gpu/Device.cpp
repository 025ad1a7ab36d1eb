/*
 * Keeps the state shared by every drawing device: the render, texture-stage and sampler state
 * tables, the bound textures, render target and pixel shader, the scene and loss state, and a
 * software cursor. Each call is checked and stored here, then passed to an On... hook for the
 * drawing backend. Reset, and RestoreDeviceDefaults which it calls, drop the bindings and refill
 * the tables, then call OnStatesRestored once. Frames follow BeginScene, draws, EndScene and then
 * Present. Objects made by the device are listed through AddObject and cut loose by
 * ReleaseAllObjects.
 */
#include "platform/gpu/Device.h"

#include "platform/gpu/PixelShader.h"
#include "platform/gpu/Query.h"
#include "platform/gpu/Texture.h"

#include "core/Log.h"

#include <algorithm>

namespace plat::gpu
{

namespace
{

// Gives the number of vertices that primitiveCount primitives of the type use. Four triangles take
// 12 as a list and 6 as a strip or fan, and three line-strip segments take 4. An unknown type
// gives 0, which DrawPrimitiveUP refuses.
uint32_t VertexCount(uint32_t type, uint32_t primitiveCount)
{
    switch (type)
    {
    case PT_POINTLIST:
        return primitiveCount;
    case PT_LINELIST:
        return primitiveCount * 2;
    case PT_LINESTRIP:
        return primitiveCount + 1;
    case PT_TRIANGLELIST:
        return primitiveCount * 3;
    case PT_TRIANGLESTRIP:
    case PT_TRIANGLEFAN:
        return primitiveCount + 2;
    default:
        return 0;
    }
}

// Only these four states are counted in m_Counters.blendChanges.
bool IsBlendState(uint32_t state)
{
    return state == RS_ALPHABLENDENABLE || state == RS_SRCBLEND || state == RS_DESTBLEND ||
           state == RS_BLENDOP;
}

// Logs at level 2 and returns kErrInvalidCall. The getters below fail silently instead.
HResult Invalid(const char* what)
{
    mv::core::CLog::Instance().Write("gpu", 2, "%s: invalid call", what);
    return kErrInvalidCall;
}

} // namespace

CDevice::~CDevice() = default;

HResult CDevice::TestCooperativeLevel() const
{
    // Any state other than Lost and NotReset reports kOk.
    switch (m_State)
    {
    case EState::Lost:
        return kErrDeviceLost;
    case EState::NotReset:
        return kErrDeviceNotReset;
    default:
        return kOk;
    }
}

HResult CDevice::Reset(const SPresentParams& params)
{
    // A lost device cannot be reset. Reset goes on only once the state has left Lost.
    if (m_State == EState::Lost)
        return kErrDeviceLost;
    // The device's own bindings go first: only references the caller still holds block a reset.
    for (CTexture*& texture : m_Textures)
        AssignRef<CTexture>(texture, nullptr);
    AssignRef<CTexture>(m_RenderTarget, nullptr);
    // Any registered texture in POOL_DEFAULT blocks the reset. The device's own stage and
    // render-target references have already been dropped above, so only ones held elsewhere still
    // count.
    if (HasRenderTargetTextures())
    {
        mv::core::CLog::Instance().Write("gpu", 3, "Reset: render-target textures must be released first");
        return kErrInvalidCall;
    }
    uint32_t width = params.backBufferWidth;
    uint32_t height = params.backBufferHeight;
    // A windowed request of 0x0 takes the default size, while a full-screen 0x0 stays zero and is
    // refused below.
    if (params.windowed && (width == 0 || height == 0))
        GetDefaultBackBufferSize(width, height);
    if (width == 0 || height == 0)
        return Invalid("Reset");
    // The size, lockability and state change only after OnReset succeeds. On failure the previous
    // values stay as they were.
    const HResult hr = OnReset(width, height);
    if (Failed(hr))
        return hr;
    m_BackBufferWidth = width;
    m_BackBufferHeight = height;
    m_LockableBackBuffer = params.lockableBackBuffer;
    m_State = EState::Ok;
    m_InScene = false;
    // After each successful reset, all bindings and state tables are back at their defaults.
    RestoreDeviceDefaults();
    return kOk;
}

HResult CDevice::GetDeviceCaps(SCaps& caps) const
{
    // The caps are reset first, so fields that FillCaps leaves alone do not keep the caller's old
    // values.
    caps = SCaps();
    FillCaps(caps);
    return kOk;
}

void CDevice::GetBackBufferSize(uint32_t& width, uint32_t& height) const
{
    width = m_BackBufferWidth;
    height = m_BackBufferHeight;
}

void CDevice::RestoreDeviceDefaults()
{
    // References are released before the tables are overwritten, which leaves nothing bound to
    // stale state.
    for (CTexture*& texture : m_Textures)
        AssignRef<CTexture>(texture, nullptr);
    AssignRef<CTexture>(m_RenderTarget, nullptr);
    AssignRef<CPixelShader>(m_PixelShader, nullptr);
    m_Fvf = 0;

    // Every render state starts at zero, and only the ones set below have other defaults.
    std::fill(std::begin(m_RenderStates), std::end(m_RenderStates), 0u);
    m_RenderStates[RS_ZENABLE] = 0; // no depth buffer is ever made
    m_RenderStates[RS_ZWRITEENABLE] = 1;
    m_RenderStates[RS_SRCBLEND] = BLEND_ONE;
    m_RenderStates[RS_DESTBLEND] = BLEND_ZERO;
    m_RenderStates[RS_CULLMODE] = CULL_CCW;
    m_RenderStates[RS_CLIPPING] = 1;
    m_RenderStates[RS_LIGHTING] = 1;
    m_RenderStates[RS_BLENDOP] = BLENDOP_ADD;
    m_RenderStates[RS_TEXTUREFACTOR] = 0xFFFFFFFFu;

    for (uint32_t stage = 0; stage < kStageCount; ++stage)
    {
        uint32_t* tss = m_StageStates[stage];
        std::fill(tss, tss + kTextureStageStateCount, 0u);
        // Stage 0 modulates the texture with the current colour and takes the texture's alpha.
        // Every later stage starts disabled, and each stage reads the texture-coordinate set
        // matching its own index.
        tss[TSS_COLOROP] = stage == 0 ? TOP_MODULATE : TOP_DISABLE;
        tss[TSS_COLORARG1] = TA_TEXTURE;
        tss[TSS_COLORARG2] = TA_CURRENT;
        tss[TSS_ALPHAOP] = stage == 0 ? TOP_SELECTARG1 : TOP_DISABLE;
        tss[TSS_ALPHAARG1] = TA_TEXTURE;
        tss[TSS_ALPHAARG2] = TA_CURRENT;
        tss[TSS_TEXCOORDINDEX] = stage;

        uint32_t* samp = m_SamplerStates[stage];
        std::fill(samp, samp + kSamplerStateCount, 0u);
        samp[SAMP_ADDRESSU] = TADDRESS_WRAP;
        samp[SAMP_ADDRESSV] = TADDRESS_WRAP;
        samp[3] = TADDRESS_WRAP; // ADDRESSW
        // Point filtering with no mip filter suits the single-level textures that CreateTexture
        // allows.
        samp[SAMP_MAGFILTER] = TEXF_POINT;
        samp[SAMP_MINFILTER] = TEXF_POINT;
        samp[SAMP_MIPFILTER] = TEXF_NONE;
    }
    // A single hook runs after all tables are refilled; the per-state On... hooks are not called
    // during a restore.
    OnStatesRestored();
}

HResult CDevice::SetRenderState(uint32_t state, uint32_t value)
{
    if (state >= kRenderStateCount)
        return Invalid("SetRenderState");
    // Only real changes count: setting RS_SRCBLEND to the value it already has leaves the counter
    // alone.
    if (IsBlendState(state) && m_RenderStates[state] != value)
        ++m_Counters.blendChanges;
    // Only the state index is checked, and the value is stored as given.
    m_RenderStates[state] = value;
    OnRenderState(state, value);
    return kOk;
}

HResult CDevice::GetRenderState(uint32_t state, uint32_t& value) const
{
    if (state >= kRenderStateCount)
        return kErrInvalidCall;
    value = m_RenderStates[state];
    return kOk;
}

HResult CDevice::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value)
{
    if (stage >= kStageCount || type >= kTextureStageStateCount)
        return Invalid("SetTextureStageState");
    m_StageStates[stage][type] = value;
    OnTextureStageState(stage, type, value);
    return kOk;
}

HResult CDevice::GetTextureStageState(uint32_t stage, uint32_t type, uint32_t& value) const
{
    if (stage >= kStageCount || type >= kTextureStageStateCount)
        return kErrInvalidCall;
    value = m_StageStates[stage][type];
    return kOk;
}

HResult CDevice::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value)
{
    if (sampler >= kStageCount || type >= kSamplerStateCount)
        return Invalid("SetSamplerState");
    m_SamplerStates[sampler][type] = value;
    OnSamplerState(sampler, type, value);
    return kOk;
}

HResult CDevice::GetSamplerState(uint32_t sampler, uint32_t type, uint32_t& value) const
{
    if (sampler >= kStageCount || type >= kSamplerStateCount)
        return kErrInvalidCall;
    value = m_SamplerStates[sampler][type];
    return kOk;
}

HResult CDevice::SetTexture(uint32_t stage, CTexture* texture)
{
    // A texture from another device is refused, and null clears the stage.
    if (stage >= kStageCount || (texture && texture->GetDevice() != this))
        return Invalid("SetTexture");
    // Only stage 0 changes are counted in textureChanges.
    if (stage == 0 && m_Textures[0] != texture)
        ++m_Counters.textureChanges;
    AssignRef(m_Textures[stage], texture);
    OnTexture(stage, texture);
    return kOk;
}

CTexture* CDevice::GetTexture(uint32_t stage) const
{
    return stage < kStageCount ? m_Textures[stage] : nullptr;
}

HResult CDevice::SetFVF(uint32_t fvf)
{
    // Any FVF is stored here, but DrawPrimitiveUP accepts only kFvfPretransformed.
    m_Fvf = fvf;
    OnFVF(fvf);
    return kOk;
}

HResult CDevice::SetRenderTarget(uint32_t index, CTexture* target)
{
    // Only index 0 exists. A target must be a render-target texture of this device, and null
    // clears the binding.
    if (index != 0 || (target && (!target->IsRenderTarget() || target->GetDevice() != this)))
        return Invalid("SetRenderTarget");
    AssignRef(m_RenderTarget, target);
    OnRenderTarget(target);
    return kOk;
}

HResult CDevice::SetPixelShader(CPixelShader* shader)
{
    if (shader && shader->GetDevice() != this)
        return Invalid("SetPixelShader");
    AssignRef(m_PixelShader, shader);
    OnPixelShader(shader);
    return kOk;
}

HResult CDevice::DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices,
                                 uint32_t stride)
{
    const uint32_t count = VertexCount(type, primitiveCount);
    // A draw needs an open scene, vertex data, a known type with a nonzero count, and the
    // pretransformed format with its stride. Two triangle-strip primitives pass 4 vertices to
    // OnDraw.
    if (!m_InScene || !vertices || count == 0 || stride != kPretransformedStride ||
        m_Fvf != kFvfPretransformed)
        return Invalid("DrawPrimitiveUP");
    // A lost device accepts draws and drops them, so a frame in flight needs no special path.
    if (m_State == EState::Ok)
    {
        // Only draws forwarded to the backend are counted.
        ++m_Counters.draws;
        OnDraw(type, count, vertices);
    }
    return kOk;
}

HResult CDevice::Clear(uint32_t flags, uint32_t color, float, uint32_t)
{
    // Only a target clear is forwarded, and only on a working device. Depth and stencil arguments
    // are ignored, and no open scene is needed.
    if ((flags & CLEAR_TARGET) != 0 && m_State == EState::Ok)
        OnClear(color);
    return kOk;
}

HResult CDevice::BeginScene()
{
    // A nested BeginScene is refused. A device that is not Ok reports kErrDeviceLost and opens no
    // scene, so the caller must skip the frame.
    if (m_InScene)
        return Invalid("BeginScene");
    if (m_State != EState::Ok)
        return kErrDeviceLost;
    m_InScene = true;
    OnBeginScene();
    return kOk;
}

HResult CDevice::EndScene()
{
    if (!m_InScene)
        return Invalid("EndScene");
    // The state is not checked here, so a scene opened before a loss can still be closed.
    m_InScene = false;
    OnEndScene();
    return kOk;
}

HResult CDevice::Present()
{
    // Present inside an open scene is refused, and on a device that is not Ok it reports
    // kErrDeviceLost without showing anything.
    if (m_InScene)
        return Invalid("Present");
    if (m_State != EState::Ok)
        return kErrDeviceLost;
    OnPresent();
    return kOk;
}

HResult CDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                               uint32_t format, uint32_t pool, CTexture** texture)
{
    // A null out pointer is refused. Otherwise *texture is nulled first, so every later failure
    // leaves it null.
    if (!texture)
        return Invalid("CreateTexture");
    *texture = nullptr;
    SCaps caps;
    FillCaps(caps);
    const bool renderTarget = (usage & USAGE_RENDERTARGET) != 0;
    // Only single-level textures within the caps' size limits and of a known format are made, and
    // block formats also need compressed-texture support. A 256x256 request with 0 or 9 levels is
    // refused.
    if (levels != 1 || width == 0 || height == 0 || width > caps.maxTextureWidth ||
        height > caps.maxTextureHeight || !IsKnownFormat(format) ||
        (IsBlockFormat(format) && !caps.compressedTextures))
    {
        mv::core::CLog::Instance().Write("gpu", 3, "CreateTexture: unsupported %ux%u, %u levels, format 0x%x",
                                         width, height, levels, format);
        return kErrInvalidCall;
    }
    // Render targets must sit in POOL_DEFAULT as 32-bit A8R8G8B8 or X8R8G8B8.
    if (renderTarget && (pool != POOL_DEFAULT || (format != FMT_A8R8G8B8 && format != FMT_X8R8G8B8)))
        return Invalid("CreateTexture (render target)");
    SSurfaceDesc desc;
    desc.format = format;
    desc.usage = usage;
    desc.pool = pool;
    desc.width = width;
    desc.height = height;
    *texture = NewTexture(desc);
    // A null from NewTexture is reported as kErrOutOfMemory.
    return *texture ? kOk : kErrOutOfMemory;
}

HResult CDevice::CreateQuery(uint32_t type, CQuery** query)
{
    if (!query)
        return Invalid("CreateQuery");
    *query = type == QUERYTYPE_EVENT ? NewQuery() : nullptr;
    return *query ? kOk : kErrNotAvailable;
}

HResult CDevice::CreatePixelShader(const std::string& source, CPixelShader** shader, std::string& log)
{
    if (!shader)
        return Invalid("CreatePixelShader");
    *shader = NewPixelShader(source, log);
    // On failure the caller gets kErrFail, together with whatever NewPixelShader put in log.
    return *shader ? kOk : kErrFail;
}

HResult CDevice::ReadBackBuffer(uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                                std::vector<uint32_t>& pixels)
{
    // The pixels are cleared first, so every failure returns an empty vector.
    pixels.clear();
    if (!m_LockableBackBuffer)
        return Invalid("ReadBackBuffer (back buffer not lockable)");
    // The bounds are checked by subtraction so that x + width cannot wrap. On an 800-wide buffer,
    // x = 790 with width 20 fails because 20 > 10.
    if (x > m_BackBufferWidth || y > m_BackBufferHeight || width > m_BackBufferWidth - x ||
        height > m_BackBufferHeight - y)
        return Invalid("ReadBackBuffer");
    // A zero width or height gives an empty vector and kOk without reading any pixels.
    pixels.resize(size_t(width) * height);
    if (!pixels.empty())
        ReadBackBufferPixels(x, y, width, height, pixels.data());
    return kOk;
}

HResult CDevice::SetCursorProperties(uint32_t hotSpotX, uint32_t hotSpotY, CTexture* image)
{
    // The cursor must be A8R8G8B8 with its hot spot inside the image, so a 32x32 image allows hot
    // spots 0 to 31.
    if (!image || image->GetDesc().format != FMT_A8R8G8B8 || hotSpotX >= image->GetDesc().width ||
        hotSpotY >= image->GetDesc().height)
        return Invalid("SetCursorProperties");
    SLockedRect locked;
    const HResult hr = image->LockRect(0, locked, LOCK_READONLY);
    // If the lock fails, the previous cursor image and size are kept.
    if (Failed(hr))
        return hr;
    const SSurfaceDesc& desc = image->GetDesc();
    m_CursorImage.resize(size_t(desc.width) * desc.height);
    const auto* bytes = static_cast<const uint8_t*>(locked.bits);
    // Rows are copied one by one because locked.pitch can be wider than width * 4. A 32-pixel row
    // with a 256-byte pitch takes 128 bytes from each row, and the stored image is packed at width
    // * height.
    for (uint32_t row = 0; row < desc.height; ++row)
        std::copy_n(reinterpret_cast<const uint32_t*>(bytes + size_t(row) * uint32_t(locked.pitch)),
                    desc.width, m_CursorImage.begin() + ptrdiff_t(row) * desc.width);
    image->UnlockRect(0);
    m_CursorWidth = desc.width;
    m_CursorHeight = desc.height;
    m_CursorHotSpotX = hotSpotX;
    m_CursorHotSpotY = hotSpotY;
    return kOk;
}

void CDevice::SetCursorPosition(int32_t x, int32_t y, uint32_t)
{
    // Only the position is stored; the third argument is ignored.
    m_CursorX = x;
    m_CursorY = y;
}

bool CDevice::ShowCursor(bool show)
{
    const bool was = m_CursorShown;
    m_CursorShown = show;
    // Returns the visibility from before this call.
    return was;
}

void CDevice::GetCursorPosition(int32_t& x, int32_t& y) const
{
    x = m_CursorX;
    y = m_CursorY;
}

const std::vector<uint32_t>& CDevice::GetCursorImage(uint32_t& width, uint32_t& height, uint32_t& hotSpotX,
                                                     uint32_t& hotSpotY) const
{
    width = m_CursorWidth;
    height = m_CursorHeight;
    hotSpotX = m_CursorHotSpotX;
    hotSpotY = m_CursorHotSpotY;
    // The reference is to the device's own vector, and it changes with the next successful
    // SetCursorProperties.
    return m_CursorImage;
}

void CDevice::ReleaseAllObjects()
{
    for (CTexture*& texture : m_Textures)
        AssignRef<CTexture>(texture, nullptr);
    AssignRef<CTexture>(m_RenderTarget, nullptr);
    AssignRef<CPixelShader>(m_PixelShader, nullptr);
    // The list is moved out and emptied first, so ForgetObject calls made during the loop change
    // m_Objects and not the vector being walked.
    const std::vector<CDeviceObject*> objects = std::move(m_Objects);
    m_Objects.clear();
    for (CDeviceObject* object : objects)
    {
        object->ReleaseDeviceObjects();
        // Each object is cut loose from this device after its resources are released.
        object->m_Device = nullptr;
    }
}

void CDevice::AddObject(CDeviceObject* object)
{
    // No duplicate check is made here, but ForgetObject removes every copy of the pointer.
    m_Objects.push_back(object);
}

void CDevice::ForgetObject(CDeviceObject* object)
{
    m_Objects.erase(std::remove(m_Objects.begin(), m_Objects.end(), object), m_Objects.end());
}

bool CDevice::HasRenderTargetTextures() const
{
    for (const CDeviceObject* object : m_Objects)
    {
        // dynamic_cast picks the textures out of the registered objects, and any of them in
        // POOL_DEFAULT counts.
        const auto* texture = dynamic_cast<const CTexture*>(object);
        if (texture && texture->GetDesc().pool == POOL_DEFAULT)
            return true;
    }
    return false;
}

} // namespace plat::gpu
