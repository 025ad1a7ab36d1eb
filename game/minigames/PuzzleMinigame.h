#pragma once

#include "core/Point.h"
#include "game/minigames/CarriedTile.h"
#include "game/minigames/KeptPresses.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/MinigameFullScrBtn.h"
#include "game/minigames/SpeedAchievement.h"

#include <memory>

namespace game
{

class CMinigameHintButton;

// What the puzzles share: their frame, the carried piece, the speed achievement and a guarded
// solve. A puzzle chooses its options in its constructor and adds only its rules, through the
// protected hooks below:
//
//     CMyPuzzle::CMyPuzzle()
//         : CPuzzleMinigame({.frame = kPlainFrame, .completionSound = kSoundAtOwnFinish,
//                            .busyPressHandled = false})
//     {
//     }
//
// Init stays the puzzle's own: it calls ReadCommonArguments and looks its objects up. The puzzle's
// own winning move calls FinishPuzzle; the skip, the cheat and a ready recharging button call
// Solve; either way OnSolved runs once and the block completes once.
//
// Lifecycle. Activate may come before Init (the manager activates a puzzle of the scene on top as
// soon as the factory hands it over; its block calls Init only then). The frame's part of Activate
// (the HUD hint, the recharging button) runs at once; the puzzle's OnActivate is held until its
// first Update, press, move or draw, so it always finds the objects Init looked up. Deactivate,
// Solve and the puzzle's deletion by any path (the manager removing it once its block is done,
// clearing it with the level, a skip while the speed achievement shows) each put a carried piece
// back home, unlock the cursor, give the HUD back what the frame took from it and detach the
// mini-scene view (a puzzle never attaches itself to one: see CMinigameHost::DetachMinisceneView).
class CPuzzleMinigame : public CMinigame
{
public:
    enum EFrame
    {
        // The hint-text button (text 500, ShowHintText) and the recharging hint button (a ready
        // press solves the puzzle) on screen; the HUD's hint button hidden while active.
        kFullFrame,
        // No buttons; the HUD's hint button locked while active; a press in the screen's
        // bottom-right corner box (100 x 135) toggles the HUD speech bubble with text 1908.
        kPlainFrame,
        // Nothing: no buttons, no corner box, the HUD's hint button left alone.
        kBareFrame,
        // The full frame's lifecycle only: both buttons are made, updated and drawn and the HUD's hint
        // button is hidden while active, but presses and moves go to the puzzle untouched (after the
        // busy test), a press on either button even where it lies beside the scene; it asks
        // TextButton() and HintButton() itself.
        kFullFrameLifecycle,
    };

    enum ESpeedRule
    {
        // The puzzle's time is not kept.
        kNoSpeedRule,
        // The speed achievement's rules: the first solve of a profile within 20 seconds shows the
        // achievement and the puzzle finishes when it has gone.
        kFullSpeedRule,
        // Only a best time of 1 to 20 seconds is lowered; the achievement never shows.
        kBestTimeOnly,
    };

    // When "gui_mini_game_completed" plays.
    enum ECompletionSound
    {
        // On every solve: the puzzle's own last move, the recharging hint button, a skip or a cheat.
        kSoundAtSolve,
        // Only when the puzzle's own last move finishes it (FinishPuzzle); a skip is silent.
        kSoundAtOwnFinish,
        // Never from the base: the puzzle plays it from its own code (PlayCompletionSound) if at all.
        kSoundNever,
    };

    struct SOptions
    {
        EFrame frame = kFullFrame;
        ESpeedRule speed = kNoSpeedRule;
        ECompletionSound completionSound = kSoundAtSolve;
        // The result of a press the puzzle ignores: while IsBusy(), while the speed achievement shows
        // and once solved.
        bool busyPressHandled = true;
        // A press while IsBusy() is kept and given to the puzzle once it is free again, followed by its
        // release when the button came up meanwhile, rather than ignored: for a puzzle whose short
        // moves a player clicks through at an ordinary pace.
        bool keepBusyPresses = false;
        // The HUD inventory panel is frozen while the puzzle is active.
        bool freezeInventory = false;
        // Presses still reach the puzzle while the speed achievement shows, and a Solve then (a
        // ready hint button, a skip) finishes it at once and ends the wait.
        bool pressesWhileWaiting = false;
        // How PickUp carries a piece unless it is given a style of its own.
        SCarryStyle carry{};
    };

