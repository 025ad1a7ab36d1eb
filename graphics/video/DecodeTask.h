#pragma once

#include "core/ThreadPool.h"

#include <cstdint>
#include <memory>

namespace mv::graphics
{

class CWebMStream;

// Decodes a WebM video's next frame ahead on a thread-pool worker and converts it into the video's
// frame buffer. The video queues it again itself after each frame; the pool never repeats it.
class CDecodeTask : public mv::mt::CThreadPool::CTask
{
public:
    CDecodeTask(CWebMStream& stream, const std::unique_ptr<uint8_t[]>& frame) : m_Stream(stream), m_Frame(frame) {}

    bool Run(const mv::mt::CThreadPool::CWorker& worker) override;

    // Before each enqueue.
    void Reset();
    // Read only after the task has been waited for.
    uint32_t GetBlocks() const { return m_Blocks; }
    bool IsConverted() const { return m_Converted; }

private:
    CWebMStream& m_Stream;
    const std::unique_ptr<uint8_t[]>& m_Frame;
    uint32_t m_Blocks = 0;
    bool m_Converted = false;
};

} // namespace mv::graphics
