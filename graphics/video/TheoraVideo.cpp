/*
 * Holds what both Theora videos share: a millisecond clock advanced by the frame delta while not
 * paused, a four-bytes-per-pixel frame buffer made at the first picture's size, and a surface made
 * lazily at SizePart's size. Draw loops the clock, lets the subclass decode up to it and uploads
 * only a changed frame.
 */
#include "graphics/video/TheoraVideo.h"

#include "core/TimeSystem.h"
#include "graphics/video/TheoraStreamPart.h"
#include "graphics/video/VideoSurface.h"

namespace mv::graphics
{

CTheoraVideo::CTheoraVideo() : m_Surface(std::make_unique<CVideoSurface>()) {}

CTheoraVideo::~CTheoraVideo() = default;

void CTheoraVideo::StartClock(uint32_t duration)
{
    m_Open = true;
    m_Duration = duration;
    m_Position = 0;
}

uint8_t* CTheoraVideo::FrameOf(uint32_t width, uint32_t height, uint8_t fill)
{
    // Made only once; later calls ignore the size and fill they are given.
    if (m_Frame.empty())
        m_Frame.assign(size_t(width) * height * 4, fill);
    return m_Frame.data();
}

bool CTheoraVideo::EnsureSurface()
{
    if (m_Surface->Exists())
        return true;
    return m_Open && m_Surface->Make(SizePart().GetWidth(), SizePart().GetHeight());
}

void CTheoraVideo::UploadFrame()
{
    if (EnsureSurface())
        m_Surface->Upload(m_Frame.data());
}

void CTheoraVideo::Close()
{
    if (m_Open)
    {
        ClearParts();
        // A fresh vector releases the memory, so the next open makes the buffer anew at its own
        // size.
        m_Frame = std::vector<uint8_t>();
        m_Position = m_Duration = 0;
        m_PauseCount = 0;
        m_Open = m_Looping = false;
    }
    // The surface is dropped even when the video was not open.
    m_Surface->Drop();
}

void CTheoraVideo::Pause()
{
    ++m_PauseCount;
}

void CTheoraVideo::Resume()
{
    // Pauses nest: each Pause needs its Resume before the clock runs again.
    --m_PauseCount;
}

void CTheoraVideo::Draw(CRenderer* renderer, float x, float y, float width, float height,
                        const mv::core::CColor& color)
{
    if (!EnsureSurface())
        return;
    if (m_Open)
    {
        // A looping video past its end seeks to the remainder; at 10250 ms of a 10000 ms video it
        // seeks to 250, restarting the parts.
        if (m_Looping && m_Duration > 0 && m_Position > m_Duration)
            Seek(m_Position % m_Duration);
        if (DecodeToClock())
            m_Surface->Upload(m_Frame.data());
    }
    m_Surface->Draw(renderer, x, y, width, height, color);
}

void CTheoraVideo::Update()
{
    if (m_PauseCount == 0)
        m_Position += core::CTimeSystem::Instance().GetFrameDelta();
}

uint32_t CTheoraVideo::GetPosition() const
{
    return m_Position;
}

uint32_t CTheoraVideo::GetDuration() const
{
    return m_Duration;
}

uint32_t CTheoraVideo::GetWidth() const
{
    return m_Surface->Exists() ? m_Surface->GetWidth() : SizePart().GetWidth();
}

uint32_t CTheoraVideo::GetHeight() const
{
    return m_Surface->Exists() ? m_Surface->GetHeight() : SizePart().GetHeight();
}

void CTheoraVideo::SetLooping(bool looping)
{
    m_Looping = looping;
}

} // namespace mv::graphics
