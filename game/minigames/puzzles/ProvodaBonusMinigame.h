#pragma once

#include "game/minigames/PuzzleMinigame.h"

#include <array>
#include <vector>

namespace game
{

// A circuit of 21 wire pieces ("wire_01".."wire_09", "wire_10".."wire_21"), each standing in one of
// four quarter turns. A press within the pick radius of a piece's position turns it a quarter on;
// solved when the pieces that carry the current stand as the circuit needs. Full frame with the speed
// achievement; every press on a piece is reported as not handled.
class ProvodaBonusMinigame : public CPuzzleMinigame
{
public:
    static constexpr int kPieces = 21;
    using Orientations = std::array<int, kPieces>;

    ProvodaBonusMinigame();
    void Init() override;

    static bool IsSolution(const Orientations& orientations);
    static float AngleOf(float quarterTurns);

    int GetOrientation(int piece) const { return m_Orientations[size_t(piece)]; }
    bool IsTurning() const { return m_Turning; }

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_Turning; }
    bool OnPress(const mv::core::CPoint& point) override;
    // Only the frame's buttons report a move as handled.
    bool OnHover(const mv::core::CPoint&) override { return false; }
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    // The solution nearest to `orientations`: each piece that carries the current turned to its place,
    // the others left as they stand.
    static Orientations Solved(Orientations orientations);
    void RunTurn();
    void ShowAll() const;
    int PieceAt(const mv::core::CPoint& point) const;

    std::vector<qe::CSceneObject*> m_Pieces;
    Orientations m_Orientations;
    int m_TurnTime = 500;
    float m_Radius = 30.0f;
    bool m_Turning = false;
    int m_Piece = -1;
    int m_TurnTimer = 0;
};

} // namespace game
