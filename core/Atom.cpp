/*
 * Each atom holds only a pool entry pointer. Every operation forwards to the string pool or to
 * CStringBlock's functions on that entry, so copying an atom never touches the text.
 */
#include "core/Atom.h"

#include "core/StringPool.h"

namespace mv::core
{

// A default atom takes the entry the pool keeps for the empty text, so constructing one interns
// nothing.
CAtom::CAtom() : m_Entry(CStringPool::Instance().GetEmptyEntry()) {}

unsigned char* CAtom::Intern(const void* block)
{
    return CStringPool::Instance().Intern(block);
}

int CAtom::GetLength() const
{
    return CStringBlock::GetLength(m_Entry);
}

const char* CAtom::CStr() const
{
    return static_cast<const char*>(CStringBlock::GetChars(m_Entry));
}

int CAtom::Compare(const char* text) const
{
    return CStringBlock::Compare(m_Entry, text, 1);
}

int CAtom::Compare(const CAtom& other) const
{
    return CStringBlock::CompareBlock(m_Entry, other.m_Entry, 1);
}

bool CAtom::Equals(const CAtom& other) const
{
    return CStringBlock::Equals(m_Entry, other.m_Entry, 1);
}

// Uses the text comparison, so it is true exactly when Compare gives a nonzero order.
bool AtomNotEqual(const CAtom& atom, const char* text)
{
    return atom.Compare(text) != 0;
}

} // namespace mv::core
