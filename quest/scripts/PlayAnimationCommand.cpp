#include "quest/scripts/PlayAnimationCommand.h"

#include "quest/ImageObject.h"
#include "quest/ScriptRecords.h"

#include <cstdlib>

namespace qe::scripts
{

CPlayAnimationCommand::CPlayAnimationCommand(const SCommandNode& node, CScene* scene, void* hostContext)
    : CCommandBase(scene, hostContext)
{
    const int count = node.GetArgumentCount();
    CSceneObject* object = count >= 1 && count <= 2 ? FindObject(node.GetArgument(0)) : nullptr;
    if (!object || object->GetType() != kTypeImage)
    {
        Finish();
        return;
    }
    CImageObject* image = static_cast<CImageObject*>(object);
    image->RestartAnimation();
    const long given = count == 2 ? std::atol(node.GetArgument(1)) : -1;
    const long wait = given >= 0 ? given : image->GetAnimationDuration();
    m_Left = wait > 0 ? static_cast<uint32_t>(wait) : 0;
    if (m_Left == 0)
        Finish();
}

void CPlayAnimationCommand::Update()
{
    if (!IsFinished() && CountDown(m_Left))
        Finish();
}

} // namespace qe::scripts
