/*
 * Translates SDL events into Windows-style messages without calling SDL. Translate seeds one
 * SMessage with the window and the event's timestamp, then hands it to a helper chosen by event
 * type. Each helper fills in the message number and parameters and says whether anything came of
 * the event, and Translate appends the result. Text input is the exception: it appends its own
 * WM_CHAR messages, one per UTF-16 unit. Mouse buttons update the held-button bits and the
 * last-press record, which later mouse messages and double-click detection read.
 */
#include "platform/EventTranslator.h"

#include "platform/WindowsMessages.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace plat
{

namespace
{

// One entry of the position-keyed table; VirtualKeyFromSdl searches it in order and takes the
// first match, so several scancodes can share one virtual key (both Ctrl keys, both Enter keys).
struct SScancodeKey
{
    SDL_Scancode scancode;
    uint32_t virtualKey;
};

// Keys known by their position. The digits and the punctuation keys go by position so that they
// keep their meaning whatever the layout puts on them, as Windows' OEM keys do.
const SScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_1, '1'},
    {SDL_SCANCODE_2, '2'},
    {SDL_SCANCODE_3, '3'},
    {SDL_SCANCODE_4, '4'},
    {SDL_SCANCODE_5, '5'},
    {SDL_SCANCODE_6, '6'},
    {SDL_SCANCODE_7, '7'},
    {SDL_SCANCODE_8, '8'},
    {SDL_SCANCODE_9, '9'},
    {SDL_SCANCODE_0, '0'},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
    {SDL_SCANCODE_RETURN, VK_RETURN},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0},
    {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2},
    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4},
    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6},
    {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8},
    {SDL_SCANCODE_KP_9, VK_NUMPAD9},
    {SDL_SCANCODE_APPLICATION, VK_APPS},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_LGUI, VK_LWIN},
    {SDL_SCANCODE_RGUI, VK_RWIN},
};

// Only the three main buttons have an MK_ bit; any other button gives 0 and so never changes
// m_HeldButtons.
uint32_t ButtonFlag(uint8_t button)
{
    switch (button)
    {
    case SDL_BUTTON_LEFT:
        return MK_LBUTTON;
    case SDL_BUTTON_RIGHT:
        return MK_RBUTTON;
    case SDL_BUTTON_MIDDLE:
        return MK_MBUTTON;
    default:
        return 0;
    }
}

// Motion messages take their button bits from this mask, which SDL reports with the event, rather
// than from m_HeldButtons.
uint32_t ButtonFlagsFromMask(uint32_t mask)
{
    uint32_t flags = 0;
    if (mask & SDL_BUTTON_LMASK)
        flags |= MK_LBUTTON;
    if (mask & SDL_BUTTON_RMASK)
        flags |= MK_RBUTTON;
    if (mask & SDL_BUTTON_MMASK)
        flags |= MK_MBUTTON;
    return flags;
}

// Only Shift and Ctrl become flags; Alt gives no bit here.
uint32_t ModifierFlags(uint32_t keyModifiers)
{
    uint32_t flags = 0;
    if (keyModifiers & KMOD_SHIFT)
        flags |= MK_SHIFT;
    if (keyModifiers & KMOD_CTRL)
        flags |= MK_CONTROL;
    return flags;
}

int32_t PointParam(int x, int y)
{
    // The cast to uint32_t keeps a negative coordinate (pointer left of or above the client area)
    // as its two's-complement bits.
    return static_cast<int32_t>(MakeLong(static_cast<uint32_t>(x), static_cast<uint32_t>(y)));
}

// Message numbers of the three buttons: down, up, double click.
bool ButtonMessages(uint8_t button, uint32_t& down, uint32_t& up, uint32_t& doubleClick)
{
    // False for any other button, so Translate drops those presses and releases entirely.
    switch (button)
    {
    case SDL_BUTTON_LEFT:
        down = WM_LBUTTONDOWN, up = WM_LBUTTONUP, doubleClick = WM_LBUTTONDBLCLK;
        return true;
    case SDL_BUTTON_RIGHT:
        down = WM_RBUTTONDOWN, up = WM_RBUTTONUP, doubleClick = WM_RBUTTONDBLCLK;
        return true;
    case SDL_BUTTON_MIDDLE:
        down = WM_MBUTTONDOWN, up = WM_MBUTTONUP, doubleClick = WM_MBUTTONDBLCLK;
        return true;
    default:
        return false;
    }
}

