#include "graphics/video/WebMTranslucentVideo.h"

#include "core/Log.h"
#include "core/ThreadPool.h"
#include "core/TimeSystem.h"
#include "graphics/video/DecodeTaskTranslucent.h"
#include "graphics/video/VideoSurface.h"
#include "graphics/video/WebMStream.h"

#include <cstring>
#include <new>

namespace mv::graphics
{

using mv::mt::CThreadPool;

struct CWebMTranslucentVideo::SState
{
    SState() : task(color, alpha, frame) {}

    bool looping = false;
    bool ended = false;
    int32_t pauseCount = 0;
    uint32_t position = 0;
    std::unique_ptr<uint8_t[]> frame;
    SVideoWindow colorNext;
    SVideoWindow alphaNext;
    SVideoWindow colorCurrent;
    SVideoWindow alphaCurrent;
    CWebMStream color;
    CWebMStream alpha;
    bool open = false;
    bool async = false;
    int32_t pending = -1;
    CDecodeTaskTranslucent task;
};

namespace
{

bool PoolRuns()
{
    const CThreadPool* pool = CThreadPool::Instance();
    return pool && pool->IsStarted();
}

bool BringTo(CWebMStream& stream, const SVideoWindow& next, int64_t t)
{
    if (stream.CurrentWindow().Covers(t))
        return false;
    if (next.Covers(t))
        stream.DecodeNext();
    if (!stream.CurrentWindow().Covers(t))
        stream.SeekTo(t);
    return true;
}

// Which stream to decode ahead: the one whose next frame starts first, both when they start
// together; false when neither has a next frame.
bool ChooseKind(const SVideoWindow& color, const SVideoWindow& alpha, CDecodeTaskTranslucent::EKind& kind)
{
    if (color.start < 0 && alpha.start < 0)
        return false;
    if (alpha.start < 0 || (color.start >= 0 && color.start < alpha.start))
        kind = CDecodeTaskTranslucent::KindColor;
    else if (color.start < 0 || alpha.start < color.start)
        kind = CDecodeTaskTranslucent::KindAlpha;
    else
        kind = CDecodeTaskTranslucent::KindBoth;
    return true;
}

} // namespace

CWebMTranslucentVideo::CWebMTranslucentVideo()
    : m_State(std::make_unique<SState>()), m_Surface(std::make_unique<CVideoSurface>())
{
    m_State->async = PoolRuns();
}

CWebMTranslucentVideo::~CWebMTranslucentVideo()
{
    Close();
}

bool CWebMTranslucentVideo::Open(const char* colorFileName, const char* alphaFileName)
{
    // Reopening starts from closed streams, as the opaque video does.
    if (m_State->open)
        Close();
    SState& s = *m_State;
    if (!s.color.Open(colorFileName) || !s.alpha.Open(alphaFileName))
    {
        s.color.Close();
        return false;
    }
    if (s.color.GetWidth() != s.alpha.GetWidth() || s.color.GetHeight() != s.alpha.GetHeight())
    {
        core::CLog::Instance().Write("video", 2, "Video \"%s\" and alpha video \"%s\" has diffrent width or height",
                                     colorFileName, alphaFileName);
        s.color.Close();
        s.alpha.Close();
        return false;
    }
    const size_t bytes = size_t(s.color.GetWidth()) * s.color.GetHeight() * 4;
    s.frame.reset(new (std::nothrow) uint8_t[bytes]);
    if (!s.frame)
    {
        core::CLog::Instance().Write("video", 3, "can't allocate buffer");
        s.color.Close();
        s.alpha.Close();
        return false;
    }
    std::memset(s.frame.get(), 0, bytes);
    s.open = s.color.IsOpen() && s.alpha.IsOpen();
    s.position = 0;
    s.ended = false;
    s.colorNext = s.alphaNext = s.colorCurrent = s.alphaCurrent = SVideoWindow();
    if (!m_Surface->Exists())
        m_Surface->Make(s.color.GetWidth(), s.color.GetHeight());
    s.color.DecodeNext();
    s.alpha.DecodeNext();
    CWebMStream::ConvertPair(s.frame.get(), s.color, s.alpha);
    m_Surface->Upload(s.frame.get());
    s.colorCurrent = s.color.CurrentWindow();
    s.alphaCurrent = s.alpha.CurrentWindow();
    PrepareNext();
    return true;
}

void CWebMTranslucentVideo::Close()
{
    SState& s = *m_State;
    if (s.open)
    {
        FinishPending(false);
        s.color.Close();
        s.alpha.Close();
        s.frame.reset();
        s.open = false;
    }
    m_Surface->Drop();
}

bool CWebMTranslucentVideo::FinishPending(bool wanted)
{
    SState& s = *m_State;
    if (s.pending < 0)
        return false;
    CThreadPool* pool = CThreadPool::Instance();
    if (pool)
    {
        if (!wanted || !pool->IsStarted())
            pool->Cancel(s.pending);
        pool->Wait(s.pending);
    }
    s.pending = -1;
    s.color.SkipBlocks(s.task.GetColorBlocks());
    s.alpha.SkipBlocks(s.task.GetAlphaBlocks());
    return wanted && s.task.IsConverted();
}

void CWebMTranslucentVideo::PrepareNext()
{
    SState& s = *m_State;
    s.colorNext = s.color.PeekNextLasting();
    s.alphaNext = s.alpha.PeekNextLasting();
    CDecodeTaskTranslucent::EKind kind = CDecodeTaskTranslucent::KindBoth;
    if (!s.async || !ChooseKind(s.colorNext, s.alphaNext, kind))
        return;
    FinishPending(false);
    CThreadPool* pool = CThreadPool::Instance();
    if (!pool || !pool->IsStarted())
        return;
    s.task.Reset(kind);
    // A refused task leaves the next frames to be decoded on this thread when they are due.
    s.pending = pool->Enqueue(&s.task);
}

void CWebMTranslucentVideo::UpdateFrame()
{
    SState& s = *m_State;
    int64_t t = s.position;
    if (!s.open || s.ended || (s.colorCurrent.Covers(t) && s.alphaCurrent.Covers(t)))
        return;
    const int64_t duration = s.color.GetDuration();
    if (t >= duration)
    {
        if (!s.looping)
        {
            s.ended = true;
            return;
        }
        if (duration <= 0)
            return;
        t %= duration;
        s.position = uint32_t(t);
    }
    const bool fromTask = FinishPending(s.colorNext.Covers(t) || s.alphaNext.Covers(t));
    const bool colorDecoded = BringTo(s.color, s.colorNext, t);
    const bool alphaDecoded = BringTo(s.alpha, s.alphaNext, t);
    if (!fromTask || colorDecoded || alphaDecoded)
        CWebMStream::ConvertPair(s.frame.get(), s.color, s.alpha);
    m_Surface->Upload(s.frame.get());
    s.colorCurrent = s.color.CurrentWindow();
    s.alphaCurrent = s.alpha.CurrentWindow();
    PrepareNext();
}

void CWebMTranslucentVideo::Pause()
{
    ++m_State->pauseCount;
}

void CWebMTranslucentVideo::Resume()
{
    --m_State->pauseCount;
}

void CWebMTranslucentVideo::Seek(uint32_t ms)
{
    SState& s = *m_State;
    if (!s.open || int64_t(ms) >= s.color.GetDuration())
        return;
    s.position = ms;
    s.colorNext = s.alphaNext = s.colorCurrent = s.alphaCurrent = SVideoWindow();
    s.ended = false;
    UpdateFrame();
}

void CWebMTranslucentVideo::Draw(CRenderer* renderer, float x, float y, float width, float height,
                                 const mv::core::CColor& color)
{
    m_Surface->Draw(renderer, x, y, width, height, color);
}

void CWebMTranslucentVideo::Update()
{
    SState& s = *m_State;
    if (s.pauseCount != 0 || !s.open)
        return;
    s.position += core::CTimeSystem::Instance().GetFrameDelta();
    UpdateFrame();
}

uint32_t CWebMTranslucentVideo::GetPosition() const
{
    return m_State->position;
}

uint32_t CWebMTranslucentVideo::GetDuration() const
{
    return uint32_t(m_State->color.GetDuration());
}

uint32_t CWebMTranslucentVideo::GetWidth() const
{
    return m_Surface->GetWidth();
}

uint32_t CWebMTranslucentVideo::GetHeight() const
{
    return m_Surface->GetHeight();
}

void CWebMTranslucentVideo::SetLooping(bool looping)
{
    m_State->looping = looping;
}

} // namespace mv::graphics
