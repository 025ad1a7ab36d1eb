/*
 * Plays one CWebMStream. Open decodes and uploads the first frame. UpdateFrame acts only when the
 * position leaves the shown frame's window: it takes the frame a queued decode task converted, or
 * decodes up to the position, then uploads and queues the next decode. The current and next
 * windows record which times the shown frame and the following frame cover.
 */
#include "graphics/video/WebMOpaqueVideo.h"

#include "graphics/video/DecodeTask.h"
#include "graphics/video/WebMStream.h"

namespace mv::graphics
{

struct CWebMOpaqueVideo::SState
{
    // The task keeps the stream and the base's frame buffer; the stream is declared first, so it
    // exists when the task is built.
    explicit SState(const std::unique_ptr<uint8_t[]>& frame) : task(stream, frame) {}

    SVideoWindow next;
    SVideoWindow current;
    CWebMStream stream;
    CDecodeTask task;
};

CWebMOpaqueVideo::CWebMOpaqueVideo() : m_State(std::make_unique<SState>(FrameBuffer()))
{
}

CWebMOpaqueVideo::~CWebMOpaqueVideo()
{
    Close();
}

bool CWebMOpaqueVideo::Open(const char* fileName)
{
    Close();
    SState& s = *m_State;
    if (!s.stream.Open(fileName))
        return false;
    if (!StartFrame(s.stream.GetWidth(), s.stream.GetHeight(), 0xFF))
    {
        s.stream.Close();
        return false;
    }
    ForgetWindows();
    s.stream.DecodeNext();
    s.stream.ConvertImage(Frame());
    UploadFrame();
    return true;
}

void CWebMOpaqueVideo::Close()
{
    if (IsOpen())
    {
        // A pending task is finished before the stream it reads is closed.
        FinishPending(false);
        m_State->stream.Close();
    }
    StopFrame();
}

int64_t CWebMOpaqueVideo::StreamDuration() const
{
    return m_State->stream.GetDuration();
}

void CWebMOpaqueVideo::ForgetWindows()
{
    m_State->next = m_State->current = SVideoWindow();
}

bool CWebMOpaqueVideo::FinishPending(bool wanted)
{
    SState& s = *m_State;
    if (!WaitPending(wanted))
        return false;
    s.stream.SkipBlocks(s.task.GetBlocks());
    return wanted && s.task.IsConverted();
}

void CWebMOpaqueVideo::PrepareNext()
{
    SState& s = *m_State;
    s.next = s.stream.PeekNextLasting();
    if (!DecodesAhead() || s.next.start < 0)
        return;
    FinishPending(false);
    s.task.Reset();
    Enqueue(s.task);
}

void CWebMOpaqueVideo::UpdateFrame()
{
    SState& s = *m_State;
    int64_t t = GetPosition();
    if (!IsOpen() || HasEnded() || s.current.Covers(t) || !WrapTime(s.stream.GetDuration(), t))
        return;
    const bool fromTask = FinishPending(s.next.Covers(t));
    const bool decoded = BringTo(s.stream, s.next, t);
    // The buffer is converted again unless it already holds the task's frame and BringTo decoded
    // nothing newer.
    if (!fromTask || decoded)
        s.stream.ConvertImage(Frame());
    UploadFrame();
    s.current = s.stream.CurrentWindow();
    PrepareNext();
}

} // namespace mv::graphics
