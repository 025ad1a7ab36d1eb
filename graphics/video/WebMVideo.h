#pragma once

#include "core/ThreadPool.h"
#include "graphics/video/Video.h"

#include <cstdint>
#include <memory>

namespace mv::graphics
{

class CVideoSurface;
class CWebMStream;
struct SVideoWindow;

// What the opaque and the translucent WebM video share: the clock that frame ticks advance, the
// frame buffer and its surface, and the one decode task that runs ahead on the thread pool. A
// subclass owns its streams and decides which frame the buffer must show at a time.
class CWebMVideo : public CVideo
{
public:
    ~CWebMVideo() override;

    void Pause() override;
    void Resume() override;
    void Seek(uint32_t ms) override;
    using CVideo::Draw;
    void Draw(CRenderer* renderer, float x, float y, float width, float height,
              const mv::core::CColor& color) override;
    void Update() override;
    uint32_t GetPosition() const override;
    uint32_t GetDuration() const override;
    uint32_t GetWidth() const override;
    uint32_t GetHeight() const override;
    void SetLooping(bool looping) override;

protected:
    CWebMVideo();

    // In milliseconds; negative when the file does not tell.
    virtual int64_t StreamDuration() const = 0;
    // Brings the frame buffer and the surface to the clock's position.
    virtual void UpdateFrame() = 0;
    // Forgets which frames the buffer and the task hold, so the next update decodes afresh.
    virtual void ForgetWindows() = 0;

    // A frame buffer of width x height pixels filled with the byte; false, logged, when there is
    // no memory for it. The surface is made on the first open.
    bool StartFrame(uint32_t width, uint32_t height, uint8_t fill);
    void StopFrame();
    // The time to show for a clock at t, wrapped when looping; false when the frame must stay
    // (the video ended, or a looping video without a duration cannot wrap).
    bool WrapTime(int64_t duration, int64_t& t);
    // Waits for the pending task, cancelling it unless its frame is wanted; false when none was
    // pending. A task not yet started is taken back undone. The caller then moves its streams past
    // what the task decoded, and decodes what it did not.
    bool WaitPending(bool wanted);
    // Queues the task unless decoding ahead is off; a refused task leaves the next frame to be
    // decoded on this thread when it is due.
    void Enqueue(mv::mt::CThreadPool::CTask& task);
    bool DecodesAhead() const { return m_Async; }
    void UploadFrame();
    uint8_t* Frame() const { return m_Frame.get(); }
    const std::unique_ptr<uint8_t[]>& FrameBuffer() const { return m_Frame; }
    bool IsOpen() const { return m_Open; }
    bool HasEnded() const { return m_Ended; }

    // The stream shows the frame of t afterwards, when one covers it; true when it decoded anything.
    static bool BringTo(CWebMStream& stream, const SVideoWindow& next, int64_t t);

private:
    std::unique_ptr<uint8_t[]> m_Frame;
    std::unique_ptr<CVideoSurface> m_Surface;
    uint32_t m_Position = 0;
    int32_t m_PauseCount = 0;
    int32_t m_Pending = -1;
    bool m_Looping = false;
    bool m_Ended = false;
    bool m_Open = false;
    bool m_Async = false;
};

} // namespace mv::graphics
