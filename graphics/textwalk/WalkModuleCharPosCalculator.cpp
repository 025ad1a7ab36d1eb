#include "graphics/textwalk/WalkModuleCharPosCalculator.h"

#include "core/Rect.h"
#include "core/Scalar.h"
#include "graphics/Font.h"

namespace mv::graphics
{

bool CTextRender::WalkModuleCharPosCalculator::OnChar(Params& params, const CharInfo& info)
{
    // Every character passed is recorded, so a target without a glyph yields the next one placed.
    // Callers take the far edges as x + width and y + height: a damaged font may place a character at
    // the end of the int range, where the rectangle keeps its corner and shrinks to stay inside it.
    const int32_t x = core::ClampToInt(int64_t(params.rect->x) + info.x);
    const int32_t y = core::ClampToInt(int64_t(params.rect->y) + info.y);
    const int32_t right = core::ClampToInt(int64_t(x) + info.glyph->m_Advance);
    const int32_t bottom = core::ClampToInt(int64_t(y) + params.font->GetPixHeight());
    *m_CharRect = core::CRect(x, y, int32_t(int64_t(right) - x), int32_t(int64_t(bottom) - y));
    return info.index < m_Target;
}

} // namespace mv::graphics
