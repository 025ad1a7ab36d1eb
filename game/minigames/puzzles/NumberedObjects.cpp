/*
 * Looks up a puzzle's numbered parts by index and finds which one lies under a scene point,
 * optionally through a filter, turning the cursor into a hand when one does.
 */
#include "game/minigames/puzzles/NumberedObjects.h"

#include "core/Point.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/SceneObject.h"

namespace game
{

qe::CSceneObject* CNumberedObjects::Get(int index) const
{
    // Negative or past-the-end indices give null instead of indexing.
    return index >= 0 && index < GetCount() ? m_Objects[size_t(index)] : nullptr;
}

int CNumberedObjects::FirstHit(const mv::core::CPoint& scenePoint,
                               const std::function<bool(const qe::CSceneObject&)>& counts) const
{
    // Without a filter the index-order hit test is left to parts::FirstHit; the loop below asks
    // the filter first, so rejected parts are never hit-tested.
    if (!counts)
        return parts::FirstHit(m_Objects, scenePoint);
    for (int i = 0; i < GetCount(); ++i)
    {
        qe::CSceneObject* object = m_Objects[size_t(i)];
        if (counts(*object) && object->HitTest(scenePoint))
            return i;
    }
    return -1;
}

int CNumberedObjects::ShowHandOver(const mv::core::CPoint& scenePoint,
                                   const std::function<bool(const qe::CSceneObject&)>& counts) const
{
    const int hit = FirstHit(scenePoint, counts);
    // Nothing here resets the cursor on a miss.
    if (hit >= 0)
        parts::SetCursor(parts::kHandCursor);
    return hit;
}

} // namespace game
