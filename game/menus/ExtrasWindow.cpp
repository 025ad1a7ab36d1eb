#include "game/menus/ExtrasWindow.h"

namespace game
{

CExtrasWindow::CExtrasWindow()
{
}

CExtrasWindow::~CExtrasWindow()
{
    ReleaseClips();
}

void CExtrasWindow::OnChildEvent(const char* eventName, mv::gui::CWidget* sender)
{
    (void)eventName;
    (void)sender;
}

bool CExtrasWindow::OnMouseMove(const mv::core::CPoint& point, uint32_t modifiers, bool pass)
{
    return mv::gui::CWindow::OnMouseMove(point, modifiers, pass);
}

bool CExtrasWindow::OnMouseDown(const mv::core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass)
{
    return mv::gui::CWindow::OnMouseDown(point, button, modifiers, pass);
}

void CExtrasWindow::Render(mv::graphics::CRenderer* renderer)
{
    mv::gui::CWindow::Render(renderer);
}

void CExtrasWindow::OnUpdate()
{
    mv::gui::CWindow::OnUpdate();
}

void CExtrasWindow::OnOpen()
{
    Layout();
}

void CExtrasWindow::Layout()
{
}

void CExtrasWindow::ReleaseClips()
{
}

} // namespace game
