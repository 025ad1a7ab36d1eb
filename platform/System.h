#pragma once

#include <cstdint>
#include <string>

namespace plat
{

class CWindow;

// Opens a document or a link (UTF-8) with the desktop's handler for it.
bool OpenDocument(const std::string& pathOrUrl);

// The system timers already tick finer than a millisecond here; nothing to request. True.
bool RequestTimerResolution(uint32_t milliseconds);

// SDL windows are not scaled by the system; nothing to declare.
void SetProcessDpiAware();

// No workstation-lock notifications exist here: false, and no lock messages ever arrive.
bool RegisterSessionNotification(CWindow& window);

// No taskbar thumbnails exist here: the setter is unavailable.
bool IsThumbnailSetterAvailable();

} // namespace plat
