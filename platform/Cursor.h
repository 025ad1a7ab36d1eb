#pragma once

#include "platform/Message.h"

#include <cstdint>

namespace plat
{

class CWindow;

// Shows the cursor, as the system cursor with a Windows cursor id: IDC_ARROW, IDC_HAND, IDC_IBEAM
// or IDC_WAIT; any other id gives the arrow. False when the system has no such cursor (headless):
// the cursor is shown all the same, with its previous shape.
bool SetSystemCursor(uint32_t cursorId);
void ShowCursor(bool show);
bool IsCursorShown();

// Confines the mouse to a rectangle in screen coordinates inside the window; null releases it.
bool ClipCursor(const CWindow& window, const SRect* screenRect);

} // namespace plat
