/*
 * Keeps one process-wide table of minigame creators by name and makes minigames from it for script
 * blocks. Make is the shared path: it finds the creator, calls it and gives the result its block.
 * Create adds an error box for unknown names and passes each minigame it makes to the installed
 * hook, while CreateAside returns it owned by the caller and only logs. Create called before
 * SetCreateHook hands its minigame to no hook, leaving the caller with the only pointer.
 */
#include "quest/MinigameFactory.h"

#include "core/Log.h"
#include "core/MessageBox.h"
#include "quest/MinigameBase.h"

namespace qe
{

CMinigameFactory& CMinigameFactory::Instance()
{
    static CMinigameFactory factory;
    return factory;
}

void CMinigameFactory::Register(const char* name, Creator creator)
{
    if (m_Creators.find(name) == m_Creators.end())
        m_Names.emplace_back(name);
    m_Creators[name] = creator;
}

void CMinigameFactory::SetCreateHook(CreateHook hook, void* context)
{
    m_Hook = hook;
    m_HookContext = context;
}

CMinigameBase* CMinigameFactory::Make(scripts::CMinigameBlock* block, const char* name) const
{
    const auto found = m_Creators.find(name);
    CMinigameBase* minigame = found == m_Creators.end() ? nullptr : found->second(name);
    if (minigame)
        minigame->SetBlock(block);
    return minigame;
}

CMinigameBase* CMinigameFactory::Create(scripts::CMinigameBlock* block, const char* name)
{
    if (m_Creators.find(name) == m_Creators.end())
    {
        // Only an unregistered name shows the box; a registered creator that returns null gives
        // null here with no message.
        mv::diag::ShowMessageBoxF("Error", "Minigame is not registered: '%s'", name);
        return nullptr;
    }
    CMinigameBase* minigame = Make(block, name);
    if (minigame && m_Hook)
        m_Hook(name, minigame, m_HookContext);
    return minigame;
}

std::unique_ptr<CMinigameBase> CMinigameFactory::CreateAside(scripts::CMinigameBlock* block,
                                                             const char* name) const
{
    std::unique_ptr<CMinigameBase> minigame(Make(block, name));
    if (!minigame)
        mv::core::CLog::Instance().Write("quest", 2, "minigame '%s' cannot be made", name);
    return minigame;
}

} // namespace qe
