#pragma once

#include "quest/scripts/BlockBase.h"
#include "quest/scripts/InputSet.h"

namespace qe::scripts
{

// Restarts a set of member blocks each time its loop inputs complete; it signals its outputs
// whenever its members start (again) unblocked.
class CCycleBlock : public CBlockBase
{
public:
    static constexpr uint8_t kMembersBlocked = 1;

    CCycleBlock(const SBlockRecord& record, CSceneScripts* sceneScripts, void* hostContext);

    void Start() override;
    // Every member is reset; unblocked members make the cycle signal again.
    void Reset() override;
    void Execute() override {}
    void OnInputSignalled(CBlockBase& source, bool restoring) override;
    void Block() override {}
    void Unblock() override {}
    void LinkMembers(const std::vector<CBlockBase*>& blocks) override;

    const std::vector<CBlockBase*>& GetMembers() const { return m_Members; }

private:
    CInputSet m_BlockInputs;
    CInputSet m_Unblocks;
    CInputSet m_Loops;
    std::vector<CBlockBase*> m_Members;
    // A loop input that completes while the members are being reset would restart them without
    // end; it is dropped instead.
    bool m_Resetting = false;
};

} // namespace qe::scripts
