/*
 * Tests how CEventTranslator turns SDL events into Win32-style messages: keys, mouse buttons and
 * motion, the wheel, text input, and window, display and quit events. The Translate helper runs
 * one event through a translator and collects the messages it produces. Fields that SDL events do
 * not carry, such as the key modifiers, the client origin and the desktop mode, come from an
 * STranslationContext. The translator keeps state between presses in order to detect double
 * clicks, which is why the per-case loops create a fresh translator for each case.
 */
#include "platform/EventTranslator.h"
#include "platform/WindowsMessages.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace
{

using namespace plat;

SDL_Event KeyEvent(uint32_t type, SDL_Keycode keycode, SDL_Scancode scancode, uint16_t modifiers = 0,
                   uint8_t repeat = 0)
{
    // The event is zeroed, so any field the helper does not set reads as zero.
    SDL_Event event = {};
    event.type = type;
    event.key.keysym.sym = keycode;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = modifiers;
    event.key.repeat = repeat;
    return event;
}

SDL_Event ButtonEvent(uint32_t type, uint8_t button, int x, int y, uint32_t time)
{
    SDL_Event event = {};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    event.button.timestamp = time;
    return event;
}

SDL_Event WindowEvent(uint8_t what)
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

std::vector<SMessage> Translate(CEventTranslator& translator, const SDL_Event& event,
                                const STranslationContext& context = STranslationContext())
{
    std::vector<SMessage> out;
    // The third argument is passed as nullptr in every test.
    translator.Translate(event, context, nullptr, out);
    return out;
}

// One case: the SDL key code and physical scancode, and the virtual key expected for them.
struct SKeyCase
{
    SDL_Keycode keycode;
    SDL_Scancode scancode;
    uint32_t virtualKey;
};

TEST(EventTranslatorTest, VirtualKeysOfSdlKeys)
{
    const SKeyCase cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 'A'},
        {SDLK_z, SDL_SCANCODE_Z, 'Z'},
        // An AZERTY layout: the key in the Q position types 'a' and is the A key.
        {SDLK_a, SDL_SCANCODE_Q, 'A'},
        // A Cyrillic layout: no Latin keycode, the letter comes from the position.
        {0x0444, SDL_SCANCODE_A, 'A'},
        // Digits by position, whatever the layout types on them (AZERTY's '&' on the 1 key).
        {SDLK_AMPERSAND, SDL_SCANCODE_1, '1'},
        {SDLK_0, SDL_SCANCODE_0, '0'},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, VK_OEM_MINUS},
        {SDLK_EQUALS, SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
        {SDLK_SLASH, SDL_SCANCODE_SLASH, VK_OEM_2},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN},
        {SDLK_KP_1, SDL_SCANCODE_KP_1, 0x61},
        {SDLK_F1, SDL_SCANCODE_F1, VK_F1},
        {SDLK_F12, SDL_SCANCODE_F12, VK_F12},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, VK_PRIOR},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, VK_BACK},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, VK_SHIFT},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, VK_CONTROL},
        {SDLK_RALT, SDL_SCANCODE_RALT, VK_MENU},
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const SKeyCase& c : cases)
        EXPECT_EQ(CEventTranslator::VirtualKeyFromSdl(c.keycode, c.scancode), c.virtualKey) << c.scancode;
}

// One key-event case: the SDL event's type, modifiers, repeat flag and key, with the message and
// lParam bits expected for it.
struct SKeyMessageCase
{
    uint32_t type;
    uint16_t modifiers;
    uint8_t repeat;
    SDL_Keycode keycode;
    SDL_Scancode scancode;
    uint32_t message;
    // Compared as uint32_t, because the message stores lParam in a type that holds negative
    // values.
    uint32_t lParam;
};

