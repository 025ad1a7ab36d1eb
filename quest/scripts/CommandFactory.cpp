/*
 * Keeps the table of command creators and their roles, builds commands from command nodes, and
 * works out from a node tree where a block left mid-run is taken up again. The role queries walk
 * parallel and sequence nodes down to their leaf commands. RestOf and FirstOf build an SHeldNode
 * tree, HeldAt and HeldParallel wrap the places of children, and CreateHeld turns that tree back
 * into running containers.
 */
#include "quest/scripts/CommandFactory.h"

#include "core/MessageBox.h"
#include "quest/ScriptRecords.h"
#include "quest/scripts/HeldPlace.h"
#include "quest/scripts/HideCommand.h"
#include "quest/scripts/ParallelCommand.h"
#include "quest/scripts/PlayAnimationCommand.h"
#include "quest/scripts/PlaySoundCommand.h"
#include "quest/scripts/SequenceCommand.h"
#include "quest/scripts/ShowCommand.h"
#include "quest/scripts/SleepCommand.h"
#include "quest/scripts/StopVideoCommand.h"

#include <algorithm>

namespace qe::scripts
{

namespace
{

// Every registered creator is an instantiation of this template, so each command class must take
// the node, scene and host context in its constructor.
template <typename T>
std::unique_ptr<CCommandBase> Make(const SCommandNode& node, CScene* scene, void* hostContext)
{
    return std::make_unique<T>(node, scene, hostContext);
}

} // namespace

CCommandFactory& CCommandFactory::Instance()
{
    // Built on first use, so the constructor registers the core commands before any caller can add
    // its own.
    static CCommandFactory factory;
    return factory;
}

CCommandFactory::CCommandFactory()
{
    Register("hide", Make<CHideCommand>);
    Register("show", Make<CShowCommand>);
    Register("sleep", Make<CSleepCommand>, ECommandRole::kWaits);
    Register("play_sound", Make<CPlaySoundCommand>, ECommandRole::kSpeaks);
    Register("play_animation", Make<CPlayAnimationCommand>);
    Register("stop_video", Make<CStopVideoCommand>);
}

void CCommandFactory::Register(const char* name, Creator creator, ECommandRole role)
{
    // operator[] overwrites an existing entry, so registering a name again replaces both its
    // creator and its role.
    m_Entries[name] = {creator, role};
}

bool CCommandFactory::IsRegistered(const char* name) const
{
    return m_Entries.count(name) != 0;
}

ECommandRole CCommandFactory::RoleOf(const SCommandNode& node) const
{
    const auto found = m_Entries.find(node.m_Name.CStr());
    // Unknown names count as kChanges, so MayRunAgain never lets them run again.
    return found == m_Entries.end() ? ECommandRole::kChanges : found->second.role;
}

bool CCommandFactory::Contains(const SCommandNode& node, ECommandRole role) const
{
    if (node.m_Kind != kNodeParallel && node.m_Kind != kNodeSequence)
        return RoleOf(node) == role;
    return std::any_of(node.m_Children.begin(), node.m_Children.end(),
                       [this, role](const SCommandNode& child) { return Contains(child, role); });
}

size_t CCommandFactory::Count(const SCommandNode& node, ECommandRole role) const
{
    if (node.m_Kind != kNodeParallel && node.m_Kind != kNodeSequence)
        return RoleOf(node) == role ? 1 : 0;
    size_t count = 0;
    for (const SCommandNode& child : node.m_Children)
        count += Count(child, role);
    return count;
}

bool CCommandFactory::IsSpeech(const SCommandNode& node) const
{
    if (node.m_Kind != kNodeParallel && node.m_Kind != kNodeSequence)
        return RoleOf(node) == ECommandRole::kSpeaks;
    // An empty container counts as speech by the empty-range rule of all_of, so HeldAt also steps
    // back over it.
    return std::all_of(node.m_Children.begin(), node.m_Children.end(),
                       [this](const SCommandNode& child) { return IsSpeech(child); });
}

bool CCommandFactory::MayRunAgain(const SCommandNode& node) const
{
    return !Contains(node, ECommandRole::kChanges) && !Contains(node, ECommandRole::kCloses);
}

std::unique_ptr<CCommandBase> CCommandFactory::CreateHeld(const SCommandNode& node, CScene* scene,
                                                          void* hostContext, const SHeldNode* held) const
{
    if (!held)
    {
        const std::optional<SHeldNode> standing = StandingOf(node);
        // With no saved place the standing is worked out from the tree; when nothing in the node
        // holds or closes, no command is made and the block has nothing left to run.
        return standing ? CreateHeld(node, scene, hostContext, &*standing) : nullptr;
    }
    if (node.m_Kind == kNodeParallel)
        return std::make_unique<CParallelCommand>(node, scene, hostContext, *held);
    if (node.m_Kind == kNodeSequence)
        return std::make_unique<CSequenceCommand>(node, scene, hostContext, held->from, held->at,
                                                  &held->children.front());
    // A leaf command has no inner place and starts again from its beginning.
    return Create(node, scene, hostContext);
}

std::optional<SHeldNode> CCommandFactory::StandingOf(const SCommandNode& node) const
{
    // A node that rests nowhere may still have closing commands; then every branch sits at its
    // first closer, as if the node began while the game was left.
    std::optional<SHeldNode> standing = RestOf(node, false);
    return standing ? standing : FirstOf(node, ECommandRole::kCloses);
}

std::optional<SHeldNode> CCommandFactory::RestOf(const SCommandNode& node, bool slept) const
{
    if (node.m_Kind == kNodeSequence)
    {
        for (size_t at = 0; at < node.m_Children.size(); ++at)
        {
            if (std::optional<SHeldNode> child = RestOf(node.m_Children[at], slept))
                return HeldAt(node, at, std::move(*child));
            // Once a sleep has passed, later closers become rest points: children [close, sleep,
            // close] rest at step 2, not step 0, because the first close is met while slept is
            // still false.
            slept = slept || Contains(node.m_Children[at], ECommandRole::kWaits);
        }
        return std::nullopt;
    }
    if (node.m_Kind == kNodeParallel)
    {
        std::vector<std::optional<SHeldNode>> places;
        for (const SCommandNode& child : node.m_Children)
            places.push_back(RestOf(child, slept));
        return HeldParallel(std::move(places));
    }
    const ECommandRole role = RoleOf(node);
    if (role == ECommandRole::kHolds || (slept && role == ECommandRole::kCloses))
        return SHeldNode();
    return std::nullopt;
}

std::optional<SHeldNode> CCommandFactory::FirstOf(const SCommandNode& node, ECommandRole role) const
{
    if (node.m_Kind == kNodeSequence)
    {
        for (size_t at = 0; at < node.m_Children.size(); ++at)
        {
            if (std::optional<SHeldNode> child = FirstOf(node.m_Children[at], role))
                return HeldAt(node, at, std::move(*child));
        }
        return std::nullopt;
    }
    if (node.m_Kind == kNodeParallel)
    {
        std::vector<std::optional<SHeldNode>> places;
        for (const SCommandNode& child : node.m_Children)
            places.push_back(FirstOf(child, role));
        return HeldParallel(std::move(places));
    }
    return RoleOf(node) == role ? std::optional<SHeldNode>(SHeldNode()) : std::nullopt;
}

SHeldNode CCommandFactory::HeldAt(const SCommandNode& node, size_t at, SHeldNode child) const
{
    // The line just before the held step is said again: the player reads it while the step lasts.
    size_t from = at;
    // Example: steps [sound, sound, film] held at 2 give from 0; steps [sound, hide, sound, film]
    // held at 3 give from 2, since the hide is not speech.
    while (from > 0 && IsSpeech(node.m_Children[from - 1]))
        --from;
    SHeldNode held;
    held.kind = SHeldNode::kSequence;
    held.from = static_cast<uint32_t>(from);
    held.at = static_cast<uint32_t>(at);
    held.children.push_back(std::move(child));
    return held;
}

std::optional<SHeldNode> CCommandFactory::HeldParallel(std::vector<std::optional<SHeldNode>> places)
{
    SHeldNode held;
    held.kind = SHeldNode::kParallel;
    SHeldNode done;
    done.kind = SHeldNode::kDone;
    bool stands = false;
    for (std::optional<SHeldNode>& place : places)
    {
        // A child with no place has finished; it is stored as kDone so that the children of the
        // place stay aligned by index with the children of the node.
        stands = stands || place;
        held.children.push_back(place ? std::move(*place) : done);
    }
    // When every child is done, the parallel has nothing left and yields no place.
    return stands ? std::optional<SHeldNode>(std::move(held)) : std::nullopt;
}

std::unique_ptr<CCommandBase> CCommandFactory::Create(const SCommandNode& node, CScene* scene,
                                                      void* hostContext) const
{
    if (node.m_Kind == kNodeParallel)
        return std::make_unique<CParallelCommand>(node, scene, hostContext);
    if (node.m_Kind == kNodeSequence)
        return std::make_unique<CSequenceCommand>(node, scene, hostContext);
    const auto found = m_Entries.find(node.m_Name.CStr());
    if (found == m_Entries.end())
    {
        // An unknown name is shown to the user and yields null, which callers must handle.
        mv::diag::ShowMessageBoxF("Error", "Command is not registered: '%s'", node.m_Name.CStr());
        return nullptr;
    }
    return found->second.creator(node, scene, hostContext);
}

} // namespace qe::scripts
