#include "graphics/video/TheoraOpaqueVideo.h"

#include "graphics/video/TheoraStreamPart.h"
#include "graphics/video/YuvConverter.h"

namespace mv::graphics
{

CTheoraOpaqueVideo::CTheoraOpaqueVideo() : m_Part(std::make_unique<CTheoraStreamPart>())
{
}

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
    yuv_buffer yuv;
    if (!m_Part->TakeFrame(yuv) || uint32_t(yuv.y_width) != m_Part->GetLumaWidth() ||
        uint32_t(yuv.y_height) != m_Part->GetLumaHeight())
        return;
    uint8_t* frame = FrameOf(uint32_t(yuv.y_width), uint32_t(yuv.y_height), 0xFF);
    CYuvConverter::Convert(frame, uint32_t(yuv.y_width), uint32_t(yuv.y_height), yuv.y_stride, yuv.uv_stride,
                           yuv.uv_stride, yuv.y, yuv.u, yuv.v);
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
    if (ms < GetPosition())
        m_Part->Restart();
    SetPosition(ms);
    m_Part->DecodeUpTo(ms);
    ConvertFrame();
    m_Part->ClearEnd();
    UploadFrame();
}

} // namespace mv::graphics
