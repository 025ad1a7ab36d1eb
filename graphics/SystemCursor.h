#pragma once

#include "core/FixedWString.h"

#include <cstdint>

namespace mv::gui
{

// The operating system's cursor a descriptor asks for while the game draws no cursor of its own: a
// Windows cursor id and, optionally, a cursor file name, which the host prefers when it is set.
class CSystemCursor
{
public:
    using FileName = core::CFixedWStringOf<28>;

    static constexpr uint32_t kArrow = 32512; // IDC_ARROW

    CSystemCursor() = default;
    explicit CSystemCursor(uint32_t id, const char16_t* fileName = u"");
    CSystemCursor(const CSystemCursor& other) = default;
    CSystemCursor& operator=(const CSystemCursor& other);

    // Takes the whole name buffer (length, capacity, hash and characters) of another cursor.
    void CopyFileName(const FileName& fileName);

    uint32_t GetId() const { return m_Id; }
    const FileName& GetFileName() const { return m_FileName; }

private:
    uint32_t m_Id = kArrow;
    FileName m_FileName;
};

} // namespace mv::gui
