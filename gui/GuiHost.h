#pragma once

#include "core/FixedString.h"
#include "core/Point.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace mv::gui
{

class CBaseWindow;

// What the widgets ask of the application: the window on top (the root or its innermost popup),
// the design size, the game time, and the interface sounds. The application installs a host that
// answers from its own state; the GUI may not reach up into it. The base answers stand in until
// then: no top window, the 1366 x 768 design size, the time system's clock and the audio manager.
class CGuiHost
{
public:
    virtual ~CGuiHost() = default;

    virtual boost::intrusive_ptr<CBaseWindow> GetTopWindow();
    virtual core::CPoint GetDesignSize();
    // Milliseconds of game time.
    virtual uint32_t GetGameTime();
    // Plays an interface sound with the definition's own values; an empty name plays nothing.
    virtual void PlaySound(const core::CFixedString& name);
};

// Not owned; null puts the base answers back.
void SetGuiHost(CGuiHost* host);
CGuiHost& GetGuiHost();

// Shortcut for the widgets' sounds.
void PlayInterfaceSound(const core::CFixedString& name);

} // namespace mv::gui
