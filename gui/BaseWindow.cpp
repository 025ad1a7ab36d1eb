/*
 * Acts as a root of a widget tree that owns keyboard focus and at most one popup window. While a
 * popup is set, it takes every key and pointer event ahead of this window's own children; pointer
 * points are first moved into the popup's space. Otherwise keys go to the focused widget and then
 * to the base routing, and pointer events use the base hit-test and broadcast routing. Each frame,
 * OnUpdate drops stale focus, closes a popup flagged closed and steps the popup. A popup's m_Owner
 * points back at the window showing it and is cleared whenever that link ends.
 */
#include "gui/BaseWindow.h"

#include "gui/Widget.h"

namespace mv::gui
{

CBaseWindow::CBaseWindow(const core::CFixedString& name) : CBaseWidget(name) {}

CBaseWindow::~CBaseWindow()
{
    // Clears the popup's back-pointer so that it never keeps pointing at this destroyed window.
    if (m_Popup && m_Popup->m_Owner == this)
        m_Popup->m_Owner = nullptr;
    m_Popup.reset();
}

core::CPointF CBaseWindow::GetAbsolutePosition(bool toScreen) const
{
    // Inside its own window a window is the origin.
    if (!toScreen)
        return core::CPointF();
    // A popup is placed relative to its owner: an owner at (100, 50) on screen and a popup at (10,
    // 20) give (110, 70).
    const core::CPointF base = m_Owner != nullptr ? m_Owner->GetAbsolutePosition(true) : core::CPointF();
    return base + GetPosition();
}

// --- Focus ---

void CBaseWindow::SetFocusedWidget(CWidget* widget)
{
    // Setting the current widget again sends no notifications.
    if (m_Focused.get() == widget)
        return;
    // Held until the end: SetFocused of the old widget may drop the last other reference.
    const WidgetPtr old = m_Focused;
    // A blocked widget gets no SetFocused call, but it is still stored as the focused widget.
    if (old && !old->IsInputBlocked())
        old->SetFocused(false);
    if (widget != nullptr && !widget->IsInputBlocked())
        widget->SetFocused(true);
    m_Focused = widget;
}

bool CBaseWindow::IsInThisWindow(const CWidget* widget) const
{
    const CBaseWidget* parent = widget->GetParent();
    // Walks up through CWidget parents; a parent that is not a CWidget, such as another window,
    // ends the walk with false.
    while (parent != nullptr && parent != this)
    {
        const CWidget* link = dynamic_cast<const CWidget*>(parent);
        parent = link != nullptr ? link->GetParent() : nullptr;
    }
    return parent == this;
}

CWidget* CBaseWindow::GetFocusedWidget()
{
    // Calling this can clear the focus as a side effect, so it is also called for that side effect
    // alone in OnUpdate.
    if (!m_Focused)
        return nullptr;
    // A focused widget that was closed, purged or detached must not get keys any more.
    if ((m_Focused->GetFlags() & WIDGET_CLOSED) != 0 || !IsInThisWindow(m_Focused.get()))
        SetFocusedWidget(nullptr);
    return m_Focused.get();
}

// --- Keys ---

template <class Call> bool CBaseWindow::ToPopup(Call call)
{
    // The copy keeps the popup alive even if the handler replaces or closes it.
    const WindowPtr popup = m_Popup;
    if (!popup->IsInputBlocked())
        call(*popup);
    // The event counts as taken even when the popup is blocked, so nothing under a popup ever gets
    // input.
    return true;
}

bool CBaseWindow::OnChar(uint16_t character, uint32_t modifiers, uint32_t extra, bool pass)
{
    if (m_Popup)
        return ToPopup([&](CBaseWindow& popup) { popup.OnChar(character, modifiers, extra, pass); });
    bool handled = false;
    if (const WidgetPtr focused = GetFocusedWidget(); focused && !focused->IsInputBlocked())
        handled = focused->OnChar(character, modifiers, extra, pass);
    // The base handler is the left operand, so it runs even when the focused widget already took
    // the key.
    return CBaseWidget::OnChar(character, modifiers, extra, pass) || handled;
}

bool CBaseWindow::OnKeyDown(uint32_t keyCode, uint32_t modifiers, uint32_t extra, bool pass)
{
    if (m_Popup)
        return ToPopup([&](CBaseWindow& popup) { popup.OnKeyDown(keyCode, modifiers, extra, pass); });
    bool handled = false;
    if (const WidgetPtr focused = GetFocusedWidget(); focused && !focused->IsInputBlocked())
        handled = focused->OnKeyDown(keyCode, modifiers, extra, pass);
    return CBaseWidget::OnKeyDown(keyCode, modifiers, extra, pass) || handled;
}

bool CBaseWindow::OnKeyUp(uint32_t keyCode, uint32_t modifiers, uint32_t extra, bool pass)
{
    if (m_Popup)
        return ToPopup([&](CBaseWindow& popup) { popup.OnKeyUp(keyCode, modifiers, extra, pass); });
    bool handled = false;
    if (const WidgetPtr focused = GetFocusedWidget(); focused && !focused->IsInputBlocked())
        handled = focused->OnKeyUp(keyCode, modifiers, extra, pass);
    return CBaseWidget::OnKeyUp(keyCode, modifiers, extra, pass) || handled;
}

// --- Pointer ---

template <class Call> bool CBaseWindow::ToPopupAt(const core::CPoint& point, Call call)
{
    return ToPopup(
        [&](CBaseWindow& popup)
        {
            core::CPoint local;
            // The point arrives in this window's space and is moved into the popup's space,
            // rounded to whole units.
            popup.ToLocal(local, point);
            call(popup, local);
        });
}

bool CBaseWindow::OnMouseMove(const core::CPoint& point, uint32_t modifiers, bool pass)
{
    // Each pointer slot below follows the same pattern: popup first, otherwise the base routing.
    if (m_Popup)
        return ToPopupAt(point,
                         [&](CBaseWindow& w, const core::CPoint& p) { w.OnMouseMove(p, modifiers, pass); });
    return RouteMouseMove(point, modifiers, pass);
}

bool CBaseWindow::OnMouseDown(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass)
{
    if (m_Popup)
        return ToPopupAt(point, [&](CBaseWindow& w, const core::CPoint& p)
                         { w.OnMouseDown(p, button, modifiers, pass); });
    return RouteMouseDown(point, button, modifiers, pass);
}

bool CBaseWindow::OnMouseUp(const core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass)
{
    if (m_Popup)
        return ToPopupAt(point, [&](CBaseWindow& w, const core::CPoint& p)
                         { w.OnMouseUp(p, button, modifiers, pass); });
    return RouteMouseUp(point, button, modifiers, pass);
}

bool CBaseWindow::OnDoubleClick(const core::CPoint& point, uint32_t modifiers, bool pass)
{
    if (m_Popup)
        return ToPopupAt(point,
                         [&](CBaseWindow& w, const core::CPoint& p) { w.OnDoubleClick(p, modifiers, pass); });
    return RouteDoubleClick(point, modifiers, pass);
}

bool CBaseWindow::OnMouseWheel(const core::CPoint& point, int32_t notches, uint32_t modifiers, bool pass)
{
    if (m_Popup)
        return ToPopupAt(point, [&](CBaseWindow& w, const core::CPoint& p)
                         { w.OnMouseWheel(p, notches, modifiers, pass); });
    return RouteMouseWheel(point, notches, modifiers, pass);
}

bool CBaseWindow::OnAuxEvent20(const core::CPoint& point, bool pass)
{
    if (m_Popup)
        return ToPopupAt(point, [&](CBaseWindow& w, const core::CPoint& p) { w.OnAuxEvent20(p, pass); });
    return RouteAuxEvent20(point, pass);
}

bool CBaseWindow::OnAuxEvent21(const core::CPoint& point, bool pass)
{
    if (m_Popup)
        return ToPopupAt(point, [&](CBaseWindow& w, const core::CPoint& p) { w.OnAuxEvent21(p, pass); });
    return RouteAuxEvent21(point, pass);
}

bool CBaseWindow::OnAuxEvent22(const core::CPoint& point, uint32_t value, bool pass)
{
    if (m_Popup)
        return ToPopupAt(point,
                         [&](CBaseWindow& w, const core::CPoint& p) { w.OnAuxEvent22(p, value, pass); });
    return RouteAuxEvent22(point, value, pass);
}

bool CBaseWindow::OnAuxEvent23(const core::CPoint& point, uint32_t value, bool pass)
{
    if (m_Popup)
        return ToPopupAt(point,
                         [&](CBaseWindow& w, const core::CPoint& p) { w.OnAuxEvent23(p, value, pass); });
    return RouteAuxEvent23(point, value, pass);
}

bool CBaseWindow::OnAuxEvent24(const core::CPoint& point, float a, float b, uint32_t value, bool pass)
{
    if (m_Popup)
        return ToPopupAt(point, [&](CBaseWindow& w, const core::CPoint& p)
                         { w.OnAuxEvent24(p, a, b, value, pass); });
    return RouteAuxEvent24(point, a, b, value, pass);
}

bool CBaseWindow::OnAuxEvent25(const core::CPoint& point, float a, float b, uint32_t value, bool pass)
{
    if (m_Popup)
        return ToPopupAt(point, [&](CBaseWindow& w, const core::CPoint& p)
                         { w.OnAuxEvent25(p, a, b, value, pass); });
    return RouteAuxEvent25(point, a, b, value, pass);
}

bool CBaseWindow::OnAuxEvent26(const core::CPoint& point, float a, uint32_t value, bool pass)
{
    if (m_Popup)
        return ToPopupAt(point,
                         [&](CBaseWindow& w, const core::CPoint& p) { w.OnAuxEvent26(p, a, value, pass); });
    return RouteAuxEvent26(point, a, value, pass);
}

// --- Frame ---

void CBaseWindow::Render(graphics::CRenderer* renderer)
{
    // A hidden window still draws its popup.
    if ((GetFlags() & WIDGET_HIDDEN) == 0)
        CBaseWidget::Render(renderer);
    if (const WindowPtr popup = m_Popup)
    {
        // Draws whatever belongs between this window and its popup before the popup itself.
        RenderUnderPopup(renderer);
        // RenderChild applies the popup's position, transform, colour and clip.
        popup->RenderChild(renderer);
    }
}

void CBaseWindow::OnUpdate()
{
    CBaseWidget::OnUpdate();
    // The result is ignored; the call only drops a focus that is closed or no longer in this
    // window.
    GetFocusedWidget();
    // OnClose can refuse, in which case the popup stays and is still updated below.
    if (m_Popup && (m_Popup->GetFlags() & WIDGET_CLOSED) != 0)
        ClosePopup();
    // The copy keeps the popup alive if its own Update replaces or closes it.
    if (const WindowPtr popup = m_Popup)
        popup->Update();
}

// --- Popups ---

void CBaseWindow::ShowPopup(const WindowPtr& popup)
{
    // An empty pointer leaves the current popup in place.
    if (!popup)
        return;
    if (const WindowPtr old = m_Popup)
    {
        // The old popup's OnClose result is ignored, so showing a new popup cannot be refused;
        // showing the current popup again closes and reopens it.
        old->OnClose();
        if (old->m_Owner == this)
            old->m_Owner = nullptr;
        m_Popup.reset();
    }
    m_Popup = popup;
    popup->m_Owner = this;
    popup->OnOpen();
}

void CBaseWindow::ClosePopup()
{
    const WindowPtr popup = m_Popup;
    // A false result from OnClose keeps the popup shown.
    if (!popup || !popup->OnClose())
        return;
    // OnClose may have shown another popup already; only this one leaves.
    if (m_Popup == popup)
        m_Popup.reset();
    if (popup->m_Owner == this)
        popup->m_Owner = nullptr;
}

// Default hook called after this window becomes a popup and gets its owner.
void CBaseWindow::OnOpen() {}

// By default a popup agrees to close.
bool CBaseWindow::OnClose()
{
    return true;
}

} // namespace mv::gui
