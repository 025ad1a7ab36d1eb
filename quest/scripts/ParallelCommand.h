#pragma once

#include "quest/scripts/CommandBase.h"

#include <memory>
#include <vector>

namespace qe
{
struct SCommandNode;
}

namespace qe::scripts
{

// Runs all its children at once and finishes with the last of them.
class CParallelCommand : public CCommandBase
{
public:
    CParallelCommand(const SCommandNode& node, CScene* scene, void* hostContext);
    void Update() override;
    void Skip() override;
    void CatchUp() override;

private:
    // Each running child updated or skipped; the finished ones leave.
    void Step(void (CCommandBase::*step)());

    std::vector<std::unique_ptr<CCommandBase>> m_Running;
};

} // namespace qe::scripts
