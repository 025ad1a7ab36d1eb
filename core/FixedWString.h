#pragma once

#include "core/StringBlock.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace mv::core
{

// The wide twin of CFixedStringOf: the same layout with UTF-16 characters (profile names, shown
// texts). Capacity counts character slots including the terminating zero.
template <int Capacity> class CFixedWStringOf
{
    static_assert(Capacity >= 2 && Capacity <= 0xFFFF);

public:
    static constexpr int kCapacity = Capacity;

    CFixedWStringOf()
    {
        static_assert(std::is_standard_layout_v<CFixedWStringOf> &&
                      std::is_trivially_copyable_v<CFixedWStringOf>);
        static_assert(offsetof(CFixedWStringOf, m_Chars) == CStringBlock::kHeaderBytes);
        static_assert(sizeof(CFixedWStringOf) == CStringBlock::kHeaderBytes + 2 * Capacity);
        CStringBlock::Init(this, Capacity, 2);
    }
    CFixedWStringOf(const char16_t* text) : CFixedWStringOf() { Assign(text); }

    int GetLength() const { return m_Length; }
    bool IsEmpty() const { return m_Length == 0; }
    const char16_t* CStr() const { return m_Chars; }

    // The character at `index`; zero outside the string.
    char16_t At(int index) const { return index >= 0 && index < m_Length ? m_Chars[index] : u'\0'; }
    // Replaces the character at `index` below the length; the length stays.
    bool SetAt(int index, char16_t c) { return CStringBlock::SetAt(this, index, c, 2); }

    void Clear() { CStringBlock::Clear(this, 2); }
    void Assign(const char16_t* text) { CStringBlock::Assign(this, text, 2); }
    // `count` characters that need not be zero-terminated.
    void AssignChars(const char16_t* chars, int count) { CStringBlock::AssignChars(this, chars, count, 2); }
    CFixedWStringOf& operator+=(const char16_t* text)
    {
        CStringBlock::AppendChars(this, text, 2);
        return *this;
    }
    uint16_t UpdateHash() const { return CStringBlock::UpdateHash(Block(), 2); }

    // Equal lengths, hashes and characters; as with the narrow names, only a value that is not const
    // caches its own hash, and the other side is never written.
    template <int Other> bool Equals(const CFixedWStringOf<Other>& other) const
    {
        return CStringBlock::EqualsReadOnly(this, &other, 2);
    }
    template <int Other> bool Equals(const CFixedWStringOf<Other>& other)
    {
        UpdateHash();
        return CStringBlock::EqualsReadOnly(this, &other, 2);
    }
    template <int Other> bool CompareEqual(const CFixedWStringOf<Other>& other) const { return Equals(other); }
    template <int Other> bool operator==(const CFixedWStringOf<Other>& other) const
    {
        return CStringBlock::EqualsReadOnly(this, &other, 2);
    }

    // The block in the fixed-string layout, for CStringBlock operations.
    void* Block() const { return const_cast<CFixedWStringOf*>(this); }

private:
    uint16_t m_Length;
    uint16_t m_Capacity;
    mutable uint16_t m_Hash;
    uint16_t m_Reserved;
    char16_t m_Chars[Capacity];
};

// The wide names have no default capacity: profile names take 15, cursor texts 28, device ids 124,
// start-up texts 256 and speech-bubble texts 512.
template <int Capacity> using CFixedWString = CFixedWStringOf<Capacity>;

} // namespace mv::core
