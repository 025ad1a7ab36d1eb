#pragma once

#include <string>

namespace plat
{
class CWindow;
}

namespace mv::core
{

// Gives the main window a taskbar thumbnail made from the program's icon while in full screen,
// where the desktop offers such thumbnails. None of our desktops does: the setter reports itself
// unavailable and then does nothing.
class CIconBmpSetter
{
public:
    CIconBmpSetter();

    bool IsAvailable() const { return m_Available; }
    void Attach(plat::CWindow* window, const std::u16string& iconName);
    // Full screen shows the thumbnail in place of the window's own picture.
    void SetIconic(bool on);
    void OnSendIconicThumbnail(unsigned maxWidth, unsigned maxHeight);

private:
    bool m_Available;
    plat::CWindow* m_Window = nullptr;
    std::u16string m_IconName;
};

} // namespace mv::core
