/*
 * Fires the block's outputs once, when an input has signalled and the block is neither done nor
 * blocked; a signal that arrives while blocked fires later, at Unblock.
 */
#include "quest/scripts/OrBlock.h"

namespace qe::scripts
{

COrBlock::COrBlock(const SBlockRecord& record, CSceneScripts* sceneScripts, void* hostContext)
    : CBlockBase(record, sceneScripts, hostContext)
{
}

void COrBlock::TryFire()
{
    if (!HasState(kSignalled) || HasState(kDone | kBlocked))
        return;
    SetState(kDone, true);
    SignalOutputs(false);
}

void COrBlock::Reset()
{
    SetState(kDone | kSignalled, false);
}

void COrBlock::OnInputSignalled(CBlockBase&, bool restoring)
{
    SetState(kSignalled, true);
    // While restoring, only the mark is kept; OnStateLoaded re-signals the outputs if the save had
    // the block done.
    if (!restoring)
        TryFire();
}

void COrBlock::Unblock()
{
    SetState(kBlocked, false);
    TryFire();
}

void COrBlock::OnStateLoaded()
{
    if (HasState(kDone))
        SignalOutputs(true);
}

} // namespace qe::scripts
