#include "graphics/video/TheoraTranslucentVideo.h"

#include "core/Log.h"
#include "core/TimeSystem.h"
#include "graphics/video/TheoraStreamPart.h"
#include "graphics/video/VideoSurface.h"
#include "graphics/video/YuvConverter.h"

#include <vector>

namespace mv::graphics
{

struct CTheoraTranslucentVideo::SState
{
    CTheoraStreamPart color;
    CTheoraStreamPart alpha;
    std::vector<uint8_t> frame;
    uint32_t position = 0;
    uint32_t duration = 0;
    int32_t pauseCount = 0;
    bool open = false;
    bool looping = false;
};

CTheoraTranslucentVideo::CTheoraTranslucentVideo()
    : m_State(std::make_unique<SState>()), m_Surface(std::make_unique<CVideoSurface>())
{
}

CTheoraTranslucentVideo::~CTheoraTranslucentVideo()
{
    Close();
}

bool CTheoraTranslucentVideo::Open(const char* colorFileName, const char* alphaFileName)
{
    if (m_State->open)
        Close();
    SState& s = *m_State;
    if (!s.color.Load(colorFileName))
        return false;
    if (!s.alpha.Load(alphaFileName))
    {
        s.color.Clear();
        return false;
    }
    // A pair of different sizes could never be combined into one frame.
    if (s.color.GetLumaWidth() != s.alpha.GetLumaWidth() || s.color.GetLumaHeight() != s.alpha.GetLumaHeight())
    {
        core::CLog::Instance().Write("video", 2, "Video \"%s\" and alpha video \"%s\" differ in width or height",
                                     colorFileName, alphaFileName);
        s.color.Clear();
        s.alpha.Clear();
        return false;
    }
    s.open = true;
    s.color.StartDecoder();
    s.alpha.StartDecoder();
    s.duration = s.color.MeasureDuration();
    s.position = 0;
    s.color.Restart();
    s.alpha.Restart();
    ConvertPair();
    if (m_Surface->Make(s.color.GetLumaWidth(), s.color.GetLumaHeight()))
        m_Surface->Upload(s.frame.data());
    return true;
}

void CTheoraTranslucentVideo::ConvertPair()
{
    SState& s = *m_State;
    yuv_buffer color, alpha;
    if (!s.color.TakeFrame(color) || !s.alpha.TakeFrame(alpha) || color.y_width != alpha.y_width ||
        color.y_height != alpha.y_height || uint32_t(color.y_width) != s.color.GetLumaWidth() ||
        uint32_t(color.y_height) != s.color.GetLumaHeight())
        return;
    if (s.frame.empty())
        s.frame.assign(size_t(color.y_width) * color.y_height * 4, 0);
    CYuvConverter::ConvertWithAlpha(s.frame.data(), uint32_t(color.y_width), uint32_t(color.y_height),
                                    color.y_stride, color.uv_stride, color.uv_stride, color.y, color.u, color.v,
                                    alpha.y_stride, alpha.y);
}

bool CTheoraTranslucentVideo::EnsureSurface()
{
    if (m_Surface->Exists())
        return true;
    const SState& s = *m_State;
    return s.open && m_Surface->Make(s.color.GetLumaWidth(), s.color.GetLumaHeight());
}

void CTheoraTranslucentVideo::Close()
{
    SState& s = *m_State;
    if (s.open)
    {
        s.color.Clear();
        s.alpha.Clear();
        s.frame = std::vector<uint8_t>();
        s.position = s.duration = 0;
        s.pauseCount = 0;
        s.open = s.looping = false;
    }
    m_Surface->Drop();
}

void CTheoraTranslucentVideo::Pause()
{
    ++m_State->pauseCount;
}

void CTheoraTranslucentVideo::Resume()
{
    --m_State->pauseCount;
}

void CTheoraTranslucentVideo::Seek(uint32_t ms)
{
    SState& s = *m_State;
    if (!s.open || ms >= s.duration || ms == s.position)
        return;
    if (ms < s.position)
    {
        s.color.Restart();
        s.alpha.Restart();
    }
    s.position = ms;
    s.color.ClearEnd();
    s.alpha.ClearEnd();
    s.color.DecodeUpTo(ms);
    s.alpha.DecodeUpTo(ms);
    ConvertPair();
    if (EnsureSurface())
        m_Surface->Upload(s.frame.data());
}

void CTheoraTranslucentVideo::Draw(CRenderer* renderer, float x, float y, float width, float height,
                                   const mv::core::CColor& color)
{
    if (!EnsureSurface())
        return;
    SState& s = *m_State;
    if (s.open)
    {
        if (s.looping && s.duration > 0 && s.position > s.duration)
            Seek(s.position % s.duration);
        if (!(s.color.IsAtEnd() && s.alpha.IsAtEnd()))
        {
            const bool colorDecoded = s.color.DecodeUpTo(s.position);
            const bool alphaDecoded = s.alpha.DecodeUpTo(s.position);
            if (colorDecoded || alphaDecoded)
            {
                ConvertPair();
                m_Surface->Upload(s.frame.data());
            }
        }
    }
    m_Surface->Draw(renderer, x, y, width, height, color);
}

void CTheoraTranslucentVideo::Update()
{
    if (m_State->pauseCount == 0)
        m_State->position += core::CTimeSystem::Instance().GetFrameDelta();
}

uint32_t CTheoraTranslucentVideo::GetPosition() const
{
    return m_State->position;
}

uint32_t CTheoraTranslucentVideo::GetDuration() const
{
    return m_State->duration;
}

uint32_t CTheoraTranslucentVideo::GetWidth() const
{
    return m_Surface->Exists() ? m_Surface->GetWidth() : m_State->color.GetLumaWidth();
}

uint32_t CTheoraTranslucentVideo::GetHeight() const
{
    return m_Surface->Exists() ? m_Surface->GetHeight() : m_State->color.GetLumaHeight();
}

void CTheoraTranslucentVideo::SetLooping(bool looping)
{
    m_State->looping = looping;
}

} // namespace mv::graphics
