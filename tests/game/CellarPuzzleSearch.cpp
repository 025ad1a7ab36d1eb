#include "tests/game/CellarPuzzleSearch.h"

#include "game/minigames/puzzles/YakorMinigame.h"

#include <map>
#include <queue>
#include <utility>

namespace mvtest
{

std::vector<int> SolveYakorPresses()
{
    using game::CYakorMinigame;
    CYakorMinigame::Arrangement goal{};
    for (int i = 0; i < CYakorMinigame::kCells; ++i)
        goal[size_t(i)] = i;
    std::map<CYakorMinigame::Arrangement, std::pair<CYakorMinigame::Arrangement, int>> from;
    std::queue<CYakorMinigame::Arrangement> open;
    open.push(CYakorMinigame::Start());
    from[CYakorMinigame::Start()] = {CYakorMinigame::Start(), -1};
    while (!open.empty() && !from.count(goal))
    {
        const CYakorMinigame::Arrangement at = open.front();
        open.pop();
        for (int line = 0; line < CYakorMinigame::kButtons; ++line)
        {
            const CYakorMinigame::Arrangement next = CYakorMinigame::Shifted(at, line);
            if (from.emplace(next, std::make_pair(at, line)).second)
                open.push(next);
        }
    }
    std::vector<int> presses;
    if (!from.count(goal))
        return presses;
    for (CYakorMinigame::Arrangement at = goal; at != CYakorMinigame::Start(); at = from[at].first)
        presses.insert(presses.begin(), from[at].second);
    return presses;
}

} // namespace mvtest
