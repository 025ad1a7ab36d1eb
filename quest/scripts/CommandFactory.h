#pragma once

#include "quest/scripts/HeldPlace.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qe
{
class CScene;
struct SCommandNode;
} // namespace qe

namespace qe::scripts
{

class CCommandBase;

// What running a command again does to the game. A block left while it runs is taken up again
// from the save: the commands it then runs again must be ones that may run twice.
enum class ECommandRole
{
    // Changes the game: it never runs twice.
    kChanges,
    // Only takes time, which a leave skips (a sleep): it may run again, and a block never rests at it.
    kWaits,
    // Shows a film, which a leave does not skip: it may run again, and its block stays held at it while
    // the game is left.
    kHolds,
    // Only speaks or sounds: it may run again, and a block taken up again goes back to the speech
    // just before the step it waits in (the line its wait lets the player read).
    kSpeaks,
    // Ends a level or a part: it waits while the game is left, holding its block for the save.
    kCloses,
};

// Commands by name. The quest engine registers its core commands; the game adds its own at start.
class CCommandFactory
{
public:
    using Creator = std::unique_ptr<CCommandBase> (*)(const SCommandNode& node, CScene* scene,
                                                      void* hostContext);

    static CCommandFactory& Instance();

    CCommandFactory(const CCommandFactory&) = delete;
    CCommandFactory& operator=(const CCommandFactory&) = delete;

    // Stores or replaces the creator of the name.
    void Register(const char* name, Creator creator, ECommandRole role = ECommandRole::kChanges);
    bool IsRegistered(const char* name) const;
    // A command's registered role (an unregistered one changes). A sequence or parallel has no role
    // of its own: what taking it up again may do follows from its commands (Contains, IsSpeech).
    ECommandRole RoleOf(const SCommandNode& node) const;
    // Whether the node is, or a container holds at any depth, a command of the role.
    bool Contains(const SCommandNode& node, ECommandRole role) const;
    // How many commands of the role the node is or holds.
    size_t Count(const SCommandNode& node, ECommandRole role) const;
    // Whether every command the node is or holds only speaks.
    bool IsSpeech(const SCommandNode& node) const;
    // Whether running the node again changes nothing and closes nothing: it only waits, shows films or
    // speaks.
    bool MayRunAgain(const SCommandNode& node) const;
    // The node's command: "parallel" and "sequence" nodes make the containers, other nodes the
    // registered command of their name; an unregistered name shows an error box and makes none.
    std::unique_ptr<CCommandBase> Create(const SCommandNode& node, CScene* scene, void* hostContext) const;
    // The node's command taken up again where a block was held when the game was left, as `held`
    // says it stood (it fits the node). Without a place (an earlier game's save), where StandingOf
    // says it stands; none when nothing of it is left.
    std::unique_ptr<CCommandBase> CreateHeld(const SCommandNode& node, CScene* scene, void* hostContext,
                                             const SHeldNode* held) const;

private:
    CCommandFactory();
    ~CCommandFactory() = default;

    // Where a node that had begun stands when the save does not tell: every branch where the leave
    // let it rest, what comes before that having run. A branch that began in play ran its commands up
    // to its first film or sleep, the closing ones alike (a level end beside a film ran as the film
    // began); the leave skipped its sleeps and ran on to a film or a closing command, which hold. So a
    // branch stands at its first film or its first closing command past a sleep: nothing is lost, and
    // what a branch past there gave before the leave (a film that ended, a sleep that ran out) runs
    // again. Where nothing holds so, the node began while the game was left, held by its closing
    // commands: every branch at its first. None when nothing in it holds or closes: all of it ran.
    std::optional<SHeldNode> StandingOf(const SCommandNode& node) const;
    // Where the node stands with every branch at its first film, or its first closing command past a
    // sleep (`slept`: a sleep came before the node); none without one.
    std::optional<SHeldNode> RestOf(const SCommandNode& node, bool slept) const;
    // Where the node stands with every branch at its first command of the role; none without one.
    std::optional<SHeldNode> FirstOf(const SCommandNode& node, ECommandRole role) const;
    // The node's sequence held at its step `at`, where `child` stands: the lines just before it are
    // said again.
    SHeldNode HeldAt(const SCommandNode& node, size_t at, SHeldNode child) const;
    // A parallel with each child at its place (none: it finished); none when no child stands anywhere.
    static std::optional<SHeldNode> HeldParallel(std::vector<std::optional<SHeldNode>> places);

    struct SEntry
    {
        Creator creator;
        ECommandRole role;
    };

    std::map<std::string, SEntry> m_Entries;
};

} // namespace qe::scripts
