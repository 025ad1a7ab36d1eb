/*
 * Implements the recording fake device. Each hardware hook appends an SFakeCall to m_Calls, so
 * tests can check exactly what passed the base device's rules, in order. Textures and pixel
 * shaders are plain objects tied to this device. The event query is local, and its readiness comes
 * from a scripted poll count. Shader compilation is only a text check, and back-buffer reads
 * return the last clear colour made opaque.
 */
#include "platform/gpu/FakeDevice.h"

#include "platform/gpu/PixelShader.h"
#include "platform/gpu/Query.h"
#include "platform/gpu/Texture.h"

#include <algorithm>

namespace plat::gpu
{

namespace
{

class CFakeQuery : public CQuery
{
public:
    // The poll count is copied when the query is made, so later SetQueryPendingPolls calls do not
    // change existing queries.
    CFakeQuery(CDevice* device, uint32_t pendingPolls) : CQuery(device), m_PendingPolls(pendingPolls) {}

    // Any flags without ISSUE_END fail with kErrInvalidCall.
    HResult Issue(uint32_t flags) override { return (flags & ISSUE_END) != 0 ? kOk : kErrInvalidCall; }
    // Counts down the pending polls, answering kFalse while any remain. With 2 pending, the first
    // two calls give kFalse and the third writes 1 into the first byte and returns kOk. A null
    // buffer or zero size still reports done and writes nothing.
    HResult GetData(void* data, uint32_t size, uint32_t) override
    {
        if (m_PendingPolls > 0)
        {
            --m_PendingPolls;
            return kFalse;
        }
        if (data && size > 0)
            *static_cast<uint8_t*>(data) = 1;
        return kOk;
    }
    HResult Wait() override
    {
        // Waiting completes the query at once, so the next GetData reports done.
        m_PendingPolls = 0;
        return kOk;
    }

private:
    uint32_t m_PendingPolls;
};

} // namespace

CFakeDevice::CFakeDevice(uint32_t clientWidth, uint32_t clientHeight)
    : m_ClientWidth(clientWidth), m_ClientHeight(clientHeight)
{
}

CFakeDevice::~CFakeDevice()
{
    // Called at the end of the destructor, while this device still exists, so its remaining
    // objects can drop what they hold on it.
    ReleaseAllObjects();
}

size_t CFakeDevice::CountCalls(EFakeCall kind) const
{
    return size_t(
        std::count_if(m_Calls.begin(), m_Calls.end(), [kind](const SFakeCall& c) { return c.kind == kind; }));
}

void CFakeDevice::SetClientSize(uint32_t width, uint32_t height)
{
    m_ClientWidth = width;
    m_ClientHeight = height;
}

bool CFakeDevice::CompileFragmentShader(const std::string& source, std::string& log)
{
    // An empty source, or one containing "#error", fails; the log is emptied on success.
    const bool ok = !source.empty() && source.find("#error") == std::string::npos;
    log = ok ? std::string() : std::string("fake compiler: the source has an error");
    return ok;
}

void CFakeDevice::Record(EFakeCall kind, uint32_t a, uint32_t b, uint32_t c, const void* object)
{
    SFakeCall call;
    call.kind = kind;
    call.a = a;
    call.b = b;
    call.c = c;
    call.object = object;
    m_Calls.push_back(std::move(call));
}

HResult CFakeDevice::OnReset(uint32_t width, uint32_t height)
{
    Record(EFakeCall::Reset, width, height);
    return kOk;
}

void CFakeDevice::OnRenderState(uint32_t state, uint32_t value)
{
    Record(EFakeCall::RenderState, state, value);
}

void CFakeDevice::OnTextureStageState(uint32_t stage, uint32_t type, uint32_t value)
{
    Record(EFakeCall::TextureStageState, stage, type, value);
}

void CFakeDevice::OnSamplerState(uint32_t sampler, uint32_t type, uint32_t value)
{
    Record(EFakeCall::SamplerState, sampler, type, value);
}

void CFakeDevice::OnTexture(uint32_t stage, CTexture* texture)
{
    Record(EFakeCall::Texture, stage, 0, 0, texture);
}

void CFakeDevice::OnFVF(uint32_t fvf)
{
    Record(EFakeCall::FVF, fvf);
}

void CFakeDevice::OnRenderTarget(CTexture* target)
{
    Record(EFakeCall::RenderTarget, 0, 0, 0, target);
}

void CFakeDevice::OnPixelShader(CPixelShader* shader)
{
    Record(EFakeCall::PixelShader, 0, 0, 0, shader);
}

void CFakeDevice::OnDraw(uint32_t type, uint32_t vertexCount, const void* vertices)
{
    // Derives the primitive count from the vertex count. A triangle list of 6 vertices gives 2 and
    // a line list of 6 gives 3; any other type counts one per vertex.
    const uint32_t primitives = type == PT_TRIANGLELIST ? vertexCount / 3
                                : type == PT_LINELIST   ? vertexCount / 2
                                                        : vertexCount;
    Record(EFakeCall::Draw, type, vertexCount, primitives);
    const auto* bytes = static_cast<const uint8_t*>(vertices);
    // Copies vertexCount strides of bytes into the recorded call, so tests can inspect the
    // vertices after the caller's buffer is gone.
    m_Calls.back().vertices.assign(bytes, bytes + size_t(vertexCount) * kPretransformedStride);
}

void CFakeDevice::OnClear(uint32_t color)
{
    // Kept for ReadBackBufferPixels.
    m_ClearColor = color;
    Record(EFakeCall::Clear, color);
}

void CFakeDevice::OnBeginScene()
{
    Record(EFakeCall::BeginScene);
}

void CFakeDevice::OnEndScene()
{
    Record(EFakeCall::EndScene);
}

void CFakeDevice::OnPresent()
{
    Record(EFakeCall::Present);
}

CTexture* CFakeDevice::NewTexture(const SSurfaceDesc& desc)
{
    return new CTexture(this, desc);
}

CQuery* CFakeDevice::NewQuery()
{
    // Returns null when queries are turned off, the case in which CreateQuery fails with
    // kErrNotAvailable.
    return m_QueriesAvailable ? new CFakeQuery(this, m_QueryPendingPolls) : nullptr;
}

CPixelShader* CFakeDevice::NewPixelShader(const std::string& source, std::string& log)
{
    // A shader object is made only when the fake compile passes; otherwise null, with the message
    // left in the log.
    return CompileFragmentShader(source, log) ? new CPixelShader(this) : nullptr;
}

void CFakeDevice::ReadBackBufferPixels(uint32_t, uint32_t, uint32_t width, uint32_t height, uint32_t* pixels)
{
    // The rectangle's origin is ignored: every pixel gets the last clear colour with alpha forced
    // to 0xFF. A clear of 0x00336699 reads back as 0xFF336699; before any clear, pixels read
    // 0xFF000000.
    std::fill(pixels, pixels + size_t(width) * height, m_ClearColor | 0xFF000000u);
}

void CFakeDevice::FillCaps(SCaps& caps) const
{
    caps.maxTextureWidth = 4096;
    caps.maxTextureHeight = 4096;
    // The stage count matches the base device's kStageCount.
    caps.maxTextureStages = kStageCount;
    caps.nonPowerOfTwoTextures = true;
    caps.compressedTextures = true;
}

void CFakeDevice::GetDefaultBackBufferSize(uint32_t& width, uint32_t& height) const
{
    // A windowed reset with width or height 0 takes this client size.
    width = m_ClientWidth;
    height = m_ClientHeight;
}

} // namespace plat::gpu
