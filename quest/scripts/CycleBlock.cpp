#include "quest/scripts/CycleBlock.h"

#include "core/Log.h"
#include "quest/ScriptRecords.h"
#include "quest/scripts/GroupBlock.h"

namespace qe::scripts
{

CCycleBlock::CCycleBlock(const SBlockRecord& record, CSceneScripts* sceneScripts, void* hostContext)
    : CBlockBase(record, sceneScripts, hostContext), m_BlockInputs(record.m_BlockInputs),
      m_Unblocks(record.m_UnblockInputs), m_Loops(record.m_LoopBlocks)
{
}

void CCycleBlock::LinkMembers(const std::vector<CBlockBase*>& blocks)
{
    m_Members = FindMembers(blocks, GetRecord().m_Members);
    if (m_Unblocks.IsComplete())
        return;
    for (CBlockBase* member : m_Members)
        member->Block();
    SetState(kMembersBlocked, true);
}

void CCycleBlock::Start()
{
    if (!HasState(kMembersBlocked))
        SignalOutputs(false);
}

void CCycleBlock::Reset()
{
    m_Resetting = true;
    for (CBlockBase* member : m_Members)
        member->Reset();
    m_Resetting = false;
    if (!HasState(kMembersBlocked))
        SignalOutputs(false);
}

void CCycleBlock::OnInputSignalled(CBlockBase& source, bool restoring)
{
    const bool blockComplete = m_BlockInputs.Signal(source);
    const bool unblockComplete = m_Unblocks.Signal(source);
    const bool loopComplete = m_Loops.Signal(source);
    if (restoring)
        return;
    if (blockComplete)
    {
        for (CBlockBase* member : m_Members)
            member->Block();
        SetState(kMembersBlocked, true);
        m_BlockInputs.Clear();
    }
    if (unblockComplete)
    {
        for (CBlockBase* member : m_Members)
            member->Unblock();
        SetState(kMembersBlocked, false);
        m_Unblocks.Clear();
        SignalOutputs(false);
    }
    if (loopComplete)
    {
        m_Loops.Clear();
        if (m_Resetting)
            mv::core::CLog::Instance().Write(
                "quest", 2, "cycle '%s' completed a loop while restarting; ignored", GetIdText());
        else
            Reset();
    }
}

} // namespace qe::scripts
