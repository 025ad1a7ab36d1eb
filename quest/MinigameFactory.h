#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qe
{

namespace scripts
{
class CMinigameBlock;
}

class CMinigameBase;

// Minigames by name. The game registers its puzzles and installs a hook through which its
// minigame manager takes each new minigame (and owns it).
class CMinigameFactory
{
public:
    using Creator = CMinigameBase* (*)(const char* name);
    using CreateHook = void (*)(const char* name, CMinigameBase* minigame, void* context);

    static CMinigameFactory& Instance();

    CMinigameFactory(const CMinigameFactory&) = delete;
    CMinigameFactory& operator=(const CMinigameFactory&) = delete;

    // A later registration of the same name replaces the creator.
    void Register(const char* name, Creator creator);
    // The registered names in the order of their first registration.
    const std::vector<std::string>& GetNames() const { return m_Names; }
    void SetCreateHook(CreateHook hook, void* context);
    // The new minigame, given its block and handed to the hook; null (with an error box) for a
    // name that is not registered, or when the creator makes none.
    CMinigameBase* Create(scripts::CMinigameBlock* block, const char* name);
    // A minigame of the block that no hook takes: the caller owns it. Null, with a log line, when
    // none can be made.
    std::unique_ptr<CMinigameBase> CreateAside(scripts::CMinigameBlock* block, const char* name) const;

private:
    // The creator's minigame given its block; null when the name is not registered or the creator
    // makes none.
    CMinigameBase* Make(scripts::CMinigameBlock* block, const char* name) const;

    CMinigameFactory() = default;
    ~CMinigameFactory() = default;

    std::map<std::string, Creator> m_Creators;
    std::vector<std::string> m_Names;
    CreateHook m_Hook = nullptr;
    void* m_HookContext = nullptr;
};

} // namespace qe
