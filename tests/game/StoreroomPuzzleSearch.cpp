/*
 * Finds the storeroom puzzles' solutions by searching their rules. The wire rack uses a recursive
 * placement followed by a check over every move order. The colour board uses cell-by-cell
 * backtracking. The plank crate uses a breadth-first search over arrangements, and the scales try
 * every pan assignment with pruning. The helpers in the unnamed namespace hold each search's
 * state, and the four exported functions set that state up, run the search and copy out its
 * answer. The searches share no mutable state, so they can be called in any order.
 */
#include "tests/game/StoreroomPuzzleSearch.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>

namespace mvtest
{

namespace
{

using mv::core::CPoint;

constexpr int kWireLengths[] = {4, 6, 2, 5, 7, 10};
// Row -10 matches no rack row, so a wire parked here never blocks Fits; unplaced goal wires sit
// here.
const CPoint kNowhere{-10, -10};

// False when another wire in the same row overlaps the half-open span [cell.x, cell.x + length) of
// `wire`. E.g. the 2-cell wire at column 3 meets the 4-cell wire at column 0 (3 < 4) but not one
// at column 5 (5 < 5 fails). The wire's own entry is skipped, so where it lies now does not count.
bool Fits(const SWireCells& cells, int wire, const CPoint& cell)
{
    for (int other = 0; other < 6; ++other)
        if (other != wire && cells[other].y == cell.y && cells[other].x < cell.x + kWireLengths[wire] &&
            cell.x < cells[other].x + kWireLengths[other])
            return false;
    return true;
}

// Tries the 720 orders of the six wires lexicographically, moving each in turn to its goal and
// checking only the goal span against where the others lie at that moment: wires already moved at
// their goal, the rest at start. The first order whose checks all pass is written to `order`.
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

// Places wires `wire` to 5 depth first; `ends` holds a bit for each column that already has a wire
// end. Six wires add two end columns each, so a full rack uses all twelve columns exactly once. A
// full placement is kept only if FindOrder finds an order for it; otherwise the search backtracks
// to further racks.
bool FindRack(int wire, unsigned ends, const SWireCells& start, SWireCells& goal, std::array<int, 6>& order)
{
    if (wire == 6)
        return FindOrder(start, goal, order);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column + kWireLengths[wire] <= 12; ++column)
        {
            // Bits of the wire's first and last column, e.g. the 10-cell wire at column 1 sets
            // bits 1 and 10.
            const unsigned mine = (1u << column) | (1u << (column + kWireLengths[wire] - 1));
            if ((ends & mine) || !Fits(goal, wire, {column, row}))
                continue;
            goal[wire] = {column, row};
            if (FindRack(wire + 1, ends | mine, start, goal, order))
                return true;
        }
    // Parks the wire again before backtracking, since Fits for an earlier wire's next try reads
    // every entry of `goal` and a stale place here would block it.
    goal[wire] = kNowhere;
    return false;
}

// Fills cells in row-major order with backtracking, writing into the caller's `numbers`.
// `used[colour][number]` marks numbers a colour already has, holes included (SolveColourRows sets
// those).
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
        // A hole's number is fixed, so it is only checked against cells before it; later cells
        // meet it through Clashes.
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
            // numbers[row][column] keeps its stale value, but only earlier cells and holes are
            // ever compared, so it is never read.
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

constexpr int kPlanks = 12;
constexpr int kBoard = 6;
constexpr int kPlankLengths[kPlanks] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3};
constexpr bool kStanding[kPlanks] = {false, true,  true,  true, true, false,
                                     false, false, false, true, true, false};
using SPlanks = std::array<CPoint, kPlanks>;

// The cells each plank covers, marked with its number + 1; one column more for the exit.
using SCrate = std::array<std::array<int, kBoard + 1>, kBoard>;
// Indexed [row][column]; the seventh column receives plank 0 when it enters the exit.
SCrate Cover(const SPlanks& planks)
{
    SCrate crate{};
    for (int plank = 0; plank < kPlanks; ++plank)
        for (int cell = 0; cell < kPlankLengths[plank]; ++cell)
        {
            const CPoint at = planks[plank] + (kStanding[plank] ? CPoint(0, cell) : CPoint(cell, 0));
            crate[at.y][at.x] = plank + 1;
        }
    return crate;
}

// Only plank 0 may use column 6. A cell is free when empty or covered by the plank itself, so a
// plank's own cells never block its slide.
bool IsFreeFor(const SCrate& crate, int plank, const CPoint& cell)
{
    const int columns = plank == 0 ? kBoard + 1 : kBoard;
    if (cell.x < 0 || cell.y < 0 || cell.x >= columns || cell.y >= kBoard)
        return false;
    return crate[cell.y][cell.x] == 0 || crate[cell.y][cell.x] == plank + 1;
}

