/*
 * Plays one Theora stream part over the shared Theora video base: Open loads it, measures the
 * duration for the clock, rewinds to the first frame and uploads it, and each draw decodes only
 * while the decoded time lags behind the clock.
 */
#include "graphics/video/TheoraOpaqueVideo.h"

#include "graphics/video/TheoraStreamPart.h"
#include "graphics/video/YuvConverter.h"

namespace mv::graphics
{

CTheoraOpaqueVideo::CTheoraOpaqueVideo() : m_Part(std::make_unique<CTheoraStreamPart>()) {}

CTheoraOpaqueVideo::~CTheoraOpaqueVideo()
{
    Close();
}

bool CTheoraOpaqueVideo::Open(const char* fileName)
{
    Close();
    if (!m_Part->Load(fileName))
        return false;
    m_Part->StartDecoder();
    StartClock(m_Part->MeasureDuration());
    m_Part->Restart();
    ConvertFrame();
    UploadFrame();
    return true;
}

const CTheoraStreamPart& CTheoraOpaqueVideo::SizePart() const
{
    return *m_Part;
}

void CTheoraOpaqueVideo::ClearParts()
{
    m_Part->Clear();
}

void CTheoraOpaqueVideo::ConvertFrame()
{
    STheoraPicture picture;
    if (!m_Part->TakePicture(picture))
        return;
    uint8_t* frame = FrameOf(picture.width, picture.height, 0xFF);
    CYuvConverter::Convert(frame, picture.width, picture.height, picture.yStride, picture.uvStride,
                           picture.uvStride, picture.y, picture.u, picture.v);
}

bool CTheoraOpaqueVideo::DecodeToClock()
{
    if (m_Part->IsAtEnd() || m_Part->GetDecodedTime() >= GetPosition())
        return false;
    m_Part->DecodeUpTo(GetPosition());
    ConvertFrame();
    return true;
}

void CTheoraOpaqueVideo::Seek(uint32_t ms)
{
    if (!IsOpen() || ms > GetDuration() || ms == GetPosition())
        return;
    // Decoding only runs forward, so a backward seek restarts from the first frame; a forward seek
    // continues from the current decode.
    if (ms < GetPosition())
        m_Part->Restart();
    SetPosition(ms);
    m_Part->DecodeUpTo(ms);
    ConvertFrame();
    // Lets later draws try to decode again after this seek's decoding reached the end.
    m_Part->ClearEnd();
    UploadFrame();
}

} // namespace mv::graphics
