#pragma once

#include "core/PointF.h"
#include "game/minigames/PuzzleMinigame.h"

#include <array>

namespace qe
{
class CImageObject;
}

namespace game
{

// Sixteen loose stone tiles laid onto the sixteen places of a 4 x 4 pattern. A tile dropped near
// its own free place (or, for two look-alike pairs, its partner's place) snaps in; elsewhere it
// lies loose and greyed. Solved when every place holds a tile.
class PlitkiBonusMinigame : public CPuzzleMinigame
{
public:
    PlitkiBonusMinigame();

    void Init() override;

    static constexpr int kTiles = 16;
    // How near its place a tile must be dropped to snap in, in scene units.
    static constexpr float kSnapDistance = 15.0f;

    // The tile lying in the place, -1 none.
    int GetPlaceContent(int place) const { return m_PlaceContent[place]; }
    bool IsLoose(int tile) const;
    int GetDragged() const { return m_Dragged; }
    float GetLayer(int tile) const { return m_Layers[tile]; }
    qe::CImageObject* GetTile(int tile) const { return m_Tiles[tile]; }
    qe::CImageObject* GetShadow(int tile) const { return m_Shadows[tile]; }

protected:
    void UpdatePuzzle() override;
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    bool DropPiece(const mv::core::CPoint& scenePoint) override;
    bool IsInPlayArea(const mv::core::CPoint& scenePoint) const override;
    // Drops at the pointer's scene point pulled back inside the board.
    void OnLeavePlayArea(const mv::core::CPoint& lastInside) override;
    void OnDeactivate() override { m_Dragged = -1; }
    // A skip lays every stone in its own place, as the whole pattern shows them.
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    int TileAt(const mv::core::CPoint& scenePoint) const;
    int PlaceFor(const mv::core::CPoint& scenePoint) const;
    float DistanceTo(int place, const mv::core::CPoint& scenePoint) const;
    void LayIn(int tile, int place, float depth);
    void LayLoose(int tile);
    void DropLoose(int tile);
    bool IsGrey(int tile) const;

    std::array<qe::CImageObject*, kTiles> m_Tiles{};
    std::array<qe::CImageObject*, kTiles> m_Shadows{};
    std::array<int, kTiles> m_PlaceContent{};
    std::array<mv::core::CPointF, kTiles> m_ShadowOffsets{};
    std::array<float, kTiles> m_Layers{};
    mv::core::CPointF m_GrabOffset;
    int m_Grey = 128;
    int m_Dragged = -1;
};

} // namespace game
