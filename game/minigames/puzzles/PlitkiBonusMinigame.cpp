/*
 * Runs a drag-and-drop tile board of sixteen stones and sixteen places, each place numbered like
 * the tile that belongs there. m_PlaceContent records which tile lies in each place, and any tile
 * absent from it is loose, greyed, with its shadow shown. OnPress picks up a loose tile under the
 * pointer and stores the grab offset. DropPiece snaps it into a place chosen by PlaceFor, or lays
 * it loose again via DropLoose, which reorders the loose tiles' layers. Leaving the board clamps
 * the drop point back inside. The puzzle is solved when no place is empty.
 */
#include "game/minigames/puzzles/PlitkiBonusMinigame.h"

#include "core/Color.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace game
{

namespace
{
const mv::core::CPointF kPlaces[PlitkiBonusMinigame::kTiles] = {
    {231, 98},     {306.5f, 105.5f}, {390, 98},         {473.5f, 98.5f}, {222, 182},    {298, 190},
    {389.5f, 174}, {465, 182},       {222.5f, 274},     {306.5f, 266},   {398, 273.5f}, {474, 266},
    {223, 350},    {306, 349},       {380.5f, 349.05f}, {466, 349.5f}};
// Look-alike tiles that may also lie in each other's place.
constexpr int kPartners[][2] = {{4, 13}, {13, 4}, {7, 15}, {15, 7}};
// These tiles start in their own places, set in the constructor before Init lays the others out.
constexpr int kStartPlaced[] = {6, 13};
constexpr float kLayerStep = 0.02f;
constexpr float kLooseLayerTop = 0.16f;
constexpr float kStartPlacedDepth = 0.01f;
constexpr float kPlacedDepth = 0.05f;
constexpr float kDraggedDepth = 0.99f;
constexpr float kLooseDepth = 0.4f;
constexpr float kLooseShadowDepth = 0.39f;
constexpr int kAreaMin = 10;
constexpr int kAreaRight = 690;
constexpr int kAreaBottom = 500;
// A pointer that left the board brings the tile back this far inside.
constexpr int kClampInset = 10;

const mv::core::CColor kWhite(255, 255, 255, 255);
} // namespace

PlitkiBonusMinigame::PlitkiBonusMinigame()
    : CPuzzleMinigame({.frame = kFullFrame,
                       .speed = kFullSpeedRule,
                       .busyPressHandled = false,
                       .carry = {.lift = {2.0f, -2.0f}}})
{
    m_PlaceContent.fill(-1);
    // Place index equals tile index here, so each start tile lies in its own place.
    for (int tile : kStartPlaced)
        m_PlaceContent[tile] = tile;
}

void PlitkiBonusMinigame::Init()
{
    ReadCommonArguments();
    m_Grey = GetIntArgument("color", m_Grey);
    GetScene()->SetDepthSorting(true);
    for (int tile = 0; tile < kTiles; ++tile)
    {
        char id[16];
        std::snprintf(id, sizeof(id), "stone_%02d", tile + 1);
        m_Tiles[tile] = GetImage(id);
        m_Shadows[tile] = GetImage((std::string(id) + "_shadow").c_str());
        // The offset between tile and shadow is kept, so LayLoose can put the shadow back in the
        // same relation after a move.
        m_ShadowOffsets[tile] = m_Tiles[tile]->GetPosition() - m_Shadows[tile]->GetPosition();
        // Initial layers rise with the tile number by kLayerStep. For example, tile 3 gets 0.06
        // and tile 15 gets 0.30.
        m_Layers[tile] = float(tile) * kLayerStep;
    }
    for (int place = 0; place < kTiles; ++place)
    {
        // At start an empty place means its same-numbered tile is loose, so the place index
        // doubles as the tile index.
        if (m_PlaceContent[place] < 0)
            LayLoose(place);
        else
            LayIn(m_PlaceContent[place], place, kStartPlacedDepth);
    }
}

void PlitkiBonusMinigame::OnSolved()
{
    m_Dragged = -1;
    for (int tile = 0; tile < kTiles; ++tile)
    {
        // Every place gets its own tile, overwriting any partner swaps made by drops.
        m_PlaceContent[tile] = tile;
        LayIn(tile, tile, kPlacedDepth);
    }
}

bool PlitkiBonusMinigame::IsLoose(int tile) const
{
    return std::find(m_PlaceContent.begin(), m_PlaceContent.end(), tile) == m_PlaceContent.end();
}

bool PlitkiBonusMinigame::IsGrey(int tile) const
{
    return m_Tiles[tile]->GetColor().r != 255;
}

void PlitkiBonusMinigame::LayIn(int tile, int place, float depth)
{
    m_Tiles[tile]->SetPosition(kPlaces[place].x, kPlaces[place].y);
    // The colour goes back to white, which is what IsGrey relies on to tell a placed tile from a
    // loose one.
    m_Tiles[tile]->SetColor(kWhite);
    m_Tiles[tile]->SetDepth(depth);
    parts::Hide(m_Shadows[tile], parts::EHide::kAddFlag);
}

// Greyed where it lies, its shadow under it.
void PlitkiBonusMinigame::LayLoose(int tile)
{
    m_Tiles[tile]->SetDepth(m_Layers[tile] + kLooseDepth);
    m_Shadows[tile]->SetDepth(m_Layers[tile] + kLooseShadowDepth);
    parts::Show(m_Shadows[tile]);
    const mv::core::CPointF position = m_Tiles[tile]->GetPosition() - m_ShadowOffsets[tile];
    m_Shadows[tile]->SetPosition(position.x, position.y);
    // The scene's "color" argument is clamped to 0..255 before it becomes the grey channels.
    const uint16_t grey = uint16_t(std::clamp(m_Grey, 0, 255));
    m_Tiles[tile]->SetColor(mv::core::CColor(255, grey, grey, grey));
}

int PlitkiBonusMinigame::TileAt(const mv::core::CPoint& scenePoint) const
{
    for (int tile = 0; tile < kTiles; ++tile)
    {
        if (IsLoose(tile) && m_Tiles[tile]->HitTest(scenePoint))
            return tile;
    }
    return -1;
}

float PlitkiBonusMinigame::DistanceTo(int place, const mv::core::CPoint& scenePoint) const
{
    // The grab offset turns the pointer into the tile's position. For example, with an offset of
    // (10, 5) and the pointer at (220, 180), the tile at (230, 185) is measured against the place.
    const float dx = float(scenePoint.x) + m_GrabOffset.x - kPlaces[place].x;
    const float dy = float(scenePoint.y) + m_GrabOffset.y - kPlaces[place].y;
    return std::sqrt(dx * dx + dy * dy);
}

// The dragged tile's own free place, else its partner's place (held or not), else none.
int PlitkiBonusMinigame::PlaceFor(const mv::core::CPoint& scenePoint) const
{
    // The dragged tile's own place has the same number as the tile; it counts only while empty.
    if (m_PlaceContent[m_Dragged] < 0 && DistanceTo(m_Dragged, scenePoint) < kSnapDistance)
        return m_Dragged;
    for (const auto& pair : kPartners)
    {
        // Only tiles listed first in a partner pair can use the partner's place, and that place
        // may already hold a tile.
        if (pair[0] == m_Dragged && DistanceTo(pair[1], scenePoint) < kSnapDistance)
            return pair[1];
    }
    return -1;
}

bool PlitkiBonusMinigame::IsInPlayArea(const mv::core::CPoint& scenePoint) const
{
    return scenePoint.x >= kAreaMin && scenePoint.y >= kAreaMin && scenePoint.x <= kAreaRight &&
           scenePoint.y <= kAreaBottom;
}

// The drop goes to the scene point itself: it is not converted a second time.
void PlitkiBonusMinigame::OnLeavePlayArea(const mv::core::CPoint&)
{
    // The live pointer is used rather than the last point inside. Each axis that left the board is
    // pulled kClampInset inside its edge, so x = 700 becomes 680.
    mv::core::CPoint point = ToScene(GetMouse());
    if (point.x < kAreaMin)
        point.x = kAreaMin + kClampInset;
    if (point.y < kAreaMin)
        point.y = kAreaMin + kClampInset;
    if (point.x > kAreaRight)
        point.x = kAreaRight - kClampInset;
    if (point.y > kAreaBottom)
        point.y = kAreaBottom - kClampInset;
    // The carried tile is moved to the clamped point before the drop, so the snap check and loose
    // layout see where the tile now is.
    m_Carried.GetTile()->SetPosition(float(point.x), float(point.y));
    DropPiece(point);
}

void PlitkiBonusMinigame::UpdatePuzzle()
{
    if (m_Dragged < 0 && TileAt(ToScene(GetMouse())) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

bool PlitkiBonusMinigame::OnPress(const mv::core::CPoint& point)
{
    const mv::core::CPoint scenePoint = ToScene(point);
    const int tile = TileAt(scenePoint);
    if (tile < 0)
        return false;
    m_Dragged = tile;
    // Kept for DistanceTo, so snapping follows the tile's position rather than the pointer's.
    m_GrabOffset = m_Tiles[tile]->GetPosition() - mv::core::CPointF(scenePoint);
    PickUp(m_Tiles[tile], point, kDraggedDepth, m_Shadows[tile]);
    PlaySound("locations_m03_laboratory_place_gear");
    return true;
}

bool PlitkiBonusMinigame::DropPiece(const mv::core::CPoint& scenePoint)
{
    const int place = PlaceFor(scenePoint);
    // The carry is ended before the tile is laid, so the layout below is not overridden by the
    // carry.
    m_Carried.PutDown();
    PlaySound("locations_m03_laboratory_generator_handle");
    if (place >= 0)
    {
        m_PlaceContent[place] = m_Dragged;
        LayIn(m_Dragged, place, kPlacedDepth);
    }
    else
        DropLoose(m_Dragged);
    m_Dragged = -1;
    // Solved once no place still holds -1.
    if (std::find(m_PlaceContent.begin(), m_PlaceContent.end(), -1) == m_PlaceContent.end())
        FinishPuzzle();
    return true;
}

// The dropped tile goes to the loose tiles' top layer; the others above it move down one.
void PlitkiBonusMinigame::DropLoose(int dropped)
{
    // Tiles at or above the dropped tile's layer move down one step, including the dropped tile
    // itself, before it is set to kLooseLayerTop. For example, dropping tile 3 at 0.06 drops every
    // layer ≥ 0.06 by 0.02, then puts tile 3 at 0.16, which is depth 0.56.
    const float layer = m_Layers[dropped];
    for (float& other : m_Layers)
    {
        if (other >= layer)
            other -= kLayerStep;
    }
    m_Layers[dropped] = kLooseLayerTop;
    for (int tile = 0; tile < kTiles; ++tile)
    {
        // Only greyed tiles are re-depthed, so placed tiles keep their placed depth. The dropped
        // tile is laid by LayLoose next.
        if (IsGrey(tile) && tile != dropped)
        {
            m_Tiles[tile]->SetDepth(m_Layers[tile] + kLooseDepth);
            m_Shadows[tile]->SetDepth(m_Layers[tile] + kLooseShadowDepth);
        }
    }
    LayLoose(dropped);
}

qe::CSceneObject* PlitkiBonusMinigame::GetHintFallback() const
{
    return m_Tiles[0];
}

} // namespace game