TEST(EventTranslatorTest, KeyMessages)
{
    const SKeyMessageCase cases[] = {
        {SDL_KEYDOWN, 0, 0, SDLK_p, SDL_SCANCODE_P, WM_KEYDOWN, 0x00000001},
        {SDL_KEYDOWN, 0, 1, SDLK_p, SDL_SCANCODE_P, WM_KEYDOWN, 0x40000001},
        {SDL_KEYUP, 0, 0, SDLK_p, SDL_SCANCODE_P, WM_KEYUP, 0xC0000001},
        {SDL_KEYDOWN, KMOD_LALT, 0, SDLK_p, SDL_SCANCODE_P, WM_SYSKEYDOWN, 0x20000001},
        {SDL_KEYUP, KMOD_RALT, 0, SDLK_p, SDL_SCANCODE_P, WM_SYSKEYUP, 0xE0000001},
        // Alt pressed alone, and released (the release no longer carries the Alt modifier).
        {SDL_KEYDOWN, KMOD_LALT, 0, SDLK_LALT, SDL_SCANCODE_LALT, WM_SYSKEYDOWN, 0x20000001},
        {SDL_KEYUP, 0, 0, SDLK_LALT, SDL_SCANCODE_LALT, WM_SYSKEYUP, 0xC0000001},
        // Ctrl+Alt combinations are ordinary keys: the replay toggle listens to WM_KEYDOWN.
        {SDL_KEYDOWN, KMOD_LALT | KMOD_LCTRL, 0, SDLK_p, SDL_SCANCODE_P, WM_KEYDOWN, 0x20000001},
    };
    for (const SKeyMessageCase& c : cases)
    {
        // Each case gets a fresh translator, so no earlier key affects the next one.
        CEventTranslator translator;
        const auto out =
            Translate(translator, KeyEvent(c.type, c.keycode, c.scancode, c.modifiers, c.repeat));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].message, c.message);
        EXPECT_EQ(static_cast<uint32_t>(out[0].lParam), c.lParam);
    }
}

TEST(EventTranslatorTest, AltReturnPressAlsoPostsTheMenuKeyCommand)
{
    CEventTranslator translator;
    auto out = Translate(translator, KeyEvent(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, 0));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].message, WM_SYSKEYDOWN);
    EXPECT_EQ(out[0].wParam, uint32_t(VK_RETURN));
    EXPECT_EQ(out[1].message, WM_SYSCOMMAND);
    EXPECT_EQ(out[1].wParam, SC_KEYMENU);
    // lParam carries 13, the character code of Return.
    EXPECT_EQ(out[1].lParam, 13);

    // Held down, released, without Alt, with Ctrl+Alt, or another key: the key message alone.
    const SDL_Event others[] = {
        KeyEvent(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, 1),
        KeyEvent(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, 0),
        KeyEvent(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, 0, 0),
        KeyEvent(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT | KMOD_LCTRL, 0),
        KeyEvent(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_LALT, 0),
    };
    for (const SDL_Event& event : others)
    {
        out = Translate(translator, event);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_NE(out[0].message, WM_SYSCOMMAND);
    }
}

TEST(EventTranslatorTest, UnknownKeyMakesNoMessage)
{
    CEventTranslator translator;
    // An unknown key produces no message at all, rather than one with virtual key 0.
    EXPECT_TRUE(Translate(translator, KeyEvent(SDL_KEYDOWN, SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN)).empty());
}

TEST(EventTranslatorTest, MouseMoveCarriesSignedClientPointAndFlags)
{
    CEventTranslator translator;
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    // A negative x must keep its sign after being packed into lParam.
    event.motion.x = -5;
    event.motion.y = 700;
    event.motion.state = SDL_BUTTON_LMASK | SDL_BUTTON_RMASK;
    event.motion.timestamp = 1234;
    STranslationContext context;
    // Shift is taken from the context, while the button flags come from the event's button state.
    context.keyModifiers = KMOD_LSHIFT;
    const auto out = Translate(translator, event, context);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(out[0].wParam, MK_LBUTTON | MK_RBUTTON | MK_SHIFT);
    EXPECT_EQ(PointX(out[0].lParam), -5);
    EXPECT_EQ(PointY(out[0].lParam), 700);
    EXPECT_EQ(out[0].time, 1234u);
}

