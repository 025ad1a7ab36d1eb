#pragma once

#include "graphics/TextRender.h"

namespace mv::graphics
{

// Finds the rectangle of one character; stops the walk there.
class CTextRender::WalkModuleCharPosCalculator : public CTextRender::WalkModule
{
public:
    void Setup(core::CRect* charRect, uint32_t target)
    {
        m_CharRect = charRect;
        m_Target = target;
    }

    bool OnChar(Params& params, const CharInfo& info) override;

private:
    core::CRect* m_CharRect = nullptr;
    uint32_t m_Target = 0;
};

} // namespace mv::graphics
