#pragma once

#include "graphics/TextRender.h"

namespace mv::graphics
{

// A line under each line of text, below its baseline.
class CTextRender::WalkModuleUnderlineRender : public CTextRender::WalkModule
{
public:
    void Setup(CRenderer& renderer) { m_Renderer = &renderer; }

    bool OnLine(Params& params, uint32_t line, int32_t y, int32_t x, int32_t width) override;

private:
    CRenderer* m_Renderer = nullptr;
};

} // namespace mv::graphics
