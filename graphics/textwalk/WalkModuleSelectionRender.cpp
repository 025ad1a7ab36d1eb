/*
 * Highlights the selection during a walk: consecutive selected characters grow one open band,
 * which is filled when an unselected character, a new line or the walk's end closes it.
 */
#include "graphics/textwalk/WalkModuleSelectionRender.h"

#include "core/Color.h"
#include "core/Quad.h"
#include "core/Rect.h"
#include "graphics/Font.h"
#include "graphics/Renderer.h"

namespace mv::graphics
{

bool CTextRender::WalkModuleSelectionRender::OnBegin(Params&)
{
    m_Open = false;
    return true;
}

bool CTextRender::WalkModuleSelectionRender::OnLine(Params& params, uint32_t, int32_t, int32_t, int32_t)
{
    CloseBand(params);
    return true;
}

bool CTextRender::WalkModuleSelectionRender::OnChar(Params& params, const CharInfo& info)
{
    const int64_t index = info.index;
    if (index < params.selectionStart || index > params.selectionEnd)
    {
        CloseBand(params);
        return true;
    }
    const float left = float(int64_t(params.rect->x) + info.x);
    const float right = left + float(info.glyph->m_Advance);
    if (m_Open)
    {
        // The band stretches to this glyph's right edge and keeps the first glyph's top and
        // height.
        m_Band.width = right - m_Band.x;
        return true;
    }
    m_Band = core::CRectF(left, float(int64_t(params.rect->y) + info.y), right - left, params.cellHeight);
    m_Open = true;
    return true;
}

bool CTextRender::WalkModuleSelectionRender::OnEnd(Params& params)
{
    CloseBand(params);
    return true;
}

void CTextRender::WalkModuleSelectionRender::CloseBand(const Params& params)
{
    if (!m_Open)
        return;
    m_Open = false;
    // Without a selection colour the band is closed without being drawn.
    if (params.selectionColour)
        m_Renderer->FillQuad(core::CQuad(m_Band), *params.selectionColour);
}

} // namespace mv::graphics
