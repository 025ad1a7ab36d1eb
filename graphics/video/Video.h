#pragma once

#include <cstdint>

namespace mv::core
{
class CColor;
}

namespace mv::graphics
{

class CRenderer;

// A playing video: it owns a 32-bit surface holding its current frame, advances its position with
// the time system's frame clock while its pause count is 0, decodes the frame of that position and
// draws it. Each concrete class also has an Open of its own. Main thread only (WebM videos decode
// ahead on the thread pool by themselves).
class CVideo
{
public:
    virtual ~CVideo() = default;

    // Stops decoding and frees the decoder, the frame and the surface.
    virtual void Close() = 0;
    // The pause count: the video advances only while it is exactly 0.
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Seek(uint32_t ms) = 0;
    // Into the rectangle; a negative width or height takes the surface's own.
    virtual void Draw(CRenderer* renderer, float x, float y, float width, float height,
                      const mv::core::CColor& color) = 0;
    // In opaque white.
    void Draw(CRenderer* renderer, float x, float y, float width, float height);
    // At the natural size, in opaque white.
    void Draw(CRenderer* renderer, float x, float y);
    // Once per frame.
    virtual void Update() = 0;
    virtual uint32_t GetPosition() const = 0;
    virtual uint32_t GetDuration() const = 0;
    virtual uint32_t GetWidth() const = 0;
    virtual uint32_t GetHeight() const = 0;
    virtual void SetLooping(bool looping) = 0;
};

} // namespace mv::graphics
