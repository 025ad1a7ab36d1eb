#pragma once

#include "graphics/video/Video.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace mv::graphics
{

class CTheoraStreamPart;
class CVideoSurface;

// What the opaque and the translucent Theora video share: the clock, the frame buffer and its
// surface, and drawing, which decodes up to the clock first. A subclass owns its stream parts.
class CTheoraVideo : public CVideo
{
public:
    ~CTheoraVideo() override;

    void Close() override;
    void Pause() override;
    void Resume() override;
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
    CTheoraVideo();

    // The part whose size is the video's.
    virtual const CTheoraStreamPart& SizePart() const = 0;
    virtual void ClearParts() = 0;
    // Decodes up to the clock; true when the frame buffer changed.
    virtual bool DecodeToClock() = 0;

    // After the parts have loaded: the clock starts at 0 over the duration.
    void StartClock(uint32_t duration);
    void SetPosition(uint32_t ms) { m_Position = ms; }
    bool IsOpen() const { return m_Open; }
    // The frame buffer of width x height pixels, filled with the byte when it is first made.
    uint8_t* FrameOf(uint32_t width, uint32_t height, uint8_t fill);
    // A surface that cannot be made now is tried again at the next draw.
    bool EnsureSurface();
    void UploadFrame();

private:
    std::unique_ptr<CVideoSurface> m_Surface;
    std::vector<uint8_t> m_Frame;
    uint32_t m_Position = 0;
    uint32_t m_Duration = 0;
    int32_t m_PauseCount = 0;
    bool m_Open = false;
    bool m_Looping = false;
};

} // namespace mv::graphics
