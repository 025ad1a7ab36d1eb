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
    void Register(const char* name, Creator creator);
    bool IsRegistered(const char* name) const;
    // The node's command: "parallel" and "sequence" nodes make the containers, other nodes the
    // registered command of their name; an unregistered name shows an error box and makes none.
    std::unique_ptr<CCommandBase> Create(const SCommandNode& node, CScene* scene, void* hostContext) const;

private:
    CCommandFactory();
    ~CCommandFactory() = default;

    std::map<std::string, Creator> m_Creators;
};

} // namespace qe::scripts
