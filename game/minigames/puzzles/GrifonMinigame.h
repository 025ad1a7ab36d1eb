#pragma once

#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/SwapOrder.h"

#include <vector>

namespace game
{

// A picture cut into 33 tiles lying scrambled, each shown grey. A grey tile carried onto another
// place swaps the two; a tile that reaches its own place shows in colour there and is fixed (never
// picked up nor swapped away). Solved when every place shows its coloured tile.
class GrifonMinigame : public CPuzzleMinigame
{
public:
    GrifonMinigame();

    void Init() override;

    static constexpr int kTiles = 33;

    const CSwapOrder& GetOrder() const { return m_Order; }
    qe::CSceneObject* GetColoured(int tile) const { return m_Coloured[tile]; }
    qe::CSceneObject* GetGrey(int tile) const { return m_Grey[tile]; }
    bool IsFixed(int place) const;

protected:
    void UpdatePuzzle() override;
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    bool DropPiece(const mv::core::CPoint& scenePoint) override;
    bool IsInPlayArea(const mv::core::CPoint& scenePoint) const override;
    void OnDeactivate() override { m_Dragged = -1; }
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override { return m_Coloured[0]; }

private:
    // The free place whose coloured image holds the scene point, or -1.
    int PlaceAt(const mv::core::CPoint& scenePoint) const;
    void PlaceTiles();

    CSwapOrder m_Order;
    std::vector<qe::CSceneObject*> m_Coloured;
    std::vector<qe::CSceneObject*> m_Grey;
    int m_Dragged = -1;
};

} // namespace game
