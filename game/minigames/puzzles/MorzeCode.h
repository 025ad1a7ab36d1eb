#pragma once

#include "game/minigames/PuzzleMinigame.h"

#include <vector>

namespace qe
{
class CClipObject;
}

namespace game
{

// A telegraph key: a word (E N T R Y) keyed in Morse on a dot area and a dash area, one symbol a
// press. A right symbol lights its indicator ("dot1".."dash4") and a finished letter runs the clip
// "code" on to show it; a wrong one says text 1470, runs the clip through and starts the word again.
// Plain frame, silent. A symbol keyed holds the key for 400 ms: a press meanwhile is the next symbol,
// keyed when the 400 ms have run. A wrong symbol holds it for 1000 ms while the word starts again:
// presses then are let go, as the line said tells the player.
class MorzeCode : public CPuzzleMinigame
{
public:
    static constexpr int kLetters = 5;
    static constexpr int kPlaces = 4;
    static constexpr int kRightMs = 400;
    static constexpr int kWrongMs = 1000;
    static constexpr int kLetterMs = 200;

    MorzeCode();
    void Init() override;

    int GetLetter() const { return m_Letter; }
    int GetPlace() const { return m_Place; }

protected:
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_Pressed; }
    bool KeepsBusyPresses() const override { return !m_Wrong; }
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint&) override { return false; }
    void OnSolved() override;
    qe::CSceneObject* GetHintFallback() const override { return m_Areas.empty() ? nullptr : m_Areas[0]; }

private:
    void ShowRight();
    void ShowWrong();
    void HideIndicators();
    // The symbol (0 dot, 1 dash) of the code at a letter and place, -1 for none.
    static int CodeAt(int letter, int place);
    int SymbolAt(const mv::core::CPoint& point) const;

    qe::CClipObject* m_Clip = nullptr;
    std::vector<qe::CSceneObject*> m_Areas;
    std::vector<qe::CSceneObject*> m_Buttons;
    // Indicator place k of symbol s at [s][k].
    std::vector<qe::CSceneObject*> m_Indicators[2];
    int m_Letter = 0;
    int m_Place = 0;
    int m_Timer = 0;
    bool m_Pressed = false;
    bool m_Wrong = false;
    bool m_LetterComplete = false;
};

} // namespace game
