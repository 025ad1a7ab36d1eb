/*
 * Keeps a desired and an applied copy of the device state: per-stage textures and stage states,
 * render target, pixel shader and blend mode. Setters change only the desired copy, and
 * ApplyStates sends the device just what differs, or everything when forced. Vertices collect in
 * one byte batch that shares a primitive kind, vertex format and stride. When m_Dirty is set and
 * the states differ, or any of those three changes, the batch is drawn before the new states go
 * out. BeginScene and RestoreDefaults force a full apply; EndScene flushes, presents, waits on an
 * event query and writes a requested render snapshot.
 */
#include "graphics/RenderStateCache.h"

#include "core/Color.h"
#include "graphics/D3DDevice.h"
#include "graphics/RenderSnapshot.h"
#include "graphics/Vertex.h"
#include "platform/gpu/Adapter.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Query.h"

#include <cstring>

namespace mv::graphics
{

using namespace plat::gpu;

namespace
{

// The 25 stage indices that reach the device: a texture stage state or a sampler state.
struct SStageTarget
{
    // Chooses SetSamplerState over SetTextureStageState when the index is sent.
    bool sampler = false;
    // The state type sent to the device; 0 means the index is kept but never sent.
    uint32_t type = 0;
};

SStageTarget StageTarget(uint32_t index)
{
    switch (index)
    {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 11:
        // These indices go out as texture stage states under their own number.
        return {false, index};
    case 13:
        return {true, SAMP_ADDRESSU};
    case 14:
        return {true, SAMP_ADDRESSV};
    case 16:
        return {true, SAMP_MAGFILTER};
    case 17:
        return {true, SAMP_MINFILTER};
    case 18:
        return {true, SAMP_MIPFILTER};
    default:
        // Every other index maps to type 0 and is skipped by ApplyStage.
        return {false, 0};
    }
}

// Batch splitting unit and smallest useful piece per primitive kind 1..6.
constexpr uint32_t kVerticesPerPrimitive[7] = {1, 1, 2, 1, 3, 1, 1};
// For example, a triangle list splits in units of 3 with at least 3, and a triangle strip splits
// in units of 1 but needs at least 3; slot 0 serves unknown kinds.
constexpr uint32_t kMinimumVertices[7] = {1, 1, 2, 2, 3, 3, 3};

uint32_t KindIndex(uint32_t kind)
{
    // Any unknown kind uses slot 0: unit 1, minimum 1.
    return kind >= 1 && kind <= 6 ? kind : 0;
}

uint32_t PrimitiveCount(uint32_t kind, uint32_t vertices)
{
    switch (kind)
    {
    case PT_POINTLIST:
        return vertices;
    case PT_LINELIST:
        return vertices / 2;
    case PT_LINESTRIP:
        // A strip of n vertices makes n - 1 lines; fewer than 2 make none.
        return vertices > 1 ? vertices - 1 : 0;
    case PT_TRIANGLELIST:
        return vertices / 3;
    case PT_TRIANGLESTRIP:
    case PT_TRIANGLEFAN:
        return vertices > 2 ? vertices - 2 : 0;
    default:
        return 0;
    }
}

// Stage defaults the engine draws with: texture times diffuse on stage 0, later stages off.
void SetStageDefaults(TextureStageStates& stage, bool first)
{
    // Starts from the type's defaults, so indices not set here keep those.
    stage = TextureStageStates();
    stage.states[1] = first ? TOP_MODULATE : TOP_DISABLE;
    stage.states[2] = TA_TEXTURE;
    stage.states[3] = TA_CURRENT;
    stage.states[4] = first ? TOP_MODULATE : TOP_DISABLE;
    stage.states[5] = TA_TEXTURE;
    stage.states[6] = TA_CURRENT;
    stage.states[13] = TADDRESS_CLAMP;
    stage.states[14] = TADDRESS_CLAMP;
    stage.states[16] = TEXF_LINEAR;
    stage.states[17] = TEXF_LINEAR;
    stage.states[18] = TEXF_NONE;
}

} // namespace

CDevice* CRenderStateCache::Device()
{
    return CD3DDevice::Instance()->GetDevice();
}

void CRenderStateCache::SetTexture(uint32_t stage, CTexture* texture)
{
    // An out-of-range stage is ignored.
    if (stage < kStageCount)
        SetDesired(m_DesiredStages[stage].texture, texture);
}

void CRenderStateCache::SetStageState(uint32_t stage, uint32_t index, uint32_t value)
{
    if (stage < kStageCount && index < TextureStageStates::kStateCount)
        SetDesired(m_DesiredStages[stage].states[index], value);
}

void CRenderStateCache::SetBlendMode(uint32_t mode)
{
    SetDesired(m_DesiredBlendMode, mode);
}

void CRenderStateCache::SetPixelShader(CPixelShader* shader)
{
    SetDesired(m_DesiredShader, shader);
}

void CRenderStateCache::SetRenderTarget(CTexture* target)
{
    SetDesired(m_DesiredTarget, target);
}

void CRenderStateCache::DrawPrimitive(uint32_t kind, const Vertex* list, uint32_t count)
{
    QueueVertices(kind, list, count, kFvfPretransformed, sizeof(Vertex));
}

void CRenderStateCache::QueueVertices(uint32_t kind, const void* list, uint32_t count, uint32_t format,
                                      uint32_t stride)
{
    // A zero stride, a null list, or a stride larger than the whole batch is dropped without
    // drawing.
    if (stride == 0 || stride > kBatchBytes || !list)
        return;
    // The queued vertices are drawn before new states are applied, so they appear under the states
    // they were queued with.
    if ((m_Dirty && StatesDiffer()) || kind != m_BatchKind || format != m_BatchFormat ||
        stride != m_BatchStride)
    {
        FlushBatch();
        // Not forced: only states that differ reach the device.
        ApplyStates(false);
        m_BatchKind = kind;
        m_BatchFormat = format;
        m_BatchStride = stride;
    }
    const uint32_t capacity = kBatchBytes / stride;
    const uint32_t unit = kVerticesPerPrimitive[KindIndex(kind)];
    const uint32_t minimum = kMinimumVertices[KindIndex(kind)];
    const uint8_t* source = static_cast<const uint8_t*>(list);
    uint32_t taken = 0;
    uint32_t room = capacity - m_BatchCount;
    // Example: room 50 and 60 triangle-list vertices give a piece of 48, a flush, and then 12
    // copied into the emptied batch.
    while (count - taken > room)
    {
        uint32_t piece = room / unit * unit;
        // A piece too small to draw anything is not copied, but the flush below still draws what
        // was already queued; with room 2 and a triangle list, nothing is added.
        if (piece < minimum)
            piece = 0;
        std::memcpy(m_Batch + size_t(m_BatchCount) * stride, source + size_t(taken) * stride,
                    size_t(piece) * stride);
        m_BatchCount += piece;
        FlushBatch();
        taken += piece;
        room = capacity - m_BatchCount;
    }
    std::memcpy(m_Batch + size_t(m_BatchCount) * stride, source + size_t(taken) * stride,
                size_t(count - taken) * stride);
    m_BatchCount += count - taken;
    // The batch now matches the applied states; StatesDiffer is not consulted again until m_Dirty
    // is set.
    m_Dirty = false;
}

void CRenderStateCache::FlushBatch()
{
    if (m_BatchCount == 0)
        return;
    CDevice* device = Device();
    if (device)
        device->DrawPrimitiveUP(m_BatchKind, PrimitiveCount(m_BatchKind, m_BatchCount), m_Batch,
                                m_BatchStride);
    // Only batches laid out as Vertex are passed on, since the snapshot reads them as Vertex.
    if (m_SnapshotRequested && m_BatchStride == sizeof(Vertex))
        CRenderSnapshot::OnVertices(m_BatchKind, reinterpret_cast<const Vertex*>(m_Batch), m_BatchCount);
    // The batch is emptied even without a device, so those vertices are dropped.
    m_BatchCount = 0;
}

void CRenderStateCache::ApplyStage(CDevice& device, uint32_t stage, bool force)
{
    TextureStageStates& desired = m_DesiredStages[stage];
    TextureStageStates& applied = m_AppliedStages[stage];
    for (uint32_t index = 0; index < TextureStageStates::kStateCount; ++index)
    {
        const SStageTarget target = StageTarget(index);
        // Unchanged states are sent only when forced.
        if (target.type == 0 || (!force && desired.states[index] == applied.states[index]))
            continue;
        if (target.sampler)
            device.SetSamplerState(stage, target.type, desired.states[index]);
        else
            device.SetTextureStageState(stage, target.type, desired.states[index]);
        applied.states[index] = desired.states[index];
    }
    // Indices that never reach the device still count as applied, so that they stop differing.
    std::memcpy(applied.states, desired.states, sizeof(applied.states));
    if (force || desired.texture != applied.texture)
    {
        device.SetTexture(stage, desired.texture);
        applied.texture = desired.texture;
        // Draws texture through stage 0 only; the second stage's forced reset is no texture change
        // of a draw.
        if (m_SnapshotRequested && stage == 0)
            CRenderSnapshot::OnDeviceTextureChange(desired.texture);
    }
}

void CRenderStateCache::ApplyStates(bool force)
{
    CDevice* device = Device();
    if (!device)
        return;
    for (uint32_t stage = 0; stage < kStageCount; ++stage)
        ApplyStage(*device, stage, force);
    if (force || m_DesiredTarget != m_AppliedTarget)
    {
        device->SetRenderTarget(0, m_DesiredTarget);
        m_AppliedTarget = m_DesiredTarget;
    }
    if (force || m_DesiredShader != m_AppliedShader)
    {
        device->SetPixelShader(m_DesiredShader);
        m_AppliedShader = m_DesiredShader;
    }
    if (force || m_DesiredBlendMode != m_AppliedBlendMode)
    {
        // Mode 1 writes the source colour unchanged, 2 blends by source alpha, 3 adds source times
        // alpha; any other mode sends nothing yet still counts as applied.
        switch (m_DesiredBlendMode)
        {
        case 1:
            device->SetRenderState(RS_DESTBLEND, BLEND_ZERO);
            device->SetRenderState(RS_SRCBLEND, BLEND_ONE);
            break;
        case 2:
            device->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
            device->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
            break;
        case 3:
            device->SetRenderState(RS_DESTBLEND, BLEND_ONE);
            device->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
            break;
        default:
            break;
        }
        m_AppliedBlendMode = m_DesiredBlendMode;
        if (m_SnapshotRequested)
            CRenderSnapshot::OnBlendChange(m_DesiredBlendMode);
    }
}

bool CRenderStateCache::StatesDiffer() const
{
    // The single-value comparisons come before the per-stage ones.
    if (m_DesiredTarget != m_AppliedTarget || m_DesiredShader != m_AppliedShader ||
        m_DesiredBlendMode != m_AppliedBlendMode)
        return true;
    for (uint32_t stage = 0; stage < kStageCount; ++stage)
    {
        if (!(m_DesiredStages[stage] == m_AppliedStages[stage]))
            return true;
    }
    return false;
}

bool CRenderStateCache::RestoreDefaults()
{
    CDevice* device = Device();
    if (!device)
        return false;
    m_Dirty = false;
    // Desired mode 2 matches the alpha blend set just below; the forced apply then sends it again
    // and logs it to a snapshot.
    m_DesiredBlendMode = 2;
    m_AppliedBlendMode = 0;
    m_DesiredShader = m_AppliedShader = nullptr;
    m_DesiredTarget = m_AppliedTarget = nullptr;
    device->SetRenderState(RS_ALPHABLENDENABLE, 1);
    device->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    device->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    device->SetRenderState(RS_LIGHTING, 0);
    device->SetRenderState(RS_SPECULARENABLE, 0);
    device->SetRenderState(RS_ZWRITEENABLE, 0);
    device->SetRenderState(RS_ZENABLE, 0);
    device->SetRenderState(RS_CULLMODE, CULL_NONE);
    device->SetRenderState(RS_CLIPPING, 0);
    device->SetRenderState(RS_DITHERENABLE, 0);
    device->SetFVF(kFvfPretransformed);
    for (uint32_t stage = 0; stage < kStageCount; ++stage)
        SetStageDefaults(m_DesiredStages[stage], stage == 0);
    // Forcing sends every stage, target, shader and blend mode, whatever the applied copies hold.
    ApplyStates(true);
    return true;
}

bool CRenderStateCache::BeginScene()
{
    CDevice* device = Device();
    // CheckResult returns true on failure, so a failed BeginScene gives false.
    if (!device || CheckResult(device->BeginScene(), "Begin scene", 0))
        return false;
    // The target is cleared to opaque black at the start of each frame.
    device->Clear(CLEAR_TARGET, 0xFF000000u, 0.0f, 0);
    if (m_SnapshotRequested)
        CRenderSnapshot::Begin();
    // No texture from the previous frame stays bound into this one.
    for (TextureStageStates& stage : m_DesiredStages)
        stage.texture = nullptr;
    ApplyStates(true);
    m_BatchCount = 0;
    // With kNoBatch, the first QueueVertices always differs in kind, so states are applied before
    // any vertex is queued.
    m_BatchKind = kNoBatch;
    return true;
}

CRenderStateCache::~CRenderStateCache()
{
    if (m_FrameQuery)
        m_FrameQuery->Release();
}

// One query serves every frame; it is made again only when the device it belonged to has gone.
CQuery* CRenderStateCache::IssueFrameQuery(CDevice& device)
{
    // A query made on an earlier device is released, and a new one is made on this device.
    if (m_FrameQuery && m_FrameQuery->GetDevice() != &device)
    {
        m_FrameQuery->Release();
        m_FrameQuery = nullptr;
    }
    if (!m_FrameQuery && m_UseEventQuery)
    {
        CheckResult(device.CreateQuery(QUERYTYPE_EVENT, &m_FrameQuery), "Create query", 2);
        // If creation fails, event queries are switched off and never tried again.
        m_UseEventQuery = m_FrameQuery != nullptr;
    }
    if (m_FrameQuery)
        m_FrameQuery->Issue(ISSUE_END);
    return m_FrameQuery;
}

bool CRenderStateCache::EndScene()
{
    FlushBatch();
    // Only the desired textures are cleared; the device keeps them until the next apply.
    for (TextureStageStates& stage : m_DesiredStages)
        stage.texture = nullptr;
    CDevice* device = Device();
    // Without a device the frame still counts as ended.
    if (!device)
        return true;
    device->EndScene();
    CQuery* query = IssueFrameQuery(*device);
    const bool presented = !CheckResult(device->Present(), "Present", 0);
    // The frame waits until the device has finished it, so that frames never queue up.
    if (query && presented)
        query->Wait();
    if (m_SnapshotRequested)
    {
        // The snapshot is written after Present, then the request is cleared, so exactly one frame
        // is recorded.
        CRenderSnapshot::Write();
        m_SnapshotRequested = false;
    }
    return true;
}

bool CRenderStateCache::Clear(const mv::core::CColor& color)
{
    CDevice* device = Device();
    if (device)
        device->Clear(CLEAR_TARGET, color.ToARGB(), 0.0f, 0);
    return true;
}

bool CRenderStateCache::EnumDisplayModes(std::vector<DisplayMode>& modes)
{
    modes.clear();
    CAdapter* adapter = CD3DDevice::Instance()->GetAdapter();
    if (!adapter)
        return true;
    // Only X8R8G8B8 modes are listed, each marked as 32-bit; a mode that fails to enumerate is
    // skipped, and no adapter gives an empty list with true.
    const uint32_t count = adapter->GetAdapterModeCount(FMT_X8R8G8B8);
    for (uint32_t i = 0; i < count; ++i)
    {
        SDisplayMode mode;
        if (Failed(adapter->EnumAdapterModes(FMT_X8R8G8B8, i, mode)))
            continue;
        DisplayMode entry;
        entry.width = mode.width;
        entry.height = mode.height;
        entry.is32Bit = 1;
        modes.push_back(entry);
    }
    return true;
}

} // namespace mv::graphics
