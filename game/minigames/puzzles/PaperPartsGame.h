#pragma once

#include "core/PointF.h"
#include "game/minigames/PuzzleMinigame.h"

#include <array>

namespace game
{

// A torn letter: 19 scraps lie dimmed about the desk. A scrap picked up follows the mouse and the
// next press puts it down; put down near its own place it snaps there in full colour and is fixed.
// Solved when all are fixed. The inventory is frozen while the puzzle is open.
class CPaperPartsGame : public CPuzzleMinigame
{
public:
    CPaperPartsGame();

    void Init() override;
    void UpdateLayout() override;

    static constexpr int kScraps = 19;
    static constexpr int kHintText = 375;

    // Whether a scrap of `size` may be carried to `position` (clear of the frame and of the bottom
    // corners of a screen `height` high).
    static bool IsAllowed(const mv::core::CPointF& position, const mv::core::CPointF& size, int height);

    bool IsFixed(int scrap) const { return m_Fixed[scrap]; }
    // The scrap in hand, -1 none.
    int GetDragged() const;
    float GetSnapDistance() const { return m_SnapDistance; }
    float GetStackDepth(int scrap) const { return m_Depths[scrap]; }
    qe::CImageObject* GetScrap(int scrap) const { return m_Scraps[scrap]; }

protected:
    void UpdatePuzzle() override;
    // The text and hint buttons come before a put-down.
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint& point) override;
    bool IsInPlayArea(const mv::core::CPoint& scenePoint) const override;
    void OnLeavePlayArea(const mv::core::CPoint& lastInside) override;
    qe::CSceneObject* GetHintFallback() const override;
    // A skip fixes every scrap, so that the letter shows whole.
    void OnSolved() override;

private:
    bool OnButtonPress(const mv::core::CPoint& point);
    bool PickScrap(const mv::core::CPoint& point);
    void PutDownScrap();
    // Snaps the scrap onto its place in full colour; it stays there.
    void Fix(int scrap);
    void Restack(int scrap);

    std::array<bool, kScraps> m_Fixed{};
    std::array<float, kScraps> m_Depths{};
    std::array<qe::CImageObject*, kScraps> m_Scraps{};
    qe::CAreaObject* m_BackArea = nullptr;
    float m_SnapDistance = 10.0f;
};

} // namespace game
