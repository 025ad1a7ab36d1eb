#pragma once

#include "quest/scripts/CommandBase.h"

namespace qe
{
struct SCommandNode;
}

namespace qe::scripts
{

// "sleep" (ms): waits; less than 0.1 ms does not wait.
class CSleepCommand : public CCommandBase
{
public:
    CSleepCommand(const SCommandNode& node, CScene* scene, void* hostContext);
    void Update() override;
    bool IsPacing() const override { return !IsFinished(); }
    void Skip() override { Finish(); }

private:
    uint32_t m_Left = 0;
};

} // namespace qe::scripts
