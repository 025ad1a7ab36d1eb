#pragma once

#include <initializer_list>
#include <vector>

namespace game
{

// Which nodes of a puzzle's graph may follow each node, in a fixed order per node (the order the
// puzzle tests them in). Links are one-way unless both lists name each other.
class CNodeLinks
{
public:
    // One list per node, nodes numbered from `firstNumber` (the data's own numbering) in the lists;
    // they are kept as indices from 0.
    CNodeLinks(std::initializer_list<std::initializer_list<int>> lists, int firstNumber = 0);

    int GetCount() const { return int(m_Links.size()); }
    const std::vector<int>& From(int node) const { return m_Links[node]; }
    bool Links(int from, int to) const;

private:
    std::vector<std::vector<int>> m_Links;
};

} // namespace game
