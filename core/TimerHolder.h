#pragma once

namespace mv::core
{

class CTimer;

// Owns one clock of the time system (or none) and destroys it when released. A copy holds a clone of
// the source's clock in the same group, so copied sprites, sounds and particle systems keep their
// own time.
class CTimerHolder
{
public:
    CTimerHolder() = default;
    explicit CTimerHolder(CTimer* timer) : m_Timer(timer) {}
    CTimerHolder(const CTimerHolder& other);
    CTimerHolder(CTimerHolder&& other) noexcept;
    // Releases the held clock first, then holds a clone of the source's.
    CTimerHolder& operator=(const CTimerHolder& other);
    CTimerHolder& operator=(CTimerHolder&& other) noexcept;
    ~CTimerHolder();

    // Destroys the held clock (when any) and holds the given one.
    void Reset(CTimer* timer);
    void Release() { Reset(nullptr); }

    CTimer* Get() const { return m_Timer; }
    CTimer* operator->() const { return m_Timer; }
    explicit operator bool() const { return m_Timer != nullptr; }

private:
    CTimer* m_Timer = nullptr;
};

} // namespace mv::core
