#pragma once

#include "core/Point.h"
#include "core/PointF.h"

namespace qe
{
class CSceneObject;
}

namespace game
{

// A puzzle tile carried with the mouse. No button release reaches a minigame, so a tile is picked
// up by one press and put down by the next. While a tile is carried the cursor is locked; every way
// of letting go unlocks it again.
class CCarriedTile
{
public:
    // Lifts `tile` a little above its place, draws it over the others at `depth` and follows the
    // mouse from `mouse` (design units) on.
    void PickUp(qe::CSceneObject* tile, const mv::core::CPoint& mouse, float depth);
    // Moves the tile by the mouse's travel since the last call.
    void Follow(const mv::core::CPoint& mouse);
    // Lets go where the tile is and returns it; the puzzle places it.
    qe::CSceneObject* PutDown();
    // Lets go and puts the tile back where it was picked up (leaving, solving, skipping).
    void Cancel();

    bool IsCarrying() const { return m_Tile != nullptr; }
    qe::CSceneObject* GetTile() const { return m_Tile; }
    const mv::core::CPoint& GetMouse() const { return m_Mouse; }

private:
    void Release();

    qe::CSceneObject* m_Tile = nullptr;
    mv::core::CPoint m_Mouse;
    mv::core::CPointF m_Origin;
    float m_OriginDepth = 0.0f;
};

} // namespace game
