#include "graphics/textwalk/WalkModuleStrikethroughRender.h"

#include "core/Color.h"
#include "core/PointF.h"
#include "core/Rect.h"
#include "graphics/Font.h"
#include "graphics/Renderer.h"

namespace mv::graphics
{

namespace
{
// The line reaches this far past the line's width.
constexpr int32_t kOvershoot = 30;
} // namespace

bool CTextRender::WalkModuleStrikethroughRender::OnLine(Params& params, uint32_t, int32_t y, int32_t x,
                                                        int32_t width)
{
    const int32_t baseline = params.font->GetBaseline();
    const float left = float(params.rect->x + x);
    const float lineY = float(params.rect->y + y + baseline + baseline / 3);
    const core::CColor colour = params.textColour ? *params.textColour : core::CColor();
    m_Renderer->DrawLine(core::CPointF(left, lineY), core::CPointF(left + float(width + kOvershoot), lineY),
                         colour);
    return true;
}

} // namespace mv::graphics
