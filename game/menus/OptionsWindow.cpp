/*
 * Runs the options popup. Its widgets are found by id in a layout loaded from the application
 * settings. Values are read from the profile manager when the window opens, and each widget event
 * writes straight back to it. The values read on opening stay in the m_Saved fields, which Cancel
 * writes back. The aspect box follows a rule on screen mode and output size, applied on opening
 * and on every full-screen toggle.
 */
#include "game/menus/OptionsWindow.h"

#include "core/Application.h"
#include "core/Settings.h"
#include "game/minigames/DesignSize.h"
#include "game/shell/ProfileManager.h"
#include "graphics/Renderer.h"
#include "gui/ApplicationSettings.h"
#include "gui/CheckboxWidget.h"
#include "gui/SliderWidget.h"
#include "sound/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace game
{

namespace
{

constexpr uint32_t kFullScreen = 1;
constexpr uint32_t kWindowed = 0;
// 16:9 as a float; aspects within kAspectTolerance of it count as wide.
constexpr float kWideAspect = 1.7777778f;
constexpr float kAspectTolerance = 0.01f;
constexpr int kDesignHeight = 768;
constexpr int kVolumeStep = 10;
constexpr int kMaxVolume = 100;
constexpr float kPercent = 0.01f;
const mv::core::CColor kUsableColor(0xFFFFFFFF);
const mv::core::CColor kGreyedColor(0xFF808080);

template <class T> T* FindTyped(const mv::gui::CBaseWidget& window, const char* id)
{
    // Null when no child has the id or the child is of another type; every use of the found
    // widgets checks for null first.
    return dynamic_cast<T*>(window.FindChild(mv::core::CAtom(mv::core::CFixedString(id)), true).get());
}

CProfileManager* Profiles()
{
    return CProfileManager::Instance();
}

// The screen size of the current mode.
void GetOutputSize(uint32_t& width, uint32_t& height)
{
    // Without an application the size falls back to the full 1366 x 768 design screen.
    width = 1366;
    height = 768;
    if (mv::core::CApplication* application = mv::core::CApplication::GetInstance())
    {
        width = application->GetRenderer().GetWidth();
        height = application->GetRenderer().GetHeight();
    }
}

// The stored volume is the slider's float taken as whole percent, dropping the fraction.
uint16_t ToVolume(float value)
{
    // For example 0.567 gives 56.7, cut to 56; results stay within 0 to 100.
    return static_cast<uint16_t>(std::clamp(std::trunc(value * 100.0f), 0.0f, float(kMaxVolume)));
}

} // namespace

COptionsWindow::COptionsWindow()
{
    const mv::core::CSettingsGroup& settings = mv::gui::GetApplicationSettings();
    // The layout is the "options_window" element of the GUI settings, built with the shared
    // templates.
    Load(*settings.GetChild("GUI")->GetChildByAttribute("window", "id", "options_window", true),
         *settings.GetChild("GUITemplates"));
    m_MusicSlider = FindTyped<mv::gui::CSliderWidget>(*this, "music_volume_slider");
    m_SoundSlider = FindTyped<mv::gui::CSliderWidget>(*this, "sound_volume_slider");
    m_FullScreenBox = FindTyped<mv::gui::CCheckboxWidget>(*this, "full_screen_checkbox");
    m_CursorBox = FindTyped<mv::gui::CCheckboxWidget>(*this, "custom_cursor_checkbox");
    m_AspectBox = FindTyped<mv::gui::CCheckboxWidget>(*this, "preserve_aspect_ratio_checkbox");
    // The aspect rule is applied once here, before any values are loaded.
    UpdateAspectBox();
    UpdateLayout();
}

bool COptionsWindow::IsAspectChoice(uint32_t screenMode, uint32_t width, uint32_t height)
{
    // In full screen, 1920 x 1080 is 16:9 and no choice; 1280 x 1024 (aspect 1.25) is a choice;
    // 800 x 600, below the design height, is a choice; 1024 x 768 is excluded outright. Windowed
    // is never a choice.
    if (screenMode != kFullScreen || width == 0 || height == 0)
        return false;
    if (static_cast<int>(height) < kDesignHeight)
        return true;
    const bool exactlyDesignMinimum = width == 1024 && height == 768;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    return !exactlyDesignMinimum && std::fabs(aspect - kWideAspect) >= kAspectTolerance;
}

void COptionsWindow::UpdateAspectBox()
{
    ApplyAspectRule(false);
}

// Where the player has no choice, the aspect is kept and the box says so, greyed.
void COptionsWindow::ApplyAspectRule(bool showSaved)
{
    CProfileManager* profiles = Profiles();
    uint32_t width = 0;
    uint32_t height = 0;
    GetOutputSize(width, height);
    // With no profile manager the mode counts as windowed, so the box is forced and greyed.
    const uint32_t mode = profiles ? profiles->GetScreenMode() : kWindowed;
    if (IsAspectChoice(mode, width, height))
    {
        if (!m_AspectBox)
            return;
        m_AspectBox->RemoveFlags(mv::gui::WIDGET_DISABLED);
        m_AspectBox->SetColor(kUsableColor);
        // Only LoadValues asks for the saved value; a full-screen toggle leaves the box's check as
        // it is.
        if (showSaved)
            m_AspectBox->SetChecked(m_SavedPreserveAspect, true);
        return;
    }
    // Forcing also overwrites the value kept for Cancel, so Cancel then restores preserved aspect.
    m_SavedPreserveAspect = true;
    if (profiles)
        profiles->SetPreserveAspectRatio(true, false);
    if (!m_AspectBox)
        return;
    m_AspectBox->SetChecked(true, true);
    m_AspectBox->SetFlags(mv::gui::WIDGET_DISABLED);
    m_AspectBox->SetColor(kGreyedColor);
}

// Centred on the design screen, whatever the owner's offset.
void COptionsWindow::Layout()
{
    const mv::core::CPoint design = GetDesignSize();
    const mv::core::CPointF size = GetSize();
    const mv::core::CPointF owner = GetOwner() ? GetOwner()->GetAbsolutePosition(true) : mv::core::CPointF();
    // The owner's absolute position is subtracted because the position is relative to it: a 600 x
    // 400 window on a 1366 x 768 design under an owner at (0, 0) lands at (383, 184).
    SetPosition((float(design.x) - size.x) / 2.0f - owner.x, (float(design.y) - size.y) / 2.0f - owner.y);
}

void COptionsWindow::LoadValues()
{
    CProfileManager* profiles = Profiles();
    // Without a profile manager the saved fields keep their previous values, and the widgets show
    // those.
    if (profiles)
    {
        m_SavedFullScreen = profiles->GetScreenMode() == kFullScreen;
        m_SavedCustomCursors = profiles->GetCustomCursors();
        m_SavedPreserveAspect = profiles->GetPreserveAspectRatio();
        m_SavedSoundVolume = profiles->GetSoundVolume();
        m_SavedMusicVolume = profiles->GetMusicVolume();
    }
    if (m_FullScreenBox)
        m_FullScreenBox->SetChecked(m_SavedFullScreen, false);
    if (m_CursorBox)
        m_CursorBox->SetChecked(m_SavedCustomCursors, false);
    // Applied after the full-screen box is set, so a usable aspect box is checked to the saved
    // value.
    ApplyAspectRule(true);
    if (m_SoundSlider)
        m_SoundSlider->SetValue(m_SavedSoundVolume / 100.0f, false);
    if (m_MusicSlider)
        m_MusicSlider->SetValue(m_SavedMusicVolume / 100.0f, false);
}

// The window's own opening sound and effect are not wanted for this popup.
void COptionsWindow::OnOpen()
{
    Layout();
    LoadValues();
}

// A slider pushed to either end moves the volume by one step instead of jumping to the end, so the
// player can reach every value with a few clicks on the track's ends.
uint16_t COptionsWindow::StepSlider(mv::gui::CSliderWidget& slider, uint16_t current)
{
    const float value = slider.GetValue();
    // Exact ends only: current 35 with the slider at 0 becomes 25, at 1 becomes 45. The
    // subtraction is done in int, so 5 at the left end goes to 0, not below.
    if (value == 0.0f)
        slider.SetValue(static_cast<float>(std::max(0, current - kVolumeStep)) * kPercent, false);
    else if (value == 1.0f)
        slider.SetValue(static_cast<float>(std::min(kMaxVolume, current + kVolumeStep)) * kPercent, false);
    return ToVolume(slider.GetValue());
}

void COptionsWindow::OnChildEvent(const char* eventName, mv::gui::CWidget* sender)
{
    CProfileManager* profiles = Profiles();
    // Without a profile manager every event is dropped; names must match exactly, case included.
    if (!eventName || !sender || !profiles)
        return;
    const std::string_view event(eventName);
    if (event == "pressed")
        OnButton(*sender, *profiles);
    else if (event == "value_changed")
        OnSlider(sender, *profiles);
    else if (event == "check_changed")
        OnCheckBox(sender, *profiles);
}

void COptionsWindow::OnButton(const mv::gui::CWidget& sender, CProfileManager& profiles)
{
    if (sender.GetId() == "cancel_button")
    {
        // Cancel writes back each value read on opening, undoing the live changes, and closes
        // without saving.
        profiles.SetScreenMode(m_SavedFullScreen ? kFullScreen : kWindowed);
        profiles.SetCustomCursors(m_SavedCustomCursors);
        profiles.SetPreserveAspectRatio(m_SavedPreserveAspect, false);
        profiles.SetSoundVolume(m_SavedSoundVolume);
        profiles.SetMusicVolume(m_SavedMusicVolume);
        AddFlags(mv::gui::WIDGET_CLOSED);
    }
    else if (sender.GetId() == "ok_button")
    {
        profiles.Save();
        AddFlags(mv::gui::WIDGET_CLOSED);
    }
}

void COptionsWindow::OnSlider(mv::gui::CWidget* sender, CProfileManager& profiles)
{
    if (m_MusicSlider && sender == m_MusicSlider)
        profiles.SetMusicVolume(StepSlider(*m_MusicSlider, profiles.GetMusicVolume()));
    else if (m_SoundSlider && sender == m_SoundSlider)
    {
        profiles.SetSoundVolume(StepSlider(*m_SoundSlider, profiles.GetSoundVolume()));
        // The player hears the new sound volume at once.
        mv::sound::CAudioManager::Instance().PlaySound(mv::core::CFixedString("gui_gui_click"));
    }
}

void COptionsWindow::OnCheckBox(mv::gui::CWidget* sender, CProfileManager& profiles)
{
    if (m_FullScreenBox && sender == m_FullScreenBox)
    {
        profiles.SetScreenMode(m_FullScreenBox->IsChecked() ? kFullScreen : kWindowed);
        // The aspect choice depends on the screen mode, so the rule is re-applied after every
        // full-screen toggle.
        UpdateAspectBox();
    }
    else if (m_CursorBox && sender == m_CursorBox)
        profiles.SetCustomCursors(m_CursorBox->IsChecked());
    else if (m_AspectBox && sender == m_AspectBox)
        profiles.SetPreserveAspectRatio(m_AspectBox->IsChecked(), false);
}

} // namespace game
