/*
 * Hit-tests during a text walk. A character whose cell contains the point is taken and ends the
 * walk at once. Otherwise, in nearest mode, characters in the point's row band compete by
 * horizontal distance from their middle, and each closer one overwrites the caller's outputs.
 */
#include "graphics/textwalk/WalkModuleHitTester.h"

#include "core/Point.h"
#include "graphics/Font.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace mv::graphics
{

void CTextRender::WalkModuleHitTester::Setup(const core::CPoint* point, bool exact, int32_t* index,
                                             bool* leftHalf, bool* upperHalf)
{
    m_Point = point;
    m_Exact = exact;
    m_Index = index;
    m_LeftHalf = leftHalf;
    m_UpperHalf = upperHalf;
    // Reset for each walk; a nearest candidate is taken only when it is closer than this.
    m_BestDistance = kFarAway;
}

bool CTextRender::WalkModuleHitTester::OnChar(Params& params, const CharInfo& info)
{
    // In 64 bits: a damaged font may place characters at the ends of the 32-bit range.
    const int64_t px = m_Point->x;
    const int32_t py = m_Point->y;
    const int64_t advance = info.glyph->m_Advance;
    const float top = float(info.y);
    const float bottom = top + params.cellHeight;
    const bool inBand = float(py) >= top && float(py) <= bottom;
    if (inBand && px >= info.x && px <= info.x + advance)
    {
        Take(params, info);
        return false;
    }
    if (m_Exact || !inBand)
        return true;
    // Example: point x 25, glyph at x 10 with advance 20 gives middle 20 and distance 5; larger
    // gaps saturate at UINT32_MAX.
    const uint32_t distance = uint32_t(std::min<int64_t>(std::abs(px - (info.x + advance / 2)), UINT32_MAX));
    if (distance < m_BestDistance)
    {
        Take(params, info);
        m_BestDistance = distance;
    }
    return true;
}

void CTextRender::WalkModuleHitTester::Take(const Params& params, const CharInfo& info)
{
    *m_LeftHalf = m_Point->x < int64_t(info.x) + info.glyph->m_Advance / 2;
    *m_UpperHalf = float(info.y) + params.cellHeight / 2 > float(m_Point->y);
    *m_Index = int32_t(info.index);
}

} // namespace mv::graphics
