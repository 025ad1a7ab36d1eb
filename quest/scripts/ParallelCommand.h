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

private:
    std::vector<std::unique_ptr<CCommandBase>> m_Running;
};

} // namespace qe::scripts
