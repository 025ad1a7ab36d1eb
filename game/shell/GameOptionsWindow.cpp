/*
 * Builds the in-game menu window from the "game_menu_window" layout, centres it when it opens, and
 * answers its three buttons. Resume and leaving for the main menu both unpause the sounds and
 * release the current game window's menu and frozen scenes before the window flags itself closed.
 */
#include "game/shell/GameOptionsWindow.h"

#include "core/Settings.h"
#include "game/menus/OptionsWindow.h"
#include "game/shell/GameWindow.h"
#include "gui/ApplicationSettings.h"
#include "gui/GuiHost.h"
#include "gui/Widget.h"
#include "sound/AudioManager.h"

#include <cctype>

namespace game
{

namespace
{

constexpr uint32_t kClosed = 8;

// Compares case-insensitively and demands equal length: "Pressed" matches "pressed", while "press"
// fails because its end meets the 'e' of the wanted name.
bool IsName(const char* name, const char* wanted)
{
    for (; *name && *wanted; ++name, ++wanted)
    {
        if (std::tolower(static_cast<unsigned char>(*name)) !=
            std::tolower(static_cast<unsigned char>(*wanted)))
            return false;
    }
    return *name == *wanted;
}

} // namespace

CGameOptionsWindow::CGameOptionsWindow()
{
    const mv::core::CSettingsGroup& settings = mv::gui::GetApplicationSettings();
    Load(*settings.GetChild("GUI")->GetChildByAttribute("window", "id", "game_menu_window", true),
         *settings.GetChild("GUITemplates"));
    UpdateLayout();
}

void CGameOptionsWindow::OnOpen()
{
    const mv::core::CPoint design = mv::gui::GetGuiHost().GetDesignSize();
    const mv::core::CPointF owner = GetOwner() ? GetOwner()->GetAbsolutePosition(true) : mv::core::CPointF();
    const mv::core::CPointF size = GetSize();
    // The position is relative to the owner, hence the subtraction: with a design of 1366 wide, a
    // window 400 wide and the owner at x 100, x = (1366 - 400) / 2 - 100 = 383.
    SetPosition((float(design.x) - size.x) / 2.0f - owner.x, (float(design.y) - size.y) / 2.0f - owner.y);
    CWindow::OnOpen();
}

void CGameOptionsWindow::OnChildEvent(const char* eventName, mv::gui::CWidget* sender)
{
    if (!eventName || !sender || !IsName(eventName, "pressed"))
        return;
    const mv::core::CAtom& id = sender->GetId();
    if (id == "resume_btn")
        Resume();
    else if (id == "options_btn")
        ShowPopup(new COptionsWindow());
    else if (id == "main_menu_btn")
    {
        // Resuming first unpauses the sounds and the scenes before the game window leaves for the
        // main menu.
        Resume();
        if (CGameWindow* window = CGameWindow::GetCurrent())
            window->ReturnToMainMenu();
    }
}

void CGameOptionsWindow::Resume()
{
    mv::sound::CAudioManager& audio = mv::sound::CAudioManager::Instance();
    audio.StopSoundsOfType(mv::core::CFixedString("main_menu_options"), 0.0f);
    audio.PauseAll(false);
    if (CGameWindow* window = CGameWindow::GetCurrent())
    {
        window->SetMenuOpen(false);
        window->SetScenesFrozen(false);
    }
    AddFlags(kClosed);
}

} // namespace game
