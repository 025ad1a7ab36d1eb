/*
 * Runs a steam puzzle of valves and four pressure needles. A press turns a valve by swapping its
 * open and closed pictures, and Flow works out which needles get steam from the valves now open.
 * UpdatePuzzle then swings the needles that changed over kSwingTime milliseconds. The pictures are
 * the only record of a valve's state, and m_Pressure holds each needle's last worked-out value.
 * The puzzle completes when a swing ends with every needle up.
 */
#include "game/minigames/puzzles/SteamMinigame.h"

#include "game/minigames/MinigameHost.h"
#include "game/minigames/PuzzleClock.h"
#include "game/minigames/puzzles/DistancePick.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ClipObject.h"
#include "quest/ImageObject.h"

#include <algorithm>

namespace game
{

namespace
{
// One of the ways to raise every needle with four valves, 0-based.
constexpr CSteamMinigame::Valves kSolution = {false, false, true,  false, false, true,
                                              true,  false, false, true,  false};
} // namespace

CSteamMinigame::CSteamMinigame()
    : CPuzzleMinigame(
          {.frame = kFullFrame, .speed = kFullSpeedRule, .busyPressHandled = false, .keepBusyPresses = true})
{
}

CSteamMinigame::Gauges CSteamMinigame::Flow(const Valves& open)
{
    // Valves are numbered from 1 in the formulas below. With kSolution (valves 3, 6, 7 and 10
    // open, 1-based), needle 0 rises by 3, 6 and 7, needles 1 and 3 rise by 6 and 7 (needle 3 also
    // needs 10), and needle 2 rises by 6.
    auto v = [&open](int n) { return open[size_t(n - 1)]; };
    const bool oneTwoThreeSeven = v(1) && v(2) && v(3) && v(7);
    const bool twoEight = v(2) && v(8);
    const bool sixSeven = v(6) && v(7);
    return {(v(1) && v(2)) || (v(1) && v(6) && v(7) && v(8)) || (v(3) && v(6) && v(7)) ||
                (v(2) && v(3) && v(7) && v(8)),
            (v(4) && v(5)) || sixSeven || oneTwoThreeSeven || twoEight,
            v(6) || oneTwoThreeSeven || (v(4) && v(5) && v(9) && v(11)) || twoEight,
            v(10) && (twoEight || sixSeven)};
}

void CSteamMinigame::Init()
{
    ReadCommonArguments();
    m_FourOpenText = GetIntArgument("say_4_open", -1);
    for (int n = 1; n <= kValves; ++n)
    {
        m_Opened.push_back(GetImage("switch_opened_", n));
        m_Closed.push_back(GetImage("switch_closed_", n));
        // Every valve starts closed, whatever the scene showed.
        parts::Hide(m_Opened.back(), parts::EHide::kAddFlag);
        parts::Show(m_Closed.back());
    }
    for (int n = 1; n <= kGauges; ++n)
        m_Gauges.push_back(GetClip("anim_pointer_", n));
}

bool CSteamMinigame::IsOpen(int valve) const
{
    return parts::IsHidden(m_Closed[size_t(valve)]);
}

void CSteamMinigame::UpdatePuzzle()
{
    if (m_Swinging)
        RunSwing();
    else if (ValveAt(GetMouse()) >= 0)
        parts::SetCursor(parts::kHandCursor);
}

void CSteamMinigame::ShowGauge(qe::CClipObject* gauge, int ms)
{
    parts::SeekAndUpdate(gauge, ms);
}

void CSteamMinigame::RunSwing()
{
    m_SwingElapsed += int(CPuzzleClock::GetFrameDelta());
    if (m_SwingElapsed >= kSwingTime)
    {
        EndSwing();
        return;
    }
    for (int n = 0; n < kGauges; ++n)
    {
        // A rising needle's clip plays forward from 0, and a falling one plays backward from
        // kSwingTime.
        if (m_Changed[size_t(n)])
            ShowGauge(m_Gauges[size_t(n)],
                      m_Pressure[size_t(n)] ? m_SwingElapsed : kSwingTime - m_SwingElapsed);
    }
}

void CSteamMinigame::EndSwing()
{
    SettleGauges();
    // Completion is checked only here, once the needles have reached their places.
    if (std::all_of(m_Pressure.begin(), m_Pressure.end(), [](bool steam) { return steam; }))
        FinishPuzzle();
}

void CSteamMinigame::SettleGauges()
{
    // Every needle is set, not only those marked changed, so a needle left mid-swing by a turn
    // during an earlier swing also ends at its place.
    for (size_t n = 0; n < m_Gauges.size(); ++n)
        ShowGauge(m_Gauges[n], m_Pressure[n] ? kSwingTime : 0);
    m_Changed = {};
    m_Swinging = false;
}

void CSteamMinigame::OnSolved()
{
    // Valves that already raise every needle stay as the player set them; a swing cut short ends.
    if (!std::all_of(m_Pressure.begin(), m_Pressure.end(), [](bool steam) { return steam; }))
    {
        for (int n = 0; n < int(m_Opened.size()); ++n)
            ShowValve(n, kSolution[size_t(n)]);
        m_Pressure = Flow(kSolution);
    }
    SettleGauges();
}

int CSteamMinigame::CountOpen() const
{
    int open = 0;
    for (int n = 0; n < kValves; ++n)
        open += IsOpen(n) ? 1 : 0;
    return open;
}

bool CSteamMinigame::OnPress(const mv::core::CPoint& point)
{
    const int valve = ValveAt(point);
    if (valve < 0)
        return false;
    PlaySound("locations_m10_sewage_turning_switch");
    // Closing is always allowed, opening is refused once kMaxOpen valves are open, and the press
    // sound plays either way.
    if (!IsOpen(valve) && CountOpen() >= kMaxOpen)
    {
        if (m_FourOpenText > 0)
            CMinigameHost::Get().SayReplica(m_FourOpenText);
        return false;
    }
    Turn(valve);
    return false;
}

void CSteamMinigame::Turn(int valve)
{
    // The picture flips first, so the valves read back below include this turn.
    ShowValve(valve, !IsOpen(valve));
    Valves open{};
    for (int n = 0; n < kValves; ++n)
        open[size_t(n)] = IsOpen(n);
    const Gauges pressure = Flow(open);
    for (int n = 0; n < kGauges; ++n)
        m_Changed[size_t(n)] = pressure[size_t(n)] != m_Pressure[size_t(n)];
    m_Pressure = pressure;
    // A turn that moves no needle starts no swing; one that moves a needle restarts the swing
    // clock for the changed needles.
    if (std::any_of(m_Changed.begin(), m_Changed.end(), [](bool changed) { return changed; }))
    {
        m_Swinging = true;
        m_SwingElapsed = 0;
    }
}

void CSteamMinigame::ShowValve(int valve, bool open) const
{
    parts::Show(open ? m_Opened[size_t(valve)] : m_Closed[size_t(valve)]);
    parts::Hide(open ? m_Closed[size_t(valve)] : m_Opened[size_t(valve)], parts::EHide::kAddFlag);
}

// A valve is a wheel: a press anywhere on it turns it, also where its picture is clear between its rim
// and the mark in its middle.
int CSteamMinigame::ValveAt(const mv::core::CPoint& point) const
{
    const mv::core::CPointF scenePoint = ToSceneF(point);
    for (int n = 0; n < kValves; ++n)
    {
        const qe::CImageObject* image = m_Closed[size_t(n)];
        // The closed picture's width serves as the valve's size for both states.
        if (IsWithinRadius(image->GetPosition(), scenePoint, 0.5f * image->GetSize().x, ERadiusEdge::kInside))
            return n;
    }
    return -1;
}

qe::CSceneObject* CSteamMinigame::GetHintFallback() const
{
    return m_Opened.empty() ? nullptr : m_Opened[0];
}

} // namespace game
