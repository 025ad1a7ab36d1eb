#pragma once

#include "core/PointF.h"
#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/SwapOrder.h"

#include <array>

namespace game
{

// Nine gears on nine axles between a driving and a driven gear, in a wrong order. A gear carried
// onto another axle swaps the two. The lever, once pulled down, solves the puzzle when every axle
// carries a gear of its size (it stays down for the answer to swing up); otherwise the train turns
// for a while, each gear up to the first wrong one, and the lever comes back. The wall takes no press
// while the lever moves or the train turns: the pointer over it is the hourglass then, so that a
// player sees at the press that it is not taken. A solve only lowers the profile's best time: no speed
// achievement.
class GearsMinigame : public CPuzzleMinigame
{
public:
    GearsMinigame();

    void Init() override;

    static constexpr int kGears = 9;

    enum EState
    {
        kIdle,
        kLeverDown,
        kTurning,
        kLeverUp,
    };

    // Gear `gear` (0-based) fits axle `axle`: its own, or the axle of a gear of the same size.
    static bool Fits(int gear, int axle);
    // The driving gear's angle `ms` into a turn of `length` ms.
    static float DrivingAngle(int ms, int length);

    EState GetState() const { return m_State; }
    const CSwapOrder& GetOrder() const { return m_Order; }
    bool IsTrainRight() const;
    qe::CImageObject* GetGear(int gear) const { return m_Gears[gear]; }
    qe::CImageObject* GetDriving() const { return m_Driving; }
    qe::CImageObject* GetDriven() const { return m_Driven; }
    const mv::core::CPointF& GetAxle(int axle) const { return m_Axles[axle]; }

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_State != kIdle; }
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    bool DropPiece(const mv::core::CPoint& scenePoint) override;
    bool IsInPlayArea(const mv::core::CPoint& scenePoint) const override;
    void OnDeactivate() override;
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    int AxleAt(const mv::core::CPoint& scenePoint) const;
    void PlaceGears();
    void PullLever();
    void LayLeverDown();
    void RunLever(int delta);
    void Turn(int delta);
    void ShowCursor();
    void SetTrainAngles(float base);
    void EndDrag();

    CSwapOrder m_Order;
    EState m_State = kIdle;
    std::array<qe::CImageObject*, kGears> m_Gears{};
    // Null where the scene has no shadow for the gear.
    std::array<qe::CImageObject*, kGears> m_Shadows{};
    std::array<mv::core::CPointF, kGears> m_Axles{};
    std::array<mv::core::CPointF, kGears> m_ShadowOffsets{};
    qe::CImageObject* m_Driving = nullptr;
    qe::CImageObject* m_Driven = nullptr;
    qe::CClipObject* m_LeverDownClip = nullptr;
    qe::CClipObject* m_LeverUpClip = nullptr;
    qe::CAreaObject* m_LeverArea = nullptr;
    mv::core::CPointF m_GrabOffset;
    int m_AnimTime = 3000;
    int m_Phase = 0;
    int m_Dragged = -1;
    // The hourglass this puzzle set is showing.
    bool m_ShowsWait = false;
};

} // namespace game
