#pragma once

#include "gui/Window.h"

namespace mv::gui
{
class CCheckboxWidget;
}

namespace game
{

// Asked before a new story: "easy" or "hard" (a pair that behaves as radio buttons), written into
// the current profile at once (1 easy, 2 hard; 0 again on cancel). "ok" asks the parent to start
// the game with "start_game"; the window stays until the game window takes over.
class CDifficultyWindow : public mv::gui::CWindow
{
public:
    static constexpr uint16_t kNotChosen = 0;
    static constexpr uint16_t kEasy = 1;
    static constexpr uint16_t kHard = 2;

    CDifficultyWindow();

    void OnChildEvent(const char* eventName, mv::gui::CWidget* sender) override;
    // Centred, 100 units above the middle of the design screen.
    void Layout();

private:
    void Choose(uint16_t difficulty);

    mv::gui::CCheckboxWidget* m_Hard = nullptr;
    mv::gui::CCheckboxWidget* m_Easy = nullptr;
};

} // namespace game
