#pragma once

#include <list>

namespace mv::misc
{

// Walks a list from its first element; the list must outlive the cursor and keep the element under
// it meanwhile.
template <class T> class CListCursor
{
public:
    // A cursor without a list, at its end at once.
    CListCursor() = default;
    explicit CListCursor(const std::list<T>& items) : m_Items(&items), m_Position(items.begin()) {}

    bool AtEnd() const { return m_Items == nullptr || m_Position == m_Items->end(); }
    // Only valid while not at the end.
    const T& Current() const { return *m_Position; }
    CListCursor& Advance()
    {
        if (!AtEnd())
            ++m_Position;
        return *this;
    }

private:
    const std::list<T>* m_Items = nullptr;
    typename std::list<T>::const_iterator m_Position;
};

} // namespace mv::misc
