/*
 * Models the wheel picture's line shifts and finds the shortest way to solve it. ShiftWheel
 * rotates one row or column of the 3 x 3 array. SolveYakorPresses runs a breadth-first search over
 * all six shifts from kWheelStart, recording for each new picture its predecessor and button. It
 * then walks those records back from the solved picture. The tests use both functions to predict
 * the minigame's arrangement and to drive it to completion.
 */
#include "tests/game/CellarPuzzleSearch.h"

#include <cstddef>
#include <map>
#include <queue>

namespace mvtest
{

SWheelPicture ShiftWheel(SWheelPicture picture, int button)
{
    // A column's cells lie 3 apart, a row's side by side.
    const int first = button < 3 ? button : 3 * (button - 3);
    const int step = button < 3 ? 3 : 1;
    // The first cell's part is saved before the loop overwrites it. It then wraps to the line's
    // last cell. For button 0 on kWheelStart, column 0 goes from 3, 5, 2 to 5, 2, 3.
    const int leaving = picture[size_t(first)];
    for (int k = 0; k < 2; ++k)
        picture[size_t(first + step * k)] = picture[size_t(first + step * (k + 1))];
    picture[size_t(first + step * 2)] = leaving;
    return picture;
}

std::vector<int> SolveYakorPresses()
{
    const SWheelPicture whole{0, 1, 2, 3, 4, 5, 6, 7, 8};
    // Each picture reached, with the one it came from and the button pressed there.
    std::map<SWheelPicture, std::pair<SWheelPicture, int>> from{{kWheelStart, {kWheelStart, -1}}};
    std::queue<SWheelPicture> open;
    open.push(kWheelStart);
    while (!open.empty() && !from.count(whole))
    {
        const SWheelPicture at = open.front();
        open.pop();
        for (int button = 0; button < 6; ++button)
        {
            const SWheelPicture next = ShiftWheel(at, button);
            // emplace inserts only unseen pictures, so each picture is queued once and keeps its
            // first predecessor, which is the one reached with the fewest presses.
            if (from.emplace(next, std::make_pair(at, button)).second)
                open.push(next);
        }
    }
    std::vector<int> presses;
    // The result is also empty if kWheelStart already equals whole, because the walk below starts
    // and stops on it.
    if (!from.count(whole))
        return presses;
    // The walk goes backwards from whole, so inserting each button at the front leaves presses in
    // start-to-solution order.
    for (SWheelPicture at = whole; at != kWheelStart; at = from[at].first)
        presses.insert(presses.begin(), from[at].second);
    return presses;
}

} // namespace mvtest
