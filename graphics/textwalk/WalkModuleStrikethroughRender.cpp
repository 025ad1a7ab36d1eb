/*
 * Puts the rule at the font's strikethrough row for the shared rule drawing.
 */
#include "graphics/textwalk/WalkModuleStrikethroughRender.h"

#include "graphics/Font.h"

namespace mv::graphics
{

int CTextRender::WalkModuleStrikethroughRender::GetRow(const CFont& font) const
{
    return font.GetStrikethroughRow();
}

} // namespace mv::graphics
