/*
 * Keeps six soldier images standing on six fixed foot points in the order held by a CSwapOrder,
 * and lets the player carry one soldier onto another place to swap the two. Layout reads m_Order
 * for every place and stands the matching soldier on that place's foot point, and PlaceAt turns a
 * scene point into a place through a box above each foot. OnPress records the carried place in
 * m_CarriedPlace and hands the image to PickUp. The DropPiece override puts it down, swaps, lays
 * all six out again and finishes once the order is all home.
 */
#include "game/minigames/puzzles/MinigameSolders.h"

#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"

#include <string>

namespace game
{

namespace
{
// Foot points of the places.
const mv::core::CPointF kFeet[CMinigameSolders::kPlaces] = {{94, 325},  {199, 352}, {302, 334},
                                                            {406, 315}, {510, 343}, {615, 307}};
// A place's pick box runs 30 either side of its foot and 200 up from it, with open bounds: place 0
// takes x in (64, 124) and y in (125, 325).
constexpr float kPickHalfWidth = 30.0f;
constexpr float kPickHeight = 200.0f;
constexpr float kStandDepth = 0.1f;
constexpr float kCarriedDepth = 0.5f;
// IsInPlayArea accepts 0..700 by 0..512 inclusive.
constexpr int kAreaWidth = 700;
constexpr int kAreaHeight = 512;
} // namespace

// Place n starts holding soldier m_Order[n], so soldiers 4, 3, 1, 0, 5, 2 stand on places 0..5 and
// none starts on its own place.
CMinigameSolders::CMinigameSolders()
    : CPuzzleMinigame({.frame = kFullFrame, .speed = kFullSpeedRule, .busyPressHandled = false}),
      m_Order({4, 3, 1, 0, 5, 2})
{
}

void CMinigameSolders::Init()
{
    // Depth sorting must be on for the stand and carried depths to take effect.
    GetScene()->SetDepthSorting(true);
    ReadCommonArguments();
    for (int n = 0; n < kPlaces; ++n)
    {
        const std::string name = NumberedId("soldat_", n + 1);
        m_Soldiers[n] = GetImage(name.c_str());
        m_Shadows[n] = GetImage((name + "_shadow").c_str());
        // The puzzle hit-tests places itself through PlaceAt, so both images are disabled as scene
        // objects.
        m_Soldiers[n]->SetFlags(qe::kObjectDisabled);
        m_Shadows[n]->SetFlags(qe::kObjectDisabled);
        m_Soldiers[n]->SetDepth(kStandDepth);
    }
    Layout();
}

void CMinigameSolders::Layout()
{
    for (int place = 0; place < kPlaces; ++place)
    {
        qe::CImageObject* soldier = m_Soldiers[m_Order.At(place)];
        // Raises the image by half its height above the foot point: a soldier 180 high on place 1
        // gets y = 352 - 90 = 262.
        soldier->SetPosition(kFeet[place].x, kFeet[place].y - soldier->GetSize().y * 0.5f);
    }
}

// Every soldier on his own place, as the one solution has them.
void CMinigameSolders::OnSolved()
{
    // The carry is cleared before the order goes home, so no later drop swaps from a stale place.
    m_CarriedPlace = -1;
    m_Order.SendHome();
    Layout();
}

// Returns the first place whose box holds the point, or -1; the feet are over 100 apart and the
// boxes 60 wide, so no two boxes overlap.
int CMinigameSolders::PlaceAt(const mv::core::CPoint& scenePoint) const
{
    const float x = float(scenePoint.x);
    const float y = float(scenePoint.y);
    for (int place = 0; place < kPlaces; ++place)
    {
        const mv::core::CPointF& foot = kFeet[place];
        if (foot.x - kPickHalfWidth < x && x < foot.x + kPickHalfWidth && foot.y - kPickHeight < y &&
            y < foot.y)
            return place;
    }
    return -1;
}

bool CMinigameSolders::IsInPlayArea(const mv::core::CPoint& scenePoint) const
{
    return scenePoint.x >= 0 && scenePoint.y >= 0 && scenePoint.x <= kAreaWidth &&
           scenePoint.y <= kAreaHeight;
}

void CMinigameSolders::UpdatePuzzle()
{
    if (m_CarriedPlace < 0 && PlaceAt(ToScene(GetMouse())) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

// A pick-up leaves the press to the game window.
bool CMinigameSolders::OnPress(const mv::core::CPoint& point)
{
    const int place = PlaceAt(ToScene(point));
    if (place < 0)
        return false;
    m_CarriedPlace = place;
    // The shadow handed over is indexed by place, not by the soldier standing there.
    PickUp(m_Soldiers[m_Order.At(place)], point, kCarriedDepth, m_Shadows[place]);
    PlaySound("locations_m19_doc_office_soldier_take");
    return false;
}

bool CMinigameSolders::DropPiece(const mv::core::CPoint& scenePoint)
{
    // A drop outside every place leaves the order as it was, and Layout still sends the soldier
    // back to its place.
    const int target = PlaceAt(scenePoint);
    m_Carried.PutDown();
    if (target >= 0)
        m_Order.Swap(target, m_CarriedPlace);
    Layout();
    PlaySound("locations_m19_doc_office_soldier_put");
    m_CarriedPlace = -1;
    // Completion is checked after every drop.
    if (m_Order.IsAllHome())
        FinishPuzzle();
    return true;
}

qe::CSceneObject* CMinigameSolders::GetHintFallback() const
{
    return m_Soldiers[0];
}

} // namespace game
