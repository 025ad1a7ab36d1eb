#pragma once

#include "core/Rect.h"

#include <cstdint>
#include <memory>

namespace mv::graphics
{
class CRenderer;
}
namespace mv::misc::anim
{
class CClip;
}

namespace game
{

// The recharging button in the bottom-right corner of a puzzle: after a short first stage it
// recharges for 44 seconds (89 on the hardest difficulty); once ready a press on it lets the puzzle
// solve itself. A puzzle creates it on Activate and deletes it on Deactivate, so leaving a puzzle
// starts the charge again.
class CMinigameHintButton
{
public:
    enum EState
    {
        kFirstStage = 0,
        kReady = 1,
        kRecharging = 2,
    };

    CMinigameHintButton();
    ~CMinigameHintButton();
    CMinigameHintButton(const CMinigameHintButton&) = delete;
    CMinigameHintButton& operator=(const CMinigameHintButton&) = delete;

    // Places the button in the corner of the current design size.
    void Layout();
    void Update();
    void Render(mv::graphics::CRenderer& renderer);
    // Hovered (hand cursor) while inside the corner.
    bool OnMouseMove(int x, int y);
    // The pointer went to something drawn over the button.
    void OnMouseLeave();
    // True when the press is the button's: the puzzle then solves itself when IsReady.
    bool OnClick(int x, int y);
    // Ready, or any state in the debug quick-hint mode.
    bool IsReady() const;
    void SetState(int state);

    int GetState() const { return m_State; }
    bool IsHovered() const { return m_Hovered; }
    const mv::core::CRect& GetClickRect() const { return m_ClickRect; }
    static uint32_t GetRechargeTime() { return s_RechargeTime; }

private:
    // The clip of the state: normal, hovered, first stage, recharging.
    int GetClipIndex() const;
    void RestartShownClip();

    std::unique_ptr<mv::misc::anim::CClip> m_Clips[4];
    int m_State = kFirstStage;
    bool m_Hovered = false;
    mv::core::CRect m_ClickRect;
    uint32_t m_Timer = 0;

    // One value for every button, set by each construction from the current difficulty.
    static uint32_t s_FirstStageTime;
    static uint32_t s_RechargeTime;
};

} // namespace game
