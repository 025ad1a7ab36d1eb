/*
 * Starts an object's animation when made, then counts down the wait that Start returns, finishing
 * when the wait runs out or at once when there is none.
 */
#include "quest/scripts/PlayAnimationCommand.h"

#include "quest/ClipObject.h"
#include "quest/ImageObject.h"
#include "quest/ScriptRecords.h"
#include "quest/VideoObject.h"

#include <cstdlib>

namespace qe::scripts
{

CPlayAnimationCommand::CPlayAnimationCommand(const SCommandNode& node, CScene* scene, void* hostContext)
    : CCommandBase(scene, hostContext)
{
    const int count = node.GetArgumentCount();
    // With no argument or more than two, no object is looked up, the wait is 0 and the command
    // finishes at once.
    CSceneObject* object = count >= 1 && count <= 2 ? FindObject(node.GetArgument(0)) : nullptr;
    // -1 means no time was given, so Start falls back to the animation's own length; a given 0
    // means no wait.
    const long given = count == 2 ? std::atol(node.GetArgument(1)) : -1;
    const long wait = object ? Start(*object, given) : 0;
    m_Left = wait > 0 ? static_cast<uint32_t>(wait) : 0;
    if (m_Left == 0)
        Finish();
}

long CPlayAnimationCommand::Start(CSceneObject& object, long given)
{
    switch (object.GetType())
    {
    case kTypeClip:
    {
        CClipObject& clip = static_cast<CClipObject&>(object);
        clip.Play();
        // A negative given time, such as "-5", counts as none given, so the clip's duration is
        // used instead.
        return given >= 0 ? given : clip.GetDuration();
    }
    case kTypeImage:
    {
        CImageObject& image = static_cast<CImageObject&>(object);
        image.RestartAnimation();
        return given >= 0 ? given : image.GetAnimationDuration();
    }
    case kTypeVideo:
    {
        CVideoObject& video = static_cast<CVideoObject&>(object);
        video.Play();
        // A looped video never ends by itself, so the command does not wait for it, even when a
        // time is given.
        if (video.IsLooped())
            return 0;
        return given >= 0 ? given : static_cast<long>(video.GetDuration());
    }
    default:
        return 0;
    }
}

void CPlayAnimationCommand::Update()
{
    if (!IsFinished() && CountDown(m_Left))
        Finish();
}

} // namespace qe::scripts