TEST(EventTranslatorTest, ButtonsDownAndUp)
{
    CEventTranslator translator;
    STranslationContext context;
    context.keyModifiers = KMOD_RCTRL;
    auto out =
        Translate(translator, ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20, 100), context);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message, WM_RBUTTONDOWN);
    EXPECT_EQ(out[0].wParam, MK_RBUTTON | MK_CONTROL);
    EXPECT_EQ(PointX(out[0].lParam), 10);
    EXPECT_EQ(PointY(out[0].lParam), 20);
    out = Translate(translator, ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 10, 20, 150));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message, WM_RBUTTONUP);
    // After the release no buttons are held and the context has no modifiers, so wParam is 0.
    EXPECT_EQ(out[0].wParam, 0u);
    // Extra buttons have no Windows message here.
    EXPECT_TRUE(Translate(translator, ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 0, 0, 200)).empty());
}

// One double-click case: the second press's button, time and x position, with the message expected
// for it. Every case starts from a left press at (100, 50) at time 1000.
struct SClickCase
{
    const char* what;
    uint8_t secondButton;
    uint32_t secondTime;
    int secondX;
    uint32_t expected;
};

TEST(EventTranslatorTest, SecondPressBecomesDoubleClick)
{
    const SClickCase cases[] = {
        {"in time, same place", SDL_BUTTON_LEFT, 1500, 100, WM_LBUTTONDBLCLK},
        {"at the limit", SDL_BUTTON_LEFT, 1500 + 0, 102, WM_LBUTTONDBLCLK},
        {"too late", SDL_BUTTON_LEFT, 1000 + 501, 100, WM_LBUTTONDOWN},
        {"too far", SDL_BUTTON_LEFT, 1100, 103, WM_LBUTTONDOWN},
        {"other button", SDL_BUTTON_RIGHT, 1100, 100, WM_RBUTTONDOWN},
    };
    for (const SClickCase& c : cases)
    {
        CEventTranslator translator;
        Translate(translator, ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50, 1000));
        Translate(translator, ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 50, 1050));
        const auto out = Translate(
            translator, ButtonEvent(SDL_MOUSEBUTTONDOWN, c.secondButton, c.secondX, 50, c.secondTime));
        ASSERT_EQ(out.size(), 1u) << c.what;
        EXPECT_EQ(out[0].message, c.expected) << c.what;
    }
}

TEST(EventTranslatorTest, ThirdPressStartsANewPair)
{
    CEventTranslator translator;
    const uint32_t expected[] = {WM_MBUTTONDOWN, WM_MBUTTONDBLCLK, WM_MBUTTONDOWN, WM_MBUTTONDBLCLK};
    // The presses come 100 ms apart, well inside the limit, yet after a double click the next
    // press starts a new pair.
    for (uint32_t i = 0; i < 4; ++i)
    {
        const auto out =
            Translate(translator, ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 5, 100 * i));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].message, expected[i]) << i;
        Translate(translator, ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 5, 5, 100 * i + 50));
    }
}

TEST(EventTranslatorTest, WheelGivesNotchesOf120AndAScreenPoint)
{
    CEventTranslator translator;
    SDL_Event event = {};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = -2;
    event.wheel.mouseX = 30;
    event.wheel.mouseY = 40;
    STranslationContext context;
    context.clientOrigin = SPoint{200, 100};
    context.keyModifiers = KMOD_LSHIFT;
    auto out = Translate(translator, event, context);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message, WM_MOUSEWHEEL);
    // Two notches downward give −2 × 120 = −240 in the high word, read back as a signed value.
    EXPECT_EQ(static_cast<int16_t>(HighWord(out[0].wParam)), -240);
    EXPECT_EQ(LowWord(out[0].wParam), MK_SHIFT);
    // The wheel point is in screen coordinates: 30 + 200 = 230 and 40 + 100 = 140.
    EXPECT_EQ(PointX(out[0].lParam), 230);
    EXPECT_EQ(PointY(out[0].lParam), 140);
    // A sideways turn has no vertical notch.
    event.wheel.y = 0;
    event.wheel.x = 1;
    // With y zero, nothing is produced even though x moved.
    EXPECT_TRUE(Translate(translator, event, context).empty());
}

