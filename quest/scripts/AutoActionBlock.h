#pragma once

#include "quest/scripts/BlockBase.h"
#include "quest/scripts/InputSet.h"

namespace qe::scripts
{

// Runs its commands on its own as soon as its inputs are complete, then signals its outputs.
class CAutoActionBlock : public CBlockBase
{
public:
    static constexpr uint8_t kDone = 1;
    static constexpr uint8_t kBlocked = 2;

    CAutoActionBlock(const SBlockRecord& record, CSceneScripts* sceneScripts, void* hostContext);

    // Loaded held, it waits for its first frame to take its commands up again.
    void Start() override
    {
        if (!IsHeld())
            TryFire();
    }
    void Reset() override;
    // A record without commands, or commands that cannot be made, complete at once.
    void Execute() override;
    void OnInputSignalled(CBlockBase& source, bool restoring) override;
    void Block() override { SetState(kBlocked, true); }
    void Unblock() override;

protected:
    void OnCommandFinished() override { Complete(); }
    void OnStateLoaded() override;
    bool IsResumable() const override { return true; }
    void Resume(const SHeldPlace& place) override;

private:
    void TryFire();
    void Complete();

    CInputSet m_Unblocks;
};

} // namespace qe::scripts
