#pragma once

#include "quest/scripts/HeldPlace.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace qe
{
struct SCommandNode;
}

namespace qe::scripts
{

// Finds where a held block stands in commands a newer quest changed since the save, so that its saved
// place no longer fits them. The place is the saved one's shape where it costs least: each step it
// moved by costs 2; a child a newer quest put in a parallel (it runs anew) 1 when it only waits or
// speaks, else 2; a saved child of a parallel it left out 1 when that had finished, and more than any
// moves when it still ran (it is what held the block). Of two places that cost as much it takes the
// later: passing over a step may lose what it gives, going back over it would give that twice. As
// many closing commands lie before the place as had run, so one that ran never runs again and one
// that did not still runs. A film or a sleep at the place found is passed: the player saw it begin,
// and it may not be the film they saw.
class CHeldPlaceMatcher
{
public:
    // Where `held` stands in `tree` with `closes` closing commands before it (-1: not told): a place
    // to take the tree up from (kDone: nothing of it is left to run), or none when it fits nowhere.
    std::optional<SHeldNode> Match(const SCommandNode& tree, const SHeldNode& held, int closes);

private:
    // A place in a node, the closing commands before it there and what it cost to find.
    struct SPlaced
    {
        SHeldNode node;
        size_t closes = 0;
        size_t cost = 0;
    };
    // `held` placed in `node` with `closes` closing commands before it (-1: any count).
    std::optional<SPlaced> Place(const SCommandNode& node, const SHeldNode& held, long closes);
    static std::optional<SPlaced> PlaceCommand(const SCommandNode& node, long closes);
    std::optional<SPlaced> PlaceInSequence(const SCommandNode& node, const SHeldNode& held, long closes);
    // The sequence held at `step` where `child` stands (passed when it is done).
    static SPlaced AtStep(const SCommandNode& node, const SHeldNode& held, size_t step, SPlaced child);
    std::optional<SPlaced> PlaceInParallel(const SCommandNode& node, const SHeldNode& held, long closes);
    // The places of the saved child in the child, one for each count of closing commands before it up
    // to `most` (-1: one, whatever the count).
    std::vector<SPlaced> PairPlaces(const SCommandNode& child, const SHeldNode& held, long most);
    // The place at the node's start: it runs anew.
    static SHeldNode StartOf(const SCommandNode& node);
    static SHeldNode Done();

    // Places looked at before the search gives up (a damaged save's place may be wide and deep).
    size_t m_Left = size_t(1) << 20;
};

} // namespace qe::scripts
