#pragma once

#include "quest/scripts/BlockBase.h"
#include "quest/scripts/InputSet.h"

namespace qe::scripts
{

// Runs its commands when its scene is opened (or closed, by its record).
class CSceneEventBlock : public CBlockBase
{
public:
    static constexpr uint8_t kDone = 1;
    static constexpr uint8_t kBlocked = 2;

    CSceneEventBlock(const SBlockRecord& record, CSceneScripts* sceneScripts, void* hostContext);

    void Start() override {}
    void Reset() override;
    // With commands it completes when they finish; without, it signals its outputs and stays ready
    // for the next matching event.
    void Execute() override;
    void OnInputSignalled(CBlockBase& source, bool restoring) override;
    void Block() override { SetState(kBlocked, true); }
    void Unblock() override { SetState(kBlocked, false); }

    // A view started (true) or stopped (false) showing the block's scene.
    void OnSceneShown(bool opened);

protected:
    void OnCommandFinished() override { Complete(); }
    void OnStateLoaded() override;
    // A save taken while its commands ran goes on with them.
    bool IsResumable() const override { return true; }
    void Resume(const SHeldPlace& place) override;

private:
    void Complete();

    CInputSet m_Unblocks;
};

} // namespace qe::scripts
