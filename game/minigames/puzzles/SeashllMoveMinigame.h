#pragma once

#include "core/PointF.h"
#include "game/minigames/PuzzleMinigame.h"

#include <array>
#include <vector>

namespace game
{

// Seven light shells on the left half of a graph of 17 nodes, seven dark ones on the right half and
// the middle column empty. A selected shell moves along an edge to an empty neighbour; light shells
// all on the right half and dark ones all on the left solve the board.
class CSeashllMoveMinigame : public CPuzzleMinigame
{
public:
    static constexpr int kNodes = 17;
    static constexpr int kShells = 14;
    static constexpr int kHighlights = 4;

    CSeashllMoveMinigame();

    void Init() override;

    // Shells 0..6 are the light ones, 7..13 the dark ones.
    int GetShellNode(int shell) const { return m_ShellNodes[shell]; }
    int GetSelectedNode() const { return m_Selected; }
    const std::vector<int>& GetFreeTargets() const { return m_FreeTargets; }
    bool IsMoving() const override { return m_State == EState::kMoving; }
    // A node's point in the scene.
    static mv::core::CPointF NodePoint(int node);
    // The graph's edges, for a player looking for a way.
    static const std::vector<int>& Neighbours(int node);

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_State == EState::kMoving; }
    bool OnPress(const mv::core::CPoint& point) override;
    // The shells on their far sides at rest, the highlights hidden over shells of the board's corners.
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    enum class EState
    {
        kIdle,
        kMoving,
    };

    int ShellAt(int node) const;
    bool HasFreeNeighbour(int node) const;
    // The node a design point picks: near a node (while a shell is selected), else on a shell.
    int NodeUnder(const mv::core::CPoint& point) const;
    int NearestNode(const mv::core::CPointF& scenePoint) const;
    void Place(qe::CSceneObject* object, int node, float shiftX = 0.0f) const;
    void SelectNode(int node);
    void HideHighlights();
    void StepMove();
    bool IsSwapped() const;

    EState m_State = EState::kIdle;
    std::array<qe::CImageObject*, kShells> m_Shells{};
    std::array<qe::CImageObject*, kHighlights> m_Highlights{};
    std::array<int, kShells> m_ShellNodes;
    std::vector<int> m_FreeTargets;
    float m_HitDistance = 35.0f;
    int m_Timer = 0;
    int m_MoveTime = 500;
    int m_Selected = -1;
    int m_Target = -1;
};

} // namespace game
