#pragma once

#include "graphics/video/WebMVideo.h"

#include <memory>

namespace mv::graphics
{

// A colour WebM video and an alpha WebM video of the same size played together; each stream keeps
// its own windows, so alpha frames may fall at other times than colour frames. The stream whose
// next frame comes first (or both) is decoded ahead on the thread pool when the pool runs.
class CWebMTranslucentVideo : public CWebMVideo
{
public:
    CWebMTranslucentVideo();
    ~CWebMTranslucentVideo() override;

    bool Open(const char* colorFileName, const char* alphaFileName);
    void Close() override;

private:
    struct SState;

    bool OpenStreams(const char* colorFileName, const char* alphaFileName);
    int64_t StreamDuration() const override;
    void UpdateFrame() override;
    void ForgetWindows() override;
    void KeepWindows();
    // Moves the streams past what the pending task decoded; true when its frames are in the buffer.
    bool FinishPending(bool wanted);
    void PrepareNext();

    std::unique_ptr<SState> m_State;
};

} // namespace mv::graphics
