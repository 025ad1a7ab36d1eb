#pragma once

#include <cstdint>

namespace mv::core
{
class CPoint;
}

namespace mv::gui
{

// Standard cursor shapes.
constexpr uint32_t CURSOR_ARROW = 100;
constexpr uint32_t CURSOR_HAND = 101;
constexpr uint32_t CURSOR_TEXT = 102;
constexpr uint32_t CURSOR_WAIT = 103;

// What the GUI asks of the cursor manager. The cursor manager lives in the graphics layer; the
// application installs it here. Without one, the mouse is never blocked and the rest does nothing.
class CCursorService
{
public:
    virtual ~CCursorService() = default;

    // While true the input router ignores every mouse message and pointer event.
    virtual bool IsMouseInputBlocked() const = 0;
    // Stores the mouse position in design units and resets the shape to the arrow (unless locked or
    // waiting).
    virtual void SetMousePosition(const core::CPoint& designPoint) = 0;
    // The shape for this frame.
    virtual void SetCursor(uint32_t cursorId) = 0;
    // Applies the shape chosen during the frame.
    virtual void Update() = 0;
};

// Not owned; null removes it.
void SetCursorService(CCursorService* service);
CCursorService* GetCursorService();

} // namespace mv::gui
