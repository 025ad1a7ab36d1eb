#pragma once

#include <string>

namespace plat
{

// Opens a web link (UTF-8) in the user's browser. The call goes through a replaceable function so
// that tests can record the links instead of starting a browser; null puts SDL's opener back.
using UrlOpenerFunction = bool (*)(const std::string& url);

void SetUrlOpener(UrlOpenerFunction opener);
// Refuses (logged, false) anything but a web link; else true when the opener accepted it.
bool OpenUrl(const std::string& url);

// Only "http://" and "https://" links (in any case) without control characters may be handed to
// the browser: other schemes (file:, javascript:, custom handlers) would let a data file run or
// read things on the player's machine.
bool IsWebLink(const std::string& url);

} // namespace plat
