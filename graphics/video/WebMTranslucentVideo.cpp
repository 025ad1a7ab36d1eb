/*
 * Plays a colour WebM stream and an alpha WebM stream together as one translucent picture. SState
 * holds both streams, the windows of the frames now in the buffer and of each stream's next frame,
 * and the single decode task built over both streams and the base's frame buffer. Open decodes and
 * converts the first pair of frames. Each UpdateFrame then settles the pending task, brings each
 * stream to the clock on its own, converts the pair again only when the task's result cannot be
 * used, uploads, records the windows and queues the next decode.
 */
#include "graphics/video/WebMTranslucentVideo.h"

#include "core/Log.h"
#include "graphics/video/DecodeTaskTranslucent.h"
#include "graphics/video/WebMStream.h"

namespace mv::graphics
{

// Kept behind a pointer in the class; the task refers to the two streams declared before it, so
// they exist by the time it is built.
struct CWebMTranslucentVideo::SState
{
    // The base's frame buffer is still empty here; StartFrame allocates it on each open.
    explicit SState(const std::unique_ptr<uint8_t[]>& frame) : task(color, alpha, frame) {}

    // Windows of each stream's next frame, as PrepareNext peeked them; UpdateFrame uses them to
    // tell whether the task's frames are the ones wanted.
    SVideoWindow colorNext;
    SVideoWindow alphaNext;
    // Windows of the frames now in the buffer; while both cover the clock, UpdateFrame does
    // nothing.
    SVideoWindow colorCurrent;
    SVideoWindow alphaCurrent;
    CWebMStream color;
    CWebMStream alpha;
    CDecodeTaskTranslucent task;
};

namespace
{

// Which stream to decode ahead: the one whose next frame starts first, both when they start
// together; false when neither has a next frame.
bool ChooseKind(const SVideoWindow& color, const SVideoWindow& alpha, CDecodeTaskTranslucent::EKind& kind)
{
    // Neither stream has a next frame: there is nothing to decode ahead.
    if (color.start < 0 && alpha.start < 0)
        return false;
    // Example: colour at 40 and alpha at 33 picks alpha; both at 40 picks both; colour at -1
    // (none) and alpha at 33 picks alpha.
    if (alpha.start < 0 || (color.start >= 0 && color.start < alpha.start))
        kind = CDecodeTaskTranslucent::KindColor;
    else if (color.start < 0 || alpha.start < color.start)
        kind = CDecodeTaskTranslucent::KindAlpha;
    else
        kind = CDecodeTaskTranslucent::KindBoth;
    return true;
}

} // namespace

// Base members are built before m_State, so FrameBuffer() names the base's live buffer owner.
CWebMTranslucentVideo::CWebMTranslucentVideo() : m_State(std::make_unique<SState>(FrameBuffer()))
{
}

CWebMTranslucentVideo::~CWebMTranslucentVideo()
{
    // In a destructor this calls this class's Close, which finishes the task before m_State, with
    // the streams it works on, is destroyed.
    Close();
}

bool CWebMTranslucentVideo::OpenStreams(const char* colorFileName, const char* alphaFileName)
{
    SState& s = *m_State;
    // When the colour stream fails, the alpha stream is not opened; Open closes both either way.
    if (!s.color.Open(colorFileName) || !s.alpha.Open(alphaFileName))
        return false;
    // The frame buffer is sized from the colour stream, so the alpha stream must match it exactly.
    if (s.color.GetWidth() == s.alpha.GetWidth() && s.color.GetHeight() == s.alpha.GetHeight())
        return true;
    core::CLog::Instance().Write("video", 2, "Video \"%s\" and alpha video \"%s\" has diffrent width or height",
                                 colorFileName, alphaFileName);
    return false;
}

bool CWebMTranslucentVideo::Open(const char* colorFileName, const char* alphaFileName)
{
    // Reopening starts from closed streams, as the opaque video does.
    Close();
    SState& s = *m_State;
    // A fill of 0 leaves every byte, alpha included, at zero until the first pair is converted.
    if (!OpenStreams(colorFileName, alphaFileName) ||
        !StartFrame(s.color.GetWidth(), s.color.GetHeight(), 0))
    {
        // Both are closed even when only one failed, so no stream stays open without a frame
        // buffer.
        s.color.Close();
        s.alpha.Close();
        return false;
    }
    // Order matters: windows are recorded only after both first frames are decoded, and the next
    // decode is queued only once the buffer holds them.
    ForgetWindows();
    s.color.DecodeNext();
    s.alpha.DecodeNext();
    CWebMStream::ConvertPair(Frame(), s.color, s.alpha);
    UploadFrame();
    KeepWindows();
    PrepareNext();
    return true;
}

void CWebMTranslucentVideo::Close()
{
    if (IsOpen())
    {
        // The task is stopped or waited for before the streams it reads are closed.
        FinishPending(false);
        m_State->color.Close();
        m_State->alpha.Close();
    }
    StopFrame();
}

int64_t CWebMTranslucentVideo::StreamDuration() const
{
    // The colour stream's duration stands for the whole video; the alpha stream's is not
    // consulted.
    return m_State->color.GetDuration();
}

void CWebMTranslucentVideo::ForgetWindows()
{
    SState& s = *m_State;
    // The empty window covers no time, so the next UpdateFrame cannot skip and must decode.
    s.colorNext = s.alphaNext = s.colorCurrent = s.alphaCurrent = SVideoWindow();
}

void CWebMTranslucentVideo::KeepWindows()
{
    SState& s = *m_State;
    s.colorCurrent = s.color.CurrentWindow();
    s.alphaCurrent = s.alpha.CurrentWindow();
}

bool CWebMTranslucentVideo::FinishPending(bool wanted)
{
    SState& s = *m_State;
    // No task was pending: the streams are left where they are.
    if (!WaitPending(wanted))
        return false;
    // The task decoded on the worker without moving the streams; they are moved past those blocks
    // here so their positions agree with what was decoded.
    s.color.SkipBlocks(s.task.GetColorBlocks());
    s.alpha.SkipBlocks(s.task.GetAlphaBlocks());
    // The buffer counts as filled by the task only when its frames were wanted and it got as far
    // as converting them.
    return wanted && s.task.IsConverted();
}

void CWebMTranslucentVideo::PrepareNext()
{
    SState& s = *m_State;
    s.colorNext = s.color.PeekNextLasting();
    s.alphaNext = s.alpha.PeekNextLasting();
    CDecodeTaskTranslucent::EKind kind = CDecodeTaskTranslucent::KindBoth;
    // Nothing is queued when decoding ahead is off (no started pool when the video was made) or
    // neither stream has a next frame.
    if (!DecodesAhead() || !ChooseKind(s.colorNext, s.alphaNext, kind))
        return;
    // There is one task object; any earlier run must be over before Reset reuses it.
    FinishPending(false);
    s.task.Reset(kind);
    Enqueue(s.task);
}

void CWebMTranslucentVideo::UpdateFrame()
{
    SState& s = *m_State;
    int64_t t = GetPosition();
    // The buffer is already right when both current windows cover t; WrapTime may also move t back
    // into range when looping.
    if (!IsOpen() || HasEnded() || (s.colorCurrent.Covers(t) && s.alphaCurrent.Covers(t)) ||
        !WrapTime(s.color.GetDuration(), t))
        return;
    // The task's work is kept only when t falls in a next window of either stream; otherwise it is
    // cancelled.
    const bool fromTask = FinishPending(s.colorNext.Covers(t) || s.alphaNext.Covers(t));
    // Each stream is brought to t on its own; after FinishPending a stream's current window may
    // already cover t, and BringTo then decodes nothing.
    const bool colorDecoded = BringTo(s.color, s.colorNext, t);
    const bool alphaDecoded = BringTo(s.alpha, s.alphaNext, t);
    // Example: the task decoded and converted colour, t falls in colorNext and the alpha frame
    // still covers t; then nothing decoded here and the task's conversion stands.
    if (!fromTask || colorDecoded || alphaDecoded)
        CWebMStream::ConvertPair(Frame(), s.color, s.alpha);
    UploadFrame();
    KeepWindows();
    PrepareNext();
}

} // namespace mv::graphics
