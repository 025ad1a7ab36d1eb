#pragma once

#include "gui/Window.h"

namespace game
{

// The in-game menu, opened by the game window's menu button over a paused game: resume, options,
// back to the main menu. Closing it resumes the sounds and lets the scenes run again.
class CGameOptionsWindow : public mv::gui::CWindow
{
public:
    CGameOptionsWindow();

    void OnChildEvent(const char* eventName, mv::gui::CWidget* sender) override;
    // Centred on the design space whatever the owner's position.
    void OnOpen() override;

private:
    // The game goes on: its menu sound stops, every paused sound resumes and the menu closes.
    void Resume();
};

} // namespace game
