/*
 * Lays four tiles on a 3 x 3 grid. A CPlaceSnap keeps each tile's cell and places its image at
 * that cell's top-left corner. A press lifts the tile under the pointer through the base class's
 * carrying and keeps its index in m_Lifted. DropPiece moves the tile to the cell under the release
 * point when that cell is free, re-places every tile at rest depth and checks the goal.
 */
#include "game/minigames/puzzles/MastyProektor.h"

#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"

namespace game
{

namespace
{
constexpr int kColumns = 3;
// The grid's top-left corner is (66, 66) and each cell is 130 pixels, so cell 4's corner is (196,
// 196).
constexpr float kGridLeft = 66.0f;
constexpr float kGridTop = 66.0f;
constexpr float kCell = 130.0f;
// These are the depths for resting tiles and for the carried one; Init turns on the scene's depth
// sorting so that they take effect.
constexpr float kRestDepth = 0.1f;
constexpr float kCarryDepth = 0.5f;
// A carried tile is let go once the pointer leaves the scene.
constexpr int kSceneWidth = 700;
constexpr int kSceneHeight = 512;

// These are parallel arrays by tile index: spade starts in cell 1 and belongs in cell 8, and
// hearts starts in 8 and belongs in 0.
const char* const kTiles[] = {"spade", "diamond", "clubs", "hearts"};
const int kStartCells[] = {1, 3, 7, 8};
const int kGoalCells[] = {8, 4, 2, 0};

std::vector<mv::core::CPointF> CellCorners()
{
    std::vector<mv::core::CPointF> corners;
    for (int cell = 0; cell < kColumns * kColumns; ++cell)
        corners.emplace_back(float(cell % kColumns) * kCell + kGridLeft,
                             float(cell / kColumns) * kCell + kGridTop);
    return corners;
}
} // namespace

MastyProektor::MastyProektor()
    : CPuzzleMinigame({.frame = kPlainFrame, .completionSound = kSoundNever}),
      m_Cells(CellCorners(), CPlaceSnap::kTopLeft)
{
}

void MastyProektor::Init()
{
    if (qe::CScene* scene = GetScene())
        scene->SetDepthSorting(true);
    ReadCommonArguments();
    for (size_t i = 0; i < std::size(kTiles); ++i)
        m_Cells.AddPiece(GetImage(kTiles[i]), kStartCells[i]);
    m_Cells.PlaceAll(kRestDepth);
}

int MastyProektor::CellAt(const mv::core::CPointF& scenePoint)
{
    // Truncated toward zero, as the grid has always counted.
    const int column = int((scenePoint.x - kGridLeft) / kCell);
    // On the far side, x = 455 gives 2.99, which is column 2, while x = 470 gives 3.07 and falls
    // outside.
    const int row = int((scenePoint.y - kGridTop) / kCell);
    if (column < 0 || column >= kColumns || row < 0 || row >= kColumns)
        return -1;
    return row * kColumns + column;
}

int MastyProektor::TileAt(const mv::core::CPoint& point) const
{
    const int cell = CellAt(ToScene(point));
    // GetOccupant gives the index of the tile lying in the cell, or a negative value.
    return cell < 0 ? -1 : m_Cells.GetOccupant(cell);
}

bool MastyProektor::IsGoalMet() const
{
    for (int i = 0; i < m_Cells.GetPieceCount(); ++i)
        if (m_Cells.GetPlace(i) != kGoalCells[i])
            return false;
    return true;
}

void MastyProektor::UpdatePuzzle()
{
    if (!m_Carried.IsCarrying() && TileAt(GetMouse()) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

bool MastyProektor::OnPress(const mv::core::CPoint& point)
{
    const int tile = TileAt(point);
    if (tile < 0)
        return false;
    // This is kept until the drop so that DropPiece knows which tile moves.
    m_Lifted = tile;
    PickUp(m_Cells.GetPiece(tile), point, kCarryDepth);
    PlaySound("locations_m14_garden_hog_place_fish");
    // The press goes on to the scene as well.
    return false;
}

bool MastyProektor::DropPiece(const mv::core::CPoint& scenePoint)
{
    // The base class's drop runs first.
    CPuzzleMinigame::DropPiece(scenePoint);
    const int cell = CellAt(scenePoint);
    // The tile's own cell counts as free.
    if (m_Lifted >= 0 && cell >= 0 && m_Cells.GetOccupant(cell, m_Lifted) < 0)
        m_Cells.SetPlace(m_Lifted, cell);
    m_Lifted = -1;
    m_Cells.PlaceAll(kRestDepth);
    PlaySound("locations_m22_clinic_kitchen_place_puzzle_part");
    if (IsGoalMet())
        FinishPuzzle();
    // A drop is always reported as handled, whether or not the tile moved.
    return true;
}

bool MastyProektor::IsInPlayArea(const mv::core::CPoint& scenePoint) const
{
    // The bounds are inclusive: x from 0 to 700 and y from 0 to 512.
    return scenePoint.x >= 0 && scenePoint.y >= 0 && scenePoint.x <= kSceneWidth &&
           scenePoint.y <= kSceneHeight;
}

qe::CSceneObject* MastyProektor::GetHintFallback() const
{
    return m_Cells.GetPieceCount() > 0 ? m_Cells.GetPiece(0) : nullptr;
}

} // namespace game
