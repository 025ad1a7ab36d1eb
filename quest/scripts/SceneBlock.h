#pragma once

#include "quest/ScriptRecords.h"
#include "quest/scripts/BlockBase.h"
#include "quest/scripts/InputSet.h"

namespace qe
{
class CSceneObject;
}

namespace qe::scripts
{

// An exit: a click on its object runs the pre-open commands, opens the target scene through the
// game's "open_scene" command, runs the post-open commands and signals its outputs.
class CSceneBlock : public CBlockBase
{
public:
    static constexpr uint8_t kLocked = 1;
    static constexpr uint8_t kBlocked = 2;
    static constexpr uint8_t kIdle = 4;
    static constexpr uint8_t kPreOpen = 8;
    static constexpr uint8_t kOpening = 16;
    static constexpr uint8_t kPostOpen = 32;

    CSceneBlock(const SBlockRecord& record, CSceneScripts* sceneScripts, void* hostContext);

    void Start() override;
    void Reset() override;
    void Execute() override;
    void OnInputSignalled(CBlockBase& source, bool restoring) override;
    void Block() override;
    void Unblock() override;

    bool TryClick(const CSceneObject& object);
    CSceneObject* GetObject() const;
    const char* GetTargetSceneName() const;
    bool IsAvailable() const { return !HasState(kLocked | kBlocked); }
    uint8_t GetPhase() const;

protected:
    void OnCommandFinished() override;
    void OnStateLoaded() override;
    // The commands before or after the opening: a save taken while they ran goes on with them.
    bool IsResumable() const override;
    void Resume(const SHeldPlace& place) override;
    std::vector<const SCommandNode*> GetHeldTrees() const override;
    // The phases take the bits up to 32: the step lies above them.
    int GetStepShift() const override { return 6; }

private:
    void SetPhase(uint8_t phase);
    void ReportAvailability();
    void OpenScene();
    void AfterOpen();
    void GoIdle();

    CInputSet m_BlockInputs;
    CInputSet m_Unblocks;
    // The command node that opens the target scene; commands may keep pointing at it.
    SCommandNode m_OpenNode;
};

} // namespace qe::scripts
