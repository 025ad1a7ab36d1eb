#include "quest/MinigameFactory.h"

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

CMinigameBase* CMinigameFactory::Create(scripts::CMinigameBlock* block, const char* name)
{
    const auto found = m_Creators.find(name);
    if (found == m_Creators.end())
    {
        mv::diag::ShowMessageBoxF("Error", "Minigame is not registered: '%s'", name);
        return nullptr;
    }
    CMinigameBase* minigame = found->second(name);
    if (!minigame)
        return nullptr;
    minigame->SetBlock(block);
    if (m_Hook)
        m_Hook(name, minigame, m_HookContext);
    return minigame;
}

} // namespace qe
