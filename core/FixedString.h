#pragma once

#include "core/StringBlock.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace mv::core
{

// A narrow (UTF-8) name of fixed capacity that lives in place inside its owner: the fixed-string
// layout of CStringBlock, so records holding names copy byte by byte and go unchanged into packs
// and dumps. Capacity counts character slots including the terminating zero. The hash is a cache,
// filled in by comparisons of values that are not const.
template <int Capacity> class CFixedStringOf
{
    static_assert(Capacity >= 2 && Capacity <= 0xFFFF);

public:
    static constexpr int kCapacity = Capacity;

    CFixedStringOf()
    {
        static_assert(std::is_standard_layout_v<CFixedStringOf> &&
                      std::is_trivially_copyable_v<CFixedStringOf>);
        static_assert(offsetof(CFixedStringOf, m_Chars) == CStringBlock::kHeaderBytes);
        static_assert(sizeof(CFixedStringOf) == CStringBlock::kHeaderBytes + Capacity);
        CStringBlock::Init(this, Capacity, 1);
    }
    CFixedStringOf(const char* text) : CFixedStringOf() { CStringBlock::Assign(this, text, 1); }
    // `count` characters that need not be zero-terminated.
    CFixedStringOf(const char* chars, int count) : CFixedStringOf()
    {
        CStringBlock::AssignChars(this, chars, count, 1);
    }

    CFixedStringOf& operator=(const char* text)
    {
        CStringBlock::Assign(this, text, 1);
        return *this;
    }

    int GetLength() const { return m_Length; }
    bool IsEmpty() const { return m_Length == 0; }
    const char* CStr() const { return m_Chars; }
    void Clear() { CStringBlock::Clear(this, 1); }
    uint16_t UpdateHash() const { return CStringBlock::UpdateHash(Block(), 1); }

    CFixedStringOf& operator+=(const char* text)
    {
        CStringBlock::AppendChars(this, text, 1);
        return *this;
    }
    template <int Other> CFixedStringOf& operator+=(const CFixedStringOf<Other>& other)
    {
        CStringBlock::AppendBlock(this, &other, 1);
        return *this;
    }
    CFixedStringOf operator+(const char* text) const
    {
        CFixedStringOf result(*this);
        result += text;
        return result;
    }
    template <int Other> CFixedStringOf operator+(const CFixedStringOf<Other>& other) const
    {
        CFixedStringOf result(*this);
        result += other;
        return result;
    }

    // -1, 0 or 1 in unsigned character order.
    int Compare(const char* text) const { return CStringBlock::Compare(this, text, 1); }
    template <int Other> int Compare(const CFixedStringOf<Other>& other) const
    {
        return CStringBlock::CompareBlock(this, &other, 1);
    }
    bool operator==(const char* text) const { return Compare(text) == 0; }

    // Equal lengths, hashes and characters. A name reached through const (perhaps a record of a
    // dump mapped read-only) is never written, nor is either side of ==: a missing hash is computed
    // for the comparison only. Equals on a name that is not const caches its own hash.
    template <int Other> bool Equals(const CFixedStringOf<Other>& other) const
    {
        return CStringBlock::EqualsReadOnly(this, &other, 1);
    }
    template <int Other> bool Equals(const CFixedStringOf<Other>& other)
    {
        UpdateHash();
        return CStringBlock::EqualsReadOnly(this, &other, 1);
    }
    // Never writes either side.
    template <int Other> bool operator==(const CFixedStringOf<Other>& other) const
    {
        return CStringBlock::EqualsReadOnly(this, &other, 1);
    }
    template <int Other> bool operator<(const CFixedStringOf<Other>& other) const
    {
        return Compare(other) < 0;
    }
    template <int Other> bool operator<=(const CFixedStringOf<Other>& other) const
    {
        return Compare(other) < 1;
    }
    template <int Other> bool operator>(const CFixedStringOf<Other>& other) const
    {
        return Compare(other) > 0;
    }

    // Index of the first occurrence of `text` at or after `start`, or -1.
    int Find(const char* text, int start = 0) const { return CStringBlock::Find(this, text, start, 1); }
    int FindChars(const char* text, int start = 0) const { return Find(text, start); }

    // The block in the fixed-string layout, for CStringBlock operations.
    void* Block() const { return const_cast<CFixedStringOf*>(this); }

private:
    uint16_t m_Length;
    uint16_t m_Capacity;
    mutable uint16_t m_Hash;
    uint16_t m_Reserved;
    char m_Chars[Capacity];
};

// The default capacity: names of widgets, scene objects, clips, sounds, textures and settings.
using CFixedString = CFixedStringOf<88>;
// The other capacities in use: time-group names, clip-library names, pack directory entries, and
// texture, sound-definition and declaration names.
using CFixedString24 = CFixedStringOf<24>;
using CFixedString56 = CFixedStringOf<56>;
using CFixedString112 = CFixedStringOf<112>;
using CFixedString120 = CFixedStringOf<120>;

template <int Capacity> bool AtomNotEqual(const CFixedStringOf<Capacity>& text, const char* other)
{
    return text.Compare(other) != 0;
}

} // namespace mv::core
