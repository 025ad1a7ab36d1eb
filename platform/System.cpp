/*
 * Platform hooks for this system. Opening a document or link goes to SDL's desktop handler once an
 * empty or dash-led argument has been refused. The other hooks have nothing to do here and return
 * fixed answers.
 */
#include "platform/System.h"

#include "core/Log.h"

#include <SDL.h>

namespace plat
{

bool OpenDocument(const std::string& pathOrUrl)
{
    // xdg-open would read a leading dash as one of its options.
    if (pathOrUrl.empty() || pathOrUrl[0] == '-')
    {
        mv::core::CLog::Instance().Write("platform", 3, "refused to open \"%s\"", pathOrUrl.c_str());
        return false;
    }
    // A nonzero result means SDL could not hand the argument on; SDL's own error text goes to the
    // log with it.
    if (SDL_OpenURL(pathOrUrl.c_str()) != 0)
    {
        mv::core::CLog::Instance().Write("platform", 3, "cannot open %s: %s", pathOrUrl.c_str(),
                                         SDL_GetError());
        return false;
    }
    return true;
}

bool RequestTimerResolution(uint32_t)
{
    return true;
}

void SetProcessDpiAware() {}

bool RegisterSessionNotification(CWindow&)
{
    return false;
}

bool IsThumbnailSetterAvailable()
{
    return false;
}

} // namespace plat
