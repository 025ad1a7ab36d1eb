/*
 * Runs a tile-swap picture puzzle in which each place shows the grey tile the swap order puts
 * there, and a place holding its own tile shows its coloured image instead. A press picks up the
 * grey tile of a free place, and a drop swaps it with the free place under the point. The puzzle
 * finishes when the order has every tile home. Init fills both image lists before PlaceTiles runs,
 * because PlaceTiles indexes both of them by place.
 */
#include "game/minigames/puzzles/GrifonMinigame.h"

#include "core/Point.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"

namespace game
{

namespace
{
// No tile starts on its own place.
const std::vector<int> kStart = {9, 30, 28, 5,  14, 7,  15, 25, 24, 8,  21, 0,  32, 16, 2,  26, 10,
                                 6, 1,  11, 17, 3,  23, 19, 29, 27, 20, 31, 12, 4,  18, 13, 22};
constexpr float kTileDepth = 0.1f;
constexpr float kCarriedDepth = 0.5f;
constexpr float kFrameDepth = 0.4f;
const char* const kPlaceSound = "locations_m14_garden_hog_place_fish";
} // namespace

GrifonMinigame::GrifonMinigame()
    : CPuzzleMinigame({.frame = kFullFrame, .speed = kFullSpeedRule, .busyPressHandled = false}),
      m_Order(kStart)
{
}

void GrifonMinigame::Init()
{
    GetScene()->SetDepthSorting(true);
    ReadCommonArguments();
    m_Coloured.clear();
    m_Grey.clear();
    for (int tile = 0; tile < kTiles; ++tile)
    {
        m_Coloured.push_back(GetImage("blue_", tile + 1));
        m_Grey.push_back(GetImage("gray_", tile + 1));
        parts::Hide(m_Coloured[tile], parts::EHide::kAddFlag);
        parts::Show(m_Grey[tile]);
    }
    m_Order.TakeCorners(m_Coloured);
    GetImage("frame")->SetDepth(kFrameDepth);
    GetImage("net")->SetDepth(kFrameDepth);
    PlaceTiles();
}

bool GrifonMinigame::IsFixed(int place) const
{
    // A place is fixed once its coloured image is shown. Only PlaceTiles shows it, when the order
    // has the place's own tile, so this state lives in the object's hidden flag.
    return !parts::IsHidden(m_Coloured[place]);
}

void GrifonMinigame::PlaceTiles()
{
    m_Order.Arrange(m_Grey);
    for (int place = 0; place < kTiles; ++place)
    {
        // Coloured images are only shown here and are never hidden again after Init, so a place
        // that reached home stays fixed.
        if (!m_Order.IsHome(place))
            continue;
        parts::Show(m_Coloured[place]);
        parts::Hide(m_Grey[place], parts::EHide::kAddFlag);
    }
}

int GrifonMinigame::PlaceAt(const mv::core::CPoint& scenePoint) const
{
    for (int place = 0; place < kTiles; ++place)
    {
        // Fixed places are skipped, so neither a press nor a drop can take a home tile away.
        if (!IsFixed(place) && m_Coloured[place]->HitTest(scenePoint))
            return place;
    }
    return -1;
}

bool GrifonMinigame::IsInPlayArea(const mv::core::CPoint& scenePoint) const
{
    return scenePoint.x >= 0 && scenePoint.y >= 0 && scenePoint.x <= 700 && scenePoint.y <= 512;
}

void GrifonMinigame::UpdatePuzzle()
{
    // The hand shows only while nothing is carried and a free place lies under the mouse.
    if (m_Dragged < 0 && PlaceAt(ToScene(GetMouse())) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

bool GrifonMinigame::OnPress(const mv::core::CPoint& point)
{
    const int place = PlaceAt(ToScene(point));
    if (place < 0)
        return false;
    m_Dragged = place;
    PlaySound(kPlaceSound);
    // The image carried is the grey tile the order puts at this place, not grey image number
    // `place`.
    PickUp(m_Grey[m_Order.At(place)], point, kCarriedDepth);
    return true;
}

bool GrifonMinigame::DropPiece(const mv::core::CPoint& scenePoint)
{
    const int target = PlaceAt(scenePoint);
    // The carried tile gets its resting depth back first. A drop over no place leaves the order
    // unchanged, and PlaceTiles returns the tile.
    m_Carried.PutDown()->SetDepth(kTileDepth);
    if (target >= 0)
    {
        m_Order.Swap(target, m_Dragged);
        // After the swap, the dragged place holds the target's former tile, and that tile's depth
        // is reset as well.
        m_Grey[m_Order.At(m_Dragged)]->SetDepth(kTileDepth);
    }
    PlaceTiles();
    PlaySound(kPlaceSound);
    m_Dragged = -1;
    // The check follows every drop, so the drop that completes the picture also finishes the
    // puzzle.
    if (m_Order.IsAllHome())
        FinishPuzzle();
    return true;
}

void GrifonMinigame::OnSolved()
{
    m_Dragged = -1;
    // PlaceTiles follows the order change so that the shown and hidden images match the new order.
    m_Order.SendHome();
    PlaceTiles();
}

} // namespace game
