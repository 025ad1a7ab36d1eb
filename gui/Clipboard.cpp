/*
 * Passes the GUI's clipboard text calls straight to the platform layer and returns its results.
 */
#include "gui/Clipboard.h"

#include "platform/Clipboard.h"

namespace mv::gui
{

bool GetClipboardText(std::u16string& text)
{
    return plat::GetClipboardText(text);
}

bool SetClipboardText(const std::u16string& text)
{
    return plat::SetClipboardText(text);
}

} // namespace mv::gui
