#pragma once

#include "graphics/video/TheoraVideo.h"

#include <memory>

namespace mv::graphics
{

// An Ogg Theora video. Decoding happens on the main thread when the video is drawn or sought: the
// position advances in Update, and Draw decodes every packet up to it and shows only the last.
class CTheoraOpaqueVideo : public CTheoraVideo
{
public:
    CTheoraOpaqueVideo();
    ~CTheoraOpaqueVideo() override;

    bool Open(const char* fileName);
    void Seek(uint32_t ms) override;

private:
    const CTheoraStreamPart& SizePart() const override;
    void ClearParts() override;
    bool DecodeToClock() override;
    void ConvertFrame();

    std::unique_ptr<CTheoraStreamPart> m_Part;
};

} // namespace mv::graphics
