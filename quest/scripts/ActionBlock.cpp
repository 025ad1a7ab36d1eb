/*
 * Drives one use-an-item action. Its availability comes from two input sets, the blocked and done
 * bits and whether a command runs, and it is pushed to the scene scripts whenever it may have
 * changed. The correct commands start through the base's RunCommand or TakeUp. m_CorrectRunStarted
 * keeps them from starting twice, and m_CorrectRunning tells OnCommandFinished whether the tree
 * that ended was the action or a reaction. Reactions set kReacting and leave the done bit and the
 * outputs alone.
 */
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

// Conditions are not checked here, so TryIncorrect and TryCommandSet can react while they are
// unmet; a started correct run, any running command or the blocked bit stops every try.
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
    // A held block reports only once Update has handed its saved place to Resume.
    if (!IsHeld())
        ReportAvailability();
}

void CActionBlock::Resume(const SHeldPlace& place)
{
    if (!HasState(kReacting))
    {
        ResumeCorrect(place);
        return;
    }
    // The action is as it was before the reaction (in play its availability stays told meanwhile).
    SetState(kReacting, false);
    // kReacting is then set only if the reaction is actually made again; a tree the block no
    // longer has, or a place past its end, leaves the action idle.
    ReportAvailability();
    // The reactions come first among the held trees.
    if (const SCommandNode* tree = HeldTreeOf(GetReactions(), place))
        SetState(kReacting, TakeUp(*tree, place));
}

void CActionBlock::ResumeCorrect(const SHeldPlace& place)
{
    const SBlockRecord& record = GetRecord();
    if (IsDone() || !record.m_Commands)
        return;
    m_CorrectRunStarted = true;
    m_CorrectRunning = true;
    // TakeUp fails when no command is left to make at the saved place; m_CorrectRunning is already
    // set, so OnCommandFinished marks the block done and signals its outputs.
    if (TakeUp(*record.m_Commands, place))
        return;
    // Held at its end: what it held for is done.
    OnCommandFinished();
}

// The incorrect commands come first, then the sets in record order. GetHeldTrees appends the
// correct commands after these, so an index into the held trees is also an index here, which
// Resume relies on.
std::vector<const SCommandNode*> CActionBlock::GetReactions() const
{
    const SBlockRecord& record = GetRecord();
    std::vector<const SCommandNode*> trees;
    if (record.m_Incorrect)
        trees.push_back(&*record.m_Incorrect);
    for (const SCommandSet& set : record.m_CommandSets)
    {
        if (set.m_Tree)
            trees.push_back(&*set.m_Tree);
    }
    return trees;
}

std::vector<const SCommandNode*> CActionBlock::GetHeldTrees() const
{
    std::vector<const SCommandNode*> trees = GetReactions();
    if (GetRecord().m_Commands)
        trees.push_back(&*GetRecord().m_Commands);
    return trees;
}

void CActionBlock::React(const SCommandNode& tree)
{
    SetState(kReacting, RunCommand(tree));
}

// m_CorrectRunning is left as it is, so a correct run still going on ends through
// OnCommandFinished as usual.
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
    // A signal can only fill the sets, so availability can only appear here; during a restore
    // nothing is reported.
    if (!restoring && IsAvailable())
        ReportAvailability();
}

void CActionBlock::Block()
{
    // Asked before the bit is set, because IsAvailable is false once blocked and the withdrawal
    // would never be told.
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
    // A command that cannot be made undoes both flags and reports the action again, so it can be
    // tried later.
    if (!RunCommand(*record.m_Commands))
    {
        m_CorrectRunStarted = false;
        m_CorrectRunning = false;
        ReportAvailability();
    }
}

void CActionBlock::OnCommandFinished()
{
    SetState(kReacting, false);
    // A reaction ending sends no report, because the action was never withdrawn while it ran.
    if (!m_CorrectRunning)
        return;
    m_CorrectRunning = false;
    SetState(kDone, true);
    SignalOutputs(false);
}

void CActionBlock::OnStateLoaded()
{
    // A reaction is taken up again only when the save holds it.
    if (!IsHeld())
        SetState(kReacting, false);
    if (!IsDone())
        return;
    m_CorrectRunStarted = true;
    // restoring true lets the outputs rebuild their input sets without reporting or firing.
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
    // Only a matching item used before the conditions are complete draws the incorrect commands;
    // once they are complete, TryExact takes that click.
    if (!Matches(object) || m_Conditions.IsComplete() || !CanRun() || !record.m_Incorrect ||
        record.m_ActiveObject != item)
        return false;
    React(*record.m_Incorrect);
    return true;
}

bool CActionBlock::TryCommandSet(const CSceneObject& object, const char* item)
{
    const SBlockRecord& record = GetRecord();
    // The block's own item is left to the other two tests, and the first set naming the item wins.
    if (record.m_CommandSets.empty() || !CanRun() || !Matches(object) || record.m_ActiveObject == item)
        return false;
    for (const SCommandSet& set : record.m_CommandSets)
    {
        if (set.m_ActiveObject == item && set.m_Tree)
        {
            React(*set.m_Tree);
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
