#pragma once

#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/PlaceSnap.h"

namespace qe
{
class CImageObject;
}

namespace game
{

// A flower put together from loose pieces: three left leaves on six left places, three right
// leaves on six right places and the red heart on one of three circle places. A press picks a piece
// up and the next puts it down on a free place of its kind near the pointer, else back home. Solved
// when the left leaves fill left places 1, 3 and 4, the right leaves right places 0, 3 and 5 and the
// heart circle place 1.
class FlowerBonus : public CPuzzleMinigame
{
public:
    // The kinds of piece, each with places of its own.
    enum EKind
    {
        kLeftLeaf,
        kRightLeaf,
        kRedPart,
        kKindCount,
    };

    FlowerBonus();

    void Init() override;

    const CPlaceSnap& GetPlaces(EKind kind) const { return m_Places[kind]; }
    bool IsGoalMet() const;

protected:
    void UpdatePuzzle() override;
    bool OnPress(const mv::core::CPoint& point) override;
    bool DropPiece(const mv::core::CPoint& scenePoint) override;
    bool IsInPlayArea(const mv::core::CPoint& scenePoint) const override;
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    struct SHit
    {
        EKind kind = kKindCount;
        int piece = -1;
    };

    // The piece under a design point, in the order left leaf 1, right leaf 1, left leaf 2 ... red.
    SHit PieceAt(const mv::core::CPoint& point) const;
    void PlaceAll() const;

    CPlaceSnap m_Places[kKindCount];
    // Snap radii of the leaves and of the red part.
    float m_LeafRadius = 40.0f;
    float m_CircleRadius = 30.0f;
    qe::CImageObject* m_RedPart = nullptr;
    SHit m_Lifted;
};

} // namespace game
