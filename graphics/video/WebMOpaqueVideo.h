#pragma once

#include "graphics/video/Video.h"

#include <memory>

namespace mv::graphics
{

class CVideoSurface;

// The VP8 video track of a WebM file. It keeps the windows of the frame it shows and of the frame
// after it; while one frame shows, the next is decoded and converted ahead on the thread pool
// (when the pool runs), so that a regular tick only uploads it. A jump seeks the stream.
class CWebMOpaqueVideo : public CVideo
{
public:
    CWebMOpaqueVideo();
    ~CWebMOpaqueVideo() override;

    bool Open(const char* fileName);

    void Close() override;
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

private:
    struct SState;

    void UpdateFrame();
    // Waits for the pending decode task (cancelling it unless its frame is wanted) and moves the
    // stream past what it decoded; true when its frame is in the buffer.
    bool FinishPending(bool wanted);
    void PrepareNext();

    std::unique_ptr<SState> m_State;
    std::unique_ptr<CVideoSurface> m_Surface;
};

} // namespace mv::graphics
