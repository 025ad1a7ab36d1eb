#pragma once

#include <cstdint>

namespace mv::core
{
class CPoint;
}

namespace mv::gui
{

// The engine's cursor numbers (the game adds its own to the cursor manager).
constexpr int32_t CURSOR_ARROW = 100;
constexpr int32_t CURSOR_HAND = 101;
constexpr int32_t CURSOR_TEXT = 102;
constexpr int32_t CURSOR_WAIT = 103;

// What the GUI asks of the cursor manager. The cursor manager lives in the graphics layer and owns
// the rules; its installer puts an adapter here that only forwards. Without one, the mouse is never
// blocked and the rest does nothing.
class CCursorService
{
public:
    virtual ~CCursorService() = default;

    // While true the input router ignores mouse moves, buttons, double clicks and the wheel.
    virtual bool IsMouseInputBlocked() const = 0;
    // Stores the mouse position in design units; unless the cursor is locked or waiting, the cursor
    // goes back to the arrow, and the widget under the mouse sets its own during the move.
    virtual void SetMousePosition(const core::CPoint& designPoint) = 0;
    // The cursor wanted now, by number; a number the manager does not know leaves the cursor shown
    // as it was.
    virtual void SetCursor(int32_t cursorId) = 0;
    // Applies the cursor wanted now.
    virtual void Update() = 0;
};

// Not owned; null removes it.
void SetCursorService(CCursorService* service);
CCursorService* GetCursorService();

} // namespace mv::gui
