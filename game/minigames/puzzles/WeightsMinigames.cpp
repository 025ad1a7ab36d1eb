/*
 * Four pans of three places each hold twelve weights of fixed masses. A pressed weight is carried,
 * then dropped onto another weight to swap places with it, or else sent back to its own place.
 * Each drop recomputes both scales' tilts. When a swap moved a weight, every pan is animated from
 * its current height to its target over the move time, and Layout keeps each weight and its shadow
 * riding its pan. When a move ends with both scales even, the puzzle finishes.
 */
#include "game/minigames/puzzles/WeightsMinigames.h"

#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"

#include <string>

namespace game
{

namespace
{
constexpr int kPlacesPerPan = 3;
// Where each place's weight stands: its centre x and its bottom y at the pan's rest height. Places
// 0-2 lie on pan 0, 3-5 on pan 1, 6-8 on pan 2 and 9-11 on pan 3.
const mv::core::CPointF kPlaces[CWeightsMinigames::kWeights] = {
    {60, 141}, {141, 141}, {226, 141}, {473, 141}, {558, 141}, {640, 141},
    {60, 377}, {141, 378}, {226, 378}, {473, 378}, {558, 378}, {640, 377}};
// The y of each pan at rest; pans 0 and 1 form the upper scale and pans 2 and 3 the lower one, as
// IsBalanced pairs them.
constexpr float kPanRestHeights[CWeightsMinigames::kPans] = {164.0f, 160.5f, 397.5f, 397.0f};
constexpr int kMasses[CWeightsMinigames::kWeights] = {25, 13, 22, 18, 19, 23, 12, 30, 8, 16, 20, 14};
// How far a heavier pan sinks below its rest height, and how far a lighter one rises above it.
constexpr float kTilt = 30.0f;
constexpr float kWeightDepth = 0.1f;
constexpr float kShadowDepth = 0.05f;
constexpr float kPanDepth = 0.3f;
constexpr float kCarriedDepth = 0.5f;
constexpr const char* kWeightSound = "locations_m27_experiments_room_minigame_weight_place";

bool IsInside(const mv::core::CPoint& point)
{
    return point.x >= 5 && point.y >= 5 && point.x <= 695 && point.y <= 505;
}
} // namespace

// Place p starts holding weight m_Order[p], which gives the upper pans 54 against 58 and the lower
// pans 70 against 38. With every weight on its own place, the pans weigh 60 and 60, and 50 and 50.
CWeightsMinigames::CWeightsMinigames()
    : CPuzzleMinigame({.frame = kFullFrame, .speed = kFullSpeedRule, .busyPressHandled = false}),
      m_Order({6, 4, 5, 10, 1, 0, 2, 7, 3, 9, 8, 11})
{
}

void CWeightsMinigames::Init()
{
    GetScene()->SetDepthSorting(true);
    ReadCommonArguments();
    m_MoveTime = GetIntArgument("move_time", m_MoveTime);
    for (int n = 0; n < kWeights; ++n)
    {
        const std::string name = NumberedId("weight_", n + 1);
        m_Weights[n] = GetImage(name.c_str());
        m_Shadows[n] = GetImage((name + "_shadow").c_str());
        m_Weights[n]->SetFlags(qe::kObjectDisabled);
        m_Weights[n]->SetDepth(kWeightDepth);
        m_Shadows[n]->SetFlags(qe::kObjectDisabled);
        m_Shadows[n]->SetDepth(kShadowDepth);
        // The weight-to-shadow offset is taken from the starting scene, so Layout keeps each
        // shadow at that offset wherever its weight goes.
        m_ShadowOffsets[n] = m_Weights[n]->GetPosition() - m_Shadows[n]->GetPosition();
    }
    for (int pan = 0; pan < kPans; ++pan)
    {
        m_Pans[pan] = GetImage("stand_", pan + 1);
        m_Pans[pan]->SetDepth(kPanDepth);
    }
    Layout();
}

int CWeightsMinigames::GetPanMass(int pan) const
{
    int mass = 0;
    // Sums the masses of whatever weights stand on the pan's three places; for pan 1 these are
    // places 3 to 5.
    for (int place = pan * kPlacesPerPan; place < (pan + 1) * kPlacesPerPan; ++place)
        mass += kMasses[m_Order.At(place)];
    return mass;
}

bool CWeightsMinigames::IsBalanced() const
{
    return GetPanMass(0) == GetPanMass(1) && GetPanMass(2) == GetPanMass(3);
}

// A weight stands on its place and rides with its pan; its shadow goes along.
void CWeightsMinigames::Layout()
{
    for (int place = 0; place < kWeights; ++place)
    {
        const int weight = m_Order.At(place);
        qe::CImageObject* image = m_Weights[weight];
        const mv::core::CPointF size = image->GetSize();
        const int pan = place / kPlacesPerPan;
        // How far the pan now hangs below its rest height, truncated to whole pixels, so the
        // weights move with the pan during a tilt.
        const int ride = int(m_Pans[pan]->GetPosition().y) - int(kPanRestHeights[pan]);
        // Adds the fractional part of the half-width, so an odd-width image's left edge stays on
        // whole pixels: a width of 45 adds 22.5 - 22 = 0.5.
        const float x = kPlaces[place].x + (size.x * 0.5f - float(int(size.x) / 2));
        const float y = kPlaces[place].y - size.y * 0.5f + float(ride);
        image->SetPosition(x, y);
        const mv::core::CPointF& offset = m_ShadowOffsets[weight];
        m_Shadows[weight]->SetPosition(x - offset.x, y - offset.y);
        parts::Show(m_Shadows[weight]);
    }
}

int CWeightsMinigames::PlaceAt(const mv::core::CPoint& scenePoint) const
{
    for (int place = 0; place < kWeights; ++place)
    {
        // The carried weight's own place is skipped, and the first hit in place order wins.
        if (place != m_HeldPlace && m_Weights[m_Order.At(place)]->HitTest(scenePoint))
            return place;
    }
    return -1;
}

bool CWeightsMinigames::IsInPlayArea(const mv::core::CPoint& scenePoint) const
{
    return IsInside(scenePoint);
}

void CWeightsMinigames::OnActivate()
{
    // While the pans move, the places of the pending drop are kept so the move can finish.
    if (!m_Moving)
        m_HeldPlace = m_TargetPlace = -1;
}

void CWeightsMinigames::OnDeactivate()
{
    if (!m_Moving)
        m_HeldPlace = -1;
}

// A skip may come while a weight is carried or the pans move: a balance the player found stays, else
// the weights go to their own places, which balance both scales; the pans hang level.
void CWeightsMinigames::OnSolved()
{
    // Ends any pan travel, so no EndMove follows the skip.
    m_Moving = false;
    m_HeldPlace = m_TargetPlace = -1;
    if (!IsBalanced())
        m_Order.SendHome();
    for (int pan = 0; pan < kPans; ++pan)
        m_Pans[pan]->SetPosition(m_Pans[pan]->GetPosition().x, kPanRestHeights[pan]);
    Layout();
}

void CWeightsMinigames::UpdatePuzzle()
{
    if (m_Moving)
    {
        m_MoveTimer += int(CPuzzleClock::GetFrameDelta());
        // A move with no target place simply stops.
        if (m_TargetPlace < 0)
            m_Moving = false;
        else if (m_MoveTimer < m_MoveTime)
            SetPanHeights(float(m_MoveTimer) / float(m_MoveTime));
        else
            EndMove();
        return;
    }
    if (m_HeldPlace < 0 && PlaceAt(ToScene(GetMouse())) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

void CWeightsMinigames::SetPanHeights(float progress)
{
    for (int pan = 0; pan < kPans; ++pan)
    {
        const float height = m_StartHeights[pan] + (m_TargetHeights[pan] - m_StartHeights[pan]) * progress;
        m_Pans[pan]->SetPosition(m_Pans[pan]->GetPosition().x, height);
    }
    Layout();
}

void CWeightsMinigames::EndMove()
{
    m_Moving = false;
    // Sets the exact target heights, since the last frame usually stops short of them.
    SetPanHeights(1.0f);
    m_HeldPlace = m_TargetPlace = -1;
    // Balance is checked only once the pans have settled.
    if (IsBalanced())
        FinishPuzzle();
}

// A pick-up leaves the press to the game window.
bool CWeightsMinigames::OnPress(const mv::core::CPoint& point)
{
    const int place = PlaceAt(ToScene(point));
    if (place < 0)
        return false;
    m_HeldPlace = place;
    m_TargetPlace = -1;
    const int weight = m_Order.At(place);
    PickUp(m_Weights[weight], point, kCarriedDepth, m_Shadows[weight]);
    PlaySound(kWeightSound);
    return false;
}

bool CWeightsMinigames::DropPiece(const mv::core::CPoint& scenePoint)
{
    const int found = PlaceAt(scenePoint);
    // A drop on no weight sends the carried weight back to its own place, and the swap then
    // changes nothing.
    m_TargetPlace = found >= 0 ? found : m_HeldPlace;
    m_Carried.PutDown();
    m_Order.Swap(m_TargetPlace, m_HeldPlace);
    Layout();
    PlaySound(kWeightSound);
    // Target heights are recomputed even for a drop back home, but only a real swap sets the pans
    // moving.
    StartMove();
    if (m_TargetPlace == m_HeldPlace)
    {
        m_HeldPlace = m_TargetPlace = -1;
        return true;
    }
    m_Moving = true;
    m_MoveTimer = 0;
    return true;
}

// Each scale's heavier pan sinks by the tilt below its rest height, the lighter one rises by it.
void CWeightsMinigames::StartMove()
{
    bool changes = false;
    for (int pan = 0; pan < kPans; pan += 2)
    {
        // Example with the start order: the upper pans weigh 54 against 58, giving a balance of
        // -4, so pan 0's target is 134 and pan 1's is 190.5.
        const int balance = GetPanMass(pan) - GetPanMass(pan + 1);
        const float sink = balance < 0 ? -kTilt : (balance > 0 ? kTilt : 0.0f);
        m_TargetHeights[pan] = kPanRestHeights[pan] + sink;
        m_TargetHeights[pan + 1] = kPanRestHeights[pan + 1] - sink;
    }
    for (int pan = 0; pan < kPans; ++pan)
    {
        m_StartHeights[pan] = m_Pans[pan]->GetPosition().y;
        changes = changes || m_TargetHeights[pan] != m_StartHeights[pan];
    }
    // The scales sound only when some pan's target differs from the height it now hangs at.
    if (changes)
        PlaySound("locations_m27_experiments_room_minigame_scales");
}

qe::CSceneObject* CWeightsMinigames::GetHintFallback() const
{
    return m_Weights[0];
}

} // namespace game
