/*
 * Helpers that fill a menu window from the application's GUI settings and then find or recognise
 * its children by id. Each text id is turned into an atom before it is compared with a widget's
 * id.
 */
#include "game/menus/MenuTemplate.h"

#include "core/Log.h"
#include "core/SettingsGroup.h"
#include "gui/ApplicationSettings.h"
#include "gui/Widget.h"

namespace game
{

namespace
{

mv::core::CAtom Atom(const char* text)
{
    return mv::core::CAtom(mv::core::CFixedString(text));
}

} // namespace

bool LoadMenuTemplate(mv::gui::CBaseWidget& window, const char* id)
{
    const mv::core::CSettingsGroup& settings = mv::gui::GetApplicationSettings();
    mv::core::SettingsGroupPtr node = settings.GetChild("GUI")->FindChildByAttribute("window", "id", id);
    if (!node)
    {
        // Written at level 3 on the "game" channel. The caller is left to decide what a window
        // with no content means.
        mv::core::CLog::Instance().Write("game", 3, "GUI window '%s' not found.", id);
        return false;
    }
    window.Load(*node, *settings.GetChild("GUITemplates"));
    return true;
}

mv::gui::CWidget* FindMenuChild(const mv::gui::CBaseWidget& window, const char* id)
{
    // The false argument limits the search to direct children. The dialog's close-button lookup
    // passes true instead.
    return window.FindChild(Atom(id), false).get();
}

bool IsMenuChild(const mv::gui::CWidget* widget, const char* id)
{
    return widget && widget->GetId() == Atom(id);
}

} // namespace game
