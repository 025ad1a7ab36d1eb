#pragma once

#include <map>
#include <memory>
#include <string>

namespace qe
{
class CScene;
struct SCommandNode;
} // namespace qe

namespace qe::scripts
{

class CCommandBase;
struct SHeldNode;

// What running a command again does to the game. A block left while it runs is taken up again
// from the save: the commands it then runs again must be ones that may run twice.
enum class ECommandRole
{
    // Changes the game: it never runs twice.
    kChanges,
    // Only waits or shows a film: it may run again.
    kWaits,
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
    // Whether running the node again changes nothing and closes nothing: it only waits or speaks.
    bool MayRunAgain(const SCommandNode& node) const;
    // The node's command: "parallel" and "sequence" nodes make the containers, other nodes the
    // registered command of their name; an unregistered name shows an error box and makes none.
    std::unique_ptr<CCommandBase> Create(const SCommandNode& node, CScene* scene, void* hostContext) const;
    // The node's command taken up again where a block was held when the game was left, as `held`
    // says it stood (it fits the node). Without a place (an earlier game's save), what it holds is
    // taken up as far as that cannot run twice what changes the game: a command that changes the game
    // is left out, a sequence goes on from its first step that closes (one that changes the game and
    // does not close is left out), a parallel takes up each child.
    std::unique_ptr<CCommandBase> CreateHeld(const SCommandNode& node, CScene* scene, void* hostContext,
                                             const SHeldNode* held) const;

private:
    CCommandFactory();
    ~CCommandFactory() = default;

    struct SEntry
    {
        Creator creator;
        ECommandRole role;
    };

    std::map<std::string, SEntry> m_Entries;
};

} // namespace qe::scripts
