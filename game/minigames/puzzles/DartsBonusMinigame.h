#pragma once

#include "core/PointF.h"
#include "game/minigames/PuzzleMinigame.h"

#include <array>

namespace game
{

// Darts: over the close-up a sight stands for the pointer and follows the mouse, swaying and breathing;
// elsewhere (the room, the HUD, a popup) the pointer shows as usual. A press anywhere on the close-up
// throws one of five darts, which lands at the press moved by the sway and a spread that grows with the
// sight, and scores nothing off the board's areas. A set is won when the fifth dart makes the total exactly
// the target; going over it loses the set at once. A lost set starts again; a won set solves the puzzle.
class DartsBonusMinigame : public CPuzzleMinigame
{
public:
    DartsBonusMinigame();
    ~DartsBonusMinigame() override;

    void Init() override;

    static constexpr int kDarts = 5;
    static constexpr int kSegments = 20;
    // The darts-left clip gives each dart this long a section.
    static constexpr int kDartSection = 1600;

    enum EState
    {
        kAiming,
        kThrowing,
        kShowingResult,
    };

    // The spread factor of a random draw 0..32767: -1 for 0, about 1 for the largest.
    static float Spread(int draw);

    EState GetState() const { return m_State; }
    int GetDartIndex() const { return m_DartIndex; }
    int GetTotal() const { return m_Total; }
    int GetLastPoints() const { return m_LastPoints; }
    int GetTarget() const { return m_Target; }
    bool IsLost() const { return m_Lost; }
    const mv::core::CPointF& GetHit() const { return m_Hit; }
    const mv::core::CPointF& GetSway() const { return m_Sway; }
    float GetSightScale() const { return m_SightScale; }
    // The pointer stands over the close-up, where the sight replaces it.
    bool IsAimedAt() const { return m_AimedAt; }
    int GetThrowLength() const { return m_ThrowLength; }
    // Points at a scene point of the board (the test point of a landed dart).
    int ScoreAt(const mv::core::CPoint& scenePoint) const;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_State != kAiming; }
    // A press while a dart flies throws the next one when it has landed; the set's result ends the
    // set, and a press while it shows is let go.
    bool KeepsBusyPresses() const override { return m_State != kShowingResult; }
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint& point) override;
    void OnLeave() override;
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    struct SSway
    {
        float scaleK1 = 0.0f;
        float scaleK2 = 0.0f;
        float phaseScale = 1.5707964f;
        float x1 = 0.0f;
        float x2 = 0.0f;
        float phaseX = 0.0f;
        float y1 = 0.0f;
        float y2 = 0.0f;
        float phaseY = 0.0f;
        float halfOffset = 0.0f;
    };

    bool IsOnWall(const mv::core::CPoint& scenePoint) const;
    // The pointer is over the close-up (or not): the sight shows and the pointer hides while aiming.
    void PointAt(bool aimedAt);
    void ShowSight();
    void ReadSway();
    void LookUpAreas();
    void Aim(int delta);
    void Fly();
    void EndThrow();
    void ShowResult();
    void StartSet();
    // The darts of a won set the player did not throw: the target shared out among the five.
    void ThrowWinningSet();
    // Where a dart's tip may stand to score `points`, false when the board has no such place.
    bool FindScoringPoint(int points, mv::core::CPointF& at) const;
    // What a dart landed at `hit` scores (its tip sits a little below).
    int TipScore(const mv::core::CPointF& hit) const;
    bool ReadsClearly(const mv::core::CPointF& hit, int points) const;
    void Land(int dart, const mv::core::CPointF& hit, int points);
    void ShowNumber(qe::CClipObject* clip, int value);
    void SeekDartsLeft(int ms);

    SSway m_SwayArgs;
    EState m_State = kAiming;
    qe::CAreaObject* m_Bull = nullptr;
    qe::CAreaObject* m_OuterBull = nullptr;
    std::array<qe::CAreaObject*, kSegments> m_Singles{};
    std::array<qe::CAreaObject*, kSegments> m_Doubles{};
    std::array<qe::CAreaObject*, kSegments> m_Triples{};
    qe::CImageObject* m_Sight = nullptr;
    mv::core::CPointF m_SightSize;
    qe::CClipObject* m_Score = nullptr;
    qe::CClipObject* m_DartsLeft = nullptr;
    std::array<qe::CClipObject*, kDarts> m_Darts{};
    qe::CClipObject* m_Win = nullptr;
    qe::CClipObject* m_Lose = nullptr;
    int m_DartIndex = 0;
    int m_Total = 0;
    int m_LastPoints = 0;
    int m_Target = 61;
    bool m_Lost = false;
    // The player's own set won: its darts stay where they landed.
    bool m_Won = false;
    bool m_AimedAt = false;
    int m_Timer = 0;
    int m_ThrowLength = 3000;
    float m_Phase = 0.0f;
    mv::core::CPointF m_Sway;
    float m_SightScale = 0.0f;
    mv::core::CPointF m_Hit;
};

} // namespace game
