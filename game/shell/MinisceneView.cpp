/*
 * Shows a scene scaled into a frame that is centred across the design screen and kept above the
 * HUD where it fits. UpdateLayout derives the scene, frame, close and info rectangles, and every
 * other method reads them. The coordinate mapping and Render offset the base scene view by the
 * scene rectangle's origin. The input methods set the close and info button states (0 normal, 1
 * hover, 2 pressed), which choose the textures RenderFrame draws. The skip recharge time is one
 * global shared by all views.
 */
#include "game/shell/MinisceneView.h"

#include "core/Application.h"
#include "core/Color.h"
#include "core/Matrix3.h"
#include "core/Quad.h"
#include "core/RectF.h"
#include "core/TimeSystem.h"
#include "game/shell/GameCursors.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "graphics/CursorManager.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "gui/CursorService.h"
#include "quest/Scene.h"
#include "sound/AudioManager.h"

#include <algorithm>
#include <cstdint>

namespace game
{

namespace
{

// Distance from the scene to its frame.
constexpr int kFrameLeft = 17;
constexpr int kFrameRight = 18;
constexpr int kFrameTop = 41;
constexpr int kFrameBottom = 33;
// Room kept below the mini-scene for the HUD.
constexpr int kHudRoom = 150;
constexpr int kTopShift = 50;
constexpr uint32_t kFramelessFlag = 4;
// The mat lies this far within the frame rect: under the frame picture's border, inside its rounded
// corners.
constexpr int kMatInset = 8;
// Dark wood, a shade of the frame's own.
constexpr uint32_t kMatColour = 0xFF24180Eu;

// Only CheckHardSkipTime changes this, raising it to the hard value; nothing in this file sets it
// back.
uint32_t g_SkipRecharge = CMinisceneView::kSkipRecharge;

mv::core::CPoint TextureSize(mv::graphics::CNamedTexture& named)
{
    const mv::graphics::CTexture* texture = named.Get();
    // A missing texture gives 0x0, so the button rectangle built from it has no size.
    return texture ? mv::core::CPoint(texture->GetWidth(), texture->GetHeight()) : mv::core::CPoint(0, 0);
}

mv::core::CRectF ToRectF(const mv::core::CRect& rect)
{
    return mv::core::CRectF(float(rect.x), float(rect.y), float(rect.width), float(rect.height));
}

void CheckHardSkipTime()
{
    CProfileManager* profiles = CProfileManager::Instance();
    if (profiles && profiles->GetDifficulty() == 2)
        g_SkipRecharge = CMinisceneView::kSkipRechargeHard;
}

void PlayInterfaceSound(const char* name)
{
    mv::sound::CAudioManager::Instance().PlaySound(mv::core::CFixedString(name));
}

int GetTutorialStep()
{
    CGameWindow* window = CGameWindow::GetCurrent();
    // Without a game window this gives -1, which ClosesOnPressBeside treats as outside the
    // tutorial steps.
    return window ? window->GetTutorialStep() : -1;
}

// A press beside the frame closes the close-up, except in the tutorial's steps about it.
bool ClosesOnPressBeside()
{
    const int step = GetTutorialStep();
    // Steps 5 to 8 inclusive keep the close-up open.
    return step < 5 || step > 8;
}

// The scene's size times the scale; a close-up whose frame would not fit the screen is shown smaller,
// as large as the frame allows, so that none of it lies off the screen.
mv::core::CPoint FittedSize(const mv::core::CPoint& sceneSize, float scale, bool frameless,
                            const mv::core::CPoint& design)
{
    const int w = static_cast<int>(float(sceneSize.x) * scale);
    const int h = static_cast<int>(float(sceneSize.y) * scale);
    // Example: scene 800x600 at scale 1 on an 800x600 framed screen leaves room 765x526; 800*526 =
    // 420800 is not above 600*765 = 459000, so the size is 800*526/600 = 701 by 526.
    const int roomX = design.x - (frameless ? 0 : kFrameLeft + kFrameRight);
    const int roomY = design.y - (frameless ? 0 : kFrameTop + kFrameBottom);
    if (w <= 0 || h <= 0 || roomX <= 0 || roomY <= 0 || (w <= roomX && h <= roomY))
        return mv::core::CPoint(w, h);
    // The side that overflows more sets the size, in whole units, keeping the scene's proportions.
    if (int64_t(w) * roomY > int64_t(h) * roomX)
        return mv::core::CPoint(roomX, static_cast<int>(int64_t(h) * roomX / w));
    return mv::core::CPoint(static_cast<int>(int64_t(w) * roomY / h), roomY);
}

} // namespace

uint32_t CMinisceneView::GetSkipRechargeTime()
{
    return g_SkipRecharge;
}

void CMinisceneView::SetMinigame(bool showControls, CMinigame* minigame)
{
    m_ControlsShown = showControls;
    m_Minigame = minigame;
}

bool CMinisceneView::IsFrameless() const
{
    return GetScene() && GetScene()->HasFlags(kFramelessFlag);
}

void CMinisceneView::SetScene(qe::CScene* scene)
{
    CSceneView::SetScene(scene);
    if (scene)
    {
        // Each new scene starts unscaled; a null scene instead zeroes every rectangle.
        m_Scale = 1.0f;
        UpdateLayout();
        return;
    }
    m_SceneRect = mv::core::CRect();
    m_FrameRect = mv::core::CRect();
    m_CloseRect = mv::core::CRect();
    m_InfoRect = mv::core::CRect();
}

void CMinisceneView::UpdateLayout()
{
    if (!GetScene())
        return;
    const mv::core::CPoint design = mv::core::CApplication::GetInstance()->GetRenderer().GetSourceSize();
    const mv::core::CPoint size = FittedSize(GetScene()->GetSize(), m_Scale, IsFrameless(), design);
    const int w = size.x;
    const int h = size.y;
    SetViewSize(w, h);
    // Above the HUD where there is room; where there is not, the frame stays on the screen, so that the
    // close button and the top of the scene (its title, often its way back) stay in sight.
    const int top = IsFrameless() ? 0 : kFrameTop;
    const int bottom = IsFrameless() ? 0 : kFrameBottom;
    const int y =
        std::clamp((design.y - kHudRoom - h) / 2 + kTopShift, top, std::max(top, design.y - bottom - h));
    m_SceneRect = mv::core::CRect((design.x - w) / 2, y, w, h);
    m_FrameRect = mv::core::CRect(m_SceneRect.x - kFrameLeft, m_SceneRect.y - kFrameTop,
                                  w + kFrameLeft + kFrameRight, h + kFrameTop + kFrameBottom);
    const mv::core::CPoint close = TextureSize(m_CloseTextures[0]);
    m_CloseRect =
        mv::core::CRect(m_FrameRect.x + m_FrameRect.width - close.x - 8, m_FrameRect.y, close.x, close.y);
    m_CloseState = 0;
    const mv::core::CPoint info = TextureSize(m_InfoTextures[0]);
    // frame x + kFrameLeft is the scene's left edge, so the info button is centred on that edge.
    m_InfoRect = mv::core::CRect(m_FrameRect.x + kFrameLeft - info.x / 2, m_FrameRect.y, info.x, info.y);
    m_InfoState = 0;
    // Each layout resets the button states and the skip timer.
    m_SkipElapsed = 0;
    CheckHardSkipTime();
}

mv::core::CPointF CMinisceneView::SceneToView(const mv::core::CPointF& point) const
{
    const mv::core::CPointF view = CSceneView::SceneToView(point);
    // The inverse of ViewToScene: a scene rect at (112, 159) moves a base view point (10, 20) to
    // (122, 179).
    return mv::core::CPointF(view.x + float(m_SceneRect.x), view.y + float(m_SceneRect.y));
}

mv::core::CPointF CMinisceneView::ViewToScene(const mv::core::CPointF& point) const
{
    return CSceneView::ViewToScene(
        mv::core::CPointF(point.x - float(m_SceneRect.x), point.y - float(m_SceneRect.y)));
}

void CMinisceneView::Update()
{
    if (m_ControlsShown)
        m_SkipElapsed += mv::core::CApplication::GetTimeSystem().GetFrameDelta();
    CSceneView::Update();
}

void CMinisceneView::Render(mv::graphics::CRenderer& renderer)
{
    if (!GetScene())
        return;
    renderer.PushTransform();
    // Translating to the scene origin lets the clip quad start at 0,0 in scene-local units; the
    // pops mirror the pushes.
    renderer.MultiplyTransform(mv::core::Matrix3::Translation(float(m_SceneRect.x), float(m_SceneRect.y)));
    CGameWindow* window = CGameWindow::GetCurrent();
    if (window && window->IsMinisceneClipping())
    {
        renderer.PushState();
        renderer.SetClipRect(
            mv::core::CQuad(0.0f, 0.0f, float(m_SceneRect.width), float(m_SceneRect.height)));
        CSceneView::Render(renderer);
        renderer.PopState();
    }
    else
    {
        CSceneView::Render(renderer);
    }
    renderer.PopTransform();
}

void CMinisceneView::RenderMat(mv::graphics::CRenderer& renderer) const
{
    // Example: a 835x674 frame gives a mat 819x658 starting 8 units inside each edge.
    renderer.FillQuad(mv::core::CQuad(float(m_FrameRect.x + kMatInset), float(m_FrameRect.y + kMatInset),
                                      float(m_FrameRect.width - 2 * kMatInset),
                                      float(m_FrameRect.height - 2 * kMatInset)),
                      mv::core::CColor(kMatColour));
}

void CMinisceneView::RenderFrame(mv::graphics::CRenderer& renderer)
{
    const mv::core::CColor white(0xFFFFFFFFu);
    renderer.DrawImageNineSlice(m_FrameTexture.Get(), ToRectF(m_FrameRect), 0, white);
    // m_CloseState is only set to 0, 1 or 2, matching the three textures.
    renderer.DrawImage(m_CloseTextures[m_CloseState].Get(), ToRectF(m_CloseRect), 0, white);
    if (m_ControlsShown)
        renderer.DrawImage(m_InfoTextures[m_InfoState].Get(), ToRectF(m_InfoRect), 0, white);
}

bool CMinisceneView::IsInSkipArea(int, int) const
{
    // The skip area is the recharge clip's rectangle; without the clip there is none.
    return false;
}

bool CMinisceneView::OnPress(int x, int y)
{
    if (!GetScene())
        return false;
    // Inside the frame but off the close button, the press is not consumed; a press on the info
    // button only shows it pressed.
    if (m_FrameRect.Contains(x, y) && !m_CloseRect.Contains(x, y))
    {
        if (m_ControlsShown && m_InfoRect.Contains(x, y))
            m_InfoState = 2;
        return false;
    }
    // In tutorial steps 5 to 8 even the close button does not close.
    if (!ClosesOnPressBeside())
        return false;
    if (CGameWindow* window = CGameWindow::GetCurrent())
        window->CancelHint();
    PlayInterfaceSound(m_CloseRect.Contains(x, y) ? "gui_button_press" : "gui_window_open_close");
    m_CloseState = 2;
    // Closing at step 9 advances the tutorial.
    if (GetTutorialStep() == 9)
    {
        if (CGameWindow* window = CGameWindow::GetCurrent())
            window->ShowNextTutorial();
    }
    return true;
}

bool CMinisceneView::OnMouseMove(int x, int y)
{
    if (!GetScene())
        return false;
    mv::gui::CCursorManager& cursors = mv::gui::CCursorManager::Instance();
    if (m_CloseRect.Contains(x, y))
    {
        cursors.SetCursor(mv::gui::CURSOR_HAND);
        m_CloseState = 1;
        return true;
    }
    m_CloseState = 0;
    // While the controls are shown, this returns before the check for outside the frame, so no
    // back arrow appears.
    if (m_ControlsShown)
    {
        m_InfoState = m_InfoRect.Contains(x, y) ? 1 : 0;
        if (m_InfoState == 1 || IsInSkipArea(x, y))
        {
            cursors.SetCursor(mv::gui::CURSOR_HAND);
            return true;
        }
        return false;
    }
    if (!m_FrameRect.Contains(x, y))
    {
        cursors.SetCursor(ClosesOnPressBeside() ? CGameCursors::kBackArrow : mv::gui::CURSOR_ARROW);
        return true;
    }
    return false;
}

void CMinisceneView::OnMouseLeave()
{
    // Only the hover state is cleared; a pressed state is kept.
    if (m_CloseState == 1)
        m_CloseState = 0;
    if (m_InfoState == 1)
        m_InfoState = 0;
}

} // namespace game
