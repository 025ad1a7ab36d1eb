#pragma once

#include "graphics/DisplayMode.h"

#include <cstdint>
#include <vector>

namespace mv::core
{
class CColor;
}

namespace plat::gpu
{
class CDevice;
class CPixelShader;
class CQuery;
class CTexture;
} // namespace plat::gpu

namespace mv::graphics
{

struct Vertex;

// One texture stage as the cache sees it: its texture and 25 state values in one list, where texture
// stage states and sampler states share a numbering (13, 14 address modes, 16..18 filters).
struct TextureStageStates
{
    static constexpr uint32_t kStateCount = 25;

    plat::gpu::CTexture* texture = nullptr;
    uint32_t states[kStateCount] = {};

    bool operator==(const TextureStageStates&) const = default;
};

// The device states the draws change, kept as desired values and sent to the device only when they
// differ from what it has, and the batch that joins the vertex lists of consecutive draws with equal
// states into one device draw. Works on the device held by CD3DDevice. Main thread only.
class CRenderStateCache
{
public:
    static constexpr uint32_t kStageCount = 2;
    static constexpr uint32_t kBatchBytes = 192000;
    static constexpr uint32_t kNoBatch = 0x7FFFFFFF;

    CRenderStateCache() = default;
    ~CRenderStateCache();
    CRenderStateCache(const CRenderStateCache&) = delete;
    CRenderStateCache& operator=(const CRenderStateCache&) = delete;

    void SetTexture(uint32_t stage, plat::gpu::CTexture* texture);
    void SetStageState(uint32_t stage, uint32_t index, uint32_t value);
    // 1 copy, 2 normal (alpha), 3 additive; any other value changes no device state.
    void SetBlendMode(uint32_t mode);
    void SetPixelShader(plat::gpu::CPixelShader* shader);
    // A render-target texture, or null for the back buffer.
    void SetRenderTarget(plat::gpu::CTexture* target);

    // Queues pre-transformed vertices of a primitive kind (PT_*).
    void DrawPrimitive(uint32_t kind, const Vertex* list, uint32_t count);
    void QueueVertices(uint32_t kind, const void* list, uint32_t count, uint32_t format, uint32_t stride);
    void FlushBatch();
    void ApplyStates(bool force);
    bool StatesDiffer() const;

    bool RestoreDefaults();
    bool BeginScene();
    bool EndScene();
    bool Clear(const mv::core::CColor& color);
    bool EnumDisplayModes(std::vector<DisplayMode>& modes);
    void OnModeChanged() {}

    // Records the next frame's device work into a snapshot file (a developer's tool).
    void RequestSnapshot() { m_SnapshotRequested = true; }
    bool IsSnapshotRequested() const { return m_SnapshotRequested; }

    bool IsDirty() const { return m_Dirty; }
    uint32_t GetBatchCount() const { return m_BatchCount; }
    uint32_t GetAppliedBlendMode() const { return m_AppliedBlendMode; }

private:
    static plat::gpu::CDevice* Device();
    plat::gpu::CQuery* IssueFrameQuery(plat::gpu::CDevice& device);
    void ApplyStage(plat::gpu::CDevice& device, uint32_t stage, bool force);
    template <class T> void SetDesired(T& desired, T value)
    {
        if (desired != value)
            m_Dirty = true;
        desired = value;
    }

    bool m_UseEventQuery = true;
    plat::gpu::CQuery* m_FrameQuery = nullptr;
    bool m_SnapshotRequested = false;
    bool m_Dirty = false;
    TextureStageStates m_DesiredStages[kStageCount];
    TextureStageStates m_AppliedStages[kStageCount];
    uint32_t m_DesiredBlendMode = 2;
    uint32_t m_AppliedBlendMode = 0;
    plat::gpu::CPixelShader* m_DesiredShader = nullptr;
    plat::gpu::CPixelShader* m_AppliedShader = nullptr;
    plat::gpu::CTexture* m_DesiredTarget = nullptr;
    plat::gpu::CTexture* m_AppliedTarget = nullptr;
    uint32_t m_BatchKind = kNoBatch;
    uint32_t m_BatchFormat = 0;
    uint32_t m_BatchStride = 0;
    uint32_t m_BatchCount = 0;
    alignas(16) uint8_t m_Batch[kBatchBytes];
};

} // namespace mv::graphics