// Decodes one UTF-8 sequence at text[i]; a malformed one gives U+FFFD and skips one byte.
uint32_t DecodeUtf8(const unsigned char* text, size_t length, size_t& i)
{
    const unsigned char lead = text[i];
    size_t extra = 0;
    uint32_t code = 0;
    if (lead < 0x80)
    {
        ++i;
        return lead;
    }
    // A continuation byte (0x80 to 0xBF) or a lead of 0xF8 or above matches no branch and leaves
    // extra at 0, which the next test turns into U+FFFD.
    if ((lead & 0xE0) == 0xC0)
        extra = 1, code = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
        extra = 2, code = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
        extra = 3, code = lead & 0x07;
    // The sequence needs extra bytes after the lead, all before length: with length 3 and i 1, a
    // lead of 0xE2 needs bytes 2 and 3, and 2 >= 2 rejects it.
    if (extra == 0 || extra >= length - i)
    {
        ++i;
        return 0xFFFD;
    }
    for (size_t k = 1; k <= extra; ++k)
    {
        // On a bad continuation only the lead is skipped, so the byte that failed is read again as
        // a possible lead.
        if ((text[i + k] & 0xC0) != 0x80)
        {
            ++i;
            return 0xFFFD;
        }
        // Worked example: E2 82 AC starts from 0x2, becomes 0x82, then 0x20AC (the euro sign).
        code = (code << 6) | (text[i + k] & 0x3F);
    }
    // Minimum value for each length rejects overlong forms: C0 80 decodes to 0, below 0x80, so it
    // gives U+FFFD.
    static const uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    // The whole sequence is consumed even when its value is rejected below, so an overlong form or
    // a surrogate yields one U+FFFD, not one per byte.
    i += extra + 1;
    if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0xFFFD;
    return code;
}

} // namespace

CEventTranslator::CEventTranslator(uint32_t doubleClickMs) : m_DoubleClickMs(doubleClickMs) {}

// Checked in order: layout letters by keycode, then function keys and the table by scancode, and
// last the letter keys by position, which only a layout whose keycode is not a Latin letter
// reaches.
uint32_t CEventTranslator::VirtualKeyFromSdl(int32_t keycode, int scancode)
{
    // Letters follow the layout, like Windows' letter keys.
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return VK_A + static_cast<uint32_t>(keycode - SDLK_a);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return VK_F1 + static_cast<uint32_t>(scancode - SDL_SCANCODE_F1);
    // F13 follows F12: VK_F1 + 12 + 0.
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
        return VK_F1 + 12 + static_cast<uint32_t>(scancode - SDL_SCANCODE_F13);
    for (const SScancodeKey& key : kScancodeKeys)
    {
        if (key.scancode == scancode)
            return key.virtualKey;
    }
    // A layout without Latin letters: the letter key by its position.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return VK_A + static_cast<uint32_t>(scancode - SDL_SCANCODE_A);
    // Zero makes TranslateKey drop the event.
    return 0;
}

void CEventTranslator::Translate(const SDL_Event& event, const STranslationContext& context, CWindow* window,
                                 std::vector<SMessage>& out)
{
    // Every message from this event, including the several from text input, shares this window and
    // timestamp.
    SMessage message;
    message.window = window;
    message.time = event.common.timestamp;
    bool produced = false;
    switch (event.type)
    {
    case SDL_MOUSEMOTION:
        TranslateMouseMotion(event, context, message);
        produced = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        produced = TranslateMouseButton(event, context, message);
        break;
    case SDL_MOUSEWHEEL:
        produced = TranslateMouseWheel(event, context, message);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        produced = TranslateKey(event, message);
        // Alt+Return yields two messages in order: the key message pushed inside the branch, then
        // the WM_SYSCOMMAND that replaces it and is pushed at the end.
        if (produced && IsAltReturnPress(event, message))
        {
            // The system's menu-key command, which the game reads as its full-screen switch.
            out.push_back(message);
            message.message = WM_SYSCOMMAND;
            message.wParam = SC_KEYMENU;
            message.lParam = '\r';
        }
        break;
    case SDL_TEXTINPUT:
        TranslateText(event, message, out);
        break;
    case SDL_WINDOWEVENT:
        produced = TranslateWindowEvent(event, context, message);
        break;
    case SDL_DISPLAYEVENT:
        // The size and depth come from the context; the display event itself carries none of them.
        message.message = WM_DISPLAYCHANGE;
        message.wParam = context.desktopBitsPerPixel;
        message.lParam =
            PointParam(static_cast<int>(context.desktopWidth), static_cast<int>(context.desktopHeight));
        produced = true;
        break;
    case SDL_QUIT:
        message.message = WM_QUIT;
        produced = true;
        break;
    default:
        break;
    }
    if (produced)
        out.push_back(message);
}

