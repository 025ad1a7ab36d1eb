#include "graphics/textwalk/WalkModuleCharPosCalculator.h"

#include "core/Rect.h"
#include "core/Scalar.h"
#include "graphics/Font.h"

namespace mv::graphics
{

bool CTextRender::WalkModuleCharPosCalculator::OnChar(Params& params, const CharInfo& info)
{
    // Every character passed is recorded, so a target without a glyph yields the next one placed.
    *m_CharRect = core::CRect(core::ClampToInt(int64_t(params.rect->x) + info.x),
                              core::ClampToInt(int64_t(params.rect->y) + info.y), info.glyph->m_Advance,
                              params.font->GetPixHeight());
    return info.index < m_Target;
}

} // namespace mv::graphics
