#include "game/menus/CreditsWindow.h"

#include "anim/Clip.h"

namespace game
{

CCreditsWindow::CCreditsWindow()
{
}

CCreditsWindow::~CCreditsWindow() = default;

void CCreditsWindow::OnChildEvent(const char* eventName, mv::gui::CWidget* sender)
{
    (void)eventName;
    (void)sender;
}

void CCreditsWindow::Render(mv::graphics::CRenderer* renderer)
{
    mv::gui::CWindow::Render(renderer);
}

void CCreditsWindow::OnUpdate()
{
    mv::gui::CWindow::OnUpdate();
}

void CCreditsWindow::OnOpen()
{
    Layout();
}

void CCreditsWindow::Layout()
{
}

} // namespace game
