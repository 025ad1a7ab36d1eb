#include "game/menus/OptionsWindow.h"

namespace game
{

COptionsWindow::COptionsWindow()
{
}

void COptionsWindow::OnChildEvent(const char* eventName, mv::gui::CWidget* sender)
{
    (void)eventName;
    (void)sender;
}

void COptionsWindow::OnOpen()
{
    Layout();
    LoadValues();
}

void COptionsWindow::Layout()
{
}

void COptionsWindow::LoadValues()
{
}

void COptionsWindow::UpdateAspectBox()
{
}

} // namespace game
