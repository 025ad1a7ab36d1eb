/*
 * Plays the sound named by its last argument; with two arguments the first is a limit, and when it
 * runs out, or at a skip, the sound is stopped and the command finishes.
 */
#include "quest/scripts/PlaySoundCommand.h"

#include "quest/ScriptRecords.h"
#include "sound/AudioManager.h"

#include <cstdlib>

namespace qe::scripts
{

CPlaySoundCommand::CPlaySoundCommand(const SCommandNode& node, CScene* scene, void* hostContext)
    : CCommandBase(scene, hostContext)
{
    const int count = node.GetArgumentCount();
    if (count < 1 || count > 2)
    {
        Finish();
        return;
    }
    const mv::core::CFixedString sound(node.GetArgument(count - 1));
    m_Sound = mv::sound::CAudioManager::Instance().PlaySound(sound);
    if (count == 1)
    {
        Finish();
        return;
    }
    const long limit = std::atol(node.GetArgument(0));
    // A limit of 0 or below leaves 0, so the first Update stops the sound.
    m_Left = limit < 0 ? 0 : static_cast<int32_t>(limit > 0x7FFFFFFF ? 0x7FFFFFFF : limit);
}

void CPlaySoundCommand::Update()
{
    if (IsFinished())
        return;
    const uint32_t delta = GetFrameDelta();
    // The unsigned comparison keeps the count from going below 0; for example, 10 left with a
    // delta of 16 gives 0.
    m_Left = static_cast<uint32_t>(m_Left) <= delta ? 0 : m_Left - static_cast<int32_t>(delta);
    if (m_Left == 0)
        Skip();
}

void CPlaySoundCommand::Skip()
{
    if (IsFinished())
        return;
    m_Left = 0;
    mv::sound::CAudioManager::Instance().StopSound(m_Sound, 300.0f);
    Finish();
}

} // namespace qe::scripts