TEST(EventTranslatorTest, TextBecomesOneCharPerUtf16Unit)
{
    CEventTranslator translator;
    SDL_Event event = {};
    event.type = SDL_TEXTINPUT;
    // "a", e acute, a euro sign and a character outside the basic plane (a surrogate pair).
    strcpy(event.text.text, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    const auto out = Translate(translator, event);
    // Four characters give five messages, because the last one is sent as two surrogate units.
    const uint32_t expected[] = {'a', 0xE9, 0x20AC, 0xD83D, 0xDE00};
    ASSERT_EQ(out.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(out[i].message, WM_CHAR);
        EXPECT_EQ(out[i].wParam, expected[i]);
    }
}

TEST(EventTranslatorTest, MalformedTextGivesReplacementCharacters)
{
    CEventTranslator translator;
    SDL_Event event = {};
    event.type = SDL_TEXTINPUT;
    // A lone continuation byte, an overlong slash (one sequence) and a cut sequence at the end.
    strcpy(event.text.text, "\x80"
                            "\xC0\xAF"
                            "x\xE2\x82");
    const auto out = Translate(translator, event);
    std::vector<uint32_t> units;
    for (const SMessage& message : out)
        units.push_back(message.wParam);
    // As the expected values show, the overlong sequence gives one replacement unit, while the cut
    // sequence at the end gives two.
    EXPECT_EQ(units, (std::vector<uint32_t>{0xFFFD, 0xFFFD, 'x', 0xFFFD, 0xFFFD}));
}

struct SWindowCase
{
    uint8_t event;
    uint32_t message;
    uint32_t wParam;
};

// The table lists each window event that has a message, together with its expected message and
// wParam.
TEST(EventTranslatorTest, WindowEvents)
{
    const SWindowCase cases[] = {
        {SDL_WINDOWEVENT_FOCUS_GAINED, WM_ACTIVATEAPP, 1},
        {SDL_WINDOWEVENT_FOCUS_LOST, WM_ACTIVATEAPP, 0},
        {SDL_WINDOWEVENT_MINIMIZED, WM_SIZE, SIZE_MINIMIZED},
        {SDL_WINDOWEVENT_RESTORED, WM_SIZE, SIZE_RESTORED},
        {SDL_WINDOWEVENT_MAXIMIZED, WM_SIZE, SIZE_MAXIMIZED},
        {SDL_WINDOWEVENT_CLOSE, WM_CLOSE, 0},
        {SDL_WINDOWEVENT_EXPOSED, WM_PAINT, 0},
    };
    for (const SWindowCase& c : cases)
    {
        CEventTranslator translator;
        const auto out = Translate(translator, WindowEvent(c.event));
        ASSERT_EQ(out.size(), 1u) << int(c.event);
        EXPECT_EQ(out[0].message, c.message) << int(c.event);
        EXPECT_EQ(out[0].wParam, c.wParam) << int(c.event);
    }
    CEventTranslator translator;
    // Mouse entering the window is dropped.
    EXPECT_TRUE(Translate(translator, WindowEvent(SDL_WINDOWEVENT_ENTER)).empty());
}

TEST(EventTranslatorTest, DisplayChangeCarriesTheDesktopMode)
{
    CEventTranslator translator;
    SDL_Event event = {};
    event.type = SDL_DISPLAYEVENT;
    STranslationContext context;
    context.desktopWidth = 1920;
    context.desktopHeight = 1080;
    context.desktopBitsPerPixel = 32;
    const auto out = Translate(translator, event, context);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message, WM_DISPLAYCHANGE);
    // The desktop's bits per pixel go in wParam, and its width and height go in the low and high
    // words of lParam.
    EXPECT_EQ(out[0].wParam, 32u);
    EXPECT_EQ(LowWord(static_cast<uint32_t>(out[0].lParam)), 1920);
    EXPECT_EQ(HighWord(static_cast<uint32_t>(out[0].lParam)), 1080);
}

TEST(EventTranslatorTest, QuitEventIsWmQuit)
{
    CEventTranslator translator;
    SDL_Event event = {};
    event.type = SDL_QUIT;
    const auto out = Translate(translator, event);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message, WM_QUIT);
}

} // namespace
