#pragma once

#include "graphics/TextRender.h"

namespace mv::graphics
{

// The widest line and the bottom of the last line's band.
class CTextRender::WalkModuleTextSizeCalculator : public CTextRender::WalkModule
{
public:
    void Setup(core::CPoint* size) { m_Size = size; }

    bool OnLine(Params& params, uint32_t line, int32_t y, int32_t x, int32_t width) override;

private:
    core::CPoint* m_Size = nullptr;
};

} // namespace mv::graphics
