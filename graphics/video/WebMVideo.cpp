/*
 * Shared playback machinery for WebM videos: a millisecond clock that Update advances by the frame
 * delta while not paused, an RGBA frame buffer with the surface it is uploaded to, and the handle
 * of at most one task queued on the thread pool. A subclass calls StartFrame when it opens and
 * StopFrame when it closes. Inside its UpdateFrame it uses WrapTime, BringTo and WaitPending, and
 * Enqueue to decode ahead. Update and Seek both end in UpdateFrame.
 */
#include "graphics/video/WebMVideo.h"

#include "core/Log.h"
#include "core/TimeSystem.h"
#include "graphics/video/VideoSurface.h"
#include "graphics/video/WebMStream.h"

#include <cstring>
#include <new>

namespace mv::graphics
{

using mv::mt::CThreadPool;

namespace
{

// Null when there is no pool or it has not started.
CThreadPool* StartedPool()
{
    CThreadPool* pool = CThreadPool::Instance();
    return pool && pool->IsStarted() ? pool : nullptr;
}

} // namespace

// Decoding ahead is decided once here; a pool started later is never used for it.
CWebMVideo::CWebMVideo() : m_Surface(std::make_unique<CVideoSurface>()), m_Async(StartedPool() != nullptr) {}

CWebMVideo::~CWebMVideo() = default;

bool CWebMVideo::StartFrame(uint32_t width, uint32_t height, uint8_t fill)
{
    // Four bytes per pixel, multiplied in size_t: 640 x 480 gives 1,228,800 bytes.
    const size_t bytes = size_t(width) * height * 4;
    // The nothrow form yields null on failure instead of throwing, so the check below can log and
    // return.
    m_Frame.reset(new (std::nothrow) uint8_t[bytes]);
    if (!m_Frame)
    {
        core::CLog::Instance().Write("video", 3, "can't allocate buffer");
        return false;
    }
    std::memset(m_Frame.get(), fill, bytes);
    m_Open = true;
    m_Position = 0;
    m_Ended = false;
    if (!m_Surface->Exists())
        m_Surface->Make(width, height);
    return true;
}

void CWebMVideo::StopFrame()
{
    if (m_Open)
    {
        // The task is settled before the buffer it was given is freed.
        WaitPending(false);
        m_Frame.reset();
        m_Open = false;
    }
    m_Surface->Drop();
}

bool CWebMVideo::WrapTime(int64_t duration, int64_t& t)
{
    if (t < duration)
        return true;
    if (!m_Looping)
    {
        m_Ended = true;
        return false;
    }
    // Looping needs a positive duration to wrap; otherwise the frame stays and the clock keeps
    // running.
    if (duration <= 0)
        return false;
    // Example: duration 5000 and t 5230 give 230, and the clock restarts from 230.
    t %= duration;
    m_Position = uint32_t(t);
    return true;
}

bool CWebMVideo::WaitPending(bool wanted)
{
    // -1 marks that no task is pending.
    if (m_Pending < 0)
        return false;
    CThreadPool* pool = CThreadPool::Instance();
    if (pool)
    {
        // A task no worker has started is taken back: every worker may be busy with longer work,
        // and a stopped pool never runs it. Its frame is then decoded on this thread, as without a
        // pool; a running task is waited for, or told to stop when its frame is not wanted.
        if (!pool->TakeBack(m_Pending) && !wanted)
            pool->Cancel(m_Pending);
        pool->Wait(m_Pending);
    }
    // Cleared even without a pool, so a second call reports nothing pending.
    m_Pending = -1;
    return true;
}

void CWebMVideo::Enqueue(CThreadPool::CTask& task)
{
    CThreadPool* pool = StartedPool();
    if (pool)
        m_Pending = pool->Enqueue(&task);
}

void CWebMVideo::UploadFrame()
{
    m_Surface->Upload(m_Frame.get());
}

bool CWebMVideo::BringTo(CWebMStream& stream, const SVideoWindow& next, int64_t t)
{
    if (stream.CurrentWindow().Covers(t))
        return false;
    // A next frame covering t is decoded directly; a seek is needed only when it does not, or when
    // no next frame covered t.
    if (next.Covers(t))
        stream.DecodeNext();
    if (!stream.CurrentWindow().Covers(t))
        stream.SeekTo(t);
    return true;
}

void CWebMVideo::Pause()
{
    // Pauses nest: the clock runs again only after as many Resume calls.
    ++m_PauseCount;
}

void CWebMVideo::Resume()
{
    --m_PauseCount;
}

void CWebMVideo::Seek(uint32_t ms)
{
    // A seek to or past the end is ignored; with a negative duration every seek is.
    if (!m_Open || int64_t(ms) >= StreamDuration())
        return;
    m_Position = ms;
    m_Ended = false;
    // Without this the current windows could still cover the new time and UpdateFrame would skip.
    ForgetWindows();
    UpdateFrame();
}

void CWebMVideo::Draw(CRenderer* renderer, float x, float y, float width, float height,
                      const mv::core::CColor& color)
{
    m_Surface->Draw(renderer, x, y, width, height, color);
}

void CWebMVideo::Update()
{
    if (m_PauseCount != 0 || !m_Open)
        return;
    m_Position += core::CTimeSystem::Instance().GetFrameDelta();
    UpdateFrame();
}

uint32_t CWebMVideo::GetPosition() const
{
    return m_Position;
}

uint32_t CWebMVideo::GetDuration() const
{
    return uint32_t(StreamDuration());
}

uint32_t CWebMVideo::GetWidth() const
{
    return m_Surface->GetWidth();
}

uint32_t CWebMVideo::GetHeight() const
{
    return m_Surface->GetHeight();
}

void CWebMVideo::SetLooping(bool looping)
{
    m_Looping = looping;
}

} // namespace mv::graphics
