#include "platform/UrlOpener.h"

#include "core/Log.h"

#include <SDL.h>

#include <cctype>

namespace plat
{

namespace
{

bool SdlOpenUrl(const std::string& url)
{
    if (SDL_OpenURL(url.c_str()) != 0)
    {
        mv::core::CLog::Instance().Write("platform", 3, "cannot open %s: %s", url.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

UrlOpenerFunction g_Opener = SdlOpenUrl;

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    size_t i = 0;
    for (; prefix[i]; ++i)
    {
        if (i >= text.size() ||
            std::tolower(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(prefix[i]))
            return false;
    }
    return true;
}

// C0 controls, DEL, and the C1 controls as UTF-8 (0xC2 0x80 to 0xC2 0x9F).
bool HasControlCharacter(const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F)
            return true;
        // 0xC2 followed by a byte whose top three bits are 100 (0x80 to 0x9F) is the UTF-8 form of
        // U+0080 to U+009F. A 0xC2 as the last byte has no follower and is not flagged.
        if (c == 0xC2 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80)
            return true;
    }
    return false;
}

} // namespace

void SetUrlOpener(UrlOpenerFunction opener)
{
    g_Opener = opener ? opener : SdlOpenUrl;
}

bool OpenUrl(const std::string& url)
{
    if (!IsWebLink(url))
    {
        mv::core::CLog::Instance().Write("platform", 2, "refused to open a link that is not a web link");
        return false;
    }
    return g_Opener(url);
}

bool IsWebLink(const std::string& url)
{
    const bool web = StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
    // The scheme check comes first, and the control-character scan decides only for web links.
    return web && !HasControlCharacter(url);
}

} // namespace plat
