#pragma once

#include "gui/Window.h"

namespace mv::graphics
{
class CTexture;
}

namespace game
{

struct CMoreGamesLinks;

// The more-games picture as a popup of the main menu. A press on a link area tells the owner to
// open it; the close button tells the owner to drop the dialog. It holds neither the picture nor
// the links: the feed owns both and outlives the dialog.
class CMoreGamesDialog : public mv::gui::CWindow
{
public:
    CMoreGamesDialog(CMoreGamesLinks* links, const mv::graphics::CTexture* image);

    void OnChildEvent(const char* eventName, mv::gui::CWidget* sender) override;
    bool OnMouseDown(const mv::core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override;
    void Render(mv::graphics::CRenderer* renderer) override;

    // Centres the dialog on the design screen whatever its owners' offsets.
    void Layout();

private:
    // A window is not a widget, so the owner hears its events without a sender.
    void NotifyOwner(const char* eventName);

    mv::gui::CWidget* m_CloseButton = nullptr;
    const mv::graphics::CTexture* m_Image = nullptr;
    CMoreGamesLinks* m_Links = nullptr;
};

} // namespace game
