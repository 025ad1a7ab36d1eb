#pragma once

#include "quest/scripts/BlockBase.h"
#include "quest/scripts/InputSet.h"

namespace qe
{
class CMinigameBase;
class CSceneObject;
struct SArgument;
} // namespace qe

namespace qe::scripts
{

// Opens a minigame through the minigame factory when its inputs are complete, and completes when
// the minigame reports back. The game's minigame manager owns the minigame.
class CMinigameBlock : public CBlockBase
{
public:
    static constexpr uint8_t kDone = 1;
    static constexpr uint8_t kBlocked = 2;
    static constexpr uint8_t kSolved = 4;

    CMinigameBlock(const SBlockRecord& record, CSceneScripts* sceneScripts, void* hostContext);

    void Update() override;
    // A solve reported and not yet answered completes at once, then the running command skips.
    bool SkipCommand() override;
    void Start() override;
    void Reset() override {}
    // Skip and cheat: the minigame solves itself and the block completes.
    void Execute() override;
    void OnInputSignalled(CBlockBase& source, bool restoring) override;
    void Block() override;
    void Unblock() override;

    const SArgument* GetArguments() const;
    int GetArgumentCount() const;
    const char* GetMinigameName() const;
    bool AreConditionsMet() const { return m_Conditions.IsComplete(); }
    void RunCommands();
    bool AreCommandsFinished() const { return !IsRunningCommand(); }
    // From the minigame: solved; the block completes at its next update. A second report of the
    // same solution changes nothing.
    void OnMinigameComplete();
    bool IsDone() const { return HasState(kDone); }
    bool IsIgnoredByHint() const;
    CMinigameBase* GetMinigame() const { return m_Minigame; }
    CSceneObject* GetHintTarget(const char* item) const;
    CSceneObject* GetCheatTarget() const;

protected:
    void OnStateLoaded() override;
    // The answer's commands: a save taken while they ran goes on with them.
    bool IsResumable() const override { return true; }
    void Resume(const SHeldPlace& place) override;

private:
    // Solved and not yet done: becomes done and signals its outputs (true).
    bool CompleteSolve();
    bool CanOpen() const;
    void Open();
    void LayOutSolved();

    CInputSet m_Conditions;
    CInputSet m_Unblocks;
    CMinigameBase* m_Minigame = nullptr;
};

} // namespace qe::scripts
