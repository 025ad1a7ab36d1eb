#pragma once

#include <string>

namespace mv::gui
{

// The system clipboard's text for the edit keys. The output is emptied first; false when nothing
// could be read.
bool GetClipboardText(std::u16string& text);
// The text up to its first zero; false when it could not be placed.
bool SetClipboardText(const std::u16string& text);

} // namespace mv::gui
