#pragma once

#include "core/PointF.h"
#include "game/minigames/PuzzleMinigame.h"

#include <array>
#include <vector>

namespace qe
{
class CImageObject;
}

namespace game
{

// A picture cut into 3 x 3 parts ("part_1".."part_9") lying scrambled in a 3 x 3 grid, and six
// buttons ("button_1".."button_6"): the first three shift a column, the others a row, by one cell
// toward its first cell, the leaving part sliding back in at the far end as its copy ("part_n_copy1").
// The copies' scene positions are the cells'; neighbouring cells of a column lie (67, 67) apart, of a
// row (-67, 67). Solved when every part lies in its own cell. Full frame with the speed achievement;
// every press on a button is reported as not handled.
class CYakorMinigame : public CPuzzleMinigame
{
public:
    static constexpr int kSide = 3;
    static constexpr int kCells = kSide * kSide;
    static constexpr int kButtons = 6;
    // Cell (a, b) is cell 3a + b; the arrangement gives the part shown in each cell, by the same numbers.
    using Arrangement = std::array<int, kCells>;

    CYakorMinigame();
    void Init() override;

    const Arrangement& GetArrangement() const { return m_Arrangement; }
    bool IsSliding() const { return m_Line >= 0; }
    int GetSlideDuration() const { return m_Duration; }

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_Line >= 0; }
    bool OnPress(const mv::core::CPoint& point) override;
    // Only the frame's buttons report a move as handled.
    bool OnHover(const mv::core::CPoint&) override { return false; }
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override;

private:
    // The cells of line 0..5: columns 0..2, then rows 0..2.
    static std::array<int, kSide> LineCells(int line);
    // The arrangement after the line's shift.
    static Arrangement Shifted(Arrangement arrangement, int line);
    static Arrangement Start();

    void RunSlide();
    void EndSlide();
    // Puts the line's button back and each copy, hidden, under its own part's cell.
    void StopSlide();
    void Layout() const;
    bool IsColumn() const { return m_Line < kSide; }
    int ButtonAt(const mv::core::CPoint& point) const;

    std::vector<qe::CImageObject*> m_Buttons;
    std::vector<qe::CImageObject*> m_Parts;
    std::vector<qe::CImageObject*> m_Copies;
    std::array<mv::core::CPointF, kCells> m_Cells{};
    Arrangement m_Arrangement;
    int m_Duration = 500;
    int m_Line = -1;
    int m_Wrapping = -1;
    int m_SlideTime = 0;
};

} // namespace game
