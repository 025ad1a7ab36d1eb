/*
 * Stops the video object named by the one argument in the scene, then finishes inside the
 * constructor, so Update has nothing left to do.
 */
#include "quest/scripts/StopVideoCommand.h"

#include "quest/Scene.h"
#include "quest/ScriptRecords.h"
#include "quest/VideoObject.h"

namespace qe::scripts
{

CStopVideoCommand::CStopVideoCommand(const SCommandNode& node, CScene* scene, void* hostContext)
    : CCommandBase(scene, hostContext)
{
    CSceneObject* object =
        scene && node.GetArgumentCount() == 1 ? scene->FindObject(node.GetArgument(0)) : nullptr;
    // An object of any other type is left alone, and the command still finishes.
    if (object && object->GetType() == kTypeVideo)
        static_cast<CVideoObject*>(object)->Stop();
    Finish();
}

} // namespace qe::scripts
