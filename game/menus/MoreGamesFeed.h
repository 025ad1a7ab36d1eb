#pragma once

#include "game/menus/MoreGamesLinks.h"

#include <memory>
#include <string>

namespace mv::graphics
{
class CTexture;
}

namespace mv::gui
{
class CBaseWindow;
class CWidget;
} // namespace mv::gui

namespace game
{

// The offer of more games, read from "tqx.xml" in the working folder when the main menu is built:
// a picture whose areas are links that open in the web browser. Without a valid feed the menu's
// more-games button stays out of sight.
class CMoreGamesFeed
{
public:
    CMoreGamesFeed();
    ~CMoreGamesFeed();
    CMoreGamesFeed(const CMoreGamesFeed&) = delete;
    CMoreGamesFeed& operator=(const CMoreGamesFeed&) = delete;

    // Reads the feed for the owner window (the main menu); true when it was read whole.
    bool Load(mv::gui::CBaseWindow* owner);
    // Shows the dialog as the owner's popup.
    void OpenDialog();
    // Opens the link the dialog last hit, when it is a web link.
    void OpenSelectedLink();

    static const char* GetOpenLinkEvent();
    static const char* GetDestroyedEvent();

    bool IsLoaded() const { return m_Loaded; }
    const CMoreGamesLinks& GetLinks() const { return m_Links; }
    const std::u16string& GetLastOpenedLink() const { return m_LastOpenedLink; }
    const mv::graphics::CTexture* GetImage() const { return m_Image.get(); }

private:
    bool Parse(const std::string& bytes);
    bool LoadImage(const std::u16string& path);
    void DropImage();

    mv::gui::CBaseWindow* m_Owner = nullptr;
    mv::gui::CWidget* m_Button = nullptr;
    std::u16string m_ButtonTitle;
    std::u16string m_ImagePath;
    std::u16string m_DialogTitle;
    bool m_Loaded = false;
    std::u16string m_LastOpenedLink;
    std::unique_ptr<mv::graphics::CTexture> m_Image;
    CMoreGamesLinks m_Links;
};

} // namespace game