    explicit CPuzzleMinigame(const SOptions& options);
    ~CPuzzleMinigame() override;

    // Solves once: later calls, and calls while the achievement shows (unless the puzzle takes
    // presses while waiting), do nothing. The skip, the
    // cheat and the ready recharging button come here; the puzzle's own last move calls FinishPuzzle.
    void Solve() final;
    // Init, then the solved state as OnSolved shows it: no sound, no completion.
    void LayOutSolved() final;
    void Activate(qe::CSceneView* view) final;
    void Deactivate() final;
    void Update() final;
    void Render(mv::graphics::CRenderer& renderer) final;
    // The busy test first (the puzzle's IsBusy, the achievement wait, solved; a puzzle that keeps busy
    // presses has one kept for when it is free), then the frame's
    // buttons or corner box, then a carried piece's drop (except in the frame whose puzzle asks its
    // own buttons: it puts its piece down itself), then the puzzle's OnPress.
    bool OnMouseDown(const mv::core::CPoint& point) final;
    // The puzzle's OnHover, then (full frame) both buttons, so that each keeps its hover state; true
    // when any of them says so.
    bool OnMouseMove(const mv::core::CPoint& point) final;
    // Both buttons lose their hover, then the puzzle hears OnLeave.
    void OnMouseLeave() final;
    // The release of a press that reached OnPress: after a drag (the pointer went more than a few
    // units from where the button went down) OnDragEnd; after a click nothing, so that a piece
    // lifted by a click stays in hand until the next press.
    bool OnMouseUp(const mv::core::CPoint& point) final;
    // The hint object while active, else GetHintFallback.
    qe::CSceneObject* GetHintTarget(const char* item) override;
    // Toggles the HUD speech bubble with the "say_hint" text when there is one.
    void ShowHintText() override;
    // Runs the puzzle's move to its end in long frames while IsMoving, in an open close-up or a closed
    // one (a solve it reaches finishes without the speed achievement, which stays for a later fast
    // solve), then ends the achievement's wait: the solve goes with the best time the wait has written.
    void Settle() final;

    bool IsSolved() const { return m_Solved; }
    const CSpeedAchievement& GetSpeed() const { return m_Speed; }
    const CCarriedTile& GetCarried() const { return m_Carried; }
    const SOptions& GetOptions() const { return m_Options; }
    // The full frame's "Hint" text button, and its hint lamp (null while not active and in the plain
    // and bare frames): what they cover of the screen.
    const CMinigameFullScrBtn& GetTextButton() const { return m_TextButton; }
    const CMinigameHintButton* GetHintButton() const { return m_HintButton.get(); }

protected:
    // Reads the keys every puzzle may take: "hint_obj" (quiet: it may be absent) and "say_hint".
    void ReadCommonArguments();
    // The puzzle's own last move reached the solved position: finishes now, or (full speed rule)
    // after the speed achievement has shown.
    void FinishPuzzle();
    static void PlayCompletionSound();

    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void UpdatePuzzle() {}
    virtual void RenderPuzzle(mv::graphics::CRenderer&) {}
    // True while the puzzle ignores presses (a turn or a delay running), or keeps them (keepBusyPresses).
    virtual bool IsBusy() const { return false; }
    // A puzzle that keeps busy presses says false while it shows a mistake or an end after which it
    // starts again: a press made then, or kept from before, would land on the fresh start it was not
    // aimed at, so it is let go; what the puzzle shows meanwhile tells the player why.
    virtual bool KeepsBusyPresses() const { return true; }
    // A move the player has made is still under way, and its end may solve the puzzle: Settle runs
    // the puzzle on while it is. A puzzle that takes presses during its moves says so itself.
    virtual bool IsMoving() const { return IsBusy(); }
    // A press the frame did not take, in design units; the handled result.
    virtual bool OnPress(const mv::core::CPoint&) { return true; }
    // Every mouse move, in design units; the handled result.
    virtual bool OnHover(const mv::core::CPoint&) { return true; }
    // The pointer went to something drawn over the puzzle (the HUD, the window's buttons, a popup).
    virtual void OnLeave() {}
    // Shows the solved state and the puzzle's own solve steps; runs once, before Complete.
    virtual void OnSolved() {}
    // The hint target while not active.
    virtual qe::CSceneObject* GetHintFallback() const { return nullptr; }
    // Puts the carried piece down at the scene point; the handled result. Called for the press
    // that follows a pick-up, by OnDragEnd and by OnLeavePlayArea.
    virtual bool DropPiece(const mv::core::CPoint& scenePoint);
    // The button went up at `point` (design units) after a drag begun by a press that reached
    // OnPress; the handled result. Drops the carried piece there (DropPiece), except in the frame
    // whose puzzle puts its pieces down itself.
    virtual bool OnDragEnd(const mv::core::CPoint& point);
    virtual bool IsInPlayArea(const mv::core::CPoint&) const { return true; }
    // The pointer left the play area with a piece carried: drops it at the last scene point inside
    // (the drop step alone, never the frame's buttons). Should the piece still be carried after
    // this, the base puts it back home.
    virtual void OnLeavePlayArea(const mv::core::CPoint& lastInside) { DropPiece(lastInside); }

