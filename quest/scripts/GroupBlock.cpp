/*
 * Blocks and unblocks member blocks together: LinkMembers gathers the members and first blocks
 * them, then OnInputSignalled feeds each signal to both input sets and acts on whichever one it
 * completes.
 */
#include "quest/scripts/GroupBlock.h"

#include "quest/ScriptRecords.h"

#include <algorithm>

namespace qe::scripts
{

std::vector<CBlockBase*> FindMembers(const std::vector<CBlockBase*>& blocks,
                                     const std::vector<int64_t>& guids)
{
    std::vector<CBlockBase*> members;
    for (CBlockBase* block : blocks)
    {
        // A guid listed twice still adds the block once; the search costs blocks times guids.
        if (std::find(guids.begin(), guids.end(), block->GetGuid()) != guids.end())
            members.push_back(block);
    }
    return members;
}

// The input sets keep references to the record's guid lists, so the record must outlive the block.
CGroupBlock::CGroupBlock(const SBlockRecord& record, CSceneScripts* sceneScripts, void* hostContext)
    : CBlockBase(record, sceneScripts, hostContext), m_BlockInputs(record.m_BlockInputs),
      m_Unblocks(record.m_UnblockInputs)
{
}

void CGroupBlock::LinkMembers(const std::vector<CBlockBase*>& blocks)
{
    m_Members = FindMembers(blocks, GetRecord().m_Members);
    // An empty unblock list is already complete, so the members of such a group never start
    // blocked.
    if (m_Unblocks.IsComplete())
        return;
    for (CBlockBase* member : m_Members)
        member->Block();
    SetState(kMembersBlocked, true);
}

void CGroupBlock::OnInputSignalled(CBlockBase& source, bool restoring)
{
    const bool blockComplete = m_BlockInputs.Signal(source);
    const bool unblockComplete = m_Unblocks.Signal(source);
    // While restoring, a signal only rebuilds each set's progress; the members are left as they
    // are.
    if (restoring)
        return;
    if (blockComplete)
    {
        for (CBlockBase* member : m_Members)
            member->Block();
        SetState(kMembersBlocked, true);
        m_BlockInputs.Clear();
    }
    // Checked after blocking, so a signal that completes both sets leaves the members unblocked.
    if (unblockComplete)
    {
        for (CBlockBase* member : m_Members)
            member->Unblock();
        SetState(kMembersBlocked, false);
        m_Unblocks.Clear();
        OnMembersUnblocked();
    }
}

} // namespace qe::scripts
