#pragma once

#include <cstddef>
#include <vector>

namespace mv::misc
{

// Walks a vector from its start; the vector must outlive the cursor and keep its size meanwhile.
template <class T> class CVectorCursor
{
public:
    // A cursor without a vector, at its end at once.
    CVectorCursor() = default;
    explicit CVectorCursor(const std::vector<T>& items) : m_Items(&items) {}
    CVectorCursor(const CVectorCursor&) = default;
    CVectorCursor& operator=(const CVectorCursor&) = default;

    bool AtEnd() const { return m_Items == nullptr || m_Position >= m_Items->size(); }
    // Only valid while not at the end.
    const T& Current() const { return (*m_Items)[m_Position]; }
    CVectorCursor& Advance()
    {
        if (!AtEnd())
            ++m_Position;
        return *this;
    }
    // The cursor as it was, then one step on.
    CVectorCursor Next()
    {
        CVectorCursor before = *this;
        Advance();
        return before;
    }

private:
    const std::vector<T>* m_Items = nullptr;
    size_t m_Position = 0;
};

} // namespace mv::misc
