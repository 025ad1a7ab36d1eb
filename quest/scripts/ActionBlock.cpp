#include "quest/scripts/ActionBlock.h"

#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/ScriptRecords.h"
#include "quest/scripts/SceneScripts.h"

#include <cstring>

namespace qe::scripts
{

CActionBlock::CActionBlock(const SBlockRecord& record, CSceneScripts* sceneScripts, void* hostContext)
    : CBlockBase(record, sceneScripts, hostContext), m_Conditions(record.m_ConditionInputs),
      m_Unblocks(record.m_UnblockInputs)
{
}

bool CActionBlock::CanRun() const
{
    return m_Unblocks.IsComplete() && !IsRunningCommand() && !m_CorrectRunStarted && !HasState(kBlocked);
}

bool CActionBlock::IsAvailable() const
{
    return m_Conditions.IsComplete() && CanRun() && !IsDone();
}

void CActionBlock::ReportAvailability()
{
    GetSceneScripts()->OnActionBlockChanged(this, IsAvailable());
}

void CActionBlock::Start()
{
    if (!IsHeld())
        ReportAvailability();
}

void CActionBlock::Resume(size_t step)
{
    const SBlockRecord& record = GetRecord();
    if (IsDone() || !record.m_Commands)
        return;
    m_CorrectRunStarted = true;
    m_CorrectRunning = true;
    if (RunCommand(*record.m_Commands, true, step))
        return;
    m_CorrectRunStarted = false;
    m_CorrectRunning = false;
    ReportAvailability();
}

void CActionBlock::Reset()
{
    m_Conditions.Clear();
    m_Unblocks.Clear();
    m_CorrectRunStarted = false;
    SetState(kDone, false);
    ReportAvailability();
}

void CActionBlock::OnInputSignalled(CBlockBase& source, bool restoring)
{
    m_Conditions.Signal(source);
    m_Unblocks.Signal(source);
    if (!restoring && IsAvailable())
        ReportAvailability();
}

void CActionBlock::Block()
{
    if (IsAvailable())
        GetSceneScripts()->OnActionBlockChanged(this, false);
    SetState(kBlocked, true);
}

void CActionBlock::Unblock()
{
    SetState(kBlocked, false);
    if (IsAvailable())
        ReportAvailability();
}

void CActionBlock::Execute()
{
    if (IsAvailable())
        GetSceneScripts()->OnActionBlockChanged(this, false);
    const SBlockRecord& record = GetRecord();
    if (!record.m_Commands)
    {
        // Nothing to run (a cheat marker can fire such a block): it completes at once.
        m_CorrectRunStarted = true;
        SetState(kDone, true);
        SignalOutputs(false);
        return;
    }
    m_CorrectRunStarted = true;
    m_CorrectRunning = true;
    if (!RunCommand(*record.m_Commands))
    {
        m_CorrectRunStarted = false;
        m_CorrectRunning = false;
        ReportAvailability();
    }
}

void CActionBlock::OnCommandFinished()
{
    if (!m_CorrectRunning)
        return;
    m_CorrectRunning = false;
    SetState(kDone, true);
    SignalOutputs(false);
}

void CActionBlock::OnStateLoaded()
{
    if (!IsDone())
        return;
    m_CorrectRunStarted = true;
    SignalOutputs(true);
}

bool CActionBlock::Matches(const CSceneObject& object) const
{
    return GetRecord().m_Object == object.GetId();
}

bool CActionBlock::TryExact(const CSceneObject& object, const char* item)
{
    if (!Matches(object) || !GetRecord().m_Commands || !IsAvailable() || GetRecord().m_ActiveObject != item)
        return false;
    Execute();
    return true;
}

bool CActionBlock::TryIncorrect(const CSceneObject& object, const char* item)
{
    const SBlockRecord& record = GetRecord();
    if (!Matches(object) || m_Conditions.IsComplete() || !CanRun() || !record.m_Incorrect ||
        record.m_ActiveObject != item)
        return false;
    RunCommand(*record.m_Incorrect);
    return true;
}

bool CActionBlock::TryCommandSet(const CSceneObject& object, const char* item)
{
    const SBlockRecord& record = GetRecord();
    if (record.m_CommandSets.empty() || !CanRun() || !Matches(object) || record.m_ActiveObject == item)
        return false;
    for (const SCommandSet& set : record.m_CommandSets)
    {
        if (set.m_ActiveObject == item && set.m_Tree)
        {
            RunCommand(*set.m_Tree);
            return true;
        }
    }
    return false;
}

CSceneObject* CActionBlock::GetObject() const
{
    return GetScene() ? GetScene()->FindObject(GetRecord().m_Object.CStr()) : nullptr;
}

const char* CActionBlock::GetActiveObjectName() const
{
    return GetRecord().m_ActiveObject.CStr();
}

bool CActionBlock::IsIgnoredByHint() const
{
    return GetRecord().HasFlag(kActionIgnoredByHint);
}

} // namespace qe::scripts
