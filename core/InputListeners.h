#pragma once

#include "core/Point.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace mv::core
{

// Something outside the widget tree that watches raw mouse input and is stepped once per frame.
// Points are in design units.
class CInputListener
{
public:
    // Listeners of these kinds hear only presses (as OnPress), nothing of moves, releases or frames.
    static constexpr uint32_t KIND_PRESS_FIRST = 3;
    static constexpr uint32_t KIND_PRESS_LAST = 5;

    CInputListener(uint32_t kind, uint32_t hostNotificationId)
        : m_Kind(kind), m_HostNotificationId(hostNotificationId)
    {
    }
    virtual ~CInputListener() = default;

    virtual void OnMouseDown(int x, int y) = 0;
    virtual void OnMouseMove(int x, int y) = 0;
    virtual void OnMouseUp(int x, int y) = 0;
    virtual void Update() = 0;
    virtual void OnPress() = 0;

    uint32_t GetKind() const { return m_Kind; }
    uint32_t GetHostNotificationId() const { return m_HostNotificationId; }
    bool HearsPressesOnly() const { return m_Kind >= KIND_PRESS_FIRST && m_Kind <= KIND_PRESS_LAST; }

private:
    uint32_t m_Kind;
    uint32_t m_HostNotificationId;
};

// The registry of input listeners that the input router owns and tells about every mouse move,
// press and release before the widgets hear of it. Listeners stay in the order they were added,
// each at most once. Main thread only.
class CInputListeners
{
public:
    using ListenerPtr = std::shared_ptr<CInputListener>;
    // Told (notification id, false) when a listener is added; the application installs it.
    using HostNotifier = std::function<void(uint32_t notificationId, bool flag)>;

    void SetHostNotifier(HostNotifier notifier) { m_HostNotifier = std::move(notifier); }

    void Add(const ListenerPtr& listener);
    void Remove(const ListenerPtr& listener);
    bool Contains(const ListenerPtr& listener) const;
    void RemoveIf(const std::function<bool(const ListenerPtr&)>& predicate);
    size_t GetCount() const { return m_Listeners.size(); }

    // Each point goes to every listener in order; `time` is the message time in milliseconds.
    void OnMouseDown(const std::vector<CPoint>& points, uint32_t time);
    void OnMouseMove(const std::vector<CPoint>& points, uint32_t time);
    void OnMouseUp(const std::vector<CPoint>& points, uint32_t time);
    void Update();

private:
    std::vector<ListenerPtr> m_Listeners;
    HostNotifier m_HostNotifier;
};

} // namespace mv::core
