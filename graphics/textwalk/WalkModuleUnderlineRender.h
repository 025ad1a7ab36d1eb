#pragma once

#include "graphics/textwalk/WalkModuleRuleRender.h"

namespace mv::graphics
{

// A line under each line of text, below its baseline.
class CTextRender::WalkModuleUnderlineRender : public CTextRender::WalkModuleRuleRender
{
protected:
    int GetRow(const CFont& font) const override;
};

} // namespace mv::graphics
