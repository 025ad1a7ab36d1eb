#pragma once

#include "quest/scripts/CommandBase.h"

namespace qe
{
struct SCommandNode;
}

namespace qe::scripts
{

// "stop_video" (object id): stops the video object of that id in the command's scene.
class CStopVideoCommand : public CCommandBase
{
public:
    CStopVideoCommand(const SCommandNode& node, CScene* scene, void* hostContext);
    void Update() override {}
};

} // namespace qe::scripts