    // Picks `piece` up at the design point, hiding `shadow` (may be null) until it is put down.
    void PickUp(qe::CSceneObject* piece, const mv::core::CPoint& point, float depth,
                qe::CSceneObject* shadow = nullptr);
    void PickUp(qe::CSceneObject* piece, const mv::core::CPoint& point, float depth, qe::CSceneObject* shadow,
                const SCarryStyle& style);

    // The last point given to OnMouseMove, in design units.
    const mv::core::CPoint& GetMouse() const { return m_Mouse; }
    CMinigameFullScrBtn& TextButton() { return m_TextButton; }
    // Null while not active and in the plain and bare frames.
    CMinigameHintButton* HintButton() { return m_HintButton.get(); }

    CCarriedTile m_Carried;
    int m_SayHint = 0;

private:
    bool HasButtons() const;
    bool IsWaitingForAchievement() const;
    void HoldFrame();
    // Gives the HUD back what HoldFrame took and detaches the view; once per HoldFrame.
    void ReleaseFrame();
    void RunHeldActivation();
    bool IsOverScene(const mv::core::CPoint& point) const;
    bool IsOnPuzzleButton(const mv::core::CPoint& point) const;
    void Finish(bool ownMove);
    void RunMoveToEnd();
    bool OnFramePress(const mv::core::CPoint& point);
    // A press on the scene as a free puzzle takes it: the frame's, a carried piece's drop, or OnPress.
    bool TakePress(const mv::core::CPoint& point);
    // The release of the press TakePress gave the puzzle: after a drag OnDragEnd, after a click nothing.
    bool TakeRelease(const mv::core::CPoint& point);
    void TakeKeptPress();
    bool OnButtonPress(const mv::core::CPoint& point);
    bool OnCornerPress(const mv::core::CPoint& point);
    void FollowMouse();
    void TrackDrag(const mv::core::CPoint& point);

    SOptions m_Options;
    bool m_Solved = false;
    bool m_FrameHeld = false;
    bool m_ActivationHeld = false;
    bool m_PuzzleActive = false;
    // OnActivate has run once, so the puzzle's pieces are laid out and a move may wait in them (a
    // close-up closed mid-move keeps its move until it opens again).
    bool m_ActivatedOnce = false;
    // Settle runs the puzzle's move on.
    bool m_Settling = false;
    CSpeedAchievement m_Speed;
    CKeptPresses m_KeptPresses;
    CMinigameFullScrBtn m_TextButton;
    std::unique_ptr<CMinigameHintButton> m_HintButton;
    mv::core::CPoint m_Mouse;
    mv::core::CPoint m_PieceMouse;
    // The press that reached OnPress and has not been released: where it went down, and whether the
    // pointer has gone far enough from there since to make it a drag.
    enum class EPress
    {
        kNone,
        kDown,
        kDragging,
    };
    EPress m_Press = EPress::kNone;
    mv::core::CPoint m_PressPoint;
};

} // namespace game
