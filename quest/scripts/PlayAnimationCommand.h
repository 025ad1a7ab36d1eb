#pragma once

#include "quest/scripts/CommandBase.h"

namespace qe
{
struct SCommandNode;
}

namespace qe::scripts
{

// "play_animation" (object path[, ms]): plays the clip, the image's frame animation or the video
// from its start and waits the given time or the animation's own length (a looped video not at all).
class CPlayAnimationCommand : public CCommandBase
{
public:
    CPlayAnimationCommand(const SCommandNode& node, CScene* scene, void* hostContext);
    void Update() override;
    // The wait ends; the animation itself plays on in its object.
    void Skip() override { Finish(); }

private:
    // Starts the object's animation; the wait in ms (0 for none).
    static long Start(CSceneObject& object, long given);

    uint32_t m_Left = 0;
};

} // namespace qe::scripts
