/*
 * Grows the caller's size with each line: width to the widest line, height to the truncated bottom
 * of the lowest band; values never shrink.
 */
#include "graphics/textwalk/WalkModuleTextSizeCalculator.h"

#include "core/Point.h"
#include "core/Scalar.h"

#include <algorithm>

namespace mv::graphics
{

bool CTextRender::WalkModuleTextSizeCalculator::OnLine(Params& params, uint32_t, int32_t y, int32_t,
                                                       int32_t width)
{
    m_Size->x = std::max(m_Size->x, width);
    m_Size->y = std::max(m_Size->y, core::TruncateToInt(float(y) + params.cellHeight));
    return true;
}

} // namespace mv::graphics
