/*
 * Holds the application's settings root in a function-local static, and caches the debug_render
 * flag, cleared whenever a new root is handed in.
 */
#include "gui/ApplicationSettings.h"

#include "core/SettingsGroup.h"

namespace mv::gui
{

namespace
{

struct SApplicationSettings
{
    boost::shared_ptr<core::CSettingsGroup> root;
    bool debugRenderRead = false;
    bool debugRender = false;
};

SApplicationSettings& State()
{
    // Built on first use, so it exists before any caller at start-up reaches it.
    static SApplicationSettings state;
    return state;
}

} // namespace

void SetApplicationSettings(const boost::shared_ptr<core::CSettingsGroup>& root)
{
    State().root = root;
    // Makes the next IsDebugRenderEnabled read the flag from the new tree.
    State().debugRenderRead = false;
}

const core::CSettingsGroup& GetApplicationSettings()
{
    return State().root ? *State().root : *core::CSettingsGroup::GetEmptyGroup();
}

bool IsDebugRenderEnabled()
{
    SApplicationSettings& state = State();
    if (!state.debugRenderRead)
    {
        // Before a root is set this reads the shared empty group, and that answer stays until
        // SetApplicationSettings is called.
        state.debugRender = GetApplicationSettings().GetChild("settings", true)->GetBool("debug_render");
        state.debugRenderRead = true;
    }
    return state.debugRender;
}

} // namespace mv::gui
