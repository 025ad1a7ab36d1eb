#pragma once

#include "gui/BaseWindow.h"

namespace game
{

// A designer's tool window: shows the window named by the command line's widget id from the GUI
// file, and reads the GUI files again and rebuilds it whenever F8 is pressed.
class CWindowPreviewer : public mv::gui::CBaseWindow
{
public:
    CWindowPreviewer();

    // F8 rebuilds the window and lets the key go on; other keys go to the window.
    bool OnKeyDown(uint32_t keyCode, uint32_t modifiers, uint32_t extra, bool pass) override;
    void Reload();
};

} // namespace game
