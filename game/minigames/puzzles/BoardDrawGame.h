#pragma once

#include "core/Point.h"
#include "core/PointF.h"
#include "game/minigames/PuzzleMinigame.h"

#include <array>
#include <vector>

namespace qe
{
class CAreaObject;
class CClipObject;
class CImageObject;
} // namespace qe

namespace game
{

// A blackboard with seven chalk points. A press on a point selects it (it swells), a press on a
// second point draws the chalk line between them (it fades in while the first point shrinks back),
// and the sponge wipes the board. Solved when the lines drawn are exactly the five of the figure.
// Every one of the 21 lines is in the scene from the start, invisible; drawing shows it.
class CBoardDrawGame : public CPuzzleMinigame
{
public:
    static constexpr int kPointCount = 7;
    static constexpr int kLineCount = kPointCount * (kPointCount - 1) / 2;

    enum EState
    {
        kIdle,
        // A point swelling as it is selected.
        kSelecting,
        kSelected,
        // A line fading in.
        kDrawing,
        // The sponge at work.
        kWiping,
    };

    CBoardDrawGame();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;

    // The line between points i < j (from 0), numbered row by row: (0, 1) ... (0, 6), (1, 2) ...
    static int LineIndex(int i, int j);
    // The angle that turns an upright line image onto the segment from p to q.
    static float LineAngle(const mv::core::CPointF& p, const mv::core::CPointF& q);

    EState GetState() const { return m_State; }
    int GetSelected() const { return m_Selected; }
    bool IsLinked(int i, int j) const { return m_Links[size_t(i)][size_t(j)]; }
    float GetStrokeLength() const { return m_StrokeLength; }

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override;
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    // A skip leaves the board as a player's solve does: the figure drawn, no other line.
    void OnSolved() override;

private:
    struct SPoint
    {
        qe::CImageObject* image = nullptr;
        mv::core::CPoint position;
        mv::core::CPointF size;
    };

    void LayOutLine(int i, int j, int number);
    // The point within reach of a scene point, -1 when none.
    int PointAt(const mv::core::CPoint& scenePoint) const;
    // The point still lacks a line to some other point.
    bool HasFreeLink(int point) const;
    bool CanDraw(int from, int to) const;
    bool AnyLineVisible() const;
    void StartWipe();
    void Select(int point);
    void Draw(int point);
    void UpdateAnimation(float ms);
    void UpdateWipe();
    void UpdateSelecting();
    void UpdateDrawing();
    void TestFigure();
    void UpdateCursor() const;
    // The point drawn at `grow` times its swell over its own size.
    void SizePoint(int point, float grow) const;
    void SetLineAlpha(int line, int alpha) const;
    int GetLineAlpha(int line) const;

    EState m_State = kIdle;
    float m_PointRadius = 10.0f;
    float m_Swell = 3.0f;
    float m_StrokeLength = 0.0f;
    float m_WipeLength = 0.0f;
    float m_Timer = 0.0f;
    int m_Selected = -1;
    // The other end of the line being drawn; during a wipe, the point that was selected.
    int m_Second = -1;
    qe::CClipObject* m_Sponge = nullptr;
    qe::CAreaObject* m_ClearArea = nullptr;
    qe::CAreaObject* m_BackArea = nullptr;
    qe::CAreaObject* m_FakeArea = nullptr;
    std::vector<SPoint> m_Points;
    std::vector<qe::CImageObject*> m_Lines;
    std::vector<int> m_WipedLines;
    std::array<std::array<bool, kPointCount>, kPointCount> m_Links{};
};

} // namespace game
