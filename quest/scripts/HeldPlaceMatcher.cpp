/*
 * Searches a newer command tree for the cheapest place that matches a saved held place. Place
 * dispatches on the saved node's kind and draws on one budget of visits. PlaceCommand handles
 * leaves, and PlaceInSequence tries the saved child at every step and weighs how far it moved.
 * PlaceInParallel lines the saved children up with the tree's children by dynamic programming over
 * a cost table. Each candidate carries the closing commands before it, and a count that is told
 * must be met exactly.
 */
#include "quest/scripts/HeldPlaceMatcher.h"

#include "quest/ScriptRecords.h"
#include "quest/scripts/CommandFactory.h"

#include <algorithm>
#include <cstdint>

namespace qe::scripts
{

namespace
{

// What a step the place moved by costs, and a saved parallel's child left out that still ran: more
// than any moves.
constexpr size_t kStepCost = 2;
// 2^24 is 16777216; at 2 per step, a sequence's place would have to move over 8 million steps to
// cost as much.
constexpr size_t kRunningLeftOut = size_t(1) << 24;
// The most cells of the table that lines a saved parallel's children up with a newer one's.
constexpr size_t kMostCells = size_t(1) << 16;
// The cost of a cell that no lining reaches; add keeps sums with it at this value instead of
// letting them wrap.
constexpr size_t kNoWay = SIZE_MAX;

} // namespace

std::optional<SHeldNode> CHeldPlaceMatcher::Match(const SCommandNode& tree, const SHeldNode& held, int closes)
{
    std::optional<SPlaced> placed = Place(tree, held, closes);
    if (!placed)
        return std::nullopt;
    return std::move(placed->node);
}

std::optional<CHeldPlaceMatcher::SPlaced> CHeldPlaceMatcher::Place(const SCommandNode& node,
                                                                   const SHeldNode& held, long closes)
{
    // Match does not reset the budget, so one matcher's budget covers every Match made with it; a
    // wide or deep saved place then fails instead of running long.
    if (m_Left == 0)
        return std::nullopt;
    --m_Left;
    if (held.kind == SHeldNode::kCommand)
        return PlaceCommand(node, closes);
    if (held.kind == SHeldNode::kSequence && node.m_Kind == kNodeSequence)
        return PlaceInSequence(node, held, closes);
    if (held.kind == SHeldNode::kParallel && node.m_Kind == kNodeParallel)
        return PlaceInParallel(node, held, closes);
    // Any other pairing fits nowhere, and so does a saved kDone, which only PairPlaces accepts.
    return std::nullopt;
}

std::optional<CHeldPlaceMatcher::SPlaced> CHeldPlaceMatcher::PlaceCommand(const SCommandNode& node,
                                                                          long closes)
{
    const CCommandFactory& factory = CCommandFactory::Instance();
    // A command that changes state is never taken up again, and a leaf leaves no room for closing
    // commands before it, so only a count of 0 or untold (-1) fits.
    if (node.m_Kind != kNodeCommand || factory.RoleOf(node) == ECommandRole::kChanges || closes > 0)
        return std::nullopt;
    SPlaced placed;
    const ECommandRole role = factory.RoleOf(node);
    // Waits and holds are passed as kDone; any other command keeps the default kCommand and runs
    // anew, at cost 0.
    if (role == ECommandRole::kWaits || role == ECommandRole::kHolds)
        placed.node = Done();
    return placed;
}

std::optional<CHeldPlaceMatcher::SPlaced>
CHeldPlaceMatcher::PlaceInSequence(const SCommandNode& node, const SHeldNode& held, long closes)
{
    const CCommandFactory& factory = CCommandFactory::Instance();
    std::optional<SPlaced> best;
    size_t before = 0;
    for (size_t step = 0; step < node.m_Children.size(); ++step)
    {
        const SCommandNode& child = node.m_Children[step];
        const size_t closesHere = factory.Count(child, ECommandRole::kCloses);
        // Steps further on would put more closing commands before the place than had run.
        if (closes >= 0 && before > size_t(closes))
            break;
        std::optional<SPlaced> placed =
            Place(child, held.children.front(), closes < 0 ? -1 : closes - long(before));
        // Example: saved at step 3 and found at step 5 gives moved = 2, which adds 4 to the
        // child's cost.
        const size_t moved = step > held.at ? step - held.at : held.at - step;
        // Of two places that cost as much, the later.
        if (placed && (!best || placed->cost + kStepCost * moved <= best->cost))
        {
            const size_t cost = placed->cost + kStepCost * moved;
            best = AtStep(node, held, step, std::move(*placed));
            best->closes += before;
            best->cost = cost;
        }
        before += closesHere;
    }
    return best;
}

CHeldPlaceMatcher::SPlaced CHeldPlaceMatcher::AtStep(const SCommandNode& node, const SHeldNode& held,
                                                     size_t step, SPlaced child)
{
    const CCommandFactory& factory = CCommandFactory::Instance();
    SPlaced placed;
    placed.closes = child.closes;
    placed.node.kind = SHeldNode::kSequence;
    if (child.node.kind == SHeldNode::kDone)
    {
        // The step is passed: the sequence goes on from the next anew, or is done.
        if (++step == node.m_Children.size())
        {
            placed.node = Done();
            return placed;
        }
        child.node = StartOf(node.m_Children[step]);
    }
    // As many steps before it as before the saved one run again, as far as they only wait or speak.
    size_t from = step - std::min<size_t>(step, held.at - held.from);
    // Walks back from the step, and the nearest earlier step that may not run again ends the range
    // just after it. Example: step 5 with at - from = 2 gives from 3; if step 4 may not run again,
    // from becomes 5.
    for (size_t again = step; again > from; --again)
    {
        if (!factory.MayRunAgain(node.m_Children[again - 1]))
        {
            from = again;
            break;
        }
    }
    placed.node.from = static_cast<uint32_t>(from);
    placed.node.at = static_cast<uint32_t>(step);
    placed.node.children.push_back(std::move(child.node));
    return placed;
}

std::vector<CHeldPlaceMatcher::SPlaced> CHeldPlaceMatcher::PairPlaces(const SCommandNode& child,
                                                                      const SHeldNode& held, long most)
{
    const size_t closes = CCommandFactory::Instance().Count(child, ECommandRole::kCloses);
    std::vector<SPlaced> places;
    // A finished saved child had run all of its closing commands, so it fits only where all of
    // them fit within most.
    if (held.kind == SHeldNode::kDone)
    {
        if (most < 0 || closes <= size_t(most))
            places.push_back({Done(), closes, 0});
        return places;
    }
    // With a told limit it tries each exact count from 0 up to the smaller of the limit and the
    // child's closes; with an untold limit it tries once, with -1.
    const long last = most < 0 ? -1 : std::min(most, long(closes));
    for (long before = most < 0 ? -1 : 0; before <= last; ++before)
    {
        if (std::optional<SPlaced> placed = Place(child, held, before))
            places.push_back(std::move(*placed));
    }
    return places;
}

std::optional<CHeldPlaceMatcher::SPlaced>
CHeldPlaceMatcher::PlaceInParallel(const SCommandNode& node, const SHeldNode& held, long closes)
{
    const CCommandFactory& factory = CCommandFactory::Instance();
    const size_t saved = held.children.size();
    const size_t count = node.m_Children.size();
    // The closing commands the lining places (untold: it does not count them).
    const size_t most = closes < 0 ? 0 : size_t(closes);
    // Bounds the table. Example: 3 saved children, 4 new ones and 2 closes need 4 × 5 × 3 = 60 of
    // the 65536 cells allowed.
    if (most >= kMostCells || (saved + 1) * (count + 1) * (most + 1) > kMostCells)
        return std::nullopt;
    // pairs[i * count + k] holds every way that saved child i can sit in new child k.
    std::vector<std::vector<SPlaced>> pairs(saved * count);
    for (size_t i = 0; i < saved; ++i)
    {
        for (size_t k = 0; k < count; ++k)
            pairs[i * count + k] = PairPlaces(node.m_Children[k], held.children[i], closes);
    }
    // Closes that are untold are never counted, so every lining then stays at c = 0.
    const auto used = [closes](const SPlaced& placed) { return closes < 0 ? 0 : placed.closes; };
    const auto putIn = [&](size_t k) { return factory.MayRunAgain(node.m_Children[k]) ? size_t(1) : 2; };
    const auto leftOut = [&](size_t i)
    { return held.children[i].kind == SHeldNode::kDone ? size_t(1) : kRunningLeftOut; };
    // cost[cell(i, k, c)]: the least cost of lining the saved children from i on up with the children
    // from k on, placing c closing commands before the place.
    const auto cell = [count, most](size_t i, size_t k, size_t c)
    { return (i * (count + 1) + k) * (most + 1) + c; };
    // Only the end cell at 0 closes starts at 0 and the loop never refills the end cell, so its
    // cells for c > 0 stay unreachable and a lining must spend exactly the closes told.
    std::vector<size_t> cost((saved + 1) * (count + 1) * (most + 1), kNoWay);
    cost[cell(saved, count, 0)] = 0;
    const auto add = [](size_t a, size_t b) { return a == kNoWay ? kNoWay : a + b; };
    // Filled backward from the ends, so each cell's three moves read cells already set: put new
    // child k in, leave saved child i out, or pair them through one of their places.
    for (size_t i = saved + 1; i-- > 0;)
    {
        for (size_t k = count + 1; k-- > 0;)
        {
            for (size_t c = 0; c <= most && (i < saved || k < count); ++c)
            {
                size_t best = kNoWay;
                if (k < count)
                    best = std::min(best, add(cost[cell(i, k + 1, c)], putIn(k)));
                if (i < saved)
                    best = std::min(best, add(cost[cell(i + 1, k, c)], leftOut(i)));
                for (size_t o = 0; i < saved && k < count && o < pairs[i * count + k].size(); ++o)
                {
                    const SPlaced& pair = pairs[i * count + k][o];
                    if (used(pair) <= c)
                        best = std::min(best, add(cost[cell(i + 1, k + 1, c - used(pair))], pair.cost));
                }
                cost[cell(i, k, c)] = best;
            }
        }
    }
    // No lining spends exactly the told closes, so the parallel fits nowhere.
    if (cost[cell(0, 0, most)] == kNoWay)
        return std::nullopt;
    SPlaced placed;
    placed.cost = cost[cell(0, 0, most)];
    placed.node.kind = SHeldNode::kParallel;
    bool running = false;
    // Walks forward from (0, 0, most) and redoes the choice that gave each cell its cost, trying
    // pairs first; saved children still unlined once the new ones run out are left out.
    for (size_t i = 0, k = 0, c = most; k < count;)
    {
        const size_t here = cost[cell(i, k, c)];
        SPlaced* pair = nullptr;
        for (size_t o = 0; !pair && i < saved && o < pairs[i * count + k].size(); ++o)
        {
            SPlaced& option = pairs[i * count + k][o];
            if (used(option) <= c && add(cost[cell(i + 1, k + 1, c - used(option))], option.cost) == here)
                pair = &option;
        }
        if (pair)
        {
            c -= used(*pair);
            placed.closes += pair->closes;
            // A paired child that has not finished keeps the parallel running, and a child put in
            // anew always does.
            running = running || pair->node.kind != SHeldNode::kDone;
            placed.node.children.push_back(std::move(pair->node));
            ++i;
            ++k;
        }
        else if (add(cost[cell(i, k + 1, c)], putIn(k)) == here)
        {
            placed.node.children.push_back(StartOf(node.m_Children[k++]));
            running = true;
        }
        else
            ++i;
    }
    if (!running)
        placed.node = Done();
    return placed;
}

SHeldNode CHeldPlaceMatcher::StartOf(const SCommandNode& node)
{
    SHeldNode start;
    if (node.m_Kind == kNodeSequence)
    {
        start.kind = SHeldNode::kSequence;
        // An empty sequence gets a default kCommand child, so a sequence's place always has
        // exactly one child.
        start.children.push_back(node.m_Children.empty() ? SHeldNode() : StartOf(node.m_Children.front()));
    }
    else if (node.m_Kind == kNodeParallel)
    {
        start.kind = SHeldNode::kParallel;
        for (const SCommandNode& child : node.m_Children)
            start.children.push_back(StartOf(child));
    }
    return start;
}

SHeldNode CHeldPlaceMatcher::Done()
{
    SHeldNode done;
    done.kind = SHeldNode::kDone;
    return done;
}

} // namespace qe::scripts
