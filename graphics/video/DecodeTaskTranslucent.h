#pragma once

#include "core/ThreadPool.h"

#include <cstdint>
#include <memory>

namespace mv::graphics
{

class CWebMStream;

// The decode task of a translucent WebM video: decodes ahead the colour stream, the alpha stream or
// both (whichever next frame comes first) and converts the pair into the frame buffer.
class CDecodeTaskTranslucent : public mv::mt::CThreadPool::CTask
{
public:
    enum EKind : uint32_t
    {
        KindBoth = 0,
        KindColor = 1,
        KindAlpha = 2
    };

    CDecodeTaskTranslucent(CWebMStream& color, CWebMStream& alpha, const std::unique_ptr<uint8_t[]>& frame)
        : m_Color(color), m_Alpha(alpha), m_Frame(frame)
    {
    }

    bool Run(const mv::mt::CThreadPool::CWorker& worker) override;

    // Before each enqueue.
    void Reset(EKind kind);
    // Read only after the task has been waited for.
    uint32_t GetColorBlocks() const { return m_ColorBlocks; }
    uint32_t GetAlphaBlocks() const { return m_AlphaBlocks; }
    bool IsConverted() const { return m_Converted; }

private:
    CWebMStream& m_Color;
    CWebMStream& m_Alpha;
    const std::unique_ptr<uint8_t[]>& m_Frame;
    EKind m_Kind = KindBoth;
    uint32_t m_ColorBlocks = 0;
    uint32_t m_AlphaBlocks = 0;
    bool m_Converted = false;
};

} // namespace mv::graphics
