/*
 * Runs the mail machine. Init reads the button grid's geometry from the arguments and binds each
 * button's raised and pressed images, the handle areas and the three send clips, and OnActivate
 * decides whether the story has unblocked the machine. A press on a button flips it, and a press
 * on the handle starts a send through Send and StartClip. UpdatePuzzle then seeks the running clip
 * each frame until EndSend. The pressed state lives in m_Pressed; Send compares all of it with
 * kTarget, and only a successful send finishes the puzzle, once its clip has ended.
 */
#include "game/minigames/puzzles/MailerGame.h"

#include "core/Log.h"
#include "core/Point.h"
#include "game/minigames/MinigameHost.h"
#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/AreaObject.h"
#include "quest/ClipObject.h"
#include "quest/GroupObject.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"

#include <cmath>
#include <string>

namespace game
{

namespace
{
// Indexed by button number, as m_Pressed is, so Send can compare the two arrays as a whole.
constexpr std::array<int, CMailerGame::kButtons> kTarget = {0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1};
// The buttons by column, in the upper and the lower row.
constexpr int kUpperRow[CMailerGame::kColumns] = {10, 0, 2, 4, 6, 8};
// The upper row holds the even button numbers and the lower row the odd ones, with column 0
// holding 10 and 11 and column 1 holding 0 and 1.
constexpr int kLowerRow[CMailerGame::kColumns] = {11, 1, 3, 5, 7, 9};
// These replica ids go to SayReplica when a send ends without success: the first when the machine
// is unblocked, the second when it is blocked.
constexpr int kFailedSendText = 102;
constexpr int kIdleTurnText = 104;

} // namespace

CMailerGame::CMailerGame()
    : CPuzzleMinigame({.frame = kBareFrame, .completionSound = kSoundNever, .busyPressHandled = true})
{
}

void CMailerGame::Init()
{
    m_ColumnOrigin = GetFloatArgument("base_X");
    m_UpperY = GetFloatArgument("up_base_Y");
    m_LowerY = GetFloatArgument("down_base_Y");
    m_ColumnSpacing = GetFloatArgument("offset_X");
    // The current radius of 30 is passed in as the fallback for hit_size.
    m_HitRadius = GetFloatArgument("hit_size", m_HitRadius);
    m_HintObject = GetObjectArgument("hint_obj");

    qe::CScene* scene = GetScene();
    // Each group is looked up only when there is a scene; a null group makes GroupChild fall back
    // to the scene's typed lookup.
    qe::CGroupObject* up = scene ? scene->GetGroup("buttons_up") : nullptr;
    qe::CGroupObject* down = scene ? scene->GetGroup("buttons_down") : nullptr;
    if (up)
    {
        up->RemoveFlags(qe::kObjectHidden);
        up->SetFlags(qe::kObjectDisabled);
    }
    if (down)
    {
        down->RemoveFlags(qe::kObjectHidden);
        down->AddFlags(qe::kObjectDisabled);
    }
    for (int button = 0; button < kButtons; ++button)
    {
        m_Raised[button] = GroupChild(up, "up", button);
        m_Raised[button]->AddFlags(qe::kObjectDisabled);
        m_Down[button] = GroupChild(down, "down", button);
        m_Down[button]->AddFlags(qe::kObjectDisabled);
        // The starting state comes from the scene: a button counts as pressed when its pressed
        // image is not hidden.
        m_Pressed[button] = parts::IsHidden(m_Down[button]) ? 0 : 1;
    }
    m_Handle = GetArea("area_turning_handle");
    m_Handle->RemoveFlags(qe::kObjectDisabled);
    m_IdleHandle = GetArea("area_turning_handle_fake");
    // The loop walks the two members' addresses so that it can pick each clip's name by which
    // member it is filling; both clips start rewound and shown.
    for (qe::CClipObject** clip : {&m_FailedSend, &m_GoodSend})
    {
        *clip = GetClip(clip == &m_FailedSend ? "anim_send_wrong" : "anim_send_right");
        parts::SeekClip(*clip, 0);
        parts::Show(*clip);
    }
    // The idle-turn clip is hidden on the first UpdatePuzzle, not here.
    m_IdleTurn = GetClip("anim_turning_fake");
}

// The story enables the machine by enabling "area_enable_minigame"; a scene without it does not
// block the machine.
void CMailerGame::OnActivate()
{
    qe::CSceneObject* enable = FindObject("area_enable_minigame");
    if (!enable)
        mv::core::CLog::Instance().Write("game", 2,
                                         "mailer: no 'area_enable_minigame', the machine is enabled");
    // This is evaluated again on every call, so enabling the area between calls unblocks the
    // machine.
    m_Blocked = enable && enable->HasFlags(qe::kObjectDisabled);
}

int CMailerGame::ButtonAt(float x, float y) const
{
    // This is a quick band test before the per-column circles. With origin 100, spacing 50 and
    // radius 30 it accepts x from 70 to 430, although the last column centre lies at 350.
    const float right = m_ColumnOrigin + float(kColumns) * m_ColumnSpacing + m_HitRadius;
    if (x < m_ColumnOrigin - m_HitRadius || x > right)
        return -1;
    const bool upper = m_UpperY - m_HitRadius < y && y < m_UpperY + m_HitRadius;
    const bool lower = m_LowerY - m_HitRadius < y && y < m_LowerY + m_HitRadius;
    if (!upper && !lower)
        return -1;
    // When the two bands overlap, the upper row wins.
    const float rowY = upper ? m_UpperY : m_LowerY;
    for (int column = 0; column < kColumns; ++column)
    {
        const float centreX = m_ColumnOrigin + float(column) * m_ColumnSpacing;
        // For example, with radius 30 and a column centre of (150, 200), the point (170, 220) lies
        // about 28.3 away and hits.
        if (std::hypot(x - centreX, y - rowY) < m_HitRadius)
            return upper ? kUpperRow[column] : kLowerRow[column];
    }
    return -1;
}

void CMailerGame::UpdatePuzzle()
{
    // The flag makes this run only on the first frame, which hides the idle-turn clip.
    if (!m_Started)
    {
        m_Started = true;
        parts::Hide(m_IdleTurn, parts::EHide::kAddFlag);
    }
    if (m_Sending)
    {
        // The clip time runs in puzzle-clock milliseconds and is truncated to whole milliseconds
        // for the seek.
        m_ClipTime += float(CPuzzleClock::GetFrameDelta());
        if (m_ClipTime < m_ClipDuration)
            parts::SeekClip(RunningClip(), int(m_ClipTime));
        else
            EndSend();
        // After a successful send has ended and finished the puzzle, the cursor is left alone.
        if (IsSolved())
            return;
    }
    const mv::core::CPoint point = ToScene(GetMouse());
    // The hand cursor shows over buttons and the real handle, during a send as well.
    if (ButtonAt(float(point.x), float(point.y)) >= 0 || m_Handle->HitTest(point))
        parts::SetCursor(parts::kHandCursor);
}

// A button group's child, typed: one that is missing or of another type goes through the scene's
// typed lookup, which reports it and gives the level's null image.
qe::CImageObject* CMailerGame::GroupChild(qe::CGroupObject* group, const char* prefix, int button) const
{
    const std::string id = NumberedId(prefix, button);
    // dynamic_cast gives null for a child of another type, so such a child also falls through to
    // GetImage.
    auto* child = group ? dynamic_cast<qe::CImageObject*>(group->FindChild(id.c_str())) : nullptr;
    return child ? child : GetImage(id.c_str());
}

qe::CClipObject* CMailerGame::RunningClip() const
{
    // Send sets m_Success before StartClip, so this picks the same clip for the whole send: the
    // good clip on success, otherwise the idle turn when blocked and the failed send when
    // unblocked.
    if (m_Success)
        return m_GoodSend;
    return m_Blocked ? m_IdleTurn : m_FailedSend;
}

void CMailerGame::EndSend()
{
    m_Sending = false;
    // m_CommentAfter is set only for sends that did not succeed.
    if (m_CommentAfter)
        CMinigameHost::Get().SayReplica(m_Blocked ? kIdleTurnText : kFailedSendText);
    if (m_Success)
        FinishPuzzle();
}

bool CMailerGame::OnPress(const mv::core::CPoint& point)
{
    const mv::core::CPoint scenePoint = ToScene(point);
    // The game window offers presses to the puzzle before the close-up's frame: a press beside the
    // machine is left to the frame, or the close-up could never be closed.
    if (!IsOnMachine(scenePoint))
        return false;
    // While the machine is blocked and the idle handle area is disabled, every press on the
    // machine is swallowed, with no send and no flip.
    if (m_Blocked && m_IdleHandle->HasFlags(qe::kObjectDisabled))
        return true;
    // A press on the handle sends and then still goes on to the button test; when it lies on no
    // button, it is reported as handled.
    if (m_Handle->HitTest(scenePoint))
        Send();
    const int button = ButtonAt(float(scenePoint.x), float(scenePoint.y));
    if (button < 0)
        return true;
    Flip(button);
    // A flip reports the press as not handled.
    return false;
}

bool CMailerGame::IsOnMachine(const mv::core::CPoint& scenePoint) const
{
    const qe::CScene* scene = GetScene();
    // With no scene, every press counts as on the machine.
    if (!scene)
        return true;
    const mv::core::CPoint& size = scene->GetSize();
    return scenePoint.x >= 0 && scenePoint.y >= 0 && scenePoint.x < size.x && scenePoint.y < size.y;
}

// Sends with the buttons as they stand.
void CMailerGame::Send()
{
    m_ClipTime = 0.0f;
    m_Sending = true;
    PlaySound("locations_m06_cabinet_lever");
    if (!m_Blocked)
        PlaySound("locations_m06_cabinet_mail_shooting");
    // Pressing extra buttons fails as well, because the whole array must match; a blocked machine
    // never succeeds.
    m_Success = !m_Blocked && m_Pressed == kTarget;
    m_CommentAfter = !m_Success;
    if (m_Success)
        PlayCompletionSound();
    StartClip(RunningClip());
}

void CMailerGame::StartClip(qe::CClipObject* clip)
{
    // Only the running clip stays visible. It is rewound and played, and its duration becomes the
    // end point that UpdatePuzzle checks.
    for (qe::CClipObject* other : {m_FailedSend, m_GoodSend, m_IdleTurn})
    {
        if (other != clip)
            parts::Hide(other, parts::EHide::kAddFlag);
    }
    parts::Show(clip);
    parts::SeekClip(clip, 0);
    clip->Play();
    m_ClipDuration = float(clip->GetDuration());
}

void CMailerGame::Flip(int button)
{
    PlaySound("locations_m06_cabinet_mail_button");
    // Only the image that matches the new state is shown.
    const bool press = !IsPressed(button);
    m_Pressed[button] = press ? 1 : 0;
    parts::Hide(press ? m_Raised[button] : m_Down[button], parts::EHide::kAddFlag);
    parts::Show(press ? m_Down[button] : m_Raised[button]);
}

qe::CSceneObject* CMailerGame::GetHintTarget(const char*)
{
    // The hint checks run in order. A blocked machine gets no hint, and when m_Active is false the
    // hint is the failed-send clip. Otherwise it is the first target button still raised, then the
    // first non-target button pressed, and the handle once the pattern matches.
    if (m_Blocked)
        return nullptr;
    if (!m_Active)
        return m_FailedSend;
    for (int button : {2, 7, 11})
    {
        if (!IsPressed(button))
            return m_Raised[button];
    }
    for (int button = 0; button < kButtons; ++button)
    {
        if (kTarget[button] == 0 && IsPressed(button))
            return m_Down[button];
    }
    return m_Handle;
}

} // namespace game
