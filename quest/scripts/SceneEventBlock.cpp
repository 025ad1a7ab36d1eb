/*
 * Runs a scene event block's commands when its scene is shown or hidden, as its record asks, but
 * only while its unblock inputs are complete and it is neither done nor blocked. Finishing,
 * whether at once, through OnCommandFinished or after a resume, sets the done bit and signals the
 * outputs.
 */
#include "quest/scripts/SceneEventBlock.h"

#include "quest/ScriptRecords.h"

namespace qe::scripts
{

CSceneEventBlock::CSceneEventBlock(const SBlockRecord& record, CSceneScripts* sceneScripts, void* hostContext)
    : CBlockBase(record, sceneScripts, hostContext), m_Unblocks(record.m_UnblockInputs)
{
}

void CSceneEventBlock::OnSceneShown(bool opened)
{
    // The record's open flag picks which event it answers; a command still running turns away a
    // repeat.
    if (HasState(kDone | kBlocked) || GetRecord().HasFlag(kSceneEventOpen) != opened ||
        !m_Unblocks.IsComplete() || IsRunningCommand())
        return;
    Execute();
}

void CSceneEventBlock::Execute()
{
    const SBlockRecord& record = GetRecord();
    if (!record.m_Commands)
    {
        SignalOutputs(false);
        return;
    }
    if (!RunCommand(*record.m_Commands))
        Complete();
}

void CSceneEventBlock::Resume(const SHeldPlace& place)
{
    const SBlockRecord& record = GetRecord();
    if (HasState(kDone) || !record.m_Commands || IsRunningCommand())
        return;
    if (!TakeUp(*record.m_Commands, place))
        Complete();
}

void CSceneEventBlock::Complete()
{
    SetState(kDone, true);
    SignalOutputs(false);
}

void CSceneEventBlock::Reset()
{
    // The blocked bit is left as it is.
    m_Unblocks.Clear();
    SetState(kDone, false);
}

void CSceneEventBlock::OnInputSignalled(CBlockBase& source, bool)
{
    m_Unblocks.Signal(source);
}

void CSceneEventBlock::OnStateLoaded()
{
    if (HasState(kDone))
        SignalOutputs(true);
}

} // namespace qe::scripts
