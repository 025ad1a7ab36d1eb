#pragma once

#include "core/Point.h"
#include "game/minigames/CarriedTile.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/MinigameFullScrBtn.h"
#include "game/minigames/SpeedAchievement.h"

#include <memory>

namespace game
{

class CMinigameHintButton;

// What the puzzles share: their frame, the carried piece, the speed achievement and a guarded
// solve. The full frame carries the hint-text button and the recharging hint button and hides the
// HUD's hint button; the plain frame locks the HUD's hint button and takes a press in the screen's
// bottom-right corner as a request for the hint text. A puzzle adds only its rules.
class CPuzzleMinigame : public CMinigame
{
public:
    enum EFrame
    {
        kFullFrame,
        kPlainFrame,
    };

    CPuzzleMinigame(EFrame frame, bool speedAchievement);
    ~CPuzzleMinigame() override;

    // Solves once: later calls (and calls while the achievement is shown) do nothing.
    void Solve() final;
    void Activate(qe::CSceneView* view) final;
    void Deactivate() final;
    void Update() final;
    void Render(mv::graphics::CRenderer& renderer) final;
    bool OnMouseDown(const mv::core::CPoint& point) final;
    bool OnMouseMove(const mv::core::CPoint& point) final;
    void ShowHintText() override;

    bool IsSolved() const { return m_Solved; }
    const CSpeedAchievement& GetSpeed() const { return m_Speed; }
    const CCarriedTile& GetCarried() const { return m_Carried; }

protected:
    // Reads the keys every puzzle may take: "hint_obj" and "say_hint".
    void ReadCommonArguments();
    // The puzzle reached its solved position: solves now or after the speed achievement.
    void FinishPuzzle();

    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void UpdatePuzzle() {}
    virtual void RenderPuzzle(mv::graphics::CRenderer&) {}
    // A press the frame did not take, in design units; the handled result.
    virtual bool OnPress(const mv::core::CPoint&) { return true; }
    virtual bool OnHover(const mv::core::CPoint&) { return true; }
    // Shows the solved state; called once, before Complete.
    virtual void OnSolved() {}
    // Puts the carried piece down at the scene point; the handled result. Called for the press
    // that follows a pick-up and, with the last point, when the pointer leaves the play area.
    virtual bool DropPiece(const mv::core::CPoint& scenePoint);
    virtual bool IsInPlayArea(const mv::core::CPoint&) const { return true; }

    // Picks `piece` up at the design point.
    void PickUp(qe::CSceneObject* piece, const mv::core::CPoint& point, float depth);

    CCarriedTile m_Carried;
    int m_SayHint = 0;

private:
    bool OnFramePress(const mv::core::CPoint& point);
    void FollowMouse();
    void RestoreHudHint();

    EFrame m_Frame;
    bool m_TakesSpeed;
    bool m_Solved = false;
    CSpeedAchievement m_Speed;
    CMinigameFullScrBtn m_TextButton;
    std::unique_ptr<CMinigameHintButton> m_HintButton;
    mv::core::CPoint m_Mouse;
    mv::core::CPoint m_PieceMouse;
};

} // namespace game
