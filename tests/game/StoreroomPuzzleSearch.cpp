#include "tests/game/StoreroomPuzzleSearch.h"

#include <algorithm>

namespace mvtest
{

namespace
{

using mv::core::CPoint;

constexpr int kWireLengths[] = {4, 6, 2, 5, 7, 10};
const CPoint kNowhere{-10, -10};

bool Fits(const SWireCells& cells, int wire, const CPoint& cell)
{
    for (int other = 0; other < 6; ++other)
        if (other != wire && cells[other].y == cell.y && cells[other].x < cell.x + kWireLengths[wire] &&
            cell.x < cells[other].x + kWireLengths[other])
            return false;
    return true;
}

bool FindOrder(const SWireCells& start, const SWireCells& goal, std::array<int, 6>& order)
{
    std::array<int, 6> wires{0, 1, 2, 3, 4, 5};
    do
    {
        SWireCells cells = start;
        bool ok = true;
        for (int wire : wires)
        {
            ok = ok && Fits(cells, wire, goal[wire]);
            cells[wire] = goal[wire];
        }
        if (ok)
        {
            order = wires;
            return true;
        }
    } while (std::next_permutation(wires.begin(), wires.end()));
    return false;
}

bool FindRack(int wire, unsigned ends, const SWireCells& start, SWireCells& goal, std::array<int, 6>& order)
{
    if (wire == 6)
        return FindOrder(start, goal, order);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column + kWireLengths[wire] <= 12; ++column)
        {
            const unsigned mine = (1u << column) | (1u << (column + kWireLengths[wire] - 1));
            if ((ends & mine) || !Fits(goal, wire, {column, row}))
                continue;
            goal[wire] = {column, row};
            if (FindRack(wire + 1, ends | mine, start, goal, order))
                return true;
        }
    goal[wire] = kNowhere;
    return false;
}

struct SRowSearch
{
    const SColourBoard& colours;
    const SHoles& holes;
    SColourBoard& numbers;
    SHoles used{};

    bool Find(int cell)
    {
        if (cell == 36)
            return true;
        const int row = cell / 6;
        const int column = cell % 6;
        if (holes[row][column])
        {
            for (int other = 0; other < column; ++other)
                if (numbers[row][other] == numbers[row][column])
                    return false;
            return Find(cell + 1);
        }
        const int colour = colours[row][column];
        for (int number = 0; number < 6; ++number)
        {
            if (used[colour][number] || Clashes(row, column, number))
                continue;
            used[colour][number] = true;
            numbers[row][column] = number;
            if (Find(cell + 1))
                return true;
            used[colour][number] = false;
        }
        return false;
    }

    // Another cell of the row already holds the number: one before it, or a hole anywhere.
    bool Clashes(int row, int column, int number) const
    {
        for (int other = 0; other < 6; ++other)
            if (other != column && (holes[row][other] || other < column) && numbers[row][other] == number)
                return true;
        return false;
    }
};

} // namespace

bool SolveWireRack(const SWireCells& start, SWireCells& goal, std::array<int, 6>& order)
{
    goal.fill(kNowhere);
    return FindRack(0, 0, start, goal, order);
}

bool SolveColourRows(const SColourBoard& colours, const SHoles& holes, SColourBoard& numbers)
{
    SRowSearch search{colours, holes, numbers};
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 6; ++column)
            if (holes[row][column])
                search.used[colours[row][column]][numbers[row][column]] = true;
    return search.Find(0);
}

} // namespace mvtest
