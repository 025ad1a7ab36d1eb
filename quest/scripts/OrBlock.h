/*
 * Declares the OR block, whose kSignalled bit remembers an input's signal so that Start or Unblock
 * can still fire the block after that signal.
 */
#pragma once

#include "quest/scripts/BlockBase.h"

namespace qe::scripts
{

// Fires once, at the first signal of any of its inputs.
class COrBlock : public CBlockBase
{
public:
    static constexpr uint8_t kDone = 1;
    static constexpr uint8_t kBlocked = 2;
    static constexpr uint8_t kSignalled = 4;

    COrBlock(const SBlockRecord& record, CSceneScripts* sceneScripts, void* hostContext);

    void Start() override { TryFire(); }
    // Clears done and signalled but keeps blocked, so the block can fire again at the next signal.
    void Reset() override;
    void Execute() override {}
    void OnInputSignalled(CBlockBase& source, bool restoring) override;
    void Block() override { SetState(kBlocked, true); }
    void Unblock() override;

protected:
    void OnStateLoaded() override;

private:
    void TryFire();
};

} // namespace qe::scripts
