#pragma once

#include "core/Point.h"
#include "core/PointF.h"

namespace qe
{
class CSceneObject;
}

namespace game
{

// How a carried piece goes with the mouse.
enum class ECarryFollow
{
    // Moved by the mouse's travel since the last frame (the piece keeps its offset to the pointer).
    kTravel,
    // Put on the pointer every frame: its position becomes the cursor's scene point plus the lift.
    kCursor,
    // Moved by the mouse's travel along x only, or along y only.
    kHorizontal,
    kVertical,
};

// How a piece is carried; a puzzle chooses one for all its pieces (SPuzzleOptions::carry) or one
// per pick-up.
struct SCarryStyle
{
    // Added to the piece's position when it is picked up, in scene units: (+2, -4) lifts it right and
    // up; (0, 0) does not lift it.
    mv::core::CPointF lift{2.0f, -4.0f};
    ECarryFollow follow = ECarryFollow::kTravel;
};

// A puzzle tile carried with the mouse: picked up by a press and put down by the next press, or by
// the release that ends a drag begun with the pick-up. While a tile is carried the cursor is locked;
// every way of letting go unlocks it again. A tile may have a shadow, hidden while the tile is in
// the air.
class CCarriedTile
{
public:
    // Lifts `tile` by the style's lift, draws it over the others at `depth`, hides `shadow` (may be
    // null) and follows the mouse from `mouse` on. `mouse` is in the units Follow is given.
    void PickUp(qe::CSceneObject* tile, const mv::core::CPoint& mouse, float depth,
                const SCarryStyle& style = {}, qe::CSceneObject* shadow = nullptr);
    // Follows the mouse at `mouse` (scene units) by the style's rule.
    void Follow(const mv::core::CPoint& mouse);
    // Lets go where the tile is (its depth back, its shadow shown) and returns it; the puzzle places
    // it and its shadow.
    qe::CSceneObject* PutDown();
    // Lets go and puts the tile back where it was picked up (leaving, solving, skipping, a refused
    // drop).
    void Cancel();

    bool IsCarrying() const { return m_Tile != nullptr; }
    qe::CSceneObject* GetTile() const { return m_Tile; }
    qe::CSceneObject* GetShadow() const { return m_Shadow; }
    const mv::core::CPoint& GetMouse() const { return m_Mouse; }
    const SCarryStyle& GetStyle() const { return m_Style; }
    // Where the tile was picked up.
    const mv::core::CPointF& GetOrigin() const { return m_Origin; }

private:
    void Release();

    qe::CSceneObject* m_Tile = nullptr;
    qe::CSceneObject* m_Shadow = nullptr;
    SCarryStyle m_Style;
    mv::core::CPoint m_Mouse;
    mv::core::CPointF m_Origin;
    float m_OriginDepth = 0.0f;
};

} // namespace game
