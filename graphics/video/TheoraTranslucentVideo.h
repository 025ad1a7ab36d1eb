#pragma once

#include "graphics/video/Video.h"

#include <memory>

namespace mv::graphics
{

class CVideoSurface;

// A pair of Ogg Theora videos of the same size: the colour video and an alpha video whose luma is the
// alpha of the frame. Both decode on the main thread when the pair is drawn or sought.
class CTheoraTranslucentVideo : public CVideo
{
public:
    CTheoraTranslucentVideo();
    ~CTheoraTranslucentVideo() override;

    bool Open(const char* colorFileName, const char* alphaFileName);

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

    void ConvertPair();
    bool EnsureSurface();

    std::unique_ptr<SState> m_State;
    std::unique_ptr<CVideoSurface> m_Surface;
};

} // namespace mv::graphics
