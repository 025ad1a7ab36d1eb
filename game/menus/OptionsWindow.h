#pragma once

#include "gui/Window.h"

#include <cstdint>

namespace mv::gui
{
class CCheckboxWidget;
class CSliderWidget;
} // namespace mv::gui

namespace game
{

class CProfileManager;

// The options popup: music and sound volumes, full screen, custom cursors and the aspect switch.
// Every change takes effect at once through the profile manager so the player hears and sees it
// while the window is open; OK writes the files, Cancel puts back what the window found on opening.
class COptionsWindow : public mv::gui::CWindow
{
public:
    COptionsWindow();

    void OnChildEvent(const char* eventName, mv::gui::CWidget* sender) override;
    void OnOpen() override;

    // Centres the window on the design screen.
    void Layout();
    // Remembers the current values and shows them.
    void LoadValues();
    // The aspect switch is only a choice in full screen on a screen that is not 16:9 (or lower
    // than the design height); everywhere else the aspect is kept and the box is greyed.
    void UpdateAspectBox();

    // Whether the aspect switch is the player's choice at this screen mode and output size.
    static bool IsAspectChoice(uint32_t screenMode, uint32_t width, uint32_t height);

private:
    // With `showSaved`, a usable box is also checked to the value found on opening.
    void ApplyAspectRule(bool showSaved);
    // The volume a slider's change stands for, after the end-step rule.
    static uint16_t StepSlider(mv::gui::CSliderWidget& slider, uint16_t current);
    void OnButton(const mv::gui::CWidget& sender, CProfileManager& profiles);
    void OnSlider(mv::gui::CWidget* sender, CProfileManager& profiles);
    void OnCheckBox(mv::gui::CWidget* sender, CProfileManager& profiles);

    mv::gui::CSliderWidget* m_MusicSlider = nullptr;
    mv::gui::CSliderWidget* m_SoundSlider = nullptr;
    mv::gui::CCheckboxWidget* m_FullScreenBox = nullptr;
    mv::gui::CCheckboxWidget* m_CursorBox = nullptr;
    mv::gui::CCheckboxWidget* m_AspectBox = nullptr;
    bool m_SavedFullScreen = false;
    uint16_t m_SavedSoundVolume = 0;
    uint16_t m_SavedMusicVolume = 0;
    bool m_SavedCustomCursors = false;
    bool m_SavedPreserveAspect = false;
};

} // namespace game
