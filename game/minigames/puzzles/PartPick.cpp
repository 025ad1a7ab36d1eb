/*
 * Free helpers for puzzles: turning a design point into a view's scene space, picking the first
 * circle or scene object under a point in index order, and showing the hand cursor.
 */
#include "game/minigames/puzzles/PartPick.h"

#include "core/Point.h"
#include "graphics/CursorManager.h"
#include "quest/SceneObject.h"
#include "quest/SceneView.h"

#include <cmath>

namespace game
{

mv::core::CPointF ToScenePoint(const qe::CSceneView* view, const mv::core::CPoint& point)
{
    const mv::core::CPointF designPoint(float(point.x), float(point.y));
    // Without a view the design point passes through unchanged, only converted to floats.
    return view ? view->ViewToScene(designPoint) : designPoint;
}

int FindCentreWithin(const std::vector<mv::core::CPointF>& centres, const mv::core::CPointF& scenePoint,
                     float radius)
{
    for (size_t i = 0; i < centres.size(); ++i)
    {
        // Distance is measured from the scene point to each centre; a point exactly radius away
        // does not count.
        if (std::hypot(scenePoint.x - centres[i].x, scenePoint.y - centres[i].y) < radius)
            return int(i);
    }
    return -1;
}

int FindFirstHit(const std::vector<qe::CSceneObject*>& parts, const mv::core::CPoint& scenePoint)
{
    for (size_t i = 0; i < parts.size(); ++i)
    {
        // Null entries are skipped, so a missing part leaves its index unused.
        if (parts[i] && parts[i]->HitTest(scenePoint))
            return int(i);
    }
    return -1;
}

void ShowHandCursorIf(bool overPart)
{
    // Only sets the cursor; false leaves it as it was.
    constexpr int kHandCursor = 101;
    if (overPart)
        mv::gui::CCursorManager::Instance().SetCursor(kHandCursor);
}

} // namespace game