uint32_t CEventTranslator::MouseFlags(const STranslationContext& context) const
{
    // Button and wheel messages show the held state after the current event, because
    // TranslateMouseButton updates m_HeldButtons before calling this: a left release carries no
    // MK_LBUTTON.
    return m_HeldButtons | ModifierFlags(context.keyModifiers);
}

void CEventTranslator::TranslateMouseMotion(const SDL_Event& event, const STranslationContext& context,
                                            SMessage& message)
{
    message.message = WM_MOUSEMOVE;
    message.wParam = ButtonFlagsFromMask(event.motion.state) | ModifierFlags(context.keyModifiers);
    message.lParam = PointParam(event.motion.x, event.motion.y);
}

bool CEventTranslator::IsDoubleClick(uint8_t button, uint32_t time, int x, int y) const
{
    // Worked example with 500 ms and distance 2: a press at 1000 ms at (10,10) and another at 1400
    // ms at (12,9) make a double click; at 1600 ms the second is a plain down.
    return button == m_LastPressButton && time - m_LastPressTime <= m_DoubleClickMs &&
           abs(x - m_LastPressPoint.x) <= kDoubleClickDistance &&
           abs(y - m_LastPressPoint.y) <= kDoubleClickDistance;
}

bool CEventTranslator::TranslateMouseButton(const SDL_Event& event, const STranslationContext& context,
                                            SMessage& message)
{
    const SDL_MouseButtonEvent& button = event.button;
    uint32_t down = 0, up = 0, doubleClick = 0;
    if (!ButtonMessages(button.button, down, up, doubleClick))
        return false;
    if (event.type == SDL_MOUSEBUTTONDOWN)
    {
        m_HeldButtons |= ButtonFlag(button.button);
        if (IsDoubleClick(button.button, button.timestamp, button.x, button.y))
        {
            // A third press starts a new pair, as with Windows.
            message.message = doubleClick;
            // No SDL button is numbered 0, so the next press cannot match and is a plain down.
            m_LastPressButton = 0;
        }
        else
        {
            message.message = down;
            m_LastPressButton = button.button;
            m_LastPressTime = button.timestamp;
            m_LastPressPoint = SPoint{button.x, button.y};
        }
    }
    else
    {
        m_HeldButtons &= ~ButtonFlag(button.button);
        message.message = up;
    }
    message.wParam = MouseFlags(context);
    message.lParam = PointParam(button.x, button.y);
    return true;
}

bool CEventTranslator::TranslateMouseWheel(const SDL_Event& event, const STranslationContext& context,
                                           SMessage& message)
{
    const SDL_MouseWheelEvent& wheel = event.wheel;
    // A purely horizontal scroll gives no message.
    if (wheel.y == 0)
        return false;
    const int32_t delta = wheel.y * WHEEL_DELTA;
    message.message = WM_MOUSEWHEEL;
    // MakeLong receives the delta as unsigned; the cast keeps a negative delta's bits.
    message.wParam = MakeLong(MouseFlags(context), static_cast<uint32_t>(delta));
    // Windows gives the wheel's point in screen coordinates.
    message.lParam = PointParam(wheel.mouseX + context.clientOrigin.x, wheel.mouseY + context.clientOrigin.y);
    return true;
}

