/*
 * Answers the widget host's top-window and design-size queries by forwarding them to the
 * referenced application, which must outlive this host.
 */
#include "game/shell/GameGuiHost.h"

#include "core/Application.h"
#include "graphics/Renderer.h"
#include "gui/BaseWindow.h"

namespace game
{

boost::intrusive_ptr<mv::gui::CBaseWindow> CGameGuiHost::GetTopWindow()
{
    return m_Application.GetTopWindow();
}

mv::core::CPoint CGameGuiHost::GetDesignSize()
{
    return m_Application.GetRenderer().GetSourceSize();
}

} // namespace game
