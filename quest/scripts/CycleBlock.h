#pragma once

#include "quest/scripts/GroupBlock.h"
#include "quest/scripts/InputSet.h"

namespace qe::scripts
{

// A group that restarts its member blocks each time its loop inputs complete; it signals its
// outputs whenever its members start (again) unblocked.
class CCycleBlock : public CGroupBlock
{
public:
    CCycleBlock(const SBlockRecord& record, CSceneScripts* sceneScripts, void* hostContext);

    void Start() override;
    // Every member is reset; unblocked members make the cycle signal again.
    void Reset() override;
    void OnInputSignalled(CBlockBase& source, bool restoring) override;

protected:
    void OnMembersUnblocked() override;

private:
    CInputSet m_Loops;
    // A loop input that completes while the members are being reset would restart them without
    // end; it is dropped instead.
    bool m_Resetting = false;
};

} // namespace qe::scripts
