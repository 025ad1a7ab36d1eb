/*
 * Decodes ahead the colour stream, the alpha stream or both, as Reset's kind chose, then converts
 * the pair into the frame buffer; an abort request after either decode skips the rest.
 */
#include "graphics/video/DecodeTaskTranslucent.h"

#include "graphics/video/WebMStream.h"

namespace mv::graphics
{

bool CDecodeTaskTranslucent::Run(const mv::mt::CThreadPool::CWorker& worker)
{
    using mv::mt::CThreadPool;
    // KindBoth (0) passes both tests, so both streams decode.
    if (m_Kind != KindAlpha)
        m_ColorBlocks = m_Color.DecodeAhead();
    if (CThreadPool::IsAbortRequested(worker))
        return false;
    if (m_Kind != KindColor)
        m_AlphaBlocks = m_Alpha.DecodeAhead();
    if (CThreadPool::IsAbortRequested(worker))
        return false;
    m_Converted = CWebMStream::ConvertPair(m_Frame.get(), m_Color, m_Alpha);
    return false;
}

void CDecodeTaskTranslucent::Reset(EKind kind)
{
    m_Kind = kind;
    m_ColorBlocks = m_AlphaBlocks = 0;
    m_Converted = false;
}

} // namespace mv::graphics
