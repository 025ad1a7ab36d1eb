/*
 * Keeps the board as m_Occupants, which holds the butterfly index on each of six places or -1, and
 * draws it by moving the butterfly objects to fixed place points and showing shines. A press picks
 * a movable place and starts a linear flight to the one empty place. The array changes only when
 * UpdatePuzzle sees the flight end and calls Land, so the shines and the goal check see the board
 * as it stood before the flight.
 */
#include "game/minigames/puzzles/ButterfliesGame.h"

#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/DistancePick.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/SceneObject.h"

namespace game
{

namespace
{
constexpr int kRingSize = 5;

// Ring places 0..4 run round the ring, so ring neighbours are index ±1 mod 5; place 5 is the
// centre.
const mv::core::CPointF kPlaces[CButterfliesGame::kPlaceCount] = {{256, 79},  {441, 215}, {370, 440},
                                                                  {142, 434}, {71, 212},  {256, 260}};
constexpr std::array<int, CButterfliesGame::kPlaceCount> kGoal{0, 1, 2, 3, 4, -1};
} // namespace

CButterfliesGame::CButterfliesGame() : CPuzzleMinigame({.frame = kFullFrame, .speed = kFullSpeedRule}) {}

void CButterfliesGame::Init()
{
    ReadCommonArguments();
    // Each current value is passed as the fallback for its argument.
    m_PlaceRadius = GetFloatArgument("clipHalfSize", m_PlaceRadius);
    m_FlightLength = GetFloatArgument("moveTime", m_FlightLength);
    for (int i = 0; i < kButterflyCount; ++i)
    {
        // Butterflies and shines may be images, clips or videos.
        m_Butterflies[size_t(i)] = FindObject(NumberedId("butterfly", i + 1).c_str());
        m_Shines[size_t(i)] = FindObject(NumberedId("shine_", i + 1).c_str());
    }
    // An Activate that came before Init could not place them yet.
    PlaceButterflies();
    UpdateShines();
}

void CButterfliesGame::OnActivate()
{
    PlaceButterflies();
    UpdateShines();
}

void CButterfliesGame::PlaceButterflies() const
{
    for (int place = 0; place < kPlaceCount; ++place)
    {
        const int butterfly = m_Occupants[size_t(place)];
        if (butterfly >= 0 && m_Butterflies[size_t(butterfly)])
            m_Butterflies[size_t(butterfly)]->SetPosition(kPlaces[place].x, kPlaces[place].y);
    }
}

void CButterfliesGame::UpdateShines() const
{
    for (int butterfly = 0; butterfly < kButterflyCount; ++butterfly)
    {
        qe::CSceneObject* shine = m_Shines[size_t(butterfly)];
        if (!shine)
            continue;
        parts::Hide(shine, parts::EHide::kFlagWord);
        // m_From is a place, but a shine shows only for butterfly n on place n, so this test hides
        // just the shine of the butterfly taking off.
        const bool leaving = IsFlying() && m_From == butterfly;
        if (m_Occupants[size_t(butterfly)] == butterfly && !leaving)
            parts::Show(shine);
    }
}

int CButterfliesGame::EmptyPlace() const
{
    for (int place = 0; place < kPlaceCount; ++place)
        if (IsEmpty(place))
            return place;
    return -1;
}

bool CButterfliesGame::IsMovable(int place) const
{
    if (IsEmpty(place))
        return false;
    // With the centre free, any ring butterfly may fly into it, and the empty centre has nothing
    // to move.
    if (IsEmpty(kCentre))
        return place != kCentre;
    if (place == kCentre)
        return true;
    // With the centre occupied, a ring butterfly needs an empty ring neighbour: place 0 checks (0
    // + 5 - 1) % 5 = 4 and 1, and on the start board place 1 is empty, so places 0 and 2 may move.
    return IsEmpty((place + kRingSize - 1) % kRingSize) || IsEmpty((place + 1) % kRingSize);
}

int CButterfliesGame::MovablePlaceAt(const mv::core::CPoint& scenePoint) const
{
    return PickByDistance(kPlaces, scenePoint, m_PlaceRadius, ERadiusEdge::kOutside,
                          [this](int place) { return IsMovable(place); });
}

void CButterfliesGame::UpdatePuzzle()
{
    if (IsFlying())
    {
        if (m_Flight.Advance(float(CPuzzleClock::GetFrameDelta())))
            Land();
    }
    else if (MovablePlaceAt(ToScene(GetMouse())) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

bool CButterfliesGame::OnPress(const mv::core::CPoint& point)
{
    const int place = MovablePlaceAt(ToScene(point));
    if (place < 0 || EmptyPlace() < 0)
        return false;
    m_From = place;
    m_To = EmptyPlace();
    const int butterfly = m_Occupants[size_t(place)];
    m_Flight.Start(m_Butterflies[size_t(butterfly)], kPlaces[m_From], kPlaces[m_To], m_FlightLength);
    UpdateShines();
    PlaySound("locations_m06_cabinet_butterfly_move");
    // The press goes on to the scene as well.
    return false;
}

void CButterfliesGame::Land()
{
    // The board changes only here, after the flight, so the goal is checked once per landing
    // against the whole array.
    m_Occupants[size_t(m_To)] = m_Occupants[size_t(m_From)];
    m_Occupants[size_t(m_From)] = -1;
    UpdateShines();
    if (m_Occupants == kGoal)
        FinishPuzzle();
}

void CButterfliesGame::OnSolved()
{
    // A butterfly caught in flight stops where it is (the puzzle takes no more frames): it is put
    // on its place with the others.
    m_Flight = CLinearMover();
    m_Occupants = kGoal;
    PlaceButterflies();
    UpdateShines();
}

qe::CSceneObject* CButterfliesGame::GetHintFallback() const
{
    return m_Butterflies[0];
}

} // namespace game
