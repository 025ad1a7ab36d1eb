#pragma once

#include <boost/shared_ptr.hpp>

namespace mv::core
{
class CSettingsGroup;
}

namespace mv::gui
{

// The application's settings tree as the widgets read it (its group "settings"). The application
// hands its root in at start-up; the GUI may not reach up into the application for it.
void SetApplicationSettings(const boost::shared_ptr<core::CSettingsGroup>& root);
// The root, or the shared empty group before one was given.
const core::CSettingsGroup& GetApplicationSettings();

// The bool "debug_render" of the group "settings": read once and kept until the tree is replaced.
bool IsDebugRenderEnabled();

} // namespace mv::gui
