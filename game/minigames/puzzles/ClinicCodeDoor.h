#pragma once

#include "game/minigames/PuzzleMinigame.h"
#include "game/minigames/puzzles/FlagPattern.h"
#include "game/minigames/puzzles/HoverCursor.h"
#include "game/minigames/puzzles/NumberedObjects.h"

namespace game
{

// A door lock of ten digit keys: a press pushes a key in (hides it) or lets it out again, and the
// door opens when exactly the keys of the code are pushed in, whatever the order. The code's
// digits come from the block's "pass_" arguments.
class CClinicCodeDoor : public CPuzzleMinigame
{
public:
    CClinicCodeDoor();

    void Init() override;

    static constexpr int kKeys = 10;

protected:
    void UpdatePuzzle() override;
    bool OnPress(const mv::core::CPoint& point) override;
    bool OnHover(const mv::core::CPoint& point) override;
    qe::CSceneObject* GetHintFallback() const override { return m_Keys.Get(0); }

private:
    void ReadCode();

    CHoverCursor m_Cursor;
    CNumberedObjects m_Keys;
    CFlagPattern m_Code;
};

} // namespace game
