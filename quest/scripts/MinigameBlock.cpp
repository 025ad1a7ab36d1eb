#include "quest/scripts/MinigameBlock.h"

#include "core/Log.h"
#include "quest/MinigameBase.h"
#include "quest/MinigameFactory.h"
#include "quest/Scene.h"
#include "quest/ScriptRecords.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"
#include "quest/scripts/SceneScripts.h"

namespace qe::scripts
{

CMinigameBlock::CMinigameBlock(const SBlockRecord& record, CSceneScripts* sceneScripts, void* hostContext)
    : CBlockBase(record, sceneScripts, hostContext), m_Conditions(record.m_ConditionInputs),
      m_Unblocks(record.m_UnblockInputs)
{
}

bool CMinigameBlock::CanOpen() const
{
    return !HasState(kBlocked | kDone) && m_Unblocks.IsComplete() && !m_Minigame;
}

void CMinigameBlock::Open()
{
    GetSceneScripts()->OnMinigameBlockChanged(this, true);
    m_Minigame = CMinigameFactory::Instance().Create(this, GetRecord().m_MinigameName.CStr());
    if (m_Minigame)
        m_Minigame->Init();
}

void CMinigameBlock::Start()
{
    if (IsDone())
    {
        LayOutSolved();
        return;
    }
    if (CanOpen())
        Open();
    else
        GetSceneScripts()->OnMinigameBlockChanged(this, false);
}

// A save keeps a scene object's flags, not its place, frame or angle, and a done puzzle's minigame
// is gone: loaded as it stands in the quest, the close-up would show the puzzle unsolved. A minigame
// made for the purpose lays the pieces out solved; the flags the save holds (what the puzzle's answer
// showed or hid since) are then put back as they were loaded. A clip the save held no record of has
// not had its first look yet, which would put it back at its start: it has it before the layout.
void CMinigameBlock::LayOutSolved()
{
    CScene* scene = GetScene();
    std::unique_ptr<CMinigameBase> minigame =
        scene ? CMinigameFactory::Instance().CreateAside(this, GetMinigameName()) : nullptr;
    if (!minigame)
        return;
    scene->PrepareClips();
    CStateBuffer loaded;
    loaded.Allocate(scene->GetStateSize());
    scene->SaveState(loaded);
    minigame->LayOutSolved();
    CStateReader reader(loaded.GetData(), loaded.GetPosition());
    if (!scene->LoadState(reader))
        mv::core::CLog::Instance().Write("quest", 2, "scene '%s' lost its loaded state to a solved layout",
                                         scene->GetName().CStr());
}

void CMinigameBlock::OnInputSignalled(CBlockBase& source, bool restoring)
{
    m_Conditions.Signal(source);
    const bool unblocked = m_Unblocks.Signal(source);
    if (!restoring && unblocked && CanOpen())
        Open();
}

void CMinigameBlock::Block()
{
    if (CanOpen())
        GetSceneScripts()->OnMinigameBlockChanged(this, false);
    SetState(kBlocked, true);
}

void CMinigameBlock::Unblock()
{
    SetState(kBlocked, false);
    if (CanOpen())
        Open();
}

void CMinigameBlock::Execute()
{
    if (m_Minigame)
        m_Minigame->Solve();
    SetState(kSolved, true);
}

void CMinigameBlock::OnMinigameComplete()
{
    if (HasState(kSolved | kDone))
        return;
    SetState(kSolved, true);
    BeginBusy();
}

void CMinigameBlock::Update()
{
    CompleteSolve();
    CBlockBase::Update();
}

bool CMinigameBlock::SkipCommand()
{
    const bool completed = CompleteSolve();
    return CBlockBase::SkipCommand() || completed;
}

bool CMinigameBlock::CompleteSolve()
{
    if (!HasState(kSolved) || IsDone())
        return false;
    SetState(kDone, true);
    SignalOutputs(false);
    EndBusy();
    m_Minigame = nullptr;
    GetSceneScripts()->OnMinigameBlockChanged(this, false);
    return true;
}

void CMinigameBlock::RunCommands()
{
    if (!IsRunningCommand() && GetRecord().m_Commands)
        RunCommand(*GetRecord().m_Commands);
}

void CMinigameBlock::Resume(const SHeldPlace& place)
{
    const SBlockRecord& record = GetRecord();
    if (IsDone() && record.m_Commands && !IsRunningCommand())
        TakeUp(*record.m_Commands, place);
}

void CMinigameBlock::OnStateLoaded()
{
    if (IsDone())
        SignalOutputs(true);
}

const SArgument* CMinigameBlock::GetArguments() const
{
    return GetRecord().m_Arguments.empty() ? nullptr : GetRecord().m_Arguments.data();
}

int CMinigameBlock::GetArgumentCount() const
{
    return static_cast<int>(GetRecord().m_Arguments.size());
}

const char* CMinigameBlock::GetMinigameName() const
{
    return GetRecord().m_MinigameName.CStr();
}

bool CMinigameBlock::IsIgnoredByHint() const
{
    return GetRecord().HasFlag(kMinigameIgnoredByHint);
}

CSceneObject* CMinigameBlock::GetHintTarget(const char* item) const
{
    return m_Minigame ? m_Minigame->GetHintTarget(item) : nullptr;
}

CSceneObject* CMinigameBlock::GetCheatTarget() const
{
    return m_Minigame ? m_Minigame->GetCheatTarget() : nullptr;
}

} // namespace qe::scripts
