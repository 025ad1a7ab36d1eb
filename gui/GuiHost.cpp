/*
 * Supplies the base host answers and a pointer to an installed host. GetGuiHost falls back to a
 * function-static base host while none is installed, so callers always get a usable reference.
 */
#include "gui/GuiHost.h"

#include "core/FixedString.h"
#include "core/TimeSystem.h"
#include "gui/BaseWindow.h"
#include "sound/AudioManager.h"

namespace mv::gui
{

namespace
{

constexpr int32_t kDesignWidth = 1366;
constexpr int32_t kDesignHeight = 768;

CGuiHost*& InstalledHost()
{
    static CGuiHost* host = nullptr;
    return host;
}

} // namespace

boost::intrusive_ptr<CBaseWindow> CGuiHost::GetTopWindow()
{
    return nullptr;
}

core::CPoint CGuiHost::GetDesignSize()
{
    return core::CPoint(kDesignWidth, kDesignHeight);
}

uint32_t CGuiHost::GetGameTime()
{
    return core::CTimeSystem::Instance().GetTime();
}

void CGuiHost::PlaySound(const core::CFixedString& name)
{
    // An empty sound name returns before the audio manager is asked for anything.
    if (name.IsEmpty())
        return;
    sound::CAudioManager::Instance().PlaySound(name, -2.0f, -2.0f, -2, -2, -2.0f);
}

void SetGuiHost(CGuiHost* host)
{
    InstalledHost() = host;
}

CGuiHost& GetGuiHost()
{
    static CGuiHost fallback;
    // The installed pointer is read on every call, so SetGuiHost takes effect at once for all
    // later calls.
    return InstalledHost() != nullptr ? *InstalledHost() : fallback;
}

void PlayInterfaceSound(const core::CFixedString& name)
{
    GetGuiHost().PlaySound(name);
}

} // namespace mv::gui
