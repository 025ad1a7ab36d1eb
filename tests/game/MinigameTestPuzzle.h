#pragma once

#include "game/minigames/PuzzleMinigame.h"
#include "quest/AreaObject.h"
#include "quest/ImageObject.h"
#include "quest/SceneObject.h"

#include <string>

namespace mvtest
{

// A small puzzle of the tests' own on the shared frame: the image "piece" is picked up by a press
// on the area "grab" and solves the puzzle when put down on the area "target". The piece is let go
// when the pointer leaves the area "board". It writes down what the base asks of it, and the test
// sets what it answers.
class CTestPuzzle : public game::CPuzzleMinigame
{
public:
    explicit CTestPuzzle(const SOptions& options) : CPuzzleMinigame(options) {}

    void Init() override
    {
        m_Calls += "init ";
        ReadCommonArguments();
        m_Piece = GetImage("piece");
        m_Shadow = TryGetImage("piece_shadow");
        m_Grab = GetArea("grab");
        m_Target = GetArea("target");
        m_Board = GetArea("board");
    }

    // The full or the plain frame with the full speed rule.
    static qe::CMinigameBase* CreateFull(const char*)
    {
        return new CTestPuzzle({.frame = kFullFrame, .speed = kFullSpeedRule});
    }
    static qe::CMinigameBase* CreatePlain(const char*)
    {
        return new CTestPuzzle({.frame = kPlainFrame, .speed = kFullSpeedRule});
    }
    // With the options the test put into s_Options.
    static qe::CMinigameBase* CreateWithOptions(const char*) { return new CTestPuzzle(s_Options); }
    static inline SOptions s_Options;

    // What the puzzle's own code may call.
    using CPuzzleMinigame::FindObject;
    using CPuzzleMinigame::FinishPuzzle;
    using CPuzzleMinigame::GetClip;
    using CPuzzleMinigame::GetFloatArgument;
    using CPuzzleMinigame::GetMouse;
    using CPuzzleMinigame::HintButton;
    using CPuzzleMinigame::TextButton;
    using CPuzzleMinigame::TryGetArea;
    using CPuzzleMinigame::TryGetClip;
    using CPuzzleMinigame::TryGetImage;

    std::string m_Calls;
    bool m_PieceFoundOnActivate = false;
    int m_Solves = 0;
    int m_Drops = 0;
    int m_OwnPresses = 0;
    bool m_Busy = false;
    bool m_HoverResult = true;
    bool m_RefuseDrops = false;
    qe::CSceneObject* m_Piece = nullptr;
    qe::CSceneObject* m_Shadow = nullptr;
    qe::CSceneObject* m_Grab = nullptr;
    qe::CSceneObject* m_Target = nullptr;
    qe::CSceneObject* m_Board = nullptr;

protected:
    void OnActivate() override
    {
        m_Calls += "activate ";
        m_PieceFoundOnActivate = m_Piece != nullptr;
    }
    void OnDeactivate() override { m_Calls += "deactivate "; }
    bool IsBusy() const override { return m_Busy; }

    bool OnPress(const mv::core::CPoint& point) override
    {
        ++m_OwnPresses;
        if (!m_Grab || !m_Grab->HitTest(ToScene(point)))
            return false;
        PickUp(m_Piece, point, 10.0f, m_Shadow);
        return true;
    }

    bool OnHover(const mv::core::CPoint&) override { return m_HoverResult; }

    bool DropPiece(const mv::core::CPoint& scenePoint) override
    {
        ++m_Drops;
        if (m_RefuseDrops)
            return false;
        m_Carried.PutDown();
        if (m_Target && m_Target->HitTest(scenePoint))
            FinishPuzzle();
        return true;
    }

    bool IsInPlayArea(const mv::core::CPoint& scenePoint) const override
    {
        return !m_Board || m_Board->HitTest(scenePoint);
    }

    qe::CSceneObject* GetHintFallback() const override { return m_Target; }

    void OnSolved() override { ++m_Solves; }
};

} // namespace mvtest
