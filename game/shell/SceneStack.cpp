/*
 * Keeps the level's main scene view and a stack of up to kMaxMiniscenes miniscene views above it,
 * m_Count of them in use from index 0. Opening a scene with the miniscene flag pushes a view and
 * pauses the window's synced sounds; opening any other scene replaces the main scene and empties
 * the stack, and each removal of a miniscene resumes the sounds. Input, updates and scene-change
 * notices go to the top view, the highest miniscene or else the main view, while Render draws the
 * main view and then the miniscenes that must show. Init must give the level before scenes can be
 * opened by name; the window is optional and every call to it is skipped when it is null.
 */
#include "game/shell/SceneStack.h"

#include "core/Application.h"
#include "core/Color.h"
#include "core/MessageBox.h"
#include "core/Point.h"
#include "core/Quad.h"
#include "game/shell/GameWindow.h"
#include "graphics/Renderer.h"
#include "quest/Level.h"
#include "quest/Scene.h"

namespace game
{

namespace
{

constexpr uint32_t kMinisceneFlag = 2;

// The renderer's source size, used as the area views are laid out and dimmed in.
mv::core::CPoint DesignSize()
{
    return mv::core::CApplication::GetInstance()->GetRenderer().GetSourceSize();
}

} // namespace

CSceneStack::CSceneStack()
{
    m_MainView.SetFitMode(qe::kFitWorkArea);
}

void CSceneStack::Init(qe::CLevel* level, CGameWindow* window)
{
    m_Level = level;
    m_Window = window;
}

void CSceneStack::Clear()
{
    // Every slot is cleared, not only the used ones; the window pointer is kept.
    for (CMinisceneView& view : m_Miniscenes)
        view.SetScene(nullptr);
    m_Count = 0;
    m_MainView.SetScene(nullptr);
    m_Level = nullptr;
}

qe::CSceneView& CSceneStack::GetTopView()
{
    return m_Count > 0 ? static_cast<qe::CSceneView&>(m_Miniscenes[m_Count - 1]) : m_MainView;
}

void CSceneStack::OpenScene(const char* name)
{
    qe::CScene* scene = m_Level ? m_Level->FindScene(name) : nullptr;
    if (!scene)
    {
        mv::diag::ShowMessageBoxF("Error", "Scene not found: '%s'.", name);
        return;
    }
    OpenSceneObject(scene);
}

void CSceneStack::OpenSceneObject(qe::CScene* scene)
{
    // The flag is the one bit this file tests to tell a miniscene from a main scene.
    if (scene->HasFlags(kMinisceneFlag))
    {
        // A full stack ignores the request without a message.
        if (m_Count >= kMaxMiniscenes)
            return;
        CMinisceneView& view = m_Miniscenes[m_Count++];
        view.SetScene(scene);
        NotifySceneChanged(view);
        if (m_Window)
            m_Window->PauseSyncedSounds();
        return;
    }
    m_MainView.SetScene(scene);
    // Opening a main scene drops every miniscene above the old one.
    for (CMinisceneView& view : m_Miniscenes)
        view.SetScene(nullptr);
    m_Count = 0;
    NotifySceneChanged(m_MainView);
}

void CSceneStack::CloseScene(const char* name)
{
    qe::CScene* scene = m_Level ? m_Level->FindScene(name) : nullptr;
    if (!scene)
    {
        mv::diag::ShowMessageBoxF("Error", "Scene not found: '%s'.", name);
        return;
    }
    CloseSceneObject(scene);
}

void CSceneStack::CloseSceneObject(qe::CScene* scene)
{
    if (!scene->HasFlags(kMinisceneFlag))
    {
        mv::diag::ShowMessageBoxF("Error", "Can't close main scene: '%s'.", scene->GetName().CStr());
        return;
    }
    for (uint32_t i = 0; i < m_Count; ++i)
    {
        if (m_Miniscenes[i].GetScene() != scene)
            continue;
        // Only removing the top changes what the player sees, so only then is the new top
        // announced.
        const bool wasTop = i + 1 == m_Count;
        RemoveView(i);
        if (wasTop)
            NotifySceneChanged(GetTopView());
        return;
    }
}

// The views above move down one place, keeping their order and their scenes' layout.
void CSceneStack::RemoveView(uint32_t index)
{
    if (index >= m_Count)
        return;
    // Scenes above are moved with SetSceneQuietly and each receiving view is laid out again, while
    // the freed slot goes through SetScene.
    m_Miniscenes[index].SetScene(nullptr);
    for (uint32_t i = index; i + 1 < m_Count; ++i)
    {
        qe::CScene* scene = m_Miniscenes[i + 1].GetScene();
        m_Miniscenes[i + 1].SetSceneQuietly(nullptr);
        m_Miniscenes[i].SetSceneQuietly(scene);
        m_Miniscenes[i].UpdateLayout();
    }
    --m_Count;
    // Resumed once per removal, balancing the pause made at each push.
    if (m_Window)
        m_Window->ResumeSyncedSounds();
}

void CSceneStack::NotifySceneChanged(qe::CSceneView& view)
{
    if (m_Window)
        m_Window->OnSceneChanged(view);
}

bool CSceneStack::IsScriptActing() const
{
    return m_Level && m_Level->IsScriptActing();
}

void CSceneStack::Update()
{
    if (m_Window && m_Window->AreScenesFrozen())
        return;
    // Only the main view and the top miniscene are updated; covered miniscenes stand still.
    m_MainView.Update();
    if (m_Count > 0)
        m_Miniscenes[m_Count - 1].Update();
}

void CSceneStack::Render(mv::graphics::CRenderer& renderer)
{
    m_MainView.Render(renderer);
    if (m_Count == 0)
        return;
    uint32_t first = m_Count - 1;
    // Walks down over frameless views to the highest framed one, which is drawn with everything
    // above it.
    while (first > 0 && m_Miniscenes[first].IsFrameless())
        --first;
    // When nothing below is framed, only the top is drawn: for frameless A and B, first ends at 0,
    // which is frameless, so only B shows. For framed A, frameless B and C, all three are drawn.
    if (m_Miniscenes[first].IsFrameless())
        first = m_Count - 1;
    const mv::core::CPoint design = DesignSize();
    for (uint32_t i = first; i < m_Count; ++i)
    {
        CMinisceneView& view = m_Miniscenes[i];
        const bool framed = !view.IsFrameless();
        if (framed)
        {
            // Each framed view dims everything drawn before it over the whole design area, then
            // draws its mat under the scene and its frame over it.
            renderer.FillQuad(mv::core::CQuad(0.0f, 0.0f, float(design.x), float(design.y)),
                              mv::core::CColor(0x40000000u));
            view.RenderMat(renderer);
        }
        view.Render(renderer);
        if (framed)
            view.RenderFrame(renderer);
    }
}

bool CSceneStack::OnPress(const mv::core::CPoint& point, const char* item)
{
    if (IsScriptActing())
        return false;
    qe::CSceneView& top = GetTopView();
    qe::CScene* scene = top.GetScene();
    // The top scene's cheat click is tried before anything else, even before the miniscene view
    // itself.
    if (scene && scene->OnCheatClick(ViewToScene(top, point)))
        return true;
    // A press the top miniscene view takes removes it, and the view below becomes the top.
    if (m_Count > 0 && m_Miniscenes[m_Count - 1].OnPress(point.x, point.y))
    {
        RemoveView(m_Count - 1);
        NotifySceneChanged(GetTopView());
        return true;
    }
    return scene && scene->OnClick(ViewToScene(top, point), item);
}

bool CSceneStack::OnMouseMove(const mv::core::CPoint& point, const char* item)
{
    if (IsScriptActing())
        return false;
    // The top miniscene view gets the move first; only when it does not take it does the top scene
    // update its hover.
    if (m_Count > 0 && m_Miniscenes[m_Count - 1].OnMouseMove(point.x, point.y))
        return true;
    qe::CSceneView& top = GetTopView();
    qe::CScene* scene = top.GetScene();
    return scene && scene->UpdateHover(ViewToScene(top, point), item);
}

void CSceneStack::OnMouseLeave()
{
    if (m_Count > 0)
        m_Miniscenes[m_Count - 1].OnMouseLeave();
}

void CSceneStack::UpdateLayout()
{
    const mv::core::CPoint design = DesignSize();
    // The main view always fills the design size; only miniscene views holding a scene are laid
    // out again.
    m_MainView.SetViewSize(design.x, design.y);
    for (CMinisceneView& view : m_Miniscenes)
    {
        if (view.GetScene())
            view.UpdateLayout();
    }
}

mv::core::CPoint CSceneStack::ViewToScene(const qe::CSceneView& view, const mv::core::CPoint& point) const
{
    const mv::core::CPointF scene = view.ViewToScene(mv::core::CPointF(float(point.x), float(point.y)));
    // The cast truncates toward zero, so -0.5 becomes 0.
    return mv::core::CPoint(static_cast<int>(scene.x), static_cast<int>(scene.y));
}

} // namespace game
