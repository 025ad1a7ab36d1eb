/*
 * Runs a lamp path puzzle. From the lit start lamp, the player lights one linked, unlit lamp after
 * another, and the puzzle ends when the path reaches the last lamp with every lamp lit. A lamp
 * shows as lit through its shine image; m_Current is the lamp the path stands on, and m_Lit
 * records lamps for the solution test. A press on a linked lamp shows its shine at once, and
 * EndLighting moves m_Current after the light time. A press on the reset button hides the button
 * for that time, then clears the panel back to the start lamp.
 */
#include "game/minigames/puzzles/ControlPanelMinigame.h"

#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/NodeLinks.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/AreaObject.h"
#include "quest/ImageObject.h"

#include <algorithm>

namespace game
{

namespace
{

// These are indices from 0, while Init asks for each lamp's image with index + 1.
constexpr int kStartLamp = 24;
constexpr int kLastLamp = 4;
constexpr float kLightTime = 200.0f;
// Caps the time one frame adds, so a long frame cannot end a light or a reset at once: the timer
// reads 100, 200, 300 and passes 200 only on the third frame.
constexpr float kLongestFrame = 100.0f;

// The lamps that may follow each lamp, by lamp number, in the order a press tests them.
const CNodeLinks kLinks(
    {
        {2, 7},
        {1, 3},
        {2, 4, 8, 9},
        {3, 9, 5},
        {4, 10},
        {12, 17},
        {1, 8},
        {7, 3, 12, 13},
        {3, 4, 10, 13, 14, 15},
        {9, 5, 15, 11},
        {10, 20},
        {6, 8, 17, 13},
        {12, 17, 8, 9, 14},
        {9, 13, 18, 19, 20},
        {9, 16, 10, 11},
        {15, 20, 21, 22},
        {6, 12, 13, 18, 23},
        {17, 14, 23, 24},
        {14, 24, 26},
        {14, 16, 21, 26, 27},
        {16, 20, 27},
        {16, 27},
        {17, 18, 24},
        {23, 18, 19, 25},
        {24, 26},
        {19, 25, 20, 27},
        {20, 21, 22, 26},
    },
    1);

} // namespace

ControlPanelMinigame::ControlPanelMinigame()
    : CPuzzleMinigame({.frame = kFullFrame, .speed = kFullSpeedRule, .busyPressHandled = false})
{
    m_Current = kStartLamp;
    // The start lamp is marked before Init; the Reset call in Init marks it again and shows its
    // image.
    m_Lit[kStartLamp] = true;
}

void ControlPanelMinigame::Init()
{
    ReadCommonArguments();
    for (int lamp = 0; lamp < kLamps; ++lamp)
        m_Shines[lamp] = GetImage("lamp_shine", lamp + 1);
    m_ResetArea = GetArea("area_reset_button");
    m_ResetButton = GetImage("reset_button");
    Reset();
}

qe::CSceneObject* ControlPanelMinigame::GetHintFallback() const
{
    return m_Shines[0];
}

void ControlPanelMinigame::Reset()
{
    for (qe::CImageObject* shine : m_Shines)
        shine->AddFlags(qe::kObjectHidden);
    m_Lit.fill(false);
    m_Current = kStartLamp;
    m_Lit[kStartLamp] = true;
    m_Shines[kStartLamp]->RemoveFlags(qe::kObjectHidden);
}

void ControlPanelMinigame::OnSolved()
{
    m_State = EState::kIdle;
    m_ResetButton->RemoveFlags(qe::kObjectHidden);
    m_Lit.fill(true);
    for (qe::CImageObject* shine : m_Shines)
        shine->RemoveFlags(qe::kObjectHidden);
    m_Current = kLastLamp;
}

bool ControlPanelMinigame::IsOnReset(const mv::core::CPoint& scenePoint) const
{
    return m_ResetArea->HitTest(scenePoint);
}

int ControlPanelMinigame::LampUnder(const mv::core::CPoint& scenePoint) const
{
    const std::vector<int>& links = kLinks.From(m_Current);
    for (size_t link = 0; link < links.size(); ++link)
    {
        qe::CImageObject* shine = m_Shines[links[link]];
        // Only hidden shines count, so a lamp already lit cannot be chosen again. The result is
        // the link's place in the list, not a lamp, and the first hit in list order wins.
        if (shine->HasFlags(qe::kObjectHidden) && shine->HitTest(scenePoint))
            return int(link);
    }
    return -1;
}

bool ControlPanelMinigame::OnPress(const mv::core::CPoint& point)
{
    const mv::core::CPoint scenePoint = ToScene(point);
    // The reset button is tested first, so it wins over a lamp under the same point.
    if (IsOnReset(scenePoint))
    {
        m_State = EState::kResetting;
        m_Timer = 0.0f;
        m_ResetButton->AddFlags(qe::kObjectHidden);
        PlaySound("locations_m22_clinic_kitchen_puzzle_button");
        return true;
    }
    const int link = LampUnder(scenePoint);
    if (link == -1)
    {
        // A press on no linked, unlit lamp plays the "false" sound and is not taken.
        PlaySound("locations_m46_control_cell_minigame_false");
        return false;
    }
    PlaySound("locations_m46_control_cell_minigame_bulb");
    m_ChosenLink = link;
    m_Timer = 0.0f;
    m_State = EState::kLighting;
    m_Shines[kLinks.From(m_Current)[link]]->RemoveFlags(qe::kObjectHidden);
    return true;
}

bool ControlPanelMinigame::StepTimer()
{
    m_Timer += std::min(float(CPuzzleClock::GetFrameDelta()), kLongestFrame);
    return m_Timer > kLightTime;
}

void ControlPanelMinigame::UpdatePuzzle()
{
    switch (m_State)
    {
    case EState::kResetting:
        if (!StepTimer())
            return;
        m_State = EState::kIdle;
        m_ResetButton->RemoveFlags(qe::kObjectHidden);
        Reset();
        return;
    case EState::kLighting:
        if (StepTimer())
            EndLighting();
        return;
    case EState::kIdle:
        break;
    }
    const mv::core::CPoint scenePoint = ToScene(GetMouse());
    // The hand cursor is set only while idle, since both busy states return above.
    if (IsOnReset(scenePoint) || LampUnder(scenePoint) != -1)
        parts::SetCursor(parts::kHandCursor);
}

void ControlPanelMinigame::EndLighting()
{
    m_State = EState::kIdle;
    m_Timer = 0.0f;
    // The link becomes a lamp only here, read from the same m_Current it was chosen from.
    m_Current = kLinks.From(m_Current)[m_ChosenLink];
    m_Lit[m_Current] = true;
    const bool allLit = std::all_of(m_Lit.begin(), m_Lit.end(), [](bool lit) { return lit; });
    // Reaching the last lamp early does not finish the puzzle; the path goes on if that lamp still
    // has unlit links.
    if (m_Current == kLastLamp && allLit)
        FinishPuzzle();
}

} // namespace game
