#pragma once

#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/CyclicDial.h"

#include <array>

namespace game
{

// A row of six pieces, each turned by whole quarter turns. A click turns a piece a quarter turn
// forward and its neighbours in the row a quarter turn back; solved when every piece stands upright.
class CirclesBonusMinigame : public CPuzzleMinigame
{
public:
    CirclesBonusMinigame();

    void Init() override;

    static constexpr int kPieces = 6;
    // The angle of a piece standing `quarters` quarter turns round.
    static float QuarterAngle(float quarters);

    int GetQuarters(int piece) const { return m_Quarters.Get(piece); }
    bool IsTurning() const { return m_Quarters.IsMoving(); }
    qe::CImageObject* GetPiece(int piece) const { return m_Pieces[piece]; }

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_Quarters.IsMoving(); }
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    int PieceAt(const mv::core::CPoint& point) const;
    void Turn();
    void DrawAtRest();

    std::array<qe::CImageObject*, kPieces> m_Pieces{};
    CCyclicDial m_Quarters;
    int m_MoveLength = 500;
};

} // namespace game
