#include "graphics/video/WebMOpaqueVideo.h"

#include "core/Log.h"
#include "core/ThreadPool.h"
#include "core/TimeSystem.h"
#include "graphics/video/DecodeTask.h"
#include "graphics/video/VideoSurface.h"
#include "graphics/video/WebMStream.h"

#include <cstring>
#include <new>

namespace mv::graphics
{

using mv::mt::CThreadPool;

struct CWebMOpaqueVideo::SState
{
    SState() : task(stream, frame) {}

    bool looping = false;
    bool ended = false;
    int32_t pauseCount = 0;
    uint32_t position = 0;
    std::unique_ptr<uint8_t[]> frame;
    SVideoWindow next;
    SVideoWindow current;
    CWebMStream stream;
    bool open = false;
    bool async = false;
    int32_t pending = -1;
    CDecodeTask task;
};

namespace
{

bool PoolRuns()
{
    const CThreadPool* pool = CThreadPool::Instance();
    return pool && pool->IsStarted();
}

// The stream shows the frame of t afterwards, when one covers it; true when it decoded anything.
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

} // namespace

CWebMOpaqueVideo::CWebMOpaqueVideo()
    : m_State(std::make_unique<SState>()), m_Surface(std::make_unique<CVideoSurface>())
{
    m_State->async = PoolRuns();
}

CWebMOpaqueVideo::~CWebMOpaqueVideo()
{
    Close();
}

bool CWebMOpaqueVideo::Open(const char* fileName)
{
    if (m_State->open)
        Close();
    SState& s = *m_State;
    if (!s.stream.Open(fileName))
        return false;
    const size_t bytes = size_t(s.stream.GetWidth()) * s.stream.GetHeight() * 4;
    s.frame.reset(new (std::nothrow) uint8_t[bytes]);
    if (!s.frame)
    {
        core::CLog::Instance().Write("video", 3, "can't allocate buffer");
        s.stream.Close();
        return false;
    }
    std::memset(s.frame.get(), 0xFF, bytes);
    s.open = s.stream.IsOpen();
    s.position = 0;
    s.ended = false;
    s.next = s.current = SVideoWindow();
    if (!m_Surface->Exists())
        m_Surface->Make(s.stream.GetWidth(), s.stream.GetHeight());
    s.stream.DecodeNext();
    s.stream.ConvertImage(s.frame.get());
    m_Surface->Upload(s.frame.get());
    return true;
}

void CWebMOpaqueVideo::Close()
{
    SState& s = *m_State;
    if (s.open)
    {
        FinishPending(false);
        s.stream.Close();
        s.frame.reset();
        s.open = false;
    }
    m_Surface->Drop();
}

bool CWebMOpaqueVideo::FinishPending(bool wanted)
{
    SState& s = *m_State;
    if (s.pending < 0)
        return false;
    CThreadPool* pool = CThreadPool::Instance();
    if (pool)
    {
        // A stopped pool never runs a queued task: it is taken off the queue instead.
        if (!wanted || !pool->IsStarted())
            pool->Cancel(s.pending);
        pool->Wait(s.pending);
    }
    s.pending = -1;
    s.stream.SkipBlocks(s.task.GetBlocks());
    return wanted && s.task.IsConverted();
}

void CWebMOpaqueVideo::PrepareNext()
{
    SState& s = *m_State;
    s.next = s.stream.PeekNextLasting();
    if (!s.async || s.next.start < 0)
        return;
    FinishPending(false);
    CThreadPool* pool = CThreadPool::Instance();
    if (!pool || !pool->IsStarted())
        return;
    s.task.Reset();
    // A refused task leaves the next frame to be decoded on this thread when it is due.
    s.pending = pool->Enqueue(&s.task);
}

void CWebMOpaqueVideo::UpdateFrame()
{
    SState& s = *m_State;
    int64_t t = s.position;
    if (!s.open || s.ended || s.current.Covers(t))
        return;
    const int64_t duration = s.stream.GetDuration();
    if (t >= duration)
    {
        if (!s.looping)
        {
            s.ended = true;
            return;
        }
        // A looping video without a duration cannot wrap; it keeps its frame.
        if (duration <= 0)
            return;
        t %= duration;
        s.position = uint32_t(t);
    }
    const bool fromTask = FinishPending(s.next.Covers(t));
    const bool decoded = BringTo(s.stream, s.next, t);
    if (!fromTask || decoded)
        s.stream.ConvertImage(s.frame.get());
    m_Surface->Upload(s.frame.get());
    s.current = s.stream.CurrentWindow();
    PrepareNext();
}

void CWebMOpaqueVideo::Pause()
{
    ++m_State->pauseCount;
}

void CWebMOpaqueVideo::Resume()
{
    --m_State->pauseCount;
}

void CWebMOpaqueVideo::Seek(uint32_t ms)
{
    SState& s = *m_State;
    if (!s.open || int64_t(ms) >= s.stream.GetDuration())
        return;
    s.position = ms;
    s.next = s.current = SVideoWindow();
    s.ended = false;
    UpdateFrame();
}

void CWebMOpaqueVideo::Draw(CRenderer* renderer, float x, float y, float width, float height,
                            const mv::core::CColor& color)
{
    m_Surface->Draw(renderer, x, y, width, height, color);
}

void CWebMOpaqueVideo::Update()
{
    SState& s = *m_State;
    if (s.pauseCount != 0 || !s.open)
        return;
    s.position += core::CTimeSystem::Instance().GetFrameDelta();
    UpdateFrame();
}

uint32_t CWebMOpaqueVideo::GetPosition() const
{
    return m_State->position;
}

uint32_t CWebMOpaqueVideo::GetDuration() const
{
    return uint32_t(m_State->stream.GetDuration());
}

uint32_t CWebMOpaqueVideo::GetWidth() const
{
    return m_Surface->GetWidth();
}

uint32_t CWebMOpaqueVideo::GetHeight() const
{
    return m_Surface->GetHeight();
}

void CWebMOpaqueVideo::SetLooping(bool looping)
{
    m_State->looping = looping;
}

} // namespace mv::graphics
