/*
 * Decodes ahead on a pool worker, then converts the frame; after Reset, an abort between the two
 * steps leaves m_Converted false.
 */
#include "graphics/video/DecodeTask.h"

#include "graphics/video/WebMStream.h"

namespace mv::graphics
{

bool CDecodeTask::Run(const mv::mt::CThreadPool::CWorker& worker)
{
    m_Blocks = m_Stream.DecodeAhead();
    if (mv::mt::CThreadPool::IsAbortRequested(worker))
        return false;
    m_Converted = m_Stream.ConvertImage(m_Frame.get());
    return false;
}

void CDecodeTask::Reset()
{
    m_Blocks = 0;
    m_Converted = false;
}

} // namespace mv::graphics
