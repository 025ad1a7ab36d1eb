#pragma once

#include "game/minigames/PuzzleMinigame.h"

#include <array>
#include <vector>

namespace qe
{
class CClipObject;
class CImageObject;
} // namespace qe

namespace game
{

// A pipe network of eleven valves and four pressure gauges. A valve is a pair of images
// ("switch_opened_n", "switch_closed_n"), open when its closed image is hidden; at most four stand
// open. Steam reaches a gauge by a fixed function of the open valves, and a gauge whose state changes
// swings its needle ("anim_pointer_n", rest at 0, full at 600 ms). Solved when all four show
// pressure. A valve pressed while needles swing is turned once they rest. Full frame with the speed
// achievement; valve presses are reported as not handled.
class CSteamMinigame : public CPuzzleMinigame
{
public:
    static constexpr int kValves = 11;
    static constexpr int kGauges = 4;
    static constexpr int kSwingTime = 600;
    static constexpr int kMaxOpen = 4;

    using Valves = std::array<bool, kValves>;
    using Gauges = std::array<bool, kGauges>;

    CSteamMinigame();
    void Init() override;

    // Which gauges have steam with the given valves open.
    static Gauges Flow(const Valves& open);

    bool IsOpen(int valve) const;
    bool HasPressure(int gauge) const { return m_Pressure[size_t(gauge)]; }
    bool IsSwinging() const { return m_Swinging; }

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_Swinging; }
    bool OnPress(const mv::core::CPoint& point) override;
    // Only the frame's buttons report a move as handled.
    bool OnHover(const mv::core::CPoint&) override { return false; }
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    void RunSwing();
    void EndSwing();
    // Every needle at rest where the steam puts it.
    void SettleGauges();
    void Turn(int valve);
    void ShowValve(int valve, bool open) const;
    int CountOpen() const;
    int ValveAt(const mv::core::CPoint& point) const;
    static void ShowGauge(qe::CClipObject* gauge, int ms);

    std::vector<qe::CImageObject*> m_Opened;
    std::vector<qe::CImageObject*> m_Closed;
    std::vector<qe::CClipObject*> m_Gauges;
    Gauges m_Pressure{};
    Gauges m_Changed{};
    int m_FourOpenText = -1;
    bool m_Swinging = false;
    int m_SwingElapsed = 0;
};

} // namespace game
