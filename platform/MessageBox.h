#pragma once

#include <string>

namespace plat
{

// A modal box with an OK button. Without a display (headless runs, no video device) it never
// blocks: the caption and text go to standard error instead.
void ShowMessageBox(const std::string& caption, const std::string& text);

// True when a window can be shown: not the offscreen or dummy video driver and a display is reachable.
bool HasDisplay();

} // namespace plat
