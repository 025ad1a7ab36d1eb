#pragma once

#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/DelayedToggle.h"
#include "game/minigames/puzzles/HoverCursor.h"

#include <cstdint>

namespace qe
{
class CAreaObject;
class CClipObject;
} // namespace qe

namespace game
{

// Binoculars on a roof: two number wheels set where they look, each rolled on by one digit from a
// turning area, with the landscape rolling behind the lens; a look shows what lies in that
// direction. Three directions hold a discovery each; the third completes the puzzle. A press made
// while a wheel rolls is taken once it has rolled. The wheels and the discoveries are kept in the save
// game.
class CBinokular : public CPuzzleMinigame
{
public:
    CBinokular();

    void Init() override;
    void Save(qe::CStateBuffer& buffer) override;
    bool Load(qe::CStateReader& reader) override;

    int GetDigit(int wheel) const { return m_Digits[wheel]; }
    uint32_t GetDiscoveries() const { return m_Discoveries; }

    static constexpr int kSights = 6;
    static constexpr uint32_t kAllDiscoveries = 7;

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_State == kRolling || m_State == kLookAsked; }
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint& point) override;
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    enum EState
    {
        kIdle,
        kRolling,
        kLookAsked,
        kLooking,
    };

    void ApplyPositions();
    void Roll();
    void Look();
    void UpdateCursor();
    void StartRoll(bool left);
    void HideSights();
    int Pair() const { return (m_Digits[0] + m_Digits[1]) % 10; }
    void SeekNumbers(int wheel, int ms);
    void SeekBackground();

    EState m_State = kIdle;
    bool m_PositionsApplied = false;
    CHoverCursor m_Cursor;
    qe::CAreaObject* m_LookArea = nullptr;
    qe::CAreaObject* m_LeftArea = nullptr;
    qe::CAreaObject* m_RightArea = nullptr;
    qe::CClipObject* m_RollClips[2] = {};
    qe::CClipObject* m_NumberClips[2] = {};
    qe::CClipObject* m_Background = nullptr;
    qe::CClipObject* m_Sights[kSights] = {};
    int m_Digits[2] = {7, 2};
    uint32_t m_Discoveries = 0;
    // Time since the current roll or look began; a long frame counts as 100 ms.
    CDelayedToggle m_Timer{0, true};
    bool m_LeftRoll = false;
};

} // namespace game
