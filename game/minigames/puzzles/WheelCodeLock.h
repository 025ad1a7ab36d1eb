#pragma once

#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/ClipStepper.h"
#include "game/minigames/puzzles/StepTurner.h"

#include <vector>

namespace game
{

// A code lock of a few wheels in its scene, each a clip showing its pictures or digits one after
// another, each with an area that turns it one step on. The lock opens when a turn ends with every
// wheel showing its code. Plain frame; a skip is silent, the lock's own opening plays the completion
// sound unless the lock says otherwise; a press while a wheel turns
// is kept and turns its wheel when the turn has ended.
class CWheelCodeLock : public CPuzzleMinigame
{
public:
    static constexpr int kWheels = 4;

    int GetPosition(int wheel) const { return m_Turner.GetPosition(wheel); }
    const std::vector<int>& GetCode() const { return m_Code; }
    bool IsTurning() const { return m_Turner.IsTurning(); }

protected:
    struct SWheels
    {
        // Wheel i is the clip object `wheelPrefix` + i, turned by the area "area_code_" + i.
        const char* wheelPrefix;
        // The positions a wheel shows, and the steps its clip is cut into (one more when the last
        // position runs on to a copy of the first).
        int positions;
        int clipSteps;
        const char* turnSound;
        int count = kWheels;
        // Wheel i's area is `areaPrefix` + i; the areas are disabled so that the scene leaves their
        // clicks to the lock, unless `keepAreasEnabled`.
        const char* areaPrefix = "area_code_";
        bool keepAreasEnabled = false;
        // The handled results of a press that turns a wheel and of a mouse move.
        bool turnPressHandled = true;
        bool hoverHandled = false;
        // A longer frame runs the turn on by this many ms only; 0 for no cap.
        float frameCapMs = 0.0f;
    };

    explicit CWheelCodeLock(const SWheels& wheels, ECompletionSound completionSound = kSoundAtOwnFinish);

    // Looks the wheels and areas up and puts the wheels at `starts`. Every wheel then steps over the
    // last wheel's clip length, as the lock's art has them all alike.
    void InitWheels(const std::vector<int>& starts, const std::vector<int>& code);

    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_Turner.IsTurning(); }
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return m_Wheels.hoverHandled; }
    // The wheels show the code, however the lock was opened.
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override { return m_Areas.empty() ? nullptr : m_Areas[0]; }

private:
    // The first wheel, in order, whose area holds the design point; -1 for none.
    int WheelAt(const mv::core::CPoint& point) const;
    void OnTurnEnded();
    // The frame's time, capped where the lock has a cap.
    float FrameMs() const;

    SWheels m_Wheels;
    CClipStepper m_Stepper;
    CStepTurner m_Turner;
    std::vector<qe::CSceneObject*> m_Areas;
    std::vector<int> m_Code;
};

} // namespace game
