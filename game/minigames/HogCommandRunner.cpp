/*
 * Runs the commands of a popup entry as a list of steps, advanced once per frame. Start builds the
 * steps, and Update walks them from the first one up to the cursor m_Current. A non-blocking step
 * moves the cursor on as soon as it is reached, so the next step runs in the same frame; a
 * blocking step holds the cursor until its time is up. Each step goes through StartAction, then
 * ProgressAction while timed, then EndAction, and its object is looked up by name on each of these
 * calls.
 */
#include "game/minigames/HogCommandRunner.h"

#include "core/FixedString.h"
#include "core/MessageBox.h"
#include "game/minigames/HogPopupCommands.h"
#include "game/minigames/MinigameHost.h"
#include "quest/GroupObject.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/SceneView.h"
#include "sound/AudioManager.h"

#include <algorithm>
#include <cstdlib>

namespace game
{

namespace
{
// Caps the time one Update counts, so a long frame moves timed steps on by at most 100 ms.
constexpr uint32_t kMaxFrame = 100;
} // namespace

bool CHogCommandRunner::Start(const CHogPopupEntry& entry, qe::CScene* popupScene)
{
    m_Running = true;
    m_Steps.clear();
    m_Scene = popupScene;
    m_Current = 0;
    for (const CHogPopupCommand& command : entry.m_Commands)
    {
        // A command without arg1 is skipped with a message and adds no step.
        if (command.m_Arg1.empty())
        {
            mv::diag::ShowMessageBox("Error", "Bad arg1 for command");
            continue;
        }
        SStep step;
        if (BuildStep(command.m_Id, command.m_Arg1, command.m_Arg2, command.m_Arg3, step))
            m_Steps.push_back(step);
        else
            mv::diag::ShowMessageBox("Error", "Unknown command");
    }
    // With no step built the runner stays stopped, and Start returns false.
    if (m_Steps.empty())
        m_Running = false;
    return m_Running;
}

bool CHogCommandRunner::BuildStep(const std::string& id, const std::string& arg1, const std::string& arg2,
                                  const std::string& arg3, SStep& step) const
{
    step.m_Name = arg1;
    if (id == "sleep")
    {
        step.m_Kind = kSleep;
        step.m_Duration = std::atoi(arg1.c_str());
        step.m_Blocking = true;
    }
    else if (id == "show" || id == "hide")
    {
        step.m_Kind = id == "show" ? kShow : kHide;
        // show/hide block only when arg2 is exactly "true"; arg3 is the fade time in ms, and atoi
        // gives 0 for a missing or non-numeric value, so the change happens without a fade.
        step.m_Blocking = arg2 == "true";
        step.m_Duration = std::atoi(arg3.c_str());
    }
    else if (id == "enable")
        step.m_Kind = kEnable;
    else if (id == "disable")
        step.m_Kind = kDisable;
    else if (id == "remove")
        step.m_Kind = kRemove;
    else if (id == "play_sound")
        step.m_Kind = kPlaySound;
    else if (id == "play_anim")
    {
        step.m_Kind = kPlayAnim;
        // play_anim blocks unless arg2 is exactly "false"; with duration -1 it holds the sequence
        // for one frame.
        step.m_Blocking = arg2 != "false";
    }
    else
        return false;
    return true;
}

void CHogCommandRunner::Update(uint32_t frameDelta)
{
    if (!m_Running)
        return;
    const uint32_t delta = std::min(frameDelta, kMaxFrame);
    bool progressed = false;
    // m_Current is read again on each pass, so a step the cursor moves past this frame is still
    // reached this frame.
    for (size_t i = 0; i < m_Steps.size() && i <= m_Current; ++i)
        if (!RunStep(i, delta, progressed))
            break;
    // A frame in which nothing started or advanced, and no non-blocking step ended, stops the
    // runner; this is how a finished sequence ends.
    if (!progressed)
        m_Running = false;
}

bool CHogCommandRunner::RunStep(size_t i, uint32_t delta, bool& progressed)
{
    SStep& step = m_Steps[i];
    if (i == m_Current && !step.m_Blocking)
        ++m_Current;
    if (!step.m_Started)
    {
        step.m_Started = true;
        progressed = true;
        StartAction(step);
        // A blocking step only starts in its first frame and stops the loop there; its time counts
        // from the next frame. Example: sleep 300 with 100 ms frames starts in frame 1 and ends in
        // frame 4.
        if (step.m_Blocking && i == m_Current)
            return false;
    }
    if (step.m_Finished)
        return true;
    step.m_Elapsed += int(delta);
    // A zero or negative duration ends the step as soon as this point is reached.
    if (step.m_Duration > 0 && step.m_Elapsed < step.m_Duration)
    {
        ProgressAction(step);
        progressed = true;
        return true;
    }
    step.m_Finished = true;
    EndAction(step);
    // A blocking step that ends moves the cursor on, so the next step starts this same frame.
    if (step.m_Blocking)
        ++m_Current;
    else
        progressed = true;
    return true;
}

void CHogCommandRunner::StartAction(const SStep& step) const
{
    qe::CSceneObject* object = FindCommandObject(step.m_Name);
    if (!object)
        return;
    if (step.m_Kind == kShow)
    {
        // A timed show starts at opacity 0 and fades in through ProgressAction.
        object->RemoveFlags(qe::kObjectHidden);
        if (step.m_Duration > 0)
            SetObjectOpacity(object, 0.0f);
    }
}

void CHogCommandRunner::ProgressAction(const SStep& step) const
{
    qe::CSceneObject* object = FindCommandObject(step.m_Name);
    if (!object)
        return;
    // Called only while 0 <= elapsed < duration, so part stays in [0, 1): 250 ms into a 1000 ms
    // hide gives opacity 0.75.
    const float part = float(step.m_Elapsed) / float(step.m_Duration);
    if (step.m_Kind == kShow)
        SetObjectOpacity(object, part);
    else if (step.m_Kind == kHide)
        SetObjectOpacity(object, 1.0f - part);
}

void CHogCommandRunner::EndAction(const SStep& step) const
{
    if (step.m_Kind == kPlaySound)
    {
        mv::sound::CAudioManager::Instance().PlaySound(mv::core::CFixedString(step.m_Name.c_str()));
        return;
    }
    qe::CSceneObject* object = FindCommandObject(step.m_Name);
    if (!object)
        return;
    switch (step.m_Kind)
    {
    case kShow:
        // -1 drops the override left by the fade.
        SetObjectOpacity(object, -1.0f);
        break;
    case kHide:
        object->AddFlags(qe::kObjectHidden);
        SetObjectOpacity(object, 1.0f);
        break;
    case kEnable:
        object->RemoveFlags(qe::kObjectDisabled);
        break;
    case kDisable:
        object->AddFlags(qe::kObjectDisabled);
        break;
    case kRemove:
        object->AddFlags(qe::kObjectRemoved);
        break;
    default:
        break;
    }
}

qe::CSceneObject* CHogCommandRunner::FindCommandObject(const std::string& name) const
{
    // The popup scene is searched with the full name first; on a miss the top view's scene is
    // searched with the text after the first "/", so "room/lamp" is looked for as "lamp".
    if (qe::CSceneObject* object = m_Scene ? m_Scene->FindObject(name.c_str()) : nullptr)
        return object;
    const size_t slash = name.find('/');
    const std::string id = slash == std::string::npos ? name : name.substr(slash + 1);
    qe::CSceneView* top = CMinigameHost::Get().GetTopView();
    qe::CScene* scene = top ? top->GetScene() : nullptr;
    return scene ? scene->FindObject(id.c_str()) : nullptr;
}

void CHogCommandRunner::SetObjectOpacity(qe::CSceneObject* object, float opacity)
{
    object->SetOpacity(opacity);
    // Only direct children get the value; deeper descendants keep theirs.
    if (object->GetType() != qe::kTypeGroup)
        return;
    for (qe::CSceneObject* child : static_cast<qe::CGroupObject*>(object)->GetChildren())
        child->SetOpacity(opacity);
}

} // namespace game
