/*
 * A group block that restarts its members each time its loop inputs complete; it signals its
 * outputs after each start or reset unless the members are blocked, and again once they become
 * unblocked.
 */
#include "quest/scripts/CycleBlock.h"

#include "core/Log.h"
#include "quest/ScriptRecords.h"

namespace qe::scripts
{

CCycleBlock::CCycleBlock(const SBlockRecord& record, CSceneScripts* sceneScripts, void* hostContext)
    : CGroupBlock(record, sceneScripts, hostContext), m_Loops(record.m_LoopBlocks)
{
}

void CCycleBlock::Start()
{
    if (!HasState(kMembersBlocked))
        SignalOutputs(false);
}

void CCycleBlock::Reset()
{
    m_Resetting = true;
    for (CBlockBase* member : GetMembers())
        member->Reset();
    m_Resetting = false;
    if (!HasState(kMembersBlocked))
        SignalOutputs(false);
}

void CCycleBlock::OnInputSignalled(CBlockBase& source, bool restoring)
{
    const bool loopComplete = m_Loops.Signal(source);
    // The group handles every input as well; while restoring, the loop set still records the
    // signal but no reset follows.
    CGroupBlock::OnInputSignalled(source, restoring);
    if (restoring || !loopComplete)
        return;
    m_Loops.Clear();
    if (m_Resetting)
        mv::core::CLog::Instance().Write("quest", 2, "cycle '%s' completed a loop while restarting; ignored",
                                         GetIdText());
    else
        Reset();
}

void CCycleBlock::OnMembersUnblocked()
{
    SignalOutputs(false);
}

} // namespace qe::scripts
