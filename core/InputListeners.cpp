/*
 * Keeps an ordered list of shared input listeners and fans out mouse presses, moves, releases and
 * per-frame updates to them, giving presses-only listeners just OnPress for each pressed point.
 */
#include "core/InputListeners.h"

#include <algorithm>

namespace mv::core
{

void CInputListeners::Add(const ListenerPtr& listener)
{
    // Null and already registered listeners are ignored, so the host notifier fires once per real
    // addition, after the listener is in the list.
    if (!listener || Contains(listener))
        return;
    m_Listeners.push_back(listener);
    if (m_HostNotifier)
        m_HostNotifier(listener->GetHostNotificationId(), false);
}

void CInputListeners::Remove(const ListenerPtr& listener)
{
    // Removes every equal pointer, which by Add's rule is at most one; an unregistered listener
    // changes nothing.
    std::erase(m_Listeners, listener);
}

bool CInputListeners::Contains(const ListenerPtr& listener) const
{
    return std::find(m_Listeners.begin(), m_Listeners.end(), listener) != m_Listeners.end();
}

void CInputListeners::RemoveIf(const std::function<bool(const ListenerPtr&)>& predicate)
{
    std::erase_if(m_Listeners, predicate);
}

// Each call walks a copy: a listener may add or remove listeners while it is told.
void CInputListeners::OnMouseDown(const std::vector<CPoint>& points, uint32_t)
{
    // The copy's shared pointers also keep a listener removed mid-dispatch alive; it still hears
    // the current points.
    const std::vector<ListenerPtr> listeners = m_Listeners;
    // Points outer, listeners inner: every listener hears one point before any hears the next. The
    // time argument is not used.
    for (const CPoint& point : points)
    {
        for (const ListenerPtr& listener : listeners)
        {
            if (listener->HearsPressesOnly())
                listener->OnPress();
            else
                listener->OnMouseDown(point.x, point.y);
        }
    }
}

void CInputListeners::OnMouseMove(const std::vector<CPoint>& points, uint32_t)
{
    const std::vector<ListenerPtr> listeners = m_Listeners;
    for (const CPoint& point : points)
    {
        for (const ListenerPtr& listener : listeners)
        {
            if (!listener->HearsPressesOnly())
                listener->OnMouseMove(point.x, point.y);
        }
    }
}

void CInputListeners::OnMouseUp(const std::vector<CPoint>& points, uint32_t)
{
    const std::vector<ListenerPtr> listeners = m_Listeners;
    for (const CPoint& point : points)
    {
        for (const ListenerPtr& listener : listeners)
        {
            if (!listener->HearsPressesOnly())
                listener->OnMouseUp(point.x, point.y);
        }
    }
}

void CInputListeners::Update()
{
    const std::vector<ListenerPtr> listeners = m_Listeners;
    for (const ListenerPtr& listener : listeners)
    {
        if (!listener->HearsPressesOnly())
            listener->Update();
    }
}

} // namespace mv::core
