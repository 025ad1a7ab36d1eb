#pragma once

#include "quest/scripts/CommandBase.h"

namespace qe
{
struct SCommandNode;
}

namespace qe::scripts
{

// "play_sound" (sound) plays a sound definition and finishes; (ms, sound) stops the sound with a
// short fade when the time runs out.
class CPlaySoundCommand : public CCommandBase
{
public:
    CPlaySoundCommand(const SCommandNode& node, CScene* scene, void* hostContext);
    void Update() override;
    // The sound's limit is reached at once.
    void Skip() override;

private:
    int32_t m_Left = -1;
    uint32_t m_Sound = 0;
};

} // namespace qe::scripts