// Every place a plank reaches in one slide, with the cells it slid.
std::vector<SPlankMove> Slides(const SPlanks& planks)
{
    const SCrate crate = Cover(planks);
    std::vector<SPlankMove> slides;
    for (int plank = 0; plank < kPlanks; ++plank)
    {
        const CPoint step = kStanding[plank] ? CPoint(0, 1) : CPoint(1, 0);
        for (int way : {-1, 1})
        {
            // Slides count from the leading cell: the first cell going up or left, the last going
            // down or right. E.g. a lying 2-cell plank at (1, 2) sliding right starts from (2, 2)
            // and gains one move per free cell from (3, 2) on.
            const CPoint lead = way < 0 ? planks[plank] : planks[plank] + step * (kPlankLengths[plank] - 1);
            for (int cells = 1; IsFreeFor(crate, plank, lead + step * (way * cells)); ++cells)
                slides.push_back({plank, way * cells});
        }
    }
    return slides;
}

// Each plank moves along one line, so its position there (0 to 6) tells the arrangement.
uint64_t Key(const SPlanks& planks)
{
    // Three bits per plank hold 0 to 7, so twelve planks fit in 36 bits, plank 0 highest.
    uint64_t key = 0;
    for (int plank = 0; plank < kPlanks; ++plank)
        key = key * 8 + uint64_t(kStanding[plank] ? planks[plank].y : planks[plank].x);
    return key;
}

// Every sharing of the weights among the pans, three on each, keeping the cheapest that balances.
struct SScalesSearch
{
    const std::array<int, 12>& masses;
    std::array<int, 12> pans{};
    std::array<int, 4> mass{};
    std::array<int, 4> count{};
    std::array<int, 12> best{};
    // Above the most moves possible (12), so the first balancing sharing replaces it; the strict
    // prune keeps the first of equally cheap ones.
    int bestMoves = 13;

    void Find(int place, int moves)
    {
        if (moves >= bestMoves)
            return;
        if (place == 12)
        {
            if (mass[0] == mass[1] && mass[2] == mass[3])
            {
                best = pans;
                bestMoves = moves;
            }
            return;
        }
        for (int pan = 0; pan < 4; ++pan)
        {
            // Capping each pan at three means every complete sharing puts three weights on each
            // pan.
            if (count[pan] == 3)
                continue;
            pans[place] = pan;
            ++count[pan];
            mass[pan] += masses[place];
            // A weight costs one move when it leaves its own pan place / 3; e.g. place 4 sent to
            // pan 2 adds one, to pan 1 none.
            Find(place + 1, moves + (pan != place / 3 ? 1 : 0));
            mass[pan] -= masses[place];
            --count[pan];
        }
    }
};

} // namespace

bool BalanceScales(const std::array<int, 12>& masses, std::array<int, 12>& pans)
{
    SScalesSearch search{masses};
    search.Find(0, 0);
    // `best` stays all zeros when nothing balances.
    pans = search.best;
    return search.bestMoves <= 12;
}

std::vector<SPlankMove> SolvePlanks(const SPlanks& start)
{
    // Breadth first over the crate's arrangements, each kept with the one it came from and the slide.
    struct SReached
    {
        SPlanks planks;
        uint64_t from = 0;
        SPlankMove slide;
    };
    // The start is recorded as coming from itself, which ends the walk back.
    std::map<uint64_t, SReached> reached{{Key(start), {start, Key(start), {}}}};
    std::deque<uint64_t> queue{Key(start)};
    while (!queue.empty())
    {
        const uint64_t key = queue.front();
        queue.pop_front();
        const SPlanks planks = reached[key].planks;
        // A start that is already solved also returns an empty way, since nothing is walked back.
        if (planks[0].x == kBoard - 1)
        {
            std::vector<SPlankMove> way;
            for (uint64_t at = key; at != Key(start); at = reached[at].from)
                way.insert(way.begin(), reached[at].slide);
            return way;
        }
        for (const SPlankMove& slide : Slides(planks))
        {
            SPlanks next = planks;
            next[slide.plank] += kStanding[slide.plank] ? CPoint(0, slide.cells) : CPoint(slide.cells, 0);
            // emplace keeps only the first arrival at each arrangement, so with the queue's order
            // each is reached in the fewest slides, a slide of any length counting once.
            if (reached.emplace(Key(next), SReached{next, key, slide}).second)
                queue.push_back(Key(next));
        }
    }
    return {};
}

bool SolveWireRack(const SWireCells& start, SWireCells& goal, std::array<int, 6>& order)
{
    // All wires start parked so Fits ignores those not yet placed.
    goal.fill(kNowhere);
    return FindRack(0, 0, start, goal, order);
}

bool SolveColourRows(const SColourBoard& colours, const SHoles& holes, SColourBoard& numbers)
{
    SRowSearch search{colours, holes, numbers};
    // Marks the holes' numbers as taken for their colour, so no piece of that colour is given
    // them.
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 6; ++column)
            if (holes[row][column])
                search.used[colours[row][column]][numbers[row][column]] = true;
    return search.Find(0);
}

} // namespace mvtest
