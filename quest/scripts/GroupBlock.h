#pragma once

#include "quest/scripts/BlockBase.h"
#include "quest/scripts/InputSet.h"

namespace qe::scripts
{

// Blocks and unblocks a set of member blocks together; it never fires or signals.
class CGroupBlock : public CBlockBase
{
public:
    static constexpr uint8_t kMembersBlocked = 1;

    CGroupBlock(const SBlockRecord& record, CSceneScripts* sceneScripts, void* hostContext);

    void Start() override {}
    void Reset() override {}
    void Execute() override {}
    void OnInputSignalled(CBlockBase& source, bool restoring) override;
    void Block() override {}
    void Unblock() override {}
    // The members are the level's blocks that the record lists, in the level's order; with unblock
    // inputs still to come they start blocked.
    void LinkMembers(const std::vector<CBlockBase*>& blocks) override;

    const std::vector<CBlockBase*>& GetMembers() const { return m_Members; }

protected:
    // After the unblock inputs have completed and unblocked the members.
    virtual void OnMembersUnblocked() {}

private:
    CInputSet m_BlockInputs;
    CInputSet m_Unblocks;
    std::vector<CBlockBase*> m_Members;
};

// The members of a group or cycle: the blocks whose guids the list holds, in the blocks' order.
std::vector<CBlockBase*> FindMembers(const std::vector<CBlockBase*>& blocks,
                                     const std::vector<int64_t>& guids);

} // namespace qe::scripts
