#pragma once

#include "graphics/video/Video.h"

#include <memory>

namespace mv::graphics
{

class CVideoSurface;

// An Ogg Theora video. Decoding happens on the main thread when the video is drawn or sought: the
// position advances in Update, and Draw decodes every packet up to it and shows only the last.
class CTheoraOpaqueVideo : public CVideo
{
public:
    CTheoraOpaqueVideo();
    ~CTheoraOpaqueVideo() override;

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

    void ConvertFrame();
    bool EnsureSurface();

    std::unique_ptr<SState> m_State;
    std::unique_ptr<CVideoSurface> m_Surface;
};

} // namespace mv::graphics
