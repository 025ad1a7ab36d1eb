/*
 * Draws one horizontal rule per line, from the line's left edge across its width, at the row
 * GetRow picks below the line top; without a text colour a default-constructed colour is used.
 */
#include "graphics/textwalk/WalkModuleRuleRender.h"

#include "core/Color.h"
#include "core/PointF.h"
#include "core/Rect.h"
#include "graphics/Font.h"
#include "graphics/Renderer.h"

namespace mv::graphics
{

bool CTextRender::WalkModuleRuleRender::OnLine(Params& params, uint32_t, int32_t y, int32_t x, int32_t width)
{
    const float left = float(params.rect->x) + float(x);
    const float lineY = float(params.rect->y) + float(y) + float(GetRow(*params.font));
    const core::CColor colour = params.textColour ? *params.textColour : core::CColor();
    m_Renderer->DrawLine(core::CPointF(left, lineY), core::CPointF(left + float(width), lineY), colour);
    return true;
}

} // namespace mv::graphics
