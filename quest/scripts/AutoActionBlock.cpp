/*
 * Fires once its unblock inputs are complete, unless it is done, blocked or already running. It
 * marks itself done and signals its outputs when its commands end or cannot be made.
 */
#include "quest/scripts/AutoActionBlock.h"

#include "quest/ScriptRecords.h"

namespace qe::scripts
{

CAutoActionBlock::CAutoActionBlock(const SBlockRecord& record, CSceneScripts* sceneScripts, void* hostContext)
    : CBlockBase(record, sceneScripts, hostContext), m_Unblocks(record.m_UnblockInputs)
{
}

void CAutoActionBlock::TryFire()
{
    // Both bits are tested together; done or blocked stops firing until Reset or Unblock calls
    // this again.
    if (HasState(kDone | kBlocked) || IsRunningCommand() || !m_Unblocks.IsComplete())
        return;
    Execute();
}

void CAutoActionBlock::Execute()
{
    const SBlockRecord& record = GetRecord();
    if (!record.m_Commands || !RunCommand(*record.m_Commands))
        Complete();
}

void CAutoActionBlock::Resume(const SHeldPlace& place)
{
    const SBlockRecord& record = GetRecord();
    if (HasState(kDone | kBlocked) || IsRunningCommand())
        return;
    // No command left at the saved place means the run had ended, so the block completes.
    if (!record.m_Commands || !TakeUp(*record.m_Commands, place))
        Complete();
}

void CAutoActionBlock::Complete()
{
    SetState(kDone, true);
    SignalOutputs(false);
}

void CAutoActionBlock::Reset()
{
    m_Unblocks.Clear();
    SetState(kDone, false);
    TryFire();
}

void CAutoActionBlock::OnInputSignalled(CBlockBase& source, bool restoring)
{
    m_Unblocks.Signal(source);
    if (!restoring)
        TryFire();
}

void CAutoActionBlock::Unblock()
{
    SetState(kBlocked, false);
    TryFire();
}

void CAutoActionBlock::OnStateLoaded()
{
    // A done block replays its outputs with restoring true, so the blocks downstream rebuild their
    // inputs after a load.
    if (HasState(kDone))
        SignalOutputs(true);
}

} // namespace qe::scripts
