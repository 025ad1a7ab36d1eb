#include "game/minigames/PuzzleMinigame.h"

#include "core/Rect.h"
#include "core/TimeSystem.h"
#include "game/minigames/DesignSize.h"
#include "game/minigames/MinigameHintButton.h"
#include "game/minigames/MinigameHost.h"
#include "game/minigames/PuzzleClock.h"
#include "graphics/CursorManager.h"
#include "quest/Scene.h"

namespace game
{

namespace
{
constexpr int kTextButtonText = 500;
constexpr int kCornerHintText = 1908;
constexpr int kCornerWidth = 100;
constexpr int kCornerHeight = 135;
// Settle's frames: as long as the longest frame a puzzle takes in one step, and at most a minute of
// play, far more than any move lasts.
constexpr uint32_t kSettleFrame = 100;
constexpr int kMostSettleFrames = 600;
// How far the pointer may stray from where the button went down, in design units, for the press
// and its release to still count as a click rather than a drag.
constexpr int kDragSlop = 6;
} // namespace

CPuzzleMinigame::CPuzzleMinigame(const SOptions& options) : m_Options(options)
{
    if (HasButtons())
    {
        const mv::core::CPoint size = GetDesignSize();
        m_TextButton.Init("windows_button_minigame", "font_16", kTextButtonText, size.x - 75, size.y - 180);
    }
}

// The manager deletes a puzzle whose block is done, and every puzzle when the level goes, without
// Deactivate: what the puzzle holds of the HUD and the cursor must not outlive it.
CPuzzleMinigame::~CPuzzleMinigame()
{
    m_Carried.Cancel();
    ReleaseFrame();
}

bool CPuzzleMinigame::HasButtons() const
{
    return m_Options.frame == kFullFrame || m_Options.frame == kFullFrameLifecycle;
}

void CPuzzleMinigame::ReadCommonArguments()
{
    m_HintObject = GetObjectArgument("hint_obj");
    m_SayHint = GetIntArgument("say_hint");
}

void CPuzzleMinigame::Activate(qe::CSceneView* view)
{
    CMinigame::Activate(view);
    HoldFrame();
    m_ActivationHeld = true;
}

void CPuzzleMinigame::HoldFrame()
{
    CMinigameHost& host = CMinigameHost::Get();
    if (HasButtons())
    {
        host.SetHintButtonVisible(false);
        m_HintButton = std::make_unique<CMinigameHintButton>();
        m_HintButton->Layout();
    }
    else if (m_Options.frame == kPlainFrame)
        host.SetHintButtonLocked(true);
    if (m_Options.freezeInventory)
        host.SetInventoryActive(false);
    m_FrameHeld = true;
}

// The puzzle's OnActivate waits for the first call that can only come after Init.
void CPuzzleMinigame::RunHeldActivation()
{
    if (!m_ActivationHeld)
        return;
    m_ActivationHeld = false;
    m_PuzzleActive = true;
    m_ActivatedOnce = true;
    OnActivate();
}

void CPuzzleMinigame::Deactivate()
{
    m_Carried.Cancel();
    m_Press = EPress::kNone;
    m_KeptPresses.Clear();
    m_Active = false;
    ReleaseFrame();
    m_HintButton.reset();
    m_ActivationHeld = false;
    if (m_PuzzleActive)
        OnDeactivate();
    m_PuzzleActive = false;
}

void CPuzzleMinigame::ReleaseFrame()
{
    CMinigameHost& host = CMinigameHost::Get();
    host.DetachMinisceneView(m_View);
    if (!m_FrameHeld)
        return;
    m_FrameHeld = false;
    if (HasButtons())
        host.SetHintButtonVisible(true);
    else if (m_Options.frame == kPlainFrame)
        host.SetHintButtonLocked(false);
    if (m_Options.freezeInventory)
        host.SetInventoryActive(true);
}

// The wait that holds the puzzle's presses and its Solve.
bool CPuzzleMinigame::IsWaitingForAchievement() const
{
    return m_Speed.IsWaiting() && !m_Options.pressesWhileWaiting;
}

void CPuzzleMinigame::Solve()
{
    if (m_Solved || IsWaitingForAchievement())
        return;
    Finish(false);
}

void CPuzzleMinigame::LayOutSolved()
{
    Init();
    m_Solved = true;
    OnSolved();
}

void CPuzzleMinigame::FinishPuzzle()
{
    if (m_Solved || m_Speed.IsWaiting())
        return;
    // A solve reached as the game is left shows no achievement, which would never be seen: it stays
    // for a later fast solve.
    const ESpeedRule speed =
        m_Settling && m_Options.speed == kFullSpeedRule ? kBestTimeOnly : m_Options.speed;
    if (speed == kBestTimeOnly)
        m_Speed.LowerBestTime();
    if (speed != kFullSpeedRule || m_Speed.OnSolved())
        Finish(true);
}

void CPuzzleMinigame::Settle()
{
    if (m_ActivatedOnce && !m_Solved && !m_Speed.IsWaiting())
        RunMoveToEnd();
    if (m_Speed.IsWaiting())
        Finish(true);
}

// The same frames as in play, only long ones, so that the move ends by the puzzle's own rules.
void CPuzzleMinigame::RunMoveToEnd()
{
    const CPuzzleClock::CFastForward fastForward(kSettleFrame);
    m_Settling = true;
    for (int frame = 0; frame < kMostSettleFrames && IsMoving() && !m_Solved; ++frame)
        UpdatePuzzle();
    m_Settling = false;
}

void CPuzzleMinigame::Finish(bool ownMove)
{
    m_Carried.Cancel();
    m_Press = EPress::kNone;
    m_KeptPresses.Clear();
    ReleaseFrame();
    // A puzzle solved while the achievement shows must not finish again when it has gone.
    if (m_Speed.IsWaiting())
        m_Speed.Reset();
    m_Solved = true;
    OnSolved();
    if (m_Options.completionSound == kSoundAtSolve ||
        (ownMove && m_Options.completionSound == kSoundAtOwnFinish))
        PlayCompletionSound();
    Complete();
}

void CPuzzleMinigame::PlayCompletionSound()
{
    PlaySound("gui_mini_game_completed");
}

void CPuzzleMinigame::Update()
{
    RunHeldActivation();
    if (m_Speed.IsWaiting())
    {
        // The wait began with the puzzle's own last move.
        if (m_Speed.UpdateWaiting())
            Finish(true);
        return;
    }
    if (m_Solved)
        return;
    m_Speed.AddTime(mv::core::CTimeSystem::Instance().GetFrameDelta());
    if (m_HintButton)
        m_HintButton->Update();
    FollowMouse();
    UpdatePuzzle();
    if (IsBusy() && !KeepsBusyPresses())
        m_KeptPresses.Clear();
    m_KeptPresses.Wait(CPuzzleClock::GetFrameDelta());
    TakeKeptPress();
}

// A press kept while a move ran goes to the puzzle as soon as the move has ended, one per frame: the
// next may find the puzzle moving again.
void CPuzzleMinigame::TakeKeptPress()
{
    if (m_KeptPresses.IsEmpty() || m_Solved || m_Speed.IsWaiting() || IsBusy())
        return;
    const CKeptPresses::SPress press = m_KeptPresses.Take();
    TakePress(press.point);
    // A button that came up meanwhile comes up after its press, as the player made them: a puzzle that
    // acts on the release (a piece dragged and let go) gets it, and no press is left held.
    if (!press.held)
        TakeRelease(press.release);
}

void CPuzzleMinigame::FollowMouse()
{
    if (!m_Carried.IsCarrying())
        return;
    const bool onCursor = m_Carried.GetStyle().follow == ECarryFollow::kCursor;
    const mv::core::CPoint mouse =
        onCursor ? mv::gui::CCursorManager::Instance().GetMousePosition() : m_Mouse;
    const mv::core::CPoint scenePoint = ToScene(mouse);
    if (!IsInPlayArea(scenePoint))
    {
        OnLeavePlayArea(ToScene(m_PieceMouse));
        // A drop the puzzle refused: the piece goes home once, not again on every frame outside.
        m_Carried.Cancel();
        return;
    }
    m_Carried.Follow(scenePoint);
    m_PieceMouse = mouse;
}

void CPuzzleMinigame::Render(mv::graphics::CRenderer& renderer)
{
    RunHeldActivation();
    RenderPuzzle(renderer);
    if (!HasButtons())
        return;
    m_TextButton.Render(renderer);
    if (m_HintButton)
        m_HintButton->Render(renderer);
}

bool CPuzzleMinigame::OnMouseDown(const mv::core::CPoint& point)
{
    RunHeldActivation();
    if (!IsOverScene(point) && !IsOnPuzzleButton(point))
        return !m_Solved && !IsWaitingForAchievement() && !IsBusy() && OnFramePress(point);
    if (m_Solved || IsWaitingForAchievement())
        return m_Options.busyPressHandled;
    if (IsBusy())
    {
        if (m_Options.keepBusyPresses && KeepsBusyPresses())
            m_KeptPresses.Keep(point);
        return m_Options.busyPressHandled;
    }
    return TakePress(point);
}

bool CPuzzleMinigame::TakePress(const mv::core::CPoint& point)
{
    if (OnFramePress(point))
        return true;
    // A puzzle that asks its own buttons takes the press untouched and puts its piece down itself.
    if (m_Carried.IsCarrying() && m_Options.frame != kFullFrameLifecycle)
        return DropPiece(ToScene(point));
    m_Press = EPress::kDown;
    m_PressPoint = point;
    return OnPress(point);
}

// The game window offers a press to the puzzles before the close-up's frame. A press beside the
// puzzle's scene is the frame's (it closes the close-up), or a player could never leave a puzzle that
// takes every press as its own; only the frame's buttons may lie out there.
bool CPuzzleMinigame::IsOverScene(const mv::core::CPoint& point) const
{
    const qe::CScene* scene = GetScene();
    if (!m_View || !scene)
        return true;
    const mv::core::CPointF scenePoint = ToSceneF(point);
    const mv::core::CPoint& size = scene->GetSize();
    return scenePoint.x >= 0.0f && scenePoint.y >= 0.0f && scenePoint.x < float(size.x) &&
           scenePoint.y < float(size.y);
}

// A puzzle that asks its buttons itself is given a press on one of them wherever the button is drawn:
// a scene shown shifted leaves part of the bottom-right corner beside it.
bool CPuzzleMinigame::IsOnPuzzleButton(const mv::core::CPoint& point) const
{
    if (m_Options.frame != kFullFrameLifecycle)
        return false;
    return m_TextButton.HitTest(point) ||
           (m_HintButton && m_HintButton->GetClickRect().Contains(point.x, point.y));
}

bool CPuzzleMinigame::OnFramePress(const mv::core::CPoint& point)
{
    switch (m_Options.frame)
    {
    case kFullFrame:
        return OnButtonPress(point);
    case kPlainFrame:
        return OnCornerPress(point);
    case kBareFrame:
    case kFullFrameLifecycle:
        break;
    }
    return false;
}

bool CPuzzleMinigame::OnButtonPress(const mv::core::CPoint& point)
{
    if (m_TextButton.HitTest(point))
    {
        ShowHintText();
        return true;
    }
    if (!m_HintButton || !m_HintButton->OnClick(point.x, point.y))
        return false;
    if (m_HintButton->IsReady())
        Solve();
    return true;
}

bool CPuzzleMinigame::OnCornerPress(const mv::core::CPoint& point)
{
    const mv::core::CPoint size = GetDesignSize();
    const mv::core::CRect corner(size.x - kCornerWidth, size.y - kCornerHeight, kCornerWidth, kCornerHeight);
    if (!corner.Contains(point.x, point.y))
        return false;
    CMinigameHost& host = CMinigameHost::Get();
    if (host.IsReplicaShowing())
        host.HideReplica();
    else
        host.SayReplica(kCornerHintText);
    return true;
}

bool CPuzzleMinigame::OnMouseMove(const mv::core::CPoint& point)
{
    RunHeldActivation();
    m_Mouse = point;
    TrackDrag(point);
    bool handled = OnHover(point);
    if (m_Options.frame == kFullFrame)
    {
        // Both buttons hear every move, so that each one's hover state stays right.
        handled |= m_TextButton.OnMouseMove(point);
        if (m_HintButton)
            handled |= m_HintButton->OnMouseMove(point.x, point.y);
    }
    return handled;
}

void CPuzzleMinigame::OnMouseLeave()
{
    RunHeldActivation();
    m_TextButton.OnMouseLeave();
    if (m_HintButton)
        m_HintButton->OnMouseLeave();
    OnLeave();
}

void CPuzzleMinigame::TrackDrag(const mv::core::CPoint& point)
{
    if (m_Press != EPress::kDown)
        return;
    const int dx = point.x - m_PressPoint.x;
    const int dy = point.y - m_PressPoint.y;
    if (dx * dx + dy * dy > kDragSlop * kDragSlop)
        m_Press = EPress::kDragging;
}

bool CPuzzleMinigame::OnMouseUp(const mv::core::CPoint& point)
{
    RunHeldActivation();
    m_KeptPresses.Release(point);
    return TakeRelease(point);
}

bool CPuzzleMinigame::TakeRelease(const mv::core::CPoint& point)
{
    TrackDrag(point);
    const bool dragged = m_Press == EPress::kDragging;
    m_Press = EPress::kNone;
    if (!dragged || m_Solved || IsWaitingForAchievement() || IsBusy())
        return false;
    return OnDragEnd(point);
}

bool CPuzzleMinigame::OnDragEnd(const mv::core::CPoint& point)
{
    if (!m_Carried.IsCarrying() || m_Options.frame == kFullFrameLifecycle)
        return false;
    return DropPiece(ToScene(point));
}

qe::CSceneObject* CPuzzleMinigame::GetHintTarget(const char*)
{
    return m_Active ? m_HintObject : GetHintFallback();
}

void CPuzzleMinigame::ShowHintText()
{
    if (m_SayHint < 1)
        return;
    CMinigameHost& host = CMinigameHost::Get();
    if (host.IsReplicaShowing())
        host.HideReplica();
    else
        host.SayReplica(m_SayHint);
}

bool CPuzzleMinigame::DropPiece(const mv::core::CPoint&)
{
    m_Carried.PutDown();
    return true;
}

void CPuzzleMinigame::PickUp(qe::CSceneObject* piece, const mv::core::CPoint& point, float depth,
                             qe::CSceneObject* shadow)
{
    PickUp(piece, point, depth, shadow, m_Options.carry);
}

void CPuzzleMinigame::PickUp(qe::CSceneObject* piece, const mv::core::CPoint& point, float depth,
                             qe::CSceneObject* shadow, const SCarryStyle& style)
{
    const bool onCursor = style.follow == ECarryFollow::kCursor;
    const mv::core::CPoint mouse = onCursor ? mv::gui::CCursorManager::Instance().GetMousePosition() : point;
    m_Carried.PickUp(piece, ToScene(mouse), depth, style, shadow);
    m_Mouse = point;
    m_PieceMouse = mouse;
}

} // namespace game
