/*
 * Stores, for each node, the nodes that may follow it, shifting every number down by firstNumber
 * so data numbered from 1 is kept 0-based, and answers whether one node links to another.
 */
#include "game/minigames/puzzles/NodeLinks.h"

#include <algorithm>

namespace game
{

CNodeLinks::CNodeLinks(std::initializer_list<std::initializer_list<int>> lists, int firstNumber)
{
    for (const std::initializer_list<int>& list : lists)
    {
        std::vector<int>& links = m_Links.emplace_back();
        for (int node : list)
            links.push_back(node - firstNumber);
    }
}

bool CNodeLinks::Links(int from, int to) const
{
    // An out-of-range from gives false instead of indexing; to is only searched for, never
    // range-checked.
    if (from < 0 || from >= GetCount())
        return false;
    const std::vector<int>& links = m_Links[from];
    return std::find(links.begin(), links.end(), to) != links.end();
}

} // namespace game
