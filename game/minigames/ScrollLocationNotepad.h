#pragma once

#include "core/Point.h"
#include "game/minigames/Minigame.h"

#include <vector>

namespace game
{

// A paged note shown in a scene (a letter or a diary found on a location): its pages are clip
// objects "note_1", "note_2" ..., turned by two arrow areas. It has no goal of its own and completes
// only when its block solves it.
class ScrollLocationNotepad : public CMinigame
{
public:
    void Init() override;
    void Solve() override;
    void Activate(qe::CSceneView* view) override;
    void Update() override;
    // Turns a page on an arrow area; never handled, so the press goes on to the scene.
    bool OnMouseDown(const mv::core::CPoint& point) override;
    bool OnMouseMove(const mv::core::CPoint& point) override;

    int GetCurrentPage() const { return m_CurrentPage; }
    int GetPageCount() const { return int(m_Pages.size()); }

private:
    // -1 previous page, 1 next page, 0 none.
    int ArrowAt(const mv::core::CPoint& point) const;
    void RefreshPages();

    bool m_Done = false;
    mv::core::CPoint m_Mouse;
    int m_CurrentPage = 0;
    std::vector<qe::CSceneObject*> m_Pages;
    qe::CSceneObject* m_LeftArea = nullptr;
    qe::CSceneObject* m_RightArea = nullptr;
    qe::CSceneObject* m_LeftArrow = nullptr;
    qe::CSceneObject* m_RightArrow = nullptr;
};

} // namespace game
