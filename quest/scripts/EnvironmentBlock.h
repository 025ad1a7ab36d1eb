#pragma once

#include "quest/scripts/BlockBase.h"
#include "quest/scripts/InputSet.h"

namespace qe
{
class CSceneObject;
}

namespace qe::scripts
{

// A repeatable reaction of an object to the items used on it; it signals its outputs after every
// run and never becomes done.
class CEnvironmentBlock : public CBlockBase
{
public:
    static constexpr uint8_t kLocked = 1;
    static constexpr uint8_t kBlocked = 2;

    CEnvironmentBlock(const SBlockRecord& record, CSceneScripts* sceneScripts, void* hostContext);

    void Start() override {}
    void Reset() override;
    void Execute() override {}
    void OnInputSignalled(CBlockBase& source, bool restoring) override;
    void Block() override { SetState(kBlocked, true); }
    void Unblock() override { SetState(kBlocked, false); }

    bool TryClick(const CSceneObject& object, const char* item);

protected:
    void OnCommandFinished() override;
    // A save taken while a reaction ran goes on with the reaction that ran (an earlier save, which
    // does not tell, with the first whose commands fit the saved step).
    bool IsResumable() const override { return true; }
    void Resume(const SHeldPlace& place) override;
    std::vector<const SCommandNode*> GetHeldTrees() const override;

private:
    CInputSet m_BlockInputs;
    CInputSet m_Unblocks;
};

} // namespace qe::scripts
