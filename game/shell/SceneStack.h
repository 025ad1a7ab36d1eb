#pragma once

#include "game/shell/MinisceneView.h"
#include "quest/SceneView.h"

#include <cstdint>

namespace mv::core
{
class CPoint;
}

namespace qe
{
class CLevel;
class CScene;
} // namespace qe

namespace game
{

class CGameWindow;

// The game window's views: the main view of the current full scene and up to five mini-scene
// views stacked above it. Presses and moves go to the top view.
class CSceneStack
{
public:
    static constexpr uint32_t kMaxMiniscenes = 5;

    CSceneStack();
    CSceneStack(const CSceneStack&) = delete;
    CSceneStack& operator=(const CSceneStack&) = delete;

    void Init(qe::CLevel* level, CGameWindow* window);
    // Scenes by name; a name the level lacks is reported.
    void OpenScene(const char* name);
    void OpenSceneObject(qe::CScene* scene);
    void CloseScene(const char* name);
    void CloseSceneObject(qe::CScene* scene);
    void RemoveView(uint32_t index);

    qe::CSceneView& GetTopView();
    qe::CSceneView& GetMainView() { return m_MainView; }
    CMinisceneView& GetMinisceneView(uint32_t index) { return m_Miniscenes[index]; }
    uint32_t GetMinisceneCount() const { return m_Count; }

    void Update();
    void Render(mv::graphics::CRenderer& renderer);
    bool OnPress(const mv::core::CPoint& point, const char* item);
    bool OnMouseMove(const mv::core::CPoint& point, const char* item);
    // The pointer went to something drawn over the scenes.
    void OnMouseLeave();
    void UpdateLayout();
    mv::core::CPoint ViewToScene(const qe::CSceneView& view, const mv::core::CPoint& point) const;
    // Forgets the level's scenes (before the level is deleted).
    void Clear();

private:
    void NotifySceneChanged(qe::CSceneView& view);
    // A block of the level is in the middle of its commands: presses and moves wait.
    bool IsScriptActing() const;

    qe::CLevel* m_Level = nullptr;
    CGameWindow* m_Window = nullptr;
    qe::CSceneView m_MainView;
    CMinisceneView m_Miniscenes[kMaxMiniscenes];
    uint32_t m_Count = 0;
};

} // namespace game
