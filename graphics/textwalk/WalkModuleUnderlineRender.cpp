/*
 * Puts the rule at the font's underline row for the shared rule drawing.
 */
#include "graphics/textwalk/WalkModuleUnderlineRender.h"

#include "graphics/Font.h"

namespace mv::graphics
{

int CTextRender::WalkModuleUnderlineRender::GetRow(const CFont& font) const
{
    return font.GetUnderlineRow();
}

} // namespace mv::graphics
