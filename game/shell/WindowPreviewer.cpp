/*
 * Rebuilds the previewed window from the GUI files: the "GUI" and "GUITemplates" settings groups
 * are dropped and read again, the window whose id came from the command line is loaded from them
 * and shown as the popup in place of the previous one. Pressing F8 repeats the whole rebuild.
 */
#include "game/shell/WindowPreviewer.h"

#include "core/Application.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "game/shell/WindowPreviewerArgs.h"
#include "gui/Window.h"

namespace game
{

namespace
{

// The key code this window compares against for F8.
constexpr uint32_t kKeyF8 = 10019;

// The group of the settings root with that name is dropped, so that the file read next replaces it.
void RemoveGroup(mv::core::CSettingsGroup& root, const char* name)
{
    if (mv::core::SettingsGroupPtr group = root.FindChild(name))
        root.RemoveChild(group);
}

} // namespace

CWindowPreviewer::CWindowPreviewer() : CBaseWindow(mv::core::CFixedString(""))
{
    Reload();
}

void CWindowPreviewer::Reload()
{
    mv::core::CSettings& settings = mv::core::CApplication::GetInstance()->GetSettings();
    // Both groups are removed before loading, so the reloaded files replace the old settings
    // instead of adding to them; the templates are loaded before the windows.
    RemoveGroup(settings, "GUI");
    RemoveGroup(settings, "GUITemplates");
    settings.LoadXml("properties/guitemplates.xml");
    settings.LoadXml("properties/gui.xml");
    const std::string& id = GetPreviewerArgs().GetWidgetId();
    const mv::core::SettingsGroupPtr node =
        settings.GetChild("GUI")->GetChildByAttribute("window", "id", id.c_str(), true);
    if (!node)
    {
        // When the id is not found, the popup already shown stays on screen.
        mv::core::CLog::Instance().Write("gui", 2, "The previewer finds no window '%s'.", id.c_str());
        return;
    }
    boost::intrusive_ptr<mv::gui::CWindow> window(new mv::gui::CWindow());
    window->Load(*node, *settings.GetChild("GUITemplates"));
    window->UpdateLayout();
    // The old popup is closed before the new window is shown, so only one popup is open at a time.
    ClosePopup();
    ShowPopup(window);
    UpdateLayout();
}

bool CWindowPreviewer::OnKeyDown(uint32_t keyCode, uint32_t modifiers, uint32_t extra, bool pass)
{
    if (keyCode == kKeyF8)
    {
        Reload();
        return false;
    }
    return CBaseWindow::OnKeyDown(keyCode, modifiers, extra, pass);
}

} // namespace game
