#pragma once

#include "quest/scripts/CommandBase.h"

namespace qe
{
struct SCommandNode;
}

namespace qe::scripts
{

// "play_animation" (object path[, ms]): restarts the object's animation and waits the given time
// or the animation's own length.
class CPlayAnimationCommand : public CCommandBase
{
public:
    CPlayAnimationCommand(const SCommandNode& node, CScene* scene, void* hostContext);
    void Update() override;

private:
    uint32_t m_Left = 0;
};

} // namespace qe::scripts
