/*
 * Forwards a minigame's questions and actions to the script block it belongs to, with defaults
 * when no block is set.
 */
#include "quest/MinigameBase.h"

#include "quest/Scene.h"
#include "quest/scripts/MinigameBlock.h"

namespace qe
{

CMinigameBase::~CMinigameBase() = default;

void CMinigameBase::Complete()
{
    if (m_Block)
        m_Block->OnMinigameComplete();
}

CSceneObject* CMinigameBase::GetHintTarget(const char*)
{
    return nullptr;
}

CSceneObject* CMinigameBase::GetCheatTarget()
{
    return nullptr;
}

const SArgument* CMinigameBase::GetArguments() const
{
    return m_Block ? m_Block->GetArguments() : nullptr;
}

int CMinigameBase::GetArgumentCount() const
{
    return m_Block ? m_Block->GetArgumentCount() : 0;
}

bool CMinigameBase::AreConditionsMet() const
{
    return m_Block && m_Block->AreConditionsMet();
}

void CMinigameBase::RunCommands()
{
    if (m_Block)
        m_Block->RunCommands();
}

// With no block, commands count as finished while AreConditionsMet and IsDone stay false, so a
// block-less minigame never reads as done.
bool CMinigameBase::AreCommandsFinished() const
{
    return !m_Block || m_Block->AreCommandsFinished();
}

bool CMinigameBase::IsDone() const
{
    return m_Block && m_Block->IsDone();
}

const char* CMinigameBase::GetMinigameName() const
{
    // Returns an empty string, not null, when there is no block.
    return m_Block ? m_Block->GetMinigameName() : "";
}

CScene* CMinigameBase::GetScene() const
{
    return m_Block ? m_Block->GetScene() : nullptr;
}

bool CMinigameBase::IsInMainScene() const
{
    const CScene* scene = GetScene();
    // A scene without the kSceneMini flag counts as main; no scene means not in the main scene.
    return scene && !scene->HasFlags(kSceneMini);
}

int64_t CMinigameBase::GetBlockGuid() const
{
    return m_Block ? m_Block->GetGuid() : 0;
}

} // namespace qe
