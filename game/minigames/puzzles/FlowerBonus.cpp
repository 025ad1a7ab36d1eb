/*
 * Assembles a flower from loose pieces kept in three place sets, one per kind. Init reads the snap
 * radii and adds each piece at its starting place, and PlaceAll moves every piece's image to its
 * current place. A press lifts the piece under the pointer and records it in m_Lifted. The drop
 * then snaps that piece to a place of its kind within the kind's radius, lays out every piece
 * again, and finishes the puzzle once the goal places are all held.
 */
#include "game/minigames/puzzles/FlowerBonus.h"

#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"

namespace game
{

namespace
{
constexpr int kLeafCount = 3;
constexpr float kRestDepth = 0.05f;
constexpr float kCarryDepth = 0.5f;
// A carried piece is let go once the pointer leaves this square of the scene.
constexpr int kPlayMin = 5;
// Bounds are inclusive on both ends, from 5 to 505 on each axis.
constexpr int kPlayMax = 505;

// Indices into LeftPositions, RightPositions and CirclePositions; the heart's goal is circle place
// 1, at (273.5, 91.5).
const int kLeftGoal[] = {1, 3, 4};
const int kRightGoal[] = {0, 3, 5};
constexpr int kRedGoal = 1;

std::vector<mv::core::CPointF> LeftPositions()
{
    return {{99, 237}, {99, 367}, {243, 239}, {241, 369}, {381, 238}, {380, 364}};
}

std::vector<mv::core::CPointF> RightPositions()
{
    return {{165, 174}, {167, 306}, {302, 177}, {303, 308}, {444, 175}, {443, 310}};
}

std::vector<mv::core::CPointF> CirclePositions()
{
    return {{131.5f, 91.5f}, {273.5f, 91.5f}, {414.5f, 91.5f}};
}
} // namespace

FlowerBonus::FlowerBonus()
    : CPuzzleMinigame({.frame = kPlainFrame, .completionSound = kSoundNever}),
      m_Places{CPlaceSnap(LeftPositions()), CPlaceSnap(RightPositions()), CPlaceSnap(CirclePositions())}
{
}

void FlowerBonus::Init()
{
    if (qe::CScene* scene = GetScene())
        scene->SetDepthSorting(true);
    ReadCommonArguments();
    // The minigame's arguments may override the default snap radii.
    m_LeafRadius = GetFloatArgument("col_leaf", m_LeafRadius);
    m_CircleRadius = GetFloatArgument("col_circle", m_CircleRadius);
    m_RedPart = GetImage("part_red");
    // The left leaves start on places that share none with their goal, so all three must move; the
    // right leaves already share place 3 with theirs.
    const int leftStart[] = {0, 2, 5};
    const int rightStart[] = {1, 3, 4};
    for (int i = 0; i < kLeafCount; ++i)
    {
        m_Places[kLeftLeaf].AddPiece(GetImage("leaf_left", i + 1), leftStart[i]);
        m_Places[kRightLeaf].AddPiece(GetImage("leaf_right", i + 1), rightStart[i]);
    }
    // The heart starts at circle place 0, one away from its goal.
    m_Places[kRedPart].AddPiece(m_RedPart, 0);
    PlaceAll();
}

void FlowerBonus::PlaceAll() const
{
    for (const CPlaceSnap& places : m_Places)
        places.PlaceAll(kRestDepth);
}

bool FlowerBonus::IsGoalMet() const
{
    return m_Places[kLeftLeaf].HoldsAll(kLeftGoal) && m_Places[kRightLeaf].HoldsAll(kRightGoal) &&
           m_Places[kRedPart].GetPlace(0) == kRedGoal;
}

void FlowerBonus::UpdatePuzzle()
{
    if (!m_Carried.IsCarrying() && PieceAt(GetMouse()).piece >= 0)
        parts::SetCursor(parts::kHandCursor);
}

FlowerBonus::SHit FlowerBonus::PieceAt(const mv::core::CPoint& point) const
{
    const mv::core::CPoint scenePoint = ToScene(point);
    const auto hit = [&](EKind kind, int piece)
    {
        qe::CSceneObject* object = m_Places[kind].GetPiece(piece);
        return object && object->HitTest(scenePoint);
    };
    // The loop runs on the left-leaf count for the right leaves as well, and the null check in hit
    // covers a missing piece.
    for (int i = 0; i < m_Places[kLeftLeaf].GetPieceCount(); ++i)
    {
        if (hit(kLeftLeaf, i))
            return {kLeftLeaf, i};
        if (hit(kRightLeaf, i))
            return {kRightLeaf, i};
    }
    // The count is checked first, so GetPiece(0) is never asked of an empty red set.
    if (m_Places[kRedPart].GetPieceCount() > 0 && hit(kRedPart, 0))
        return {kRedPart, 0};
    return {};
}

bool FlowerBonus::OnPress(const mv::core::CPoint& point)
{
    const SHit hit = PieceAt(point);
    if (hit.piece < 0)
        return false;
    m_Lifted = hit;
    PickUp(m_Places[hit.kind].GetPiece(hit.piece), point, kCarryDepth);
    PlaySound("locations_m14_garden_hog_place_fish");
    // The press goes on to the scene as well.
    return false;
}

bool FlowerBonus::DropPiece(const mv::core::CPoint& scenePoint)
{
    // With no piece of this puzzle lifted, the drop is left entirely to the base class.
    if (m_Lifted.piece < 0)
        return CPuzzleMinigame::DropPiece(scenePoint);
    CPlaceSnap& places = m_Places[m_Lifted.kind];
    const bool leaf = m_Lifted.kind != kRedPart;
    // Leaves snap within m_LeafRadius (40 by default), the heart within m_CircleRadius (30).
    const int place = places.FindPlace(scenePoint, leaf ? m_LeafRadius : m_CircleRadius, leaf);
    // With no place in reach, the piece keeps its old place, and PlaceAll sends it back there.
    if (place >= 0)
        places.SetPlace(m_Lifted.piece, place);
    CPuzzleMinigame::DropPiece(scenePoint);
    m_Lifted = {};
    // This runs after SetPlace, so the dropped piece is drawn at its new place along with all the
    // others.
    PlaceAll();
    PlaySound("locations_m22_clinic_kitchen_place_puzzle_part");
    if (IsGoalMet())
        FinishPuzzle();
    return true;
}

// A flower the player has put together stays as it is; otherwise each piece goes to a goal place of
// its kind, in order.
void FlowerBonus::OnSolved()
{
    m_Lifted = {};
    if (!IsGoalMet())
    {
        // Pieces are assigned in index order: left leaf i goes to kLeftGoal[i], and right leaf i
        // to kRightGoal[i].
        for (int i = 0; i < kLeafCount; ++i)
        {
            m_Places[kLeftLeaf].SetPlace(i, kLeftGoal[i]);
            m_Places[kRightLeaf].SetPlace(i, kRightGoal[i]);
        }
        m_Places[kRedPart].SetPlace(0, kRedGoal);
    }
    PlaceAll();
}

bool FlowerBonus::IsInPlayArea(const mv::core::CPoint& scenePoint) const
{
    return scenePoint.x >= kPlayMin && scenePoint.y >= kPlayMin && scenePoint.x <= kPlayMax &&
           scenePoint.y <= kPlayMax;
}

qe::CSceneObject* FlowerBonus::GetHintFallback() const
{
    return m_RedPart;
}

} // namespace game
