#include "game/minigames/puzzles/SteamMinigame.h"

#include "core/TimeSystem.h"
#include "game/minigames/MinigameHost.h"
#include "game/minigames/puzzles/PuzzleParts.h"
#include "quest/ClipObject.h"
#include "quest/ImageObject.h"

#include <algorithm>

namespace game
{

CSteamMinigame::CSteamMinigame()
    : CPuzzleMinigame({.frame = kFullFrame, .speed = kFullSpeedRule, .busyPressHandled = false})
{
}

CSteamMinigame::Gauges CSteamMinigame::Flow(const Valves& open)
{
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
    m_SwingElapsed += int(mv::core::CTimeSystem::Instance().GetFrameDelta());
    if (m_SwingElapsed >= kSwingTime)
    {
        EndSwing();
        return;
    }
    for (int n = 0; n < kGauges; ++n)
    {
        if (m_Changed[size_t(n)])
            ShowGauge(m_Gauges[size_t(n)],
                      m_Pressure[size_t(n)] ? m_SwingElapsed : kSwingTime - m_SwingElapsed);
    }
}

void CSteamMinigame::EndSwing()
{
    for (int n = 0; n < kGauges; ++n)
        ShowGauge(m_Gauges[size_t(n)], m_Pressure[size_t(n)] ? kSwingTime : 0);
    m_Changed = {};
    m_Swinging = false;
    if (std::all_of(m_Pressure.begin(), m_Pressure.end(), [](bool steam) { return steam; }))
        FinishPuzzle();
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
    const bool opening = !IsOpen(valve);
    parts::Show(opening ? m_Opened[size_t(valve)] : m_Closed[size_t(valve)]);
    parts::Hide(opening ? m_Closed[size_t(valve)] : m_Opened[size_t(valve)], parts::EHide::kAddFlag);
    Valves open{};
    for (int n = 0; n < kValves; ++n)
        open[size_t(n)] = IsOpen(n);
    const Gauges pressure = Flow(open);
    for (int n = 0; n < kGauges; ++n)
        m_Changed[size_t(n)] = pressure[size_t(n)] != m_Pressure[size_t(n)];
    m_Pressure = pressure;
    if (std::any_of(m_Changed.begin(), m_Changed.end(), [](bool changed) { return changed; }))
    {
        m_Swinging = true;
        m_SwingElapsed = 0;
    }
}

int CSteamMinigame::ValveAt(const mv::core::CPoint& point) const
{
    const mv::core::CPoint scenePoint = ToScene(point);
    for (int n = 0; n < kValves; ++n)
    {
        qe::CImageObject* image = IsOpen(n) ? m_Opened[size_t(n)] : m_Closed[size_t(n)];
        if (image->HitTest(scenePoint))
            return n;
    }
    return -1;
}

qe::CSceneObject* CSteamMinigame::GetHintFallback() const
{
    return m_Opened.empty() ? nullptr : m_Opened[0];
}

} // namespace game
