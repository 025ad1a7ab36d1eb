#pragma once

#include "core/Point.h"
#include "core/PointF.h"

#include <cstdint>

namespace mv::graphics
{
class CRenderer;
}

namespace qe
{

class CScene;

// Fit modes of a scene view.
enum ESceneFitMode : uint32_t
{
    kFitStretch = 0,
    kFitWorkArea = 1,
};

// Shows one scene scaled into a rectangle of the screen and drives its update. Switching the
// shown scene activates and deactivates scenes.
class CSceneView
{
public:
    CSceneView() = default;
    virtual ~CSceneView() = default;
    CSceneView(const CSceneView&) = delete;
    CSceneView& operator=(const CSceneView&) = delete;

    virtual void Render(mv::graphics::CRenderer& renderer);
    virtual void Update();
    virtual mv::core::CPointF SceneToView(const mv::core::CPointF& point) const;
    virtual mv::core::CPointF ViewToScene(const mv::core::CPointF& point) const;
    // The old scene is deactivated (its videos stopped unless the new one is a mini-scene), the new
    // one activated and laid out; null only deactivates.
    virtual void SetScene(CScene* scene);

    void SetViewSize(int width, int height);
    void SetFitMode(uint32_t mode);
    // Stores the scene without activation or layout.
    void SetSceneQuietly(CScene* scene) { m_Scene = scene; }
    CScene* GetScene() const { return m_Scene; }
    const mv::core::CPoint& GetViewSize() const { return m_ViewSize; }
    const mv::core::CPointF& GetScale() const { return m_Scale; }
    const mv::core::CPoint& GetOffset() const { return m_Offset; }
    uint32_t GetFitMode() const { return m_FitMode; }

private:
    void UpdateLayout();
    void FitWorkArea();

    CScene* m_Scene = nullptr;
    mv::core::CPoint m_ViewSize;
    mv::core::CPointF m_Scale{1.0f, 1.0f};
    mv::core::CPoint m_Offset;
    uint32_t m_FitMode = kFitStretch;
};

} // namespace qe
