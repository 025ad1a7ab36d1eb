/*
 * An invisible, fully anchored child that times how long the pointer rests inside it, then asks
 * the top window to show or hide the text. The non-pass mouse move records the start time and last
 * point; the pass call handles leaving. A zero m_HoverStart means nothing is being timed.
 */
#include "gui/ToolTipHelperWidget.h"

#include "gui/GuiHost.h"
#include "gui/GuiMath.h"
#include "gui/WidgetHelpers.h"
#include "gui/Window.h"

namespace mv::gui
{

CToolTipHelperWidget::CToolTipHelperWidget()
    : CWidget(core::CFixedString("ToolTipHelperWidget"), 0, EVENT_MOUSE_MOVE)
{
    AddFlags(WIDGET_HIDDEN);
}

CToolTipHelperWidget::~CToolTipHelperWidget() = default;

void CToolTipHelperWidget::SetParent(CBaseWidget* parent)
{
    CWidget::SetParent(parent);
    SetAnchors(ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM);
}

bool CToolTipHelperWidget::OnMouseMove(const core::CPoint& point, uint32_t, bool pass)
{
    const core::CPointF size = GetSize();
    const bool inside = point.x >= 0 && point.y >= 0 && point.x < size.x && point.y < size.y;
    if (!pass)
    {
        if (inside)
        {
            if (m_HoverStart == 0)
                m_HoverStart = GetGuiHost().GetGameTime();
            m_LastPoint = point;
        }
        return false;
    }
    if (inside)
        return false;
    if (m_Shown)
    {
        if (auto* window = dynamic_cast<CWindow*>(GetGuiHost().GetTopWindow().get()))
            window->HideToolTip();
        m_Shown = false;
    }
    m_HoverStart = 0;
    return false;
}

void CToolTipHelperWidget::OnUpdate()
{
    if (m_HoverStart == 0 || m_Shown)
        return;
    // Strictly more: with a start at 1000, 1500 still waits and 1501 shows.
    if (GetGuiHost().GetGameTime() - m_HoverStart <= kDelayMs)
        return;
    const core::CPointF origin = GetAbsolutePosition(false);
    CBaseWindow* window = FindWindowOf(GetParent());
    const boost::intrusive_ptr<CBaseWindow> top = GetGuiHost().GetTopWindow();
    if (window != nullptr && window == top.get())
    {
        if (auto* templateWindow = dynamic_cast<CWindow*>(window))
        {
            const core::CPoint at(TruncToInt(origin.x) + m_LastPoint.x,
                                  TruncToInt(origin.y) + m_LastPoint.y + kOffsetBelow);
            templateWindow->ShowToolTip(at, m_Text.CStr());
        }
    }
    // Marked shown even when the window is not on top, so timing restarts only after the pointer
    // leaves.
    m_HoverStart = 0;
    m_Shown = true;
}

} // namespace mv::gui
