/*
 * Finds solutions to five board puzzles by searching their rules, so the tests that play them can
 * replay the moves. One A* routine over positions packed into 64-bit integers serves the maze, the
 * crystals, the shells and the picture: each packs its position, lists every move with the packed
 * position it leads to, and gets back the moves along the chain of parents from the start to the
 * first position accepted. Without an estimate every position counts as zero moves from the goal,
 * which makes the search breadth first and its answer the fewest moves. The lamp panel uses a
 * depth-first walk instead.
 */
#include "tests/game/BoardPuzzleSearch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <queue>
#include <unordered_map>

namespace mvtest
{

namespace
{

using mv::core::CPoint;

// Unit steps in the order up, right, down, left (y growing down); this order decides which of
// several equal moves is listed first.
const CPoint kSteps[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

// A* search over states packed into 64 bits, each move costing one: a way from the start to a state
// that `solved` accepts, the fewest moves when `estimate` never counts more moves than a state still
// needs (none: breadth first).
template <class Move>
std::vector<Move> Search(uint64_t start, const std::function<bool(uint64_t)>& solved,
                         const std::function<void(uint64_t, std::vector<std::pair<Move, uint64_t>>&)>& next,
                         const std::function<int(uint64_t)>& estimate = {})
{
    // For each reached position: the fewest moves found to it, the position it was reached from
    // and the move that did it; the start is its own parent, which ends the walk back.
    struct SReached
    {
        int moves;
        uint64_t from;
        Move move;
    };
    // With no estimate every guess is 0, so positions leave the queue in order of moves made.
    const auto guess = [&estimate](uint64_t state) { return estimate ? estimate(state) : 0; };
    std::unordered_map<uint64_t, SReached> reached;
    reached.reserve(size_t(1) << 16);
    using SOpen = std::pair<int, uint64_t>;
    // A min-heap on (moves done + guess, position): the smallest bound comes out first, ties going
    // to the smaller packed position.
    std::priority_queue<SOpen, std::vector<SOpen>, std::greater<SOpen>> open;
    reached[start] = {0, start, Move{}};
    open.push({guess(start), start});
    std::vector<std::pair<Move, uint64_t>> moves;
    while (!open.empty())
    {
        const auto [bound, state] = open.top();
        open.pop();
        const int done = reached[state].moves;
        // A position is pushed again whenever a cheaper way to it turns up; the older entry then
        // carries a larger bound and is skipped. Example: pushed with bound 7 at 5 moves, then
        // reached in 3 moves with a guess of 2, the old entry has 7 > 3 + 2.
        if (bound > done + guess(state))
            continue;
        // The goal is tested when a position leaves the queue rather than when it is found, so
        // with an estimate that never overcounts the first goal out has the fewest moves.
        if (solved(state))
        {
            std::vector<Move> path;
            // The parent chain gives the moves last to first; the start's own entry adds no move.
            for (uint64_t at = state; at != start; at = reached[at].from)
                path.push_back(reached[at].move);
            std::reverse(path.begin(), path.end());
            return path;
        }
        moves.clear();
        next(state, moves);
        for (const auto& [move, after] : moves)
        {
            const auto found = reached.find(after);
            // A position reached before in no more moves is left alone; otherwise its record is
            // replaced and it is queued again, even if it was already expanded.
            if (found != reached.end() && found->second.moves <= done + 1)
                continue;
            reached[after] = {done + 1, state, move};
            open.push({done + 1 + guess(after), after});
        }
    }
    // Every reachable position was tried without reaching the goal; a start that is already solved
    // also gives an empty path, from the loop above.
    return {};
}

// --- The star maze ---

const char* const kMaze[8] = {".....#..", ".....#..", "#.####.#", ".....#..",
                              "..#.....", ".##.###.", ".#...#..", ".#...#.."};
// Door cells as (x, y) in kMaze; a closed door's cell cannot be entered.
const CPoint kDoorways[6] = {{2, 3}, {1, 2}, {6, 2}, {5, 4}, {7, 5}, {3, 5}};
// For each door, the cells whose stars hold it open; stepping a star onto one of them opens the
// door if it is closed.
const std::vector<CPoint> kPressure[6] = {{{4, 1}, {0, 4}},         {{0, 0}, {7, 3}}, {{4, 3}, {0, 7}},
                                          {{1, 0}, {6, 0}, {1, 4}}, {{7, 0}},         {{7, 7}}};

// Three star cells and six door flags, every door closed by default.
struct SMaze
{
    std::array<CPoint, 3> stars;
    std::array<bool, 6> open{};

    // Six bits per star (y × 8 + x, 0..63), then one per door with door 5 lowest: 24 bits in all.
    // Example: stars (2, 0), (3, 0), (4, 0) with no door open pack to ((2 × 64 + 3) × 64 + 4) × 64
    // = 536832.
    uint64_t Pack() const
    {
        uint64_t state = 0;
        for (const CPoint& star : stars)
            state = state * 64 + uint64_t(star.y * 8 + star.x);
        for (bool door : open)
            state = state * 2 + (door ? 1 : 0);
        return state;
    }
    // Reads the fields back from the lowest bits; only 24 bits are read, so a kWon mark above them
    // does not change the result.
    static SMaze Unpack(uint64_t state)
    {
        SMaze maze;
        for (int door = 5; door >= 0; --door, state /= 2)
            maze.open[door] = state % 2 != 0;
        for (int star = 2; star >= 0; --star, state /= 64)
            maze.stars[star] = CPoint(int(state % 64) % 8, int(state % 64) / 8);
        return maze;
    }
    bool HasStar(const CPoint& cell) const
    {
        return std::find(stars.begin(), stars.end(), cell) != stars.end();
    }
    // False off the 8x8 grid, on a wall, on any star or in a closed doorway.
    bool IsFree(const CPoint& cell) const
    {
        if (cell.x < 0 || cell.y < 0 || cell.x > 7 || cell.y > 7 || kMaze[cell.y][cell.x] == '#' ||
            HasStar(cell))
            return false;
        for (int door = 0; door < 6; ++door)
            if (!open[door] && kDoorways[door] == cell)
                return false;
        return true;
    }
    // The doors after `star` moved; true when one changed.
    bool RunDoors(int star)
    {
        int changed = 0;
        for (int door = 0; door < 6 && changed < 2; ++door)
        {
            const std::vector<CPoint>& cells = kPressure[door];
            bool held = HasStar(kDoorways[door]);
            for (const CPoint& cell : cells)
                held = held || HasStar(cell);
            const bool pressed = std::find(cells.begin(), cells.end(), stars[star]) != cells.end();
            if (open[door] ? !held : pressed)
            {
                open[door] = !open[door];
                ++changed;
            }
        }
        return changed > 0;
    }
};

// The goal counts only after a move that moves no door: such states carry a mark in bit 63.
constexpr uint64_t kWon = uint64_t(1) << 63;

} // namespace

// Stars start on (2, 0), (3, 0) and (4, 0) with all doors closed. The goal is any star on (3, 7)
// after a move that changes no door. Won positions carry kWon, so the same stars reached by a move
// that does change a door stay a separate, unsolved position.
std::vector<SStarStep> SolveColorDoors()
{
    SMaze start;
    start.stars = {CPoint(2, 0), CPoint(3, 0), CPoint(4, 0)};
    return Search<SStarStep>(
        start.Pack(), [](uint64_t state) { return (state & kWon) != 0; },
        [](uint64_t state, std::vector<std::pair<SStarStep, uint64_t>>& moves)
        {
            const SMaze maze = SMaze::Unpack(state);
            for (int star = 0; star < 3; ++star)
                for (const CPoint& step : kSteps)
                {
                    SMaze after = maze;
                    after.stars[star] = maze.stars[star] + step;
                    // Tested against the position before the move, so the moving star's own old
                    // cell does not block the new one.
                    if (!maze.IsFree(after.stars[star]))
                        continue;
                    const bool doorsMoved = after.RunDoors(star);
                    const bool won = !doorsMoved && after.HasStar(CPoint(3, 7));
                    moves.push_back({{star, after.stars[star]}, after.Pack() | (won ? kWon : 0)});
                }
        });
}

// --- The lamp panel ---

std::vector<int> SolveControlPanel()
{
    // Which lamps each lamp (1..27) leads to; every lamp has an entry, so links.at never throws.
    const std::map<int, std::vector<int>> links = {{1, {2, 7}},
                                                   {2, {1, 3}},
                                                   {3, {2, 4, 8, 9}},
                                                   {4, {3, 9, 5}},
                                                   {5, {4, 10}},
                                                   {6, {12, 17}},
                                                   {7, {1, 8}},
                                                   {8, {7, 3, 12, 13}},
                                                   {9, {3, 4, 10, 13, 14, 15}},
                                                   {10, {9, 5, 15, 11}},
                                                   {11, {10, 20}},
                                                   {12, {6, 8, 17, 13}},
                                                   {13, {12, 17, 8, 9, 14}},
                                                   {14, {9, 13, 18, 19, 20}},
                                                   {15, {9, 16, 10, 11}},
                                                   {16, {15, 20, 21, 22}},
                                                   {17, {6, 12, 13, 18, 23}},
                                                   {18, {17, 14, 23, 24}},
                                                   {19, {14, 24, 26}},
                                                   {20, {14, 16, 21, 26, 27}},
                                                   {21, {16, 20, 27}},
                                                   {22, {16, 27}},
                                                   {23, {17, 18, 24}},
                                                   {24, {23, 18, 19, 25}},
                                                   {25, {24, 26}},
                                                   {26, {19, 25, 20, 27}},
                                                   {27, {20, 21, 22, 26}}};
    // A path through every lamp once, from 25 to 5: depth first.
    std::vector<int> path;
    // Indexed by lamp number, so entry 0 is never used; the start lamp 25 is marked but not put in
    // the path.
    std::array<bool, 28> lit{};
    lit[25] = true;
    std::function<bool(int)> walk = [&](int lamp)
    {
        // 26 entries cover every lamp but the start 25; the path only counts when its last lamp is
        // 5.
        if (path.size() == 26)
            return lamp == 5;
        for (int next : links.at(lamp))
        {
            if (lit[next])
                continue;
            lit[next] = true;
            path.push_back(next);
            if (walk(next))
                return true;
            // Undo the choice before trying the next neighbour, so marks and path always match.
            path.pop_back();
            lit[next] = false;
        }
        return false;
    };
    return walk(25) ? path : std::vector<int>{};
}

// --- The crystal tray ---

namespace
{
// 8 rows of 11 cells, indexed [y][x]; a crystal may rest only on '.', so every other letter blocks
// it.
const char* const kTray[8] = {".W..W......", "...........", "......W....", ".W...W....W",
                              "...WW......", "...........", "......W....", "R....W..W.."};

// Seven bits per crystal (y × 11 + x, at most 87), crystal 0 highest: 28 bits. Order matters:
// swapping two crystals gives a different position, and the goal puts crystal k on (5, 2k).
uint64_t PackCrystals(const std::array<CPoint, 4>& cells)
{
    uint64_t state = 0;
    for (const CPoint& cell : cells)
        state = state * 128 + uint64_t(cell.y * 11 + cell.x);
    return state;
}

std::array<CPoint, 4> UnpackCrystals(uint64_t state)
{
    std::array<CPoint, 4> cells;
    for (int crystal = 3; crystal >= 0; --crystal, state /= 128)
        cells[crystal] = CPoint(int(state % 128) % 11, int(state % 128) / 11);
    return cells;
}
} // namespace

std::vector<SCrystalSlide> SolveMoveCrystals()
{
    const std::array<CPoint, 4> start = {CPoint(0, 0), CPoint(0, 1), CPoint(0, 2), CPoint(0, 3)};
    const uint64_t goal = PackCrystals({CPoint(5, 0), CPoint(5, 2), CPoint(5, 4), CPoint(5, 6)});
    return Search<SCrystalSlide>(
        PackCrystals(start), [goal](uint64_t state) { return state == goal; },
        [](uint64_t state, std::vector<std::pair<SCrystalSlide, uint64_t>>& moves)
        {
            const std::array<CPoint, 4> cells = UnpackCrystals(state);
            const auto isFree = [&cells](const CPoint& cell)
            {
                return cell.x >= 0 && cell.y >= 0 && cell.x < 11 && cell.y < 8 &&
                       kTray[cell.y][cell.x] == '.' &&
                       std::find(cells.begin(), cells.end(), cell) == cells.end();
            };
            for (int crystal = 0; crystal < 4; ++crystal)
                for (const CPoint& step : kSteps)
                {
                    CPoint end = cells[crystal];
                    // A crystal slides until the next cell is off the tray, blocked or holds a
                    // crystal; a slide that does not move it is no move.
                    while (isFree(end + step))
                        end += step;
                    if (end == cells[crystal])
                        continue;
                    std::array<CPoint, 4> after = cells;
                    after[crystal] = end;
                    // The move records the first cell in the slide's direction, the cell pressed
                    // to start it.
                    moves.push_back({{crystal, cells[crystal] + step}, PackCrystals(after)});
                }
        },
        // Each crystal off its ring needs a slide at least; counted three times over, the estimate
        // finds a way soon rather than the shortest.
        [](uint64_t state)
        {
            // Example: at the start no crystal is on its cell in column 5, so the guess is 3 × 4 =
            // 12.
            const std::array<CPoint, 4> cells = UnpackCrystals(state);
            int away = 0;
            for (int crystal = 0; crystal < 4; ++crystal)
                away += cells[crystal] == CPoint(5, 2 * crystal) ? 0 : 1;
            return 3 * away;
        });
}

// --- The shell board ---

std::vector<SShellMove> SolveSeashells()
{
    const std::vector<int> neighbours[17] = {{3},
                                             {3},
                                             {5},
                                             {0, 1, 5, 6},
                                             {6},
                                             {2, 3, 7, 8},
                                             {3, 4, 8, 9},
                                             {5, 10},
                                             {5, 6, 10, 11},
                                             {6, 11},
                                             {7, 8, 12, 13},
                                             {8, 9, 13, 14},
                                             {10},
                                             {10, 11, 15, 16},
                                             {11},
                                             {13},
                                             {13}};
    // Two bits per node: 0 empty, 1 light, 2 dark; solved with light shells filling the right half
    // and dark ones the left.
    uint64_t start = 0;
    uint64_t goal = 0;
    for (int node = 0; node < 17; ++node)
    {
        start |= uint64_t(node <= 6 ? 1 : node >= 10 ? 2 : 0) << (2 * node);
        goal |= uint64_t(node <= 6 ? 2 : node >= 10 ? 1 : 0) << (2 * node);
    }
    // The two-bit code of a node: 0 empty, 1 light, 2 dark.
    const auto at = [](uint64_t state, int node) { return int(state >> (2 * node)) & 3; };
    // The fewest edges from each node to the half a light shell (1) or a dark one (2) must reach.
    std::array<std::array<int, 17>, 3> away{};
    for (int colour : {1, 2})
        for (int node = 0; node < 17; ++node)
        {
            std::vector<int> distance(17, -1);
            std::queue<int> open;
            distance[node] = 0;
            open.push(node);
            while (!open.empty() && away[colour][node] == 0)
            {
                const int here = open.front();
                open.pop();
                if (colour == 1 ? here >= 10 : here <= 6)
                    away[colour][node] = distance[here];
                for (int next : neighbours[here])
                    if (distance[next] == -1)
                    {
                        distance[next] = distance[here] + 1;
                        open.push(next);
                    }
            }
        }
    return Search<SShellMove>(
        start, [goal](uint64_t state) { return state == goal; },
        [&neighbours, at](uint64_t state, std::vector<std::pair<SShellMove, uint64_t>>& moves)
        {
            // A shell moves one edge into an empty node, with no jumps; its old bits are cleared,
            // and since the new node was empty, setting its bits needs only an OR.
            for (int node = 0; node < 17; ++node)
                for (int next : neighbours[node])
                    if (at(state, node) != 0 && at(state, next) == 0)
                    {
                        const uint64_t shell = uint64_t(at(state, node));
                        moves.push_back(
                            {{node, next}, (state & ~(uint64_t(3) << (2 * node))) | shell << (2 * next)});
                    }
        },
        // Counted three times over, the estimate no longer promises the fewest moves, only a way
        // found soon: each shell's distance from its half.
        [&away, at](uint64_t state)
        {
            int moves = 0;
            for (int node = 0; node < 17; ++node)
                moves += away[at(state, node)][node];
            return 3 * moves;
        });
}

// --- The picture ---

std::vector<int> SolveBoardParts()
{
    // Each block is a 2x2 square of the 3x3 picture (cells numbered row by row), its corners
    // listed clockwise.
    const int blocks[4][4] = {{0, 1, 4, 3}, {1, 2, 5, 4}, {3, 4, 7, 6}, {4, 5, 8, 7}};
    // The part on each cell, one digit per cell.
    const auto pack = [](const std::array<int, 9>& parts)
    {
        uint64_t state = 0;
        for (int part : parts)
            state = state * 10 + uint64_t(part);
        return state;
    };
    const auto unpack = [](uint64_t state)
    {
        std::array<int, 9> parts;
        for (int cell = 8; cell >= 0; --cell, state /= 10)
            parts[cell] = int(state % 10);
        return parts;
    };
    // Parts 1..9 start on cells 2, 4, 8, 6, 0, 1, 3, 5, 7.
    const int startCells[9] = {2, 4, 8, 6, 0, 1, 3, 5, 7};
    std::array<int, 9> start;
    for (int part = 0; part < 9; ++part)
        start[startCells[part]] = part + 1;
    return Search<int>(
        pack(start), [](uint64_t state) { return state == 123456789u; },
        [&](uint64_t state, std::vector<std::pair<int, uint64_t>>& moves)
        {
            const std::array<int, 9> parts = unpack(state);
            for (int block = 0; block < 4; ++block)
            {
                std::array<int, 9> after = parts;
                for (int corner = 0; corner < 4; ++corner)
                    after[blocks[block][(corner + 1) % 4]] = parts[blocks[block][corner]];
                moves.push_back({block + 1, pack(after)});
            }
        });
}

} // namespace mvtest
