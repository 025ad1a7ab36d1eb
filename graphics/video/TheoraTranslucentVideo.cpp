/*
 * Plays a colour and an alpha Theora part in step over the shared Theora video base. Open loads
 * both and refuses a pair of different sizes, starts both decoders, takes the duration from the
 * colour part alone, rewinds both to their first frames and uploads the combined frame. Each draw
 * decodes both up to the clock and converts the pair when either decoded a frame.
 */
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
    // Either failing leaves Open to clear both parts, including one that did load.
    if (!m_Color->Load(colorFileName) || !m_Alpha->Load(alphaFileName))
        return false;
    // A pair of different sizes could never be combined into one frame.
    if (m_Color->GetWidth() == m_Alpha->GetWidth() && m_Color->GetHeight() == m_Alpha->GetHeight())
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
    STheoraPicture color, alpha;
    // When either picture is missing or their sizes differ, the buffer keeps its last frame.
    if (!m_Color->TakePicture(color) || !m_Alpha->TakePicture(alpha) || color.width != alpha.width ||
        color.height != alpha.height)
        return;
    uint8_t* frame = FrameOf(color.width, color.height, 0);
    CYuvConverter::ConvertWithAlpha(frame, color.width, color.height, color.yStride, color.uvStride,
                                    color.uvStride, color.y, color.u, color.v, alpha.yStride, alpha.y);
}

bool CTheoraTranslucentVideo::DecodeToClock()
{
    // Decoding stops only when both parts have ended; a part that ended alone just decodes
    // nothing.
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
    // A seek to exactly the duration is ignored here, while the opaque video accepts it.
    if (!IsOpen() || ms >= GetDuration() || ms == GetPosition())
        return;
    if (ms < GetPosition())
    {
        m_Color->Restart();
        m_Alpha->Restart();
    }
    SetPosition(ms);
    // Lets DecodeUpTo try the data again; a part already fed to its end just sets the flag again.
    m_Color->ClearEnd();
    m_Alpha->ClearEnd();
    m_Color->DecodeUpTo(ms);
    m_Alpha->DecodeUpTo(ms);
    ConvertPair();
    UploadFrame();
}

} // namespace mv::graphics
