#pragma once

#include "graphics/TextRender.h"

namespace mv::graphics
{

// A line as long as each line of text, drawn in the text's colour at a row of the font that the
// kind of rule chooses.
class CTextRender::WalkModuleRuleRender : public CTextRender::WalkModule
{
public:
    void Setup(CRenderer& renderer) { m_Renderer = &renderer; }

    bool OnLine(Params& params, uint32_t line, int32_t y, int32_t x, int32_t width) override;

protected:
    // The rule's row below the top of a line of text.
    virtual int GetRow(const CFont& font) const = 0;

private:
    CRenderer* m_Renderer = nullptr;
};

} // namespace mv::graphics
