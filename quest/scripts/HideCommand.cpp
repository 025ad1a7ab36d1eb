/*
 * Fades a named object out, then hides it. The constructor finishes at once when the object is
 * missing or already hidden, and hides it at once when no fade length is given. Otherwise each
 * Update lowers the opacity until the countdown ends.
 */
#include "quest/scripts/HideCommand.h"

#include "quest/SceneObject.h"
#include "quest/ScriptRecords.h"

#include <cstdlib>

namespace qe::scripts
{

uint32_t ReadFadeLength(const SCommandNode& node)
{
    const double length = std::atof(node.GetArgument(1));
    return length >= 1.0 && length < 4294967295.0 ? static_cast<uint32_t>(length) : 0;
}

CHideCommand::CHideCommand(const SCommandNode& node, CScene* scene, void* hostContext)
    : CCommandBase(scene, hostContext)
{
    const int count = node.GetArgumentCount();
    m_Object = count >= 1 && count <= 2 ? FindObject(node.GetArgument(0)) : nullptr;
    if (!m_Object || m_Object->HasFlags(kObjectHidden))
    {
        Finish();
        return;
    }
    m_Length = m_Left = ReadFadeLength(node);
    if (m_Length == 0)
        End();
    else
        m_Object->SetOpacity(1.0f);
}

void CHideCommand::End()
{
    m_Object->SetOpacity(-1.0f);
    m_Object->AddFlags(kObjectHidden);
    Finish();
}

void CHideCommand::Update()
{
    if (IsFinished())
        return;
    if (CountDown(m_Left))
    {
        End();
        return;
    }
    // Linear fade. Example: with a length of 400 and 100 left, the opacity is 1 - 300/400 = 0.25.
    m_Object->SetOpacity(1.0f - static_cast<float>(m_Length - m_Left) / static_cast<float>(m_Length));
}

} // namespace qe::scripts
