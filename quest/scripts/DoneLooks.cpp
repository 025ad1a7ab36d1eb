/*
 * Replays the flag changes of finished blocks onto objects the save did not record. Apply gathers
 * the done blocks of every scene and orders them with InRunOrder, which relies on LeadsTo
 * reachability over output links. It then walks each block's command tree with ApplyTree, which
 * looks up the command name in a fixed table to find the flags to add, remove or toggle on the
 * object named by the first argument.
 */
#include "quest/scripts/DoneLooks.h"

#include "quest/SceneObject.h"
#include "quest/ScriptRecords.h"
#include "quest/scripts/BlockBase.h"
#include "quest/scripts/CommandBase.h"
#include "quest/scripts/LevelScripts.h"
#include "quest/scripts/SceneScripts.h"

#include <algorithm>
#include <cstring>

namespace qe::scripts
{

namespace
{

// What a command does to the flags of the object its first argument names; the game's commands
// among them.
struct SFlagChange
{
    const char* name;
    uint16_t add;
    uint16_t remove;
    uint16_t toggle;
};

// kShown is the pair of flags that hog_toggle clears and hog_clear_obj sets; kGone adds
// kObjectRemoved for the removing commands.
constexpr uint16_t kShown = kObjectDisabled | kObjectHidden;
constexpr uint16_t kGone = kObjectDisabled | kObjectHidden | kObjectRemoved;

constexpr SFlagChange kFlagChanges[] = {
    {"show", 0, kObjectHidden, 0},
    {"hide", kObjectHidden, 0, 0},
    {"enable", 0, kObjectDisabled, 0},
    {"disable", kObjectDisabled, 0, 0},
    {"restore", 0, kObjectHidden | kObjectRemoved, 0},
    {"take", kObjectHidden, 0, 0},
    {"remove", kGone, 0, 0},
    {"take_special", kGone, 0, 0},
    {"hog_toggle", 0, kShown, 0},
    {"hog_clear_obj", kShown, 0, 0},
    {"hog_invert_obj", 0, 0, kShown},
};

const SFlagChange* FindFlagChange(const char* name)
{
    for (const SFlagChange& change : kFlagChanges)
    {
        if (std::strcmp(change.name, name) == 0)
            return &change;
    }
    return nullptr;
}

} // namespace

void CDoneLooks::Apply(const CLevelScripts& scripts, const std::vector<CSceneObject*>& notInSave)
{
    // With no unrecorded objects nothing can change, so the scan of every block is skipped.
    if (notInSave.empty())
        return;
    std::vector<const CBlockBase*> done;
    for (const std::unique_ptr<CSceneScripts>& scene : scripts.GetSceneScripts())
        for (const std::unique_ptr<CBlockBase>& block : scene->GetBlocks())
            if (HasRun(*block))
                done.push_back(block.get());
    for (const CBlockBase* block : InRunOrder(std::move(done)))
        ApplyTree(*block->GetRecord().m_Commands, block->GetScene(), notInSave);
}

bool CDoneLooks::HasRun(const CBlockBase& block)
{
    // The three kinds share the meaning of their state's lowest bit: done.
    constexpr uint8_t kDone = 1;
    const uint32_t kind = block.GetRecord().m_Kind;
    const bool runs = kind == kBlockAction || kind == kBlockAutoAction || kind == kBlockMinigame;
    // Only blocks that have a command tree count, since Apply dereferences m_Commands.
    return runs && (block.GetState() & kDone) != 0 && block.GetRecord().m_Commands.has_value();
}

std::vector<const CBlockBase*> CDoneLooks::InRunOrder(std::vector<const CBlockBase*> done)
{
    std::vector<const CBlockBase*> ordered;
    while (!done.empty())
    {
        // The first block no other left leads to; in a loop of links, the first left.
        auto next = std::find_if(done.begin(), done.end(),
                                 [&done](const CBlockBase* block)
                                 {
                                     // A block qualifies when no other block still waiting to be
                                     // placed reaches it; blocks already placed no longer hold it
                                     // back.
                                     return std::none_of(done.begin(), done.end(),
                                                         [block](const CBlockBase* other) {
                                                             return other != block && LeadsTo(*other, *block);
                                                         });
                                 });
        // When every remaining block is reached from another, as in a loop of links, the front one
        // goes next; each pass removes one block, so the loop ends.
        if (next == done.end())
            next = done.begin();
        ordered.push_back(*next);
        done.erase(next);
    }
    return ordered;
}

bool CDoneLooks::LeadsTo(const CBlockBase& earlier, const CBlockBase& later)
{
    // A breadth-first search over output links; `reached` serves as both the queue and the visited
    // list, so loops in the links end.
    std::vector<const CBlockBase*> reached = {&earlier};
    for (size_t i = 0; i < reached.size(); ++i)
    {
        for (const CBlockBase* output : reached[i]->GetOutputs())
        {
            if (output == &later)
                return true;
            if (std::find(reached.begin(), reached.end(), output) == reached.end())
                reached.push_back(output);
        }
    }
    return false;
}

void CDoneLooks::ApplyTree(const SCommandNode& node, const CScene* scene,
                           const std::vector<CSceneObject*>& notInSave)
{
    // Children go first, in order; a container node is not kNodeCommand, so only its leaves change
    // flags.
    for (const SCommandNode& child : node.m_Children)
        ApplyTree(child, scene, notInSave);
    const SFlagChange* change = node.m_Kind == kNodeCommand && node.GetArgumentCount() >= 1
                                    ? FindFlagChange(node.m_Name.CStr())
                                    : nullptr;
    if (!change)
        return;
    CSceneObject* object = CCommandBase::FindObject(scene, node.GetArgument(0));
    // Objects the save recorded keep their loaded flags; only objects in notInSave change.
    if (!object || std::find(notInSave.begin(), notInSave.end(), object) == notInSave.end())
        return;
    // Order matters: add, then remove, then toggle. For example, hog_invert_obj on an object with
    // only kObjectHidden flips both bits, leaving it disabled and no longer hidden.
    object->AddFlags(change->add);
    object->RemoveFlags(change->remove);
    object->ToggleFlags(change->toggle);
}

} // namespace qe::scripts
