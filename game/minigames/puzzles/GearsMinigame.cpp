#include "game/minigames/puzzles/GearsMinigame.h"

#include "core/Point.h"
#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "graphics/CursorManager.h"
#include "quest/AreaObject.h"
#include "quest/ClipObject.h"
#include "quest/ImageObject.h"
#include "quest/Scene.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game
{

namespace
{
const std::vector<int> kStart = {4, 6, 5, 3, 2, 8, 0, 1, 7};
constexpr std::array<float, GearsMinigame::kGears> kRatios = {2.0f, 1.0f, 1.5f, 3.0f, 0.95f,
                                                              2.0f, 1.0f, 3.0f, 1.5f};
constexpr std::array<float, GearsMinigame::kGears> kDepths = {0.1f, 0.3f, 0.2f, 0.1f, 0.4f,
                                                              0.2f, 0.3f, 0.1f, 0.2f};
constexpr float kDrivingRatio = 1.5f;
constexpr float kDrivenRatio = 0.75f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kDropRadius = 35.0f;
// An axle's rim lies over any gear at rest on it, so that the size the axle wants stays in sight.
constexpr float kRimDepth = 0.5f;
constexpr float kLeverDepth = 0.7f;
constexpr float kFrameDepth = 0.6f;
constexpr float kCarriedDepth = 0.8f;
constexpr float kShadowBelow = 0.02f;
constexpr int kMaxStep = 100;
const char* const kLeverSound = "locations_m17_boiler_room_lever";

// Gears of equal size: 1 and 6, 2 and 8, 3 and 7 (0-based).
int SameSize(int gear)
{
    switch (gear)
    {
    case 1:
        return 6;
    case 6:
        return 1;
    case 2:
        return 8;
    case 8:
        return 2;
    case 3:
        return 7;
    case 7:
        return 3;
    default:
        return gear;
    }
}

// A gear of odd size sits half a unit off its axle, so that it covers whole pixels.
float OnAxle(float axle, float size)
{
    return int(size) % 2 != 0 ? axle + 0.5f : axle;
}
} // namespace

GearsMinigame::GearsMinigame()
    : CPuzzleMinigame({.frame = kFullFrame, .speed = kBestTimeOnly, .busyPressHandled = false}),
      m_Order(kStart)
{
}

bool GearsMinigame::Fits(int gear, int axle)
{
    return gear == axle || SameSize(gear) == axle;
}

float GearsMinigame::DrivingAngle(int ms, int length)
{
    const float share = float(ms) / float(length);
    return -kDrivingRatio * share * share * kTwoPi;
}

bool GearsMinigame::IsTrainRight() const
{
    for (int axle = 0; axle < kGears; ++axle)
    {
        if (!Fits(m_Order.At(axle), axle))
            return false;
    }
    return true;
}

void GearsMinigame::Init()
{
    GetScene()->SetDepthSorting(true);
    ReadCommonArguments();
    m_AnimTime = std::max(1, GetIntArgument("anim_time", m_AnimTime));
    for (int gear = 0; gear < kGears; ++gear)
    {
        m_Gears[gear] = GetImage("gear_", gear + 1);
        const mv::core::CPointF position = m_Gears[gear]->GetPosition();
        m_Axles[gear] = mv::core::CPointF(float(int(position.x)), float(int(position.y)));
        m_Shadows[gear] = TryGetImage((NumberedId("gear_", gear + 1) + "_shadow").c_str());
        if (m_Shadows[gear])
        {
            const mv::core::CPointF shadow = m_Shadows[gear]->GetPosition();
            m_ShadowOffsets[gear] = mv::core::CPointF(position.x - shadow.x, position.y - shadow.y);
        }
        if (qe::CImageObject* rim = TryGetImage(NumberedId("rim_", gear + 1).c_str()))
            rim->SetDepth(kRimDepth);
    }
    m_Driving = GetImage("gear_static_1");
    m_Driven = GetImage("gear_static_2");
    m_LeverDownClip = GetClip("anim_turning_down");
    m_LeverUpClip = GetClip("anim_turning_up");
    parts::Show(m_LeverDownClip);
    m_LeverDownClip->Stop();
    parts::SeekAndUpdate(m_LeverDownClip, 0);
    m_LeverDownClip->SetDepth(kLeverDepth);
    parts::Hide(m_LeverUpClip, parts::EHide::kAddFlag);
    m_LeverUpClip->SetDepth(kLeverDepth);
    m_LeverArea = GetArea("area_lever");
    GetImage("frame")->SetDepth(kFrameDepth);
    PlaceGears();
}

void GearsMinigame::PlaceGears()
{
    for (int axle = 0; axle < kGears; ++axle)
    {
        const int gear = m_Order.At(axle);
        const mv::core::CPointF size = m_Gears[gear]->GetSize();
        const float x = OnAxle(m_Axles[axle].x, size.x);
        const float y = OnAxle(m_Axles[axle].y, size.y);
        m_Gears[gear]->SetPosition(x, y);
        m_Gears[gear]->SetDepth(kDepths[gear]);
        if (!m_Shadows[gear])
            continue;
        m_Shadows[gear]->SetPosition(x - m_ShadowOffsets[gear].x, y - m_ShadowOffsets[gear].y);
        m_Shadows[gear]->SetDepth(kDepths[gear] - kShadowBelow);
        parts::Show(m_Shadows[gear]);
    }
}

// While a gear is carried the nearest axle to where its centre would be; else the axle of the gear
// under the point (not the carried one).
int GearsMinigame::AxleAt(const mv::core::CPoint& scenePoint) const
{
    if (m_Dragged >= 0)
    {
        const float x = float(scenePoint.x) + m_GrabOffset.x;
        const float y = float(scenePoint.y) + m_GrabOffset.y;
        for (int axle = 0; axle < kGears; ++axle)
        {
            const float dx = m_Axles[axle].x - x;
            const float dy = m_Axles[axle].y - y;
            if (std::sqrt(dx * dx + dy * dy) < kDropRadius)
                return axle;
        }
    }
    for (int gear = 0; gear < kGears; ++gear)
    {
        if (!m_Gears[gear]->HitTest(scenePoint))
            continue;
        const auto& order = m_Order.GetOrder();
        const int axle = int(std::find(order.begin(), order.end(), gear) - order.begin());
        if (axle != m_Dragged)
            return axle;
    }
    return -1;
}

bool GearsMinigame::IsInPlayArea(const mv::core::CPoint& scenePoint) const
{
    return scenePoint.x >= 0 && scenePoint.y >= 0 && scenePoint.x <= 700 && scenePoint.y <= 512;
}

void GearsMinigame::UpdatePuzzle()
{
    const int delta = int(std::min<uint32_t>(CPuzzleClock::GetFrameDelta(), kMaxStep));
    switch (m_State)
    {
    case kLeverDown:
    case kLeverUp:
        RunLever(delta);
        break;
    case kTurning:
        Turn(delta);
        break;
    case kIdle:
        break;
    }
    ShowCursor();
}

// The hourglass while the lever or the train moves and the pointer is over the wall; the pointer's own
// look again once it leaves the wall or the show ends, the hand over what a press would take. A closed
// close-up's move run on as the game is left leaves the pointer to the scene shown.
void GearsMinigame::ShowCursor()
{
    if (!IsActive())
        return;
    const mv::core::CPoint scenePoint = ToScene(mv::gui::CCursorManager::Instance().GetMousePosition());
    if (m_State != kIdle && IsInPlayArea(scenePoint))
    {
        parts::SetCursor(parts::kWaitCursor);
        m_ShowsWait = true;
        return;
    }
    if (m_ShowsWait)
        parts::SetCursor(parts::kPointerCursor);
    m_ShowsWait = false;
    if (m_State != kIdle || m_Dragged >= 0)
        return;
    if (AxleAt(scenePoint) >= 0 || m_LeverArea->HitTest(scenePoint))
        parts::SetCursor(parts::kHandCursor);
}

void GearsMinigame::RunLever(int delta)
{
    m_Phase += delta;
    qe::CClipObject* clip = m_State == kLeverUp ? m_LeverUpClip : m_LeverDownClip;
    if (m_Phase < clip->GetDuration())
    {
        parts::SeekAndUpdate(clip, m_Phase);
        return;
    }
    clip->Stop();
    m_Phase = 0;
    if (m_State == kLeverDown)
    {
        // The lever rests down while the train turns, and a right train's answer swings it up.
        parts::SeekAndUpdate(clip, clip->GetDuration());
        m_State = kTurning;
        if (IsTrainRight())
            FinishPuzzle();
        return;
    }
    m_State = kIdle;
    parts::Show(m_LeverDownClip);
    parts::SeekClip(m_LeverDownClip, 0);
    m_LeverDownClip->Stop();
    parts::SeekClip(m_LeverUpClip, 0);
    parts::Hide(m_LeverUpClip, parts::EHide::kAddFlag);
    m_LeverUpClip->Stop();
}

void GearsMinigame::Turn(int delta)
{
    m_Phase += delta;
    if (m_Phase < m_AnimTime)
    {
        const float share = float(m_Phase) / float(m_AnimTime);
        SetTrainAngles(share * share * kTwoPi);
        return;
    }
    SetTrainAngles(0.0f);
    PlaySound(kLeverSound);
    m_State = kLeverUp;
    m_Phase = 0;
    parts::Hide(m_LeverDownClip, parts::EHide::kAddFlag);
    parts::Show(m_LeverUpClip);
    parts::SeekAndUpdate(m_LeverUpClip, 0);
}

// Each gear turns the next the other way; the train stops at the first gear that does not fit.
void GearsMinigame::SetTrainAngles(float base)
{
    m_Driving->SetAngle(-kDrivingRatio * base);
    if (base == 0.0f)
    {
        m_Driven->SetAngle(0.0f);
        for (int gear = 0; gear < kGears; ++gear)
        {
            m_Gears[gear]->SetAngle(0.0f);
            if (m_Shadows[gear])
                m_Shadows[gear]->SetAngle(0.0f);
        }
        return;
    }
    float angle = base;
    for (int axle = 0; axle < kGears; ++axle)
    {
        const int gear = m_Order.At(axle);
        if (!Fits(gear, axle))
            return;
        m_Gears[gear]->SetAngle(kRatios[axle] * angle);
        if (m_Shadows[gear])
            m_Shadows[gear]->SetAngle(kRatios[axle] * angle);
        angle = -angle;
    }
    m_Driven->SetAngle(kDrivenRatio * angle);
}

bool GearsMinigame::OnPress(const mv::core::CPoint& point)
{
    const mv::core::CPoint scenePoint = ToScene(point);
    if (m_LeverArea->HitTest(scenePoint))
    {
        PlaySound(kLeverSound);
        PullLever();
        return true;
    }
    const int axle = AxleAt(scenePoint);
    if (axle < 0)
        return false;
    m_Dragged = axle;
    PlaySound("locations_m27_experiments_room_minigame_weight_take");
    const int gear = m_Order.At(axle);
    const mv::core::CPointF position = m_Gears[gear]->GetPosition();
    m_GrabOffset = mv::core::CPointF(position.x - float(scenePoint.x), position.y - float(scenePoint.y));
    PickUp(m_Gears[gear], point, kCarriedDepth, m_Shadows[gear]);
    return true;
}

void GearsMinigame::PullLever()
{
    m_Phase = 0;
    m_State = kLeverDown;
    parts::SeekClip(m_LeverDownClip, 0);
    m_LeverDownClip->Play();
    PlaySound("locations_m40_port_gears_rotate");
}

bool GearsMinigame::DropPiece(const mv::core::CPoint& scenePoint)
{
    const int target = AxleAt(scenePoint);
    m_Carried.PutDown();
    if (target >= 0)
        m_Order.Swap(m_Dragged, target);
    PlaySound("locations_m27_experiments_room_minigame_weight_place");
    m_Dragged = -1;
    PlaceGears();
    return true;
}

// A train the player has set right stays as it is; otherwise every gear goes onto its own axle. A
// turn cut short ends with the train at rest.
void GearsMinigame::OnSolved()
{
    m_State = kIdle;
    m_Dragged = -1;
    if (!IsTrainRight())
        m_Order.SendHome();
    PlaceGears();
    SetTrainAngles(0.0f);
    LayLeverDown();
}

// The lever stands pulled down, however the wall was solved: its answer swings it up with the
// clip of its way up, played from its start. That clip is left at its end, the lever up, for a solved
// wall laid out again after a reload, where the answer's show and hide are put back without a play.
void GearsMinigame::LayLeverDown()
{
    m_LeverDownClip->Stop();
    m_LeverUpClip->Stop();
    parts::Show(m_LeverDownClip);
    parts::SeekAndUpdate(m_LeverDownClip, m_LeverDownClip->GetDuration());
    parts::SeekAndUpdate(m_LeverUpClip, m_LeverUpClip->GetDuration());
    parts::Hide(m_LeverUpClip, parts::EHide::kAddFlag);
}

// Closing the close-up lets the window choose the pointer for the scene under it.
void GearsMinigame::OnDeactivate()
{
    m_ShowsWait = false;
    EndDrag();
}

void GearsMinigame::EndDrag()
{
    if (m_Dragged < 0)
        return;
    m_Dragged = -1;
    PlaceGears();
}

qe::CSceneObject* GearsMinigame::GetHintFallback() const
{
    return m_Gears[0];
}

} // namespace game