bool CEventTranslator::IsAltReturnPress(const SDL_Event& event, const SMessage& keyMessage)
{
    // Key repeats are excluded so that holding Alt+Return switches only once.
    return keyMessage.message == WM_SYSKEYDOWN && keyMessage.wParam == VK_RETURN && event.key.repeat == 0;
}

bool CEventTranslator::TranslateKey(const SDL_Event& event, SMessage& message)
{
    const SDL_KeyboardEvent& key = event.key;
    const uint32_t virtualKey = VirtualKeyFromSdl(key.keysym.sym, key.keysym.scancode);
    if (virtualKey == 0)
        return false;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    const bool control = (key.keysym.mod & KMOD_CTRL) != 0;
    // Alt with a key, or Alt alone, is a system key; with Ctrl it is an ordinary one (AltGr and
    // Ctrl+Alt shortcuts), as on Windows.
    const bool system = (alt || virtualKey == VK_MENU) && !control;
    const bool pressed = event.type == SDL_KEYDOWN;
    message.message = pressed ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    message.wParam = virtualKey;
    // A first press sets neither was-down nor released, a repeat sets was-down, and a release sets
    // both.
    uint32_t flags = KEY_REPEAT_ONE;
    if (alt)
        flags |= KEY_ALT_DOWN;
    if (!pressed)
        flags |= KEY_WAS_DOWN | KEY_RELEASED;
    else if (key.repeat)
        flags |= KEY_WAS_DOWN;
    message.lParam = static_cast<int32_t>(flags);
    return true;
}

void CEventTranslator::TranslateText(const SDL_Event& event, const SMessage& base, std::vector<SMessage>& out)
{
    const char* text = event.text.text;
    // Bounded by the buffer's size, so a text that fills it without a terminator is still read
    // within it.
    const size_t length = strnlen(text, sizeof(event.text.text));
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < length)
    {
        uint32_t code = DecodeUtf8(bytes, length, i);
        SMessage message = base;
        message.message = WM_CHAR;
        message.lParam = static_cast<int32_t>(KEY_REPEAT_ONE);
        // Above the BMP the code becomes a surrogate pair: U+1F600 minus 0x10000 is 0xF600, giving
        // 0xD83D and then 0xDE00.
        if (code >= 0x10000)
        {
            code -= 0x10000;
            message.wParam = 0xD800 + (code >> 10);
            out.push_back(message);
            message.wParam = 0xDC00 + (code & 0x3FF);
        }
        else
            message.wParam = code;
        out.push_back(message);
    }
}

bool CEventTranslator::TranslateWindowEvent(const SDL_Event& event, const STranslationContext& context,
                                            SMessage& message)
{
    const SDL_WindowEvent& window = event.window;
    // Only the listed window events give a message; the size messages set no lParam, and a move
    // carries the new position from data1 and data2.
    switch (window.event)
    {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        message.message = WM_ACTIVATEAPP;
        message.wParam = 1;
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        message.message = WM_ACTIVATEAPP;
        message.wParam = 0;
        return true;
    case SDL_WINDOWEVENT_MINIMIZED:
        message.message = WM_SIZE;
        message.wParam = SIZE_MINIMIZED;
        return true;
    case SDL_WINDOWEVENT_MAXIMIZED:
        message.message = WM_SIZE;
        message.wParam = SIZE_MAXIMIZED;
        return true;
    case SDL_WINDOWEVENT_RESTORED:
        message.message = WM_SIZE;
        message.wParam = SIZE_RESTORED;
        return true;
    case SDL_WINDOWEVENT_MOVED:
        message.message = WM_MOVE;
        message.lParam = PointParam(window.data1, window.data2);
        return true;
    case SDL_WINDOWEVENT_CLOSE:
        message.message = WM_CLOSE;
        return true;
    case SDL_WINDOWEVENT_EXPOSED:
        message.message = WM_PAINT;
        return true;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        message.message = WM_DISPLAYCHANGE;
        message.wParam = context.desktopBitsPerPixel;
        message.lParam =
            PointParam(static_cast<int>(context.desktopWidth), static_cast<int>(context.desktopHeight));
        return true;
    default:
        return false;
    }
}

} // namespace plat
