#include "game/menus/MoreGamesDialog.h"

#include "game/menus/MoreGamesLinks.h"

namespace game
{

CMoreGamesDialog::CMoreGamesDialog(CMoreGamesLinks* links, const mv::graphics::CTexture* image)
    : m_Image(image), m_Links(links)
{
}

void CMoreGamesDialog::OnChildEvent(const char* eventName, mv::gui::CWidget* sender)
{
    (void)eventName;
    (void)sender;
}

bool CMoreGamesDialog::OnMouseDown(const mv::core::CPoint& point, uint32_t button, uint32_t modifiers,
                                   bool pass)
{
    return mv::gui::CWindow::OnMouseDown(point, button, modifiers, pass);
}

void CMoreGamesDialog::Render(mv::graphics::CRenderer* renderer)
{
    mv::gui::CWindow::Render(renderer);
}

void CMoreGamesDialog::Layout()
{
}

} // namespace game
