/*
 * Caches the hover result between mouse moves, so the test runs once per move while the cursor is
 * still set on every frame.
 */
#include "game/minigames/puzzles/HoverCursor.h"

#include "game/minigames/puzzles/PuzzleParts.h"

namespace game
{

void CHoverCursor::Update(const std::function<bool()>& overSomething)
{
    if (m_MouseMoved)
    {
        m_MouseMoved = false;
        m_Cursor = overSomething() ? parts::kHandCursor : kPointerCursor;
    }
    parts::SetCursor(m_Cursor);
}

void CHoverCursor::ShowPointer()
{
    parts::SetCursor(kPointerCursor);
}

} // namespace game
