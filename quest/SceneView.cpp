/*
 * Draws and updates the one scene a view holds, and keeps the mapping between scene and view
 * coordinates: a view point is (scene point − offset) × scale, and ViewToScene undoes it. Changing
 * the scene, the view size or the fit mode recomputes that mapping through UpdateLayout, which
 * either stretches the scene to the view or fits the scene's work area.
 */
#include "quest/SceneView.h"

#include "core/Matrix3.h"
#include "graphics/Renderer.h"
#include "quest/Scene.h"

namespace qe
{

void CSceneView::Render(mv::graphics::CRenderer& renderer)
{
    if (!m_Scene)
        return;
    // Identity mapping: the scene is drawn without touching the renderer's transform stack.
    if (m_Scale == mv::core::CPointF(1.0f, 1.0f) && m_Offset == mv::core::CPoint())
    {
        m_Scene->Render(renderer);
        return;
    }
    // The push and pop keep the view's transform from reaching anything drawn after the scene.
    renderer.PushTransform();
    renderer.MultiplyTransform(
        mv::core::Matrix3::Translation(static_cast<float>(-m_Offset.x), static_cast<float>(-m_Offset.y)) *
        mv::core::Matrix3::Scaling(m_Scale.x, m_Scale.y));
    m_Scene->Render(renderer);
    renderer.PopTransform();
}

void CSceneView::Update()
{
    if (m_Scene)
        m_Scene->Update();
}

mv::core::CPointF CSceneView::SceneToView(const mv::core::CPointF& point) const
{
    return mv::core::CPointF((point.x - m_Offset.x) * m_Scale.x, (point.y - m_Offset.y) * m_Scale.y);
}

mv::core::CPointF CSceneView::ViewToScene(const mv::core::CPointF& point) const
{
    return mv::core::CPointF(point.x / m_Scale.x + m_Offset.x, point.y / m_Scale.y + m_Offset.y);
}

void CSceneView::SetScene(CScene* scene)
{
    if (m_Scene)
        m_Scene->Deactivate(!(scene && scene->HasFlags(kSceneMini)));
    m_Scene = scene;
    if (!m_Scene)
        return;
    m_Scene->Activate();
    UpdateLayout();
}

void CSceneView::SetViewSize(int width, int height)
{
    m_ViewSize = mv::core::CPoint(width, height);
    UpdateLayout();
}

void CSceneView::SetFitMode(uint32_t mode)
{
    m_FitMode = mode;
    UpdateLayout();
}

void CSceneView::UpdateLayout()
{
    if (!m_Scene)
        return;
    const mv::core::CPoint& size = m_Scene->GetSize();
    // A scene exactly the size of the view is shown 1:1 in every fit mode.
    if (size == m_ViewSize)
    {
        m_Scale = mv::core::CPointF(1.0f, 1.0f);
        m_Offset = mv::core::CPoint();
        return;
    }
    // A scene or view without area has no scale.
    if (size.x <= 0 || size.y <= 0 || m_ViewSize.x <= 0 || m_ViewSize.y <= 0)
        return;
    // Any other mode value leaves the previous scale and offset in place.
    if (m_FitMode == kFitStretch)
    {
        m_Scale = mv::core::CPointF(static_cast<float>(m_ViewSize.x) / static_cast<float>(size.x),
                                    static_cast<float>(m_ViewSize.y) / static_cast<float>(size.y));
        m_Offset = mv::core::CPoint();
    }
    else if (m_FitMode == kFitWorkArea)
        FitWorkArea();
}

void CSceneView::FitWorkArea()
{
    const mv::core::CPoint& size = m_Scene->GetSize();
    const mv::core::CRect& area = m_Scene->GetWorkArea();
    if (area.height <= 0)
        return;
    const float viewWidth = static_cast<float>(m_ViewSize.x);
    const float viewHeight = static_cast<float>(m_ViewSize.y);
    const float d = viewWidth / viewHeight - static_cast<float>(area.width) / static_cast<float>(area.height);
    // The view's aspect is at least 0.01 below the work area's, so the scene's width is fitted
    // instead of its height.
    if (d <= -0.01f)
    {
        const float scale = viewWidth / static_cast<float>(size.x);
        m_Scale = mv::core::CPointF(scale, scale);
        m_Offset = mv::core::CPoint(area.x, (size.y - m_ViewSize.y) / 2);
        return;
    }
    const float scale = viewHeight / static_cast<float>(size.y);
    m_Scale = mv::core::CPointF(scale, scale);
    // A work area as wide as the scene leaves nothing to slide over.
    if (size.x == area.width)
    {
        m_Offset = mv::core::CPoint(area.x, 0);
        return;
    }
    // The fraction of the margins beside the work area that the view reaches; as it grows, the
    // offset slides from area.x toward 0. Scene 2000×1000, area at x 250 with width 1500, view
    // 1600×1000: scale 1, shown = 100 / 500 = 0.2, offset x = 250 × 0.8 = 200, so scene x 200 to
    // 1800 is shown.
    const float shown =
        (viewWidth / scale - static_cast<float>(area.width)) / static_cast<float>(size.x - area.width);
    m_Offset = mv::core::CPoint(static_cast<int>(static_cast<float>(area.x) * (1.0f - shown)), 0);
}

} // namespace qe
