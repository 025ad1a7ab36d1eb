#pragma once

#include "gui/GuiHost.h"

namespace mv::core
{
class CApplication;
}

namespace game
{

// Answers the widgets' questions from the running application: its top window, its design size,
// the time system's game time and the audio manager.
class CGameGuiHost : public mv::gui::CGuiHost
{
public:
    explicit CGameGuiHost(mv::core::CApplication& application) : m_Application(application) {}

    boost::intrusive_ptr<mv::gui::CBaseWindow> GetTopWindow() override;
    mv::core::CPoint GetDesignSize() override;

private:
    mv::core::CApplication& m_Application;
};

} // namespace game
