#pragma once

#include "graphics/video/WebMVideo.h"

#include <memory>

namespace mv::graphics
{

// The VP8 video track of a WebM file. It keeps the windows of the frame it shows and of the frame
// after it; while one frame shows, the next is decoded and converted ahead on the thread pool
// (when the pool runs), so that a regular tick only uploads it. A jump seeks the stream.
class CWebMOpaqueVideo : public CWebMVideo
{
public:
    CWebMOpaqueVideo();
    ~CWebMOpaqueVideo() override;

    bool Open(const char* fileName);
    void Close() override;

private:
    struct SState;

    int64_t StreamDuration() const override;
    void UpdateFrame() override;
    void ForgetWindows() override;
    // Moves the stream past what the pending task decoded; true when its frame is in the buffer.
    bool FinishPending(bool wanted);
    void PrepareNext();

    std::unique_ptr<SState> m_State;
};

} // namespace mv::graphics
