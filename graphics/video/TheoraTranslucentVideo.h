#pragma once

#include "graphics/video/TheoraVideo.h"

#include <memory>

namespace mv::graphics
{

// A pair of Ogg Theora videos of the same size: the colour video and an alpha video whose luma is the
// alpha of the frame. Both decode on the main thread when the pair is drawn or sought.
class CTheoraTranslucentVideo : public CTheoraVideo
{
public:
    CTheoraTranslucentVideo();
    ~CTheoraTranslucentVideo() override;

    bool Open(const char* colorFileName, const char* alphaFileName);
    void Seek(uint32_t ms) override;

private:
    bool LoadParts(const char* colorFileName, const char* alphaFileName);
    const CTheoraStreamPart& SizePart() const override;
    void ClearParts() override;
    bool DecodeToClock() override;
    void ConvertPair();

    std::unique_ptr<CTheoraStreamPart> m_Color;
    std::unique_ptr<CTheoraStreamPart> m_Alpha;
};

} // namespace mv::graphics
