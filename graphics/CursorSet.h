#pragma once

#include "graphics/CursorDescriptor.h"

#include <array>
#include <cstdint>

namespace mv::gui
{

// Up to 32 cursor descriptors in the order they were added. The game builds one with its own
// cursors and hands it to the cursor manager.
class CCursorSet
{
public:
    static constexpr int kCapacity = 32;

    CCursorSet();

    // The set becomes empty.
    void ResetLastIndex();
    // Every slot back to an empty descriptor (sprites released) and the set empty.
    void DestroyDescriptors();
    // Copies the descriptor into the next slot; false (and a log line) when the set is full.
    bool Add(const CCursorDescriptor& descriptor);
    int Count() const { return m_LastIndex + 1; }
    bool IsEmpty() const { return m_LastIndex == -1; }
    // 0 <= index < Count().
    CCursorDescriptor& At(int index) { return m_Descriptors[static_cast<size_t>(index)]; }
    const CCursorDescriptor& At(int index) const { return m_Descriptors[static_cast<size_t>(index)]; }
    // The first descriptor with the id, in set order; null when none has it.
    CCursorDescriptor* Find(int32_t id);

private:
    std::array<CCursorDescriptor, kCapacity> m_Descriptors;
    int32_t m_LastIndex = -1;
};

} // namespace mv::gui
