#pragma once

#include "game/minigames/PuzzleMinigame.h"

#include <array>

namespace qe
{
class CGroupObject;
}

namespace game
{

// A mail-sending machine: twelve push buttons in two rows of six and a crank handle. A click on a
// button presses or releases it; the handle sends. With exactly buttons 2, 7 and 11 pressed the send
// succeeds and the puzzle is solved when its clip ends; otherwise a failed send plays and the
// speech bubble comments. Until the story enables the machine the handle only turns idly.
class CMailerGame : public CPuzzleMinigame
{
public:
    CMailerGame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;

    static constexpr int kButtons = 12;
    static constexpr int kColumns = 6;

    bool IsPressed(int button) const { return m_Pressed[button] != 0; }
    bool IsSending() const { return m_Sending; }
    bool IsBlocked() const { return m_Blocked; }
    // The button under a scene point, or -1.
    int ButtonAt(float x, float y) const;

protected:
    void OnActivate() override;
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_Sending; }
    bool OnPress(const mv::core::CPoint& point) override;

private:
    qe::CImageObject* GroupChild(qe::CGroupObject* group, const char* prefix, int button) const;
    bool IsOnMachine(const mv::core::CPoint& scenePoint) const;
    void Send();
    void StartClip(qe::CClipObject* clip);
    qe::CClipObject* RunningClip() const;
    void EndSend();
    void Flip(int button);

    std::array<qe::CImageObject*, kButtons> m_Raised{};
    std::array<qe::CImageObject*, kButtons> m_Down{};
    std::array<int, kButtons> m_Pressed{};
    qe::CAreaObject* m_Handle = nullptr;
    qe::CAreaObject* m_IdleHandle = nullptr;
    qe::CClipObject* m_FailedSend = nullptr;
    qe::CClipObject* m_GoodSend = nullptr;
    qe::CClipObject* m_IdleTurn = nullptr;
    bool m_Started = false;
    float m_ColumnOrigin = 0.0f;
    float m_ColumnSpacing = 0.0f;
    float m_UpperY = 0.0f;
    float m_LowerY = 0.0f;
    float m_HitRadius = 30.0f;
    float m_ClipTime = 0.0f;
    float m_ClipDuration = 0.0f;
    bool m_Sending = false;
    bool m_Success = false;
    bool m_CommentAfter = false;
    bool m_Blocked = false;
};

} // namespace game
