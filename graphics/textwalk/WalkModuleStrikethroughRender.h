#pragma once

#include "graphics/textwalk/WalkModuleRuleRender.h"

namespace mv::graphics
{

// A line through the middle of the lower-case letters of each line of text, as long as the line.
class CTextRender::WalkModuleStrikethroughRender : public CTextRender::WalkModuleRuleRender
{
protected:
    int GetRow(const CFont& font) const override;
};

} // namespace mv::graphics
