#include "graphics/video/TheoraTranslucentVideo.h"

#include "core/Log.h"
#include "graphics/video/TheoraStreamPart.h"
#include "graphics/video/YuvConverter.h"

namespace mv::graphics
{

CTheoraTranslucentVideo::CTheoraTranslucentVideo()
    : m_Color(std::make_unique<CTheoraStreamPart>()), m_Alpha(std::make_unique<CTheoraStreamPart>())
{
}

CTheoraTranslucentVideo::~CTheoraTranslucentVideo()
{
    Close();
}

bool CTheoraTranslucentVideo::LoadParts(const char* colorFileName, const char* alphaFileName)
{
    if (!m_Color->Load(colorFileName) || !m_Alpha->Load(alphaFileName))
        return false;
    // A pair of different sizes could never be combined into one frame.
    if (m_Color->GetLumaWidth() == m_Alpha->GetLumaWidth() && m_Color->GetLumaHeight() == m_Alpha->GetLumaHeight())
        return true;
    core::CLog::Instance().Write("video", 2, "Video \"%s\" and alpha video \"%s\" differ in width or height",
                                 colorFileName, alphaFileName);
    return false;
}

bool CTheoraTranslucentVideo::Open(const char* colorFileName, const char* alphaFileName)
{
    Close();
    if (!LoadParts(colorFileName, alphaFileName))
    {
        ClearParts();
        return false;
    }
    m_Color->StartDecoder();
    m_Alpha->StartDecoder();
    StartClock(m_Color->MeasureDuration());
    m_Color->Restart();
    m_Alpha->Restart();
    ConvertPair();
    UploadFrame();
    return true;
}

const CTheoraStreamPart& CTheoraTranslucentVideo::SizePart() const
{
    return *m_Color;
}

void CTheoraTranslucentVideo::ClearParts()
{
    m_Color->Clear();
    m_Alpha->Clear();
}

void CTheoraTranslucentVideo::ConvertPair()
{
    yuv_buffer color, alpha;
    if (!m_Color->TakeFrame(color) || !m_Alpha->TakeFrame(alpha) || color.y_width != alpha.y_width ||
        color.y_height != alpha.y_height || uint32_t(color.y_width) != m_Color->GetLumaWidth() ||
        uint32_t(color.y_height) != m_Color->GetLumaHeight())
        return;
    uint8_t* frame = FrameOf(uint32_t(color.y_width), uint32_t(color.y_height), 0);
    CYuvConverter::ConvertWithAlpha(frame, uint32_t(color.y_width), uint32_t(color.y_height), color.y_stride,
                                    color.uv_stride, color.uv_stride, color.y, color.u, color.v, alpha.y_stride,
                                    alpha.y);
}

bool CTheoraTranslucentVideo::DecodeToClock()
{
    if (m_Color->IsAtEnd() && m_Alpha->IsAtEnd())
        return false;
    const bool colorDecoded = m_Color->DecodeUpTo(GetPosition());
    const bool alphaDecoded = m_Alpha->DecodeUpTo(GetPosition());
    if (!colorDecoded && !alphaDecoded)
        return false;
    ConvertPair();
    return true;
}

void CTheoraTranslucentVideo::Seek(uint32_t ms)
{
    if (!IsOpen() || ms >= GetDuration() || ms == GetPosition())
        return;
    if (ms < GetPosition())
    {
        m_Color->Restart();
        m_Alpha->Restart();
    }
    SetPosition(ms);
    m_Color->ClearEnd();
    m_Alpha->ClearEnd();
    m_Color->DecodeUpTo(ms);
    m_Alpha->DecodeUpTo(ms);
    ConvertPair();
    UploadFrame();
}

} // namespace mv::graphics
