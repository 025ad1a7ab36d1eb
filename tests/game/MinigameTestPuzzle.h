#pragma once

#include "game/minigames/PuzzleMinigame.h"
#include "quest/AreaObject.h"
#include "quest/ImageObject.h"
#include "quest/SceneObject.h"

namespace mvtest
{

// A small puzzle of the tests' own on the shared frame: the image "piece" is picked up by a press
// on the area "grab" and solves the puzzle when put down on the area "target". The piece is let go
// when the pointer leaves the area "board".
class CTestPuzzle : public game::CPuzzleMinigame
{
public:
    explicit CTestPuzzle(EFrame frame) : CPuzzleMinigame(frame, true) {}

    void Init() override
    {
        ReadCommonArguments();
        m_Piece = GetImage("piece");
        m_Grab = GetArea("grab");
        m_Target = GetArea("target");
        m_Board = GetArea("board");
    }

    static qe::CMinigameBase* CreateFull(const char*) { return new CTestPuzzle(kFullFrame); }
    static qe::CMinigameBase* CreatePlain(const char*) { return new CTestPuzzle(kPlainFrame); }

    int m_Solves = 0;
    int m_Drops = 0;
    qe::CSceneObject* m_Piece = nullptr;
    qe::CSceneObject* m_Grab = nullptr;
    qe::CSceneObject* m_Target = nullptr;
    qe::CSceneObject* m_Board = nullptr;

protected:
    bool OnPress(const mv::core::CPoint& point) override
    {
        if (!m_Grab || !m_Grab->HitTest(ToScene(point)))
            return false;
        PickUp(m_Piece, point, 10.0f);
        return true;
    }

    bool DropPiece(const mv::core::CPoint& scenePoint) override
    {
        ++m_Drops;
        m_Carried.PutDown();
        if (m_Target && m_Target->HitTest(scenePoint))
            FinishPuzzle();
        return true;
    }

    bool IsInPlayArea(const mv::core::CPoint& scenePoint) const override
    {
        return !m_Board || m_Board->HitTest(scenePoint);
    }

    void OnSolved() override { ++m_Solves; }
};

} // namespace mvtest
