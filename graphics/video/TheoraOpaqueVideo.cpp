#include "graphics/video/TheoraOpaqueVideo.h"

#include "core/TimeSystem.h"
#include "graphics/video/TheoraStreamPart.h"
#include "graphics/video/VideoSurface.h"
#include "graphics/video/YuvConverter.h"

#include <vector>

namespace mv::graphics
{

struct CTheoraOpaqueVideo::SState
{
    CTheoraStreamPart part;
    std::vector<uint8_t> frame;
    uint32_t position = 0;
    uint32_t duration = 0;
    int32_t pauseCount = 0;
    bool open = false;
    bool looping = false;
};

CTheoraOpaqueVideo::CTheoraOpaqueVideo()
    : m_State(std::make_unique<SState>()), m_Surface(std::make_unique<CVideoSurface>())
{
}

CTheoraOpaqueVideo::~CTheoraOpaqueVideo()
{
    Close();
}

bool CTheoraOpaqueVideo::Open(const char* fileName)
{
    if (m_State->open)
        Close();
    SState& s = *m_State;
    if (!s.part.Load(fileName))
        return false;
    s.open = true;
    s.part.StartDecoder();
    s.duration = s.part.MeasureDuration();
    s.position = 0;
    s.part.Restart();
    ConvertFrame();
    // A surface that cannot be made now is tried again at the next draw.
    if (EnsureSurface())
        m_Surface->Upload(s.frame.data());
    return true;
}

void CTheoraOpaqueVideo::ConvertFrame()
{
    SState& s = *m_State;
    yuv_buffer yuv;
    if (!s.part.TakeFrame(yuv) || uint32_t(yuv.y_width) != s.part.GetLumaWidth() ||
        uint32_t(yuv.y_height) != s.part.GetLumaHeight())
        return;
    if (s.frame.empty())
        s.frame.assign(size_t(yuv.y_width) * yuv.y_height * 4, 0xFF);
    CYuvConverter::Convert(s.frame.data(), uint32_t(yuv.y_width), uint32_t(yuv.y_height), yuv.y_stride,
                           yuv.uv_stride, yuv.uv_stride, yuv.y, yuv.u, yuv.v);
}

bool CTheoraOpaqueVideo::EnsureSurface()
{
    if (m_Surface->Exists())
        return true;
    const SState& s = *m_State;
    return s.open && m_Surface->Make(s.part.GetLumaWidth(), s.part.GetLumaHeight());
}

void CTheoraOpaqueVideo::Close()
{
    SState& s = *m_State;
    if (s.open)
    {
        s.part.Clear();
        s.frame = std::vector<uint8_t>();
        s.position = s.duration = 0;
        s.pauseCount = 0;
        s.open = s.looping = false;
    }
    m_Surface->Drop();
}

void CTheoraOpaqueVideo::Pause()
{
    ++m_State->pauseCount;
}

void CTheoraOpaqueVideo::Resume()
{
    --m_State->pauseCount;
}

void CTheoraOpaqueVideo::Seek(uint32_t ms)
{
    SState& s = *m_State;
    if (!s.open || ms > s.duration || ms == s.position)
        return;
    if (ms < s.position)
        s.part.Restart();
    s.position = ms;
    s.part.DecodeUpTo(s.position);
    ConvertFrame();
    s.part.ClearEnd();
    if (EnsureSurface())
        m_Surface->Upload(s.frame.data());
}

void CTheoraOpaqueVideo::Draw(CRenderer* renderer, float x, float y, float width, float height,
                              const mv::core::CColor& color)
{
    if (!EnsureSurface())
        return;
    SState& s = *m_State;
    if (s.open)
    {
        if (s.looping && s.duration > 0 && s.position > s.duration)
            Seek(s.position % s.duration);
        if (!s.part.IsAtEnd() && s.part.GetDecodedTime() < s.position)
        {
            s.part.DecodeUpTo(s.position);
            ConvertFrame();
            m_Surface->Upload(s.frame.data());
        }
    }
    m_Surface->Draw(renderer, x, y, width, height, color);
}

void CTheoraOpaqueVideo::Update()
{
    if (m_State->pauseCount == 0)
        m_State->position += core::CTimeSystem::Instance().GetFrameDelta();
}

uint32_t CTheoraOpaqueVideo::GetPosition() const
{
    return m_State->position;
}

uint32_t CTheoraOpaqueVideo::GetDuration() const
{
    return m_State->duration;
}

uint32_t CTheoraOpaqueVideo::GetWidth() const
{
    return m_Surface->Exists() ? m_Surface->GetWidth() : m_State->part.GetLumaWidth();
}

uint32_t CTheoraOpaqueVideo::GetHeight() const
{
    return m_Surface->Exists() ? m_Surface->GetHeight() : m_State->part.GetLumaHeight();
}

void CTheoraOpaqueVideo::SetLooping(bool looping)
{
    m_State->looping = looping;
}

} // namespace mv::graphics
