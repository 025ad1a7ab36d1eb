#pragma once

#include "core/RectF.h"
#include "graphics/TextRender.h"

namespace mv::graphics
{

// Fills one band per line and per run of selected characters, behind the glyphs.
class CTextRender::WalkModuleSelectionRender : public CTextRender::WalkModule
{
public:
    void Setup(CRenderer& renderer) { m_Renderer = &renderer; }

    bool OnBegin(Params& params) override;
    bool OnLine(Params& params, uint32_t line, int32_t y, int32_t x, int32_t width) override;
    bool OnChar(Params& params, const CharInfo& info) override;
    bool OnEnd(Params& params) override;

private:
    void CloseBand(const Params& params);

    CRenderer* m_Renderer = nullptr;
    bool m_Open = false;
    core::CRectF m_Band;
};

} // namespace mv::graphics
