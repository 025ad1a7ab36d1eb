#include "game/minigames/PuzzleMinigame.h"

#include "core/Rect.h"
#include "core/TimeSystem.h"
#include "game/minigames/DesignSize.h"
#include "game/minigames/MinigameHintButton.h"
#include "game/minigames/MinigameHost.h"
#include "graphics/CursorManager.h"

namespace game
{

namespace
{
constexpr int kTextButtonText = 500;
constexpr int kCornerHintText = 1908;
constexpr int kCornerWidth = 100;
constexpr int kCornerHeight = 135;
} // namespace

CPuzzleMinigame::CPuzzleMinigame(EFrame frame, bool speedAchievement)
    : m_Frame(frame), m_TakesSpeed(speedAchievement)
{
    if (m_Frame == kFullFrame)
    {
        const mv::core::CPoint size = GetDesignSize();
        m_TextButton.Init("windows_button_minigame", "font_16", kTextButtonText, size.x - 75, size.y - 180);
    }
}

CPuzzleMinigame::~CPuzzleMinigame()
{
    m_Carried.Cancel();
}

void CPuzzleMinigame::ReadCommonArguments()
{
    m_HintObject = GetObjectArgument("hint_obj");
    m_SayHint = GetIntArgument("say_hint");
}

void CPuzzleMinigame::Activate(qe::CSceneView* view)
{
    CMinigame::Activate(view);
    CMinigameHost& host = CMinigameHost::Get();
    if (m_Frame == kFullFrame)
    {
        host.SetHintButtonVisible(false);
        m_HintButton = std::make_unique<CMinigameHintButton>();
        m_HintButton->Layout();
    }
    else
        host.SetHintButtonLocked(true);
    OnActivate();
}

void CPuzzleMinigame::Deactivate()
{
    m_Carried.Cancel();
    CMinigameHost::Get().DetachMinisceneView(m_View);
    m_Active = false;
    RestoreHudHint();
    m_HintButton.reset();
    OnDeactivate();
}

void CPuzzleMinigame::RestoreHudHint()
{
    CMinigameHost& host = CMinigameHost::Get();
    if (m_Frame == kFullFrame)
        host.SetHintButtonVisible(true);
    else
        host.SetHintButtonLocked(false);
}

void CPuzzleMinigame::Solve()
{
    if (m_Solved || m_Speed.IsWaiting())
        return;
    m_Carried.Cancel();
    RestoreHudHint();
    CMinigameHost::Get().DetachMinisceneView(m_View);
    m_Solved = true;
    OnSolved();
    PlaySound("gui_mini_game_completed");
    Complete();
}

void CPuzzleMinigame::FinishPuzzle()
{
    if (m_Solved || m_Speed.IsWaiting())
        return;
    if (!m_TakesSpeed || m_Speed.OnSolved())
        Solve();
}

void CPuzzleMinigame::Update()
{
    if (m_Speed.IsWaiting())
    {
        if (m_Speed.UpdateWaiting())
            Solve();
        return;
    }
    if (m_Solved)
        return;
    m_Speed.AddTime(mv::core::CTimeSystem::Instance().GetFrameDelta());
    if (m_HintButton)
        m_HintButton->Update();
    FollowMouse();
    UpdatePuzzle();
}

void CPuzzleMinigame::FollowMouse()
{
    if (!m_Carried.IsCarrying())
        return;
    const mv::core::CPoint scenePoint = ToScene(m_Mouse);
    if (!IsInPlayArea(scenePoint))
    {
        // Let go where the pointer last was inside; only the drop runs, not the whole press.
        DropPiece(ToScene(m_PieceMouse));
        return;
    }
    m_Carried.Follow(scenePoint);
    m_PieceMouse = m_Mouse;
}

void CPuzzleMinigame::Render(mv::graphics::CRenderer& renderer)
{
    RenderPuzzle(renderer);
    if (m_Frame != kFullFrame)
        return;
    m_TextButton.Render(renderer);
    if (m_HintButton)
        m_HintButton->Render(renderer);
}

bool CPuzzleMinigame::OnMouseDown(const mv::core::CPoint& point)
{
    if (m_Solved || m_Speed.IsWaiting())
        return true;
    if (OnFramePress(point))
        return true;
    if (m_Carried.IsCarrying())
        return DropPiece(ToScene(point));
    return OnPress(point);
}

bool CPuzzleMinigame::OnFramePress(const mv::core::CPoint& point)
{
    if (m_Frame == kFullFrame)
    {
        if (m_TextButton.HitTest(point))
        {
            ShowHintText();
            return true;
        }
        if (m_HintButton && m_HintButton->OnClick(point.x, point.y))
        {
            if (m_HintButton->IsReady())
                Solve();
            return true;
        }
        return false;
    }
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
    m_Mouse = point;
    if (m_Frame == kFullFrame)
    {
        if (m_TextButton.OnMouseMove(point))
            return true;
        if (m_HintButton && m_HintButton->OnMouseMove(point.x, point.y))
            return true;
    }
    return OnHover(point);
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

void CPuzzleMinigame::PickUp(qe::CSceneObject* piece, const mv::core::CPoint& point, float depth)
{
    m_Carried.PickUp(piece, ToScene(point), depth);
    m_Mouse = point;
    m_PieceMouse = point;
}

} // namespace game
