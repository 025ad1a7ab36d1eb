#pragma once

#include "core/FixedString.h"

namespace mv::core
{

// One-word handle of a narrow text interned in CStringPool (widget ids, settings and declaration
// names). Copies share the entry; the entry outlives every object, so atoms never dangle. Reads
// like a read-only fixed string; equality tests may fill in the entry's cached hash.
class CAtom
{
public:
    // The atom of the empty string.
    CAtom();
    template <int Capacity> explicit CAtom(const CFixedStringOf<Capacity>& text) : m_Entry(Intern(&text)) {}

    int GetLength() const;
    bool IsEmpty() const { return GetLength() == 0; }
    const char* CStr() const;

    // -1, 0 or 1 in unsigned character order.
    int Compare(const char* text) const;
    int Compare(const CAtom& other) const;

    // Equal lengths, hashes and characters.
    bool Equals(const CAtom& other) const;
    template <int Capacity> bool Equals(const CFixedStringOf<Capacity>& text) const
    {
        return CStringBlock::Equals(m_Entry, text.Block(), 1);
    }
    bool operator==(const CAtom& other) const { return Equals(other); }
    bool operator==(const char* text) const { return Compare(text) == 0; }
    // The key order of maps keyed by atoms.
    bool operator<(const CAtom& other) const { return Compare(other) < 0; }
    bool operator>(const CAtom& other) const { return Compare(other) > 0; }

    // The pool entry in the fixed-string layout (capacity max(length, 1) + 1).
    const void* GetBlock() const { return m_Entry; }

private:
    static unsigned char* Intern(const void* block);

    unsigned char* m_Entry;
};

// True when the atom's text differs from `text`.
bool AtomNotEqual(const CAtom& atom, const char* text);

} // namespace mv::core
