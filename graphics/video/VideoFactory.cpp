/*
 * Picks the Theora or WebM class from the file name, constructs it and opens it at once, then
 * reports a failed open through a message box and *ok while still returning the object. Both
 * factories share one shape: *ok is set true first, a template helper constructs and opens, and
 * the caller owns whatever comes back.
 */
#include "graphics/video/VideoFactory.h"

#include "core/MessageBox.h"
#include "graphics/video/TheoraOpaqueVideo.h"
#include "graphics/video/TheoraTranslucentVideo.h"
#include "graphics/video/WebMOpaqueVideo.h"
#include "graphics/video/WebMTranslucentVideo.h"

#include <cstring>

namespace mv::graphics
{

namespace
{

bool IsTheora(const char* name)
{
    // A null name counts as not Theora and goes to WebM; the test finds ".ogv" anywhere, so
    // "a.ogv.webm" is taken as Theora too.
    return name && std::strstr(name, ".ogv") != nullptr;
}

const char* Printable(const char* name)
{
    // Keeps a null name out of the %s formatting.
    return name ? name : "";
}

template <class T> T* OpenOpaque(const char* fileName, bool& opened)
{
    T* video = new T();
    opened = video->Open(fileName);
    return video;
}

template <class T> T* OpenTranslucent(const char* colorFileName, const char* alphaFileName, bool& opened)
{
    T* video = new T();
    opened = video->Open(colorFileName, alphaFileName);
    return video;
}

} // namespace

CVideo* CreateOpaqueVideo(const char* fileName, bool* ok)
{
    if (ok)
        *ok = true;
    const bool theora = IsTheora(fileName);
    bool opened = false;
    CVideo* video = theora ? static_cast<CVideo*>(OpenOpaque<CTheoraOpaqueVideo>(fileName, opened))
                           : static_cast<CVideo*>(OpenOpaque<CWebMOpaqueVideo>(fileName, opened));
    // The object is returned even after a failed open, so the caller must still delete it.
    if (!opened)
    {
        diag::ShowMessageBoxF("Error", theora ? "Can't load opaque Theora video: %s" : "Can't load opaque WebM video: %s",
                              Printable(fileName));
        if (ok)
            *ok = false;
    }
    return video;
}

CVideo* CreateTranslucentVideo(const char* colorFileName, const char* alphaFileName, bool* ok)
{
    if (ok)
        *ok = true;
    const bool theora = IsTheora(colorFileName);
    bool opened = false;
    CVideo* video =
        theora ? static_cast<CVideo*>(OpenTranslucent<CTheoraTranslucentVideo>(colorFileName, alphaFileName, opened))
               : static_cast<CVideo*>(OpenTranslucent<CWebMTranslucentVideo>(colorFileName, alphaFileName, opened));
    if (!opened)
    {
        diag::ShowMessageBoxF("Error",
                              theora ? "Can't load translucent Theora video: '%s' and '%s'"
                                     : "Can't load translucent WebM video: '%s' and '%s'",
                              Printable(colorFileName), Printable(alphaFileName));
        if (ok)
            *ok = false;
    }
    return video;
}

} // namespace mv::graphics
