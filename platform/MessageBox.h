#pragma once

#include <string>

namespace plat
{

// A modal box with an OK button. Without a display (headless runs, no video device) it never
// blocks: the caption and text go to standard error instead. A stop asked for while the box is up
// (SIGTERM, SIGINT) closes it, and is raised again once it has closed for whatever handled the signal
// before (the game's leave).
void ShowMessageBox(const std::string& caption, const std::string& text);

// True when a window can be shown: not the offscreen or dummy video driver and a display is reachable.
bool HasDisplay();

} // namespace plat
