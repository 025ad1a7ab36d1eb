/*
 * A repeatable reaction to items: a completed block-input set locks it, a completed unblock set
 * unlocks it, and a click with a matching item runs that set's command tree, signalling outputs
 * when the run ends or when nothing is left running.
 */
#include "quest/scripts/EnvironmentBlock.h"

#include "quest/SceneObject.h"
#include "quest/ScriptRecords.h"

namespace qe::scripts
{

CEnvironmentBlock::CEnvironmentBlock(const SBlockRecord& record, CSceneScripts* sceneScripts,
                                     void* hostContext)
    : CBlockBase(record, sceneScripts, hostContext), m_BlockInputs(record.m_BlockInputs),
      m_Unblocks(record.m_UnblockInputs)
{
    // Starts locked unless the unblock inputs already count as complete.
    SetState(kLocked, !m_Unblocks.IsComplete());
}

void CEnvironmentBlock::Reset()
{
    m_BlockInputs.Clear();
    m_Unblocks.Clear();
    SetState(kLocked, !m_Unblocks.IsComplete());
}

void CEnvironmentBlock::OnInputSignalled(CBlockBase& source, bool restoring)
{
    const bool blockComplete = m_BlockInputs.Signal(source);
    const bool unblockComplete = m_Unblocks.Signal(source);
    // While restoring, the sets record signals but the lock state stays as loaded.
    if (restoring)
        return;
    if (blockComplete)
    {
        SetState(kLocked, true);
        m_BlockInputs.Clear();
    }
    // When one signal completes both sets, unlocking wins because it is applied second.
    if (unblockComplete)
    {
        SetState(kLocked, false);
        m_Unblocks.Clear();
    }
}

bool CEnvironmentBlock::TryClick(const CSceneObject& object, const char* item)
{
    const SBlockRecord& record = GetRecord();
    if (record.m_Object != object.GetId() || IsRunningCommand() || HasState(kLocked | kBlocked))
        return false;
    for (const SCommandSet& set : record.m_CommandSets)
    {
        if (set.m_ActiveObject == item && set.m_Tree)
        {
            // When RunCommand returns false, outputs are signalled here directly instead of
            // waiting for OnCommandFinished.
            if (!RunCommand(*set.m_Tree))
                SignalOutputs(false);
            // The click is taken once a set's item matches, even when its tree ends at once; only
            // the first matching set runs.
            return true;
        }
    }
    return false;
}

std::vector<const SCommandNode*> CEnvironmentBlock::GetHeldTrees() const
{
    std::vector<const SCommandNode*> trees;
    for (const SCommandSet& set : GetRecord().m_CommandSets)
    {
        if (set.m_Tree)
            trees.push_back(&*set.m_Tree);
    }
    return trees;
}

void CEnvironmentBlock::Resume(const SHeldPlace& place)
{
    // A reaction a newer quest no longer has ended, as far as the blocks waiting for it know.
    const SCommandNode* tree = HeldTreeOf(GetHeldTrees(), place);
    if (!tree || !TakeUp(*tree, place))
        SignalOutputs(false);
}

void CEnvironmentBlock::OnCommandFinished()
{
    SignalOutputs(false);
}

} // namespace qe::scripts
