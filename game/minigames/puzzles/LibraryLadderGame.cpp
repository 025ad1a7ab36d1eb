/*
 * Runs a ladder that rolls between three shelf spots, and opens a shelf scene from a view area
 * while the ladder stands there. Each frame, UpdatePuzzle restores the ladder once from the scene
 * flags through SetUp, then either advances the rolling clip or sets the cursor from the target
 * under the mouse. A press on the enabled spot picks one of four clips from the current and
 * previous positions and disables every spot and view. EndMove then enables the spot reached and,
 * where allowed, its view. Which clip shows and the disabled flags are what a saved game keeps.
 */
#include "game/minigames/puzzles/LibraryLadderGame.h"

#include "core/Point.h"
#include "game/minigames/MinigameHost.h"
#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/AreaObject.h"
#include "quest/ClipObject.h"
#include "quest/ImageObject.h"

#include <algorithm>

namespace game
{

namespace
{
const char* const kSpotIds[] = {"area_ledder_l", "area_ledder_c", "area_ledder_r"};
const char* const kViewIds[] = {"area_view_shelf_left", "area_view_shelf_center", "area_view_shelf_right"};
const char* const kShelfScenes[] = {"library_shelf_left", "library_shelf_center", "library_shelf_right"};
enum EClip
{
    kRightToCentre,
    kCentreToLeft,
    kLeftToCentre,
    kCentreToRight,
};
const char* const kClipIds[] = {"anim_ladder_r_c", "anim_ladder_c_l", "anim_ladder_l_c", "anim_ladder_c_r"};
// Where each clip's move starts and ends.
struct SMove
{
    int from;
    int to;
};
// Indexed by EClip. The centre has two clips out of it, chosen by the side the ladder came from.
constexpr SMove kMoves[] = {
    {CLibraryLadderGame::kRight, CLibraryLadderGame::kCentre},
    {CLibraryLadderGame::kCentre, CLibraryLadderGame::kLeft},
    {CLibraryLadderGame::kLeft, CLibraryLadderGame::kCentre},
    {CLibraryLadderGame::kCentre, CLibraryLadderGame::kRight},
};
// Passed to SayReplica when a view is pressed while it is disabled.
constexpr int kOutOfReachText = 253;

bool IsEnabled(const qe::CSceneObject* object)
{
    return !object->HasFlags(qe::kObjectDisabled);
}

void Enable(qe::CSceneObject* object, bool enabled)
{
    if (enabled)
        object->RemoveFlags(qe::kObjectDisabled);
    else
        object->AddFlags(qe::kObjectDisabled);
}

// A trigger counts while the scene has it and it has not been taken away.
bool IsPresent(const qe::CImageObject* trigger)
{
    return trigger && !trigger->HasFlags(qe::kObjectRemoved);
}
} // namespace

CLibraryLadderGame::CLibraryLadderGame()
    : CPuzzleMinigame({.frame = kBareFrame, .completionSound = kSoundNever, .busyPressHandled = false})
{
}

void CLibraryLadderGame::Init()
{
    for (int shelf = 0; shelf < kShelves; ++shelf)
    {
        m_Spots[shelf] = GetArea(kSpotIds[shelf]);
        m_Views[shelf] = GetArea(kViewIds[shelf]);
    }
    m_LeftTrigger = TryGetImage("area_trigger_1");
    m_RightTrigger = TryGetImage("area_trigger_2");
    for (int clip = 0; clip < int(m_Clips.size()); ++clip)
        m_Clips[clip] = GetClip(kClipIds[clip]);
}

// A saved game keeps the scene's flags, not the ladder's place: a finished move leaves only its own
// clip shown and only the spot where it ended enabled, so the ladder stands again at the end of that
// move. Any other flags (the quest's own, a game that never rolled it) put it at the right, where its
// first clip begins.
void CLibraryLadderGame::SetUp()
{
    m_Started = true;
    // Every clip is rewound to 0 before the one to show is chosen.
    for (qe::CClipObject* clip : m_Clips)
        parts::SeekClip(clip, 0);
    const int move = SavedMove();
    if (move >= 0)
        return StandAfter(move);
    // On a fresh start, only the right-to-centre clip shows, and only the right spot and right
    // view are enabled.
    parts::ShowOne({m_Clips.begin(), m_Clips.end()}, kRightToCentre, parts::EHide::kAddFlag);
    for (int shelf = 0; shelf < kShelves; ++shelf)
    {
        Enable(m_Views[shelf], shelf == kRight);
        Enable(m_Spots[shelf], shelf == kRight);
    }
}

// The move whose clip alone is shown and whose end is the one enabled spot, or -1.
int CLibraryLadderGame::SavedMove() const
{
    int shown = -1;
    for (int clip = 0; clip < int(m_Clips.size()); ++clip)
    {
        if (parts::IsHidden(m_Clips[clip]))
            continue;
        // A second shown clip means the flags do not describe a finished move.
        if (shown >= 0)
            return -1;
        shown = clip;
    }
    if (shown < 0)
        return -1;
    for (int shelf = 0; shelf < kShelves; ++shelf)
    {
        // For example, if the shown clip is kCentreToLeft, which ends at the left, then only the
        // left spot may be enabled.
        if (IsEnabled(m_Spots[shelf]) != (shelf == kMoves[shown].to))
            return -1;
    }
    return shown;
}

void CLibraryLadderGame::StandAfter(int move)
{
    m_Clip = move;
    m_Previous = kMoves[move].from;
    m_Position = kMoves[move].to;
    parts::ShowOne({m_Clips.begin(), m_Clips.end()}, move, parts::EHide::kAddFlag);
    for (int shelf = 0; shelf < kShelves; ++shelf)
    {
        // Everything is disabled first, so EndMove enables just the end spot and its view.
        Enable(m_Spots[shelf], false);
        Enable(m_Views[shelf], false);
    }
    EndMove();
}

CLibraryLadderGame::STarget CLibraryLadderGame::TargetAtMouse() const
{
    const mv::core::CPoint point = ToScene(GetMouse());
    // Spots are tested before views, so an enabled spot wins where the two overlap. Disabled spots
    // are ignored.
    for (int spot = 0; spot < kShelves; ++spot)
    {
        if (IsEnabled(m_Spots[spot]) && m_Spots[spot]->HitTest(point))
            return {true, spot};
    }
    // The centre view always counts, and a side view counts only while its trigger is present. A
    // view found here may still be disabled, which the cursor code and OpenShelf check.
    if (m_Views[kCentre]->HitTest(point))
        return {false, kCentre};
    if (IsPresent(m_LeftTrigger) && m_Views[kLeft]->HitTest(point))
        return {false, kLeft};
    if (IsPresent(m_RightTrigger) && m_Views[kRight]->HitTest(point))
        return {false, kRight};
    return {};
}

void CLibraryLadderGame::UpdatePuzzle()
{
    // SetUp runs on the first update rather than in Init.
    if (!m_Started)
        SetUp();
    if (m_Moving)
    {
        Roll();
        return;
    }
    const STarget target = TargetAtMouse();
    if (target.index < 0)
        return;
    if (target.ladder)
        parts::SetCursor(parts::kHandCursor);
    else if (IsEnabled(m_Views[target.index]))
        parts::SetCursor(parts::kMagnifierCursor);
}

void CLibraryLadderGame::Roll()
{
    // Time grows by the clock's frame delta, and the clip is seeked to the total time on each
    // frame until it reaches its duration.
    m_MoveTime += float(CPuzzleClock::GetFrameDelta());
    if (m_MoveTime < m_MoveDuration)
        parts::SeekAndUpdate(m_Clips[m_Clip], int(m_MoveTime));
    else
        EndMove();
}

// The clip stands at its very end, where a restored game stands it too.
void CLibraryLadderGame::EndMove()
{
    m_Moving = false;
    // std::max keeps the seek at 0 or later even if a clip reports a negative duration.
    parts::SeekClip(m_Clips[m_Clip], std::max(0, m_Clips[m_Clip]->GetDuration()));
    Enable(m_Spots[m_Position], true);
    // A side view comes back only when its trigger object exists; whether the trigger was removed
    // is left to TargetAtMouse.
    if (m_Position == kCentre)
        Enable(m_Views[kCentre], true);
    else if (m_Position == kLeft && m_LeftTrigger)
        Enable(m_Views[kLeft], true);
    else if (m_Position == kRight && m_RightTrigger)
        Enable(m_Views[kRight], true);
}

bool CLibraryLadderGame::OnPress(const mv::core::CPoint&)
{
    const STarget target = TargetAtMouse();
    if (target.index < 0)
        return false;
    if (!target.ladder)
    {
        OpenShelf(target.index);
        return true;
    }
    // Only the spot where the ladder stands starts a roll.
    if (target.index != m_Position)
        return false;
    const int from = m_Position;
    // From the centre, the ladder keeps going the way it came. The cycle is right to centre,
    // centre to left, left to centre, then centre to right.
    if (from == kRight)
        m_Clip = kRightToCentre;
    else if (from == kLeft)
        m_Clip = kLeftToCentre;
    else
        m_Clip = m_Previous == kRight ? kCentreToLeft : kCentreToRight;
    m_Position = kMoves[m_Clip].to;
    m_Previous = from;
    parts::ShowOne({m_Clips.begin(), m_Clips.end()}, m_Clip, parts::EHide::kFlagWord);
    for (int shelf = 0; shelf < kShelves; ++shelf)
    {
        // Every spot and view is disabled for the roll, and EndMove re-enables the ones that
        // apply.
        m_Spots[shelf]->SetFlags(qe::kObjectDisabled);
        m_Views[shelf]->SetFlags(qe::kObjectDisabled);
    }
    qe::CClipObject* clip = m_Clips[m_Clip];
    m_MoveDuration = float(clip->GetDuration());
    parts::SeekClip(clip, 0);
    clip->Play();
    m_MoveTime = 0.0f;
    m_Moving = true;
    PlaySound("locations_m07_library_ladder");
    return false;
}

void CLibraryLadderGame::OpenShelf(int shelf)
{
    CMinigameHost& host = CMinigameHost::Get();
    // A shelf scene opens only while its view is enabled, that is, while the ladder stands below
    // it; otherwise the character says a line.
    if (IsEnabled(m_Views[shelf]))
        host.OpenScene(kShelfScenes[shelf], false, false);
    else
        host.SayReplica(kOutOfReachText);
}

} // namespace game
