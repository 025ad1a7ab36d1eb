#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

namespace qe::scripts
{

class CBlockBase;

// The blocks a block waits for: a guid list of its record and the guids that have signalled.
class CInputSet
{
public:
    explicit CInputSet(const std::vector<int64_t>& guids);

    bool Contains(const CBlockBase& block) const;
    // Records the block's signal when it is in the list; true when the set is now complete.
    bool Signal(const CBlockBase& block);
    // Every listed guid has signalled; an empty list is always complete.
    bool IsComplete() const { return m_Signalled.size() == m_Needed; }
    void Clear() { m_Signalled.clear(); }

private:
    const std::vector<int64_t>& m_Guids;
    // Distinct guids of the list: a guid listed twice is waited for once.
    size_t m_Needed;
    std::set<int64_t> m_Signalled;
};

} // namespace qe::scripts
