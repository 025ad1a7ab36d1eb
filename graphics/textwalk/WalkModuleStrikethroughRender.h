#pragma once

#include "graphics/TextRender.h"

namespace mv::graphics
{

// A line through the middle of the lower-case letters of each line of text, as long as the line.
class CTextRender::WalkModuleStrikethroughRender : public CTextRender::WalkModule
{
public:
    void Setup(CRenderer& renderer) { m_Renderer = &renderer; }

    bool OnLine(Params& params, uint32_t line, int32_t y, int32_t x, int32_t width) override;

private:
    CRenderer* m_Renderer = nullptr;
};

} // namespace mv::graphics
