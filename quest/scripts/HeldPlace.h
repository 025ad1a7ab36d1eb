#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qe
{
struct SCommandNode;
}

namespace qe::scripts
{

// Where a running command stands, deep enough to take it up again after a load: a sequence names
// the child it runs and the first of the children before it that run again (waits, films and the
// line the wait lets the player read), a parallel which of its children still run. A command that is
// no container runs again from its start.
struct SHeldNode
{
    enum EKind : uint8_t
    {
        kCommand = 1,
        kSequence = 2,
        kParallel = 3,
        // A parallel's child that finished: it does not run again. (A place found in a newer quest's
        // commands may say so of any command: see CHeldPlaceMatcher.)
        kDone = 4,
    };

    uint8_t kind = kCommand;
    // A sequence's first step to run again, and the step it runs.
    uint32_t from = 0;
    uint32_t at = 0;
    // A sequence: the state of the child it runs; a parallel: the state of each child.
    std::vector<SHeldNode> children;

    // Nothing of the command ran to its end yet: taken up, it would run as from the start.
    bool IsAtStart() const;
};

// Which of a block's command trees ran: its main commands, its incorrect ones, those run once its
// scene opened, or the set that answers an item.
enum class EHeldTree : uint8_t
{
    kUnknown = 0,
    kCommands = 1,
    kIncorrect = 2,
    kPostOpen = 3,
    kSet = 4,
};

// Where a block loaded held goes on. An earlier game's save tells only the step (and, in its held
// places, the tree's index among the block's trees); a save of this game tells the tree by what it
// answers, the commands' whole place and how many closing commands ran.
struct SHeldPlace
{
    // The step of the tree's sequence the block goes on from; -1: not held.
    int step = -1;
    // The tree's index among the block's held trees (earlier saves), -1 when not told.
    int tree = -1;
    // Whether the step is the one it was at or only the lowest it may have been at (an earlier
    // save's state byte could not hold a later step).
    bool exact = true;
    EHeldTree treeKind = EHeldTree::kUnknown;
    // The item the held set answers.
    std::string answer;
    // The closing commands of the tree that ran before the place; -1 when not told.
    int closesDone = -1;
    bool hasPath = false;
    SHeldNode path;
};

// The held places' limits: the most children a container may have, the most containers nested in
// one another and the most bytes a block's place may take, for a save to keep where a block held in
// them stands.
constexpr uint32_t kMostHeldSteps = 0xFFE;
constexpr uint32_t kMostHeldDepth = 16;
constexpr uint32_t kMostHeldBytes = 0xFFFF;

// The bytes a place in the tree takes at most (past kMostHeldBytes: one more than it).
uint32_t HeldPathSize(const SCommandNode& tree);
// The bytes of a block's place in a save: the place's kind of tree, its answer, the closing commands
// that ran and its path, padded with zeros to `size` (a level's saves keep one size). All zeros:
// not held, or held with nothing told but the step. A path that does not fit is left out.
std::vector<uint8_t> EncodeHeldPlace(const SHeldPlace& place, uint32_t size);
// The bytes of the place's head: what EncodeHeldPlace writes before the path, for an answer of
// `answer` bytes.
uint32_t HeldHeadSize(size_t answer);
// Reads what EncodeHeldPlace wrote into `place` (its step and tree index are left as they are);
// false when the bytes are damaged: a length or count runs past them, a kind is unknown, the path
// nests deeper or has more children than a save keeps, or bytes past it are not zero.
bool DecodeHeldPlace(const std::vector<uint8_t>& bytes, SHeldPlace& place);

} // namespace qe::scripts
