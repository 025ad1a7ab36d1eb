#pragma once

namespace mv::gui
{
class CBaseWidget;
class CWidget;
} // namespace mv::gui

namespace game
{

// Builds a front-end window from its description: the "window" node of the settings group "GUI"
// whose "id" is `id`, loaded with the group "GUITemplates". False (logged) when the GUI file has
// no such window; the window is then left empty.
bool LoadMenuTemplate(mv::gui::CBaseWidget& window, const char* id);

// The direct child with that id, or null.
mv::gui::CWidget* FindMenuChild(const mv::gui::CBaseWidget& window, const char* id);

// Whether the widget is the child with that id (false for null).
bool IsMenuChild(const mv::gui::CWidget* widget, const char* id);

} // namespace game
