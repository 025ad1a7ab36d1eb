/*
 * Turns design points into unrounded scene points and finds which centre a scene point falls near,
 * by straight-line distance.
 */
#include "game/minigames/puzzles/CentrePick.h"

#include "core/Point.h"
#include "quest/SceneView.h"

#include <cmath>

namespace game
{

mv::core::CPointF ToScenePoint(const qe::CSceneView* view, const mv::core::CPoint& point)
{
    const mv::core::CPointF designPoint(float(point.x), float(point.y));
    // Without a view, the design point is used as it is.
    return view ? view->ViewToScene(designPoint) : designPoint;
}

int FindCentreWithin(const std::vector<mv::core::CPointF>& centres, const mv::core::CPointF& scenePoint,
                     float radius)
{
    for (size_t i = 0; i < centres.size(); ++i)
    {
        if (std::hypot(scenePoint.x - centres[i].x, scenePoint.y - centres[i].y) < radius)
            return int(i);
    }
    return -1;
}

} // namespace game
