/*
 * Counts the distinct listed guids that have signalled: Signal ignores unlisted blocks and records
 * each guid once, so a repeat signal never counts twice.
 */
#include "quest/scripts/InputSet.h"

#include "quest/scripts/BlockBase.h"

#include <algorithm>

namespace qe::scripts
{

// The guid list is kept by reference and must outlive the set.
CInputSet::CInputSet(const std::vector<int64_t>& guids)
    : m_Guids(guids), m_Needed(std::set<int64_t>(guids.begin(), guids.end()).size())
{
}

bool CInputSet::Contains(const CBlockBase& block) const
{
    return std::find(m_Guids.begin(), m_Guids.end(), block.GetGuid()) != m_Guids.end();
}

bool CInputSet::Signal(const CBlockBase& block)
{
    if (!Contains(block))
        return false;
    m_Signalled.insert(block.GetGuid());
    return IsComplete();
}

} // namespace qe::scripts
