/*
 * Shows a hidden object named by the first argument, fading it in over the node's fade length by
 * raising its opacity on each update. An object that is not found or is already visible finishes
 * at once, and a zero length shows it with no fade.
 */
#include "quest/scripts/ShowCommand.h"

#include "quest/SceneObject.h"
#include "quest/ScriptRecords.h"
#include "quest/scripts/HideCommand.h"

namespace qe::scripts
{

CShowCommand::CShowCommand(const SCommandNode& node, CScene* scene, void* hostContext)
    : CCommandBase(scene, hostContext)
{
    const int count = node.GetArgumentCount();
    m_Object = count >= 1 && count <= 2 ? FindObject(node.GetArgument(0)) : nullptr;
    if (!m_Object || !m_Object->HasFlags(kObjectHidden))
    {
        Finish();
        return;
    }
    m_Object->RemoveFlags(kObjectHidden);
    m_Length = m_Left = ReadFadeLength(node);
    if (m_Length == 0)
        End();
    else
        m_Object->SetOpacity(0.0f);
}

void CShowCommand::End()
{
    m_Object->SetOpacity(-1.0f);
    Finish();
}

void CShowCommand::Update()
{
    if (IsFinished())
        return;
    if (CountDown(m_Left))
    {
        End();
        return;
    }
    // Opacity is the elapsed share: a length of 400 with 100 left gives 0.75.
    m_Object->SetOpacity(static_cast<float>(m_Length - m_Left) / static_cast<float>(m_Length));
}

} // namespace qe::scripts
