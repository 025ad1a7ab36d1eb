#pragma once

#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/DelayedToggle.h"
#include "game/minigames/puzzles/FlagPattern.h"
#include "game/minigames/puzzles/HoverCursor.h"
#include "game/minigames/puzzles/NumberedObjects.h"

namespace game
{

// A small piano of five keys: a press plays the key's note and lights it for half a second, then
// the note is checked against a melody of five. A wrong note lights every key with a discord and a
// line of text and starts the melody over; the fifth right note solves the puzzle. A key pressed while
// a note is lit is played when it goes out; presses while a wrong note is told are let go.
class CPianoLoft : public CPuzzleMinigame
{
public:
    CPianoLoft();

    void Init() override;
    qe::CSceneObject* GetHintTarget(const char* item) override;

    int GetNotesPlayed() const { return m_NotesPlayed; }

    static constexpr int kKeys = 5;
    static constexpr int kLitMs = 501;
    static constexpr int kWrongText = 949;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnSolved() override;
    void UpdatePuzzle() override;
    bool IsBusy() const override { return m_State != kWaiting; }
    bool KeepsBusyPresses() const override { return m_State != kWrongLit; }
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint& point) override;

private:
    enum EState
    {
        kWaiting,
        kKeyLit,
        kWrongLit,
    };

    void SetAllKeys(bool lit);
    void TestLastNote();

    EState m_State = kWaiting;
    CHoverCursor m_Cursor;
    // The lit keys: hidden while unlit.
    CNumberedObjects m_Keys;
    int m_Played[kKeys] = {-1, -1, -1, -1, -1};
    int m_NotesPlayed = 0;
    CDelayedToggle m_Timer{kLitMs, true};
};

} // namespace game
