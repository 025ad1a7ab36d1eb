#pragma once

#include "core/Point.h"
#include "core/PointF.h"
#include "game/minigames/PuzzleMinigame.h"

#include <array>
#include <string>

namespace qe
{
class CAreaObject;
class CClipObject;
class CImageObject;
} // namespace qe

namespace game
{

// A timed shooting gallery on a stage of four rows of three places. Opened, it waits for the player's
// first click, so that the task can be read before anything moves. After a countdown, figures come
// up by a fixed schedule: bad ones must be shot before they go down again, good ones must not be
// shot. Row 0's figures also travel across the stage. A bad figure that escapes, or a good one hit,
// loses the run: a losing clip plays, the stage clears and the run starts again from the countdown.
// With every bad figure shot a winning clip plays and the puzzle completes at its end. A reticle
// follows the pointer; the HUD inventory is frozen while the gallery is open. The text button says
// its own text; a ready hint button starts the winning clip. Nothing is saved: a reloaded game
// starts the gallery afresh.
class CShootingRangeGame : public CPuzzleMinigame
{
public:
    enum EState
    {
        // Opened: nothing comes up until the player clicks the stage.
        kWaiting,
        kCounting,
        kRunning,
        // A run was lost: the losing clip, then the figures go down before the next run.
        kLost,
        kWinning,
        kDone,
    };

    static constexpr int kRows = 4;
    static constexpr int kPlaces = 3;
    static constexpr int kAppearances = 61;
    static constexpr int kHintText = 379;

    struct SAppearance
    {
        int row = 0;
        // 0 to 2; the object's place is one more.
        int place = 0;
        bool good = false;
        int duration = 0;
        // The run clock at which the figure comes up.
        int start = 0;
        bool started = false;
        // The clip's time of the figure away and in view.
        int clipFrom = 0;
        int clipTo = 0;
        // Gone: escaped, or fallen after a hit.
        bool finished = false;
        // The run clock of the hit; -1 while not hit.
        int hitTime = -1;
        // Row 0 only: +1 travels right, -1 left, 0 stands.
        int direction = 0;
    };

    CShootingRangeGame();
    ~CShootingRangeGame() override;

    void Init() override;

    EState GetState() const { return m_State; }
    int GetRunClock() const { return m_RunClock; }
    int GetShotCooldown() const { return m_ShotCooldown; }
    int GetShotDelay() const { return m_ShotDelay; }
    const std::string& GetStartSound() const { return m_StartSound; }
    const SAppearance& GetAppearance(int index) const { return m_Appearances[size_t(index)]; }
    // The figure an appearance shows.
    qe::CClipObject* GetFigure(const SAppearance& appearance) const;
    // Whether the reticle stands aside for the frame's buttons and the HUD's corners.
    bool IsAimSuppressed() const { return m_NoAim; }

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void UpdatePuzzle() override;
    // The winning clip runs.
    bool IsBusy() const override { return m_State == kWinning; }
    // The last bad figure is hit and falls, or the winning clip runs.
    bool IsMoving() const override;
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint& point) override;
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    struct SFigure
    {
        qe::CClipObject* clip = nullptr;
        mv::core::CPointF home;
    };

    void LookUpFigures();
    SFigure LookUpFigure(const std::string& id) const;
    const SFigure& FigureOf(const SAppearance& appearance) const;
    // Clears the stage and waits for the player's click.
    void AwaitStart();
    // Clears the stage for a run.
    void ClearStage();
    void StartRun();
    void LockCursor(bool locked);
    void Aim();
    // The wrong and the losing clip; false while the losing clip holds everything else.
    bool UpdateEffectClips(int dt);
    void UpdateWin(int dt);
    void UpdateRun(int dt);
    void UpdateRightClip(int dt);
    void LowerFigures();
    void UpdateSchedule();
    // False ends this frame's schedule.
    bool UpdateAppearance(SAppearance& appearance);
    void StartAppearance(SAppearance& appearance);
    void ShowUp(const SAppearance& appearance);
    void EndRunWon();
    void StartWin();
    void LoseRun();
    bool IsAnyBadLeft() const;
    bool OnButtonPress(const mv::core::CPoint& point);
    bool Shoot(const mv::core::CPoint& point);
    // The appearance a shot at the scene point hits, or -1.
    int PickTarget(const mv::core::CPoint& scenePoint) const;
    bool IsBehindRail(int row, const mv::core::CPoint& scenePoint) const;
    void HideMarks();

    EState m_State = kWaiting;
    std::array<SAppearance, kAppearances> m_Appearances{};
    std::array<SFigure, kRows * kPlaces> m_Good{};
    std::array<SFigure, kRows * kPlaces> m_Bad{};
    std::array<qe::CImageObject*, 3> m_Lines{};
    std::array<qe::CImageObject*, 2> m_Trees{};
    qe::CImageObject* m_Aim = nullptr;
    qe::CImageObject* m_Boom = nullptr;
    qe::CImageObject* m_BoomRed = nullptr;
    qe::CImageObject* m_BoomGrey = nullptr;
    qe::CClipObject* m_Counting = nullptr;
    qe::CClipObject* m_Right = nullptr;
    qe::CClipObject* m_Wrong = nullptr;
    qe::CClipObject* m_Lose = nullptr;
    qe::CClipObject* m_Win = nullptr;
    qe::CAreaObject* m_Back = nullptr;
    std::string m_StartSound;
    int m_ShotDelay = 500;
    int m_ShotCooldown = 0;
    int m_RunClock = 0;
    // Counts down while the right clip plays; -1 idle.
    int m_RightTime = -1;
    bool m_WrongRunning = false;
    int m_WrongTime = 0;
    // A finished clip counts as one whose time is past its length.
    int m_LoseTime = 1000000;
    int m_WinTime = 1000000;
    bool m_NoAim = false;
    bool m_CursorLocked = false;
};

} // namespace game
