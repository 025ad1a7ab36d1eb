/*
 * Default host hooks, where a notification is ignored and every query answers true, and static
 * forwarders through which a derived platform class drives the application's tick, frame, focus
 * and minimized state.
 */
#include "core/SystemIntegration.h"

#include "core/Application.h"

namespace mv::core
{

void CSystemIntegration::NotifyHost(uint32_t, bool) {}

bool CSystemIntegration::QueryHost(uint32_t)
{
    return true;
}

void CSystemIntegration::TickApplication(CApplication& application)
{
    application.Tick();
}

void CSystemIntegration::RenderApplicationFrame(CApplication& application)
{
    application.RenderFrame();
}

void CSystemIntegration::SetApplicationFocused(CApplication& application, bool focused)
{
    application.SetFocused(focused);
}

void CSystemIntegration::SetApplicationMinimized(CApplication& application, bool minimized)
{
    application.SetMinimized(minimized);
}

} // namespace mv::core
