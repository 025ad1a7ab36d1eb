#pragma once

#include "platform/Message.h"

#include <cstdint>
#include <vector>

union SDL_Event;

namespace plat
{

// What an event alone does not tell: where the window's client area lies on the screen (wheel
// messages carry screen points), the keyboard modifiers of the moment (SDL_Keymod bits) and the
// desktop mode reported with a display change.
struct STranslationContext
{
    SPoint clientOrigin;
    uint32_t keyModifiers = 0;
    uint32_t desktopWidth = 0;
    uint32_t desktopHeight = 0;
    uint32_t desktopBitsPerPixel = 32;
};

// Turns SDL events into the Windows messages the engine's host, application and input router
// expect. It calls nothing of SDL: its only state is what double clicks and the button flags of
// mouse messages need, so tests can feed it synthetic events.
class CEventTranslator
{
public:
    // Windows' default double-click time and its 4 x 4 pixel double-click rectangle.
    static constexpr uint32_t kDefaultDoubleClickMs = 500;
    static constexpr int kDoubleClickDistance = 2;

    explicit CEventTranslator(uint32_t doubleClickMs = kDefaultDoubleClickMs);

    // Appends the messages for one event (none for events the engine does not handle; several
    // WM_CHAR for a text of several UTF-16 units).
    void Translate(const SDL_Event& event, const STranslationContext& context, CWindow* window,
                   std::vector<SMessage>& out);

    // The Windows virtual key of an SDL key (keycode and scancode), 0 when it has none.
    static uint32_t VirtualKeyFromSdl(int32_t keycode, int scancode);

private:
    void TranslateMouseMotion(const SDL_Event& event, const STranslationContext& context, SMessage& message);
    bool TranslateMouseButton(const SDL_Event& event, const STranslationContext& context, SMessage& message);
    bool TranslateMouseWheel(const SDL_Event& event, const STranslationContext& context, SMessage& message);
    bool TranslateKey(const SDL_Event& event, SMessage& message);
    static bool IsAltReturnPress(const SDL_Event& event, const SMessage& keyMessage);
    bool TranslateWindowEvent(const SDL_Event& event, const STranslationContext& context, SMessage& message);
    void TranslateText(const SDL_Event& event, const SMessage& base, std::vector<SMessage>& out);
    bool IsDoubleClick(uint8_t button, uint32_t time, int x, int y) const;
    uint32_t MouseFlags(const STranslationContext& context) const;

    uint32_t m_DoubleClickMs;
    // The press that a second one may turn into a double click; button 0 means none.
    uint8_t m_LastPressButton = 0;
    uint32_t m_LastPressTime = 0;
    SPoint m_LastPressPoint;
    // Buttons held as seen from the button events, in MK_ bits.
    uint32_t m_HeldButtons = 0;
};

} // namespace plat
