#pragma once

#include <cstdint>

namespace mv::core
{

// The engine's key codes, which widgets receive in their key operations. The digit keys and the
// letter keys keep their Windows virtual-key values ('0'..'9', 'A'..'Z').
enum EKeyCode : uint32_t
{
    KEY_NONE = 0,
    KEY_LEFT = 10000,
    KEY_RIGHT = 10001,
    KEY_UP = 10002,
    KEY_DOWN = 10003,
    KEY_HOME = 10004,
    KEY_END = 10005,
    KEY_PAGE_UP = 10006,
    KEY_PAGE_DOWN = 10007,
    KEY_INSERT = 10008,
    KEY_DELETE = 10009,
    KEY_SPACE = 10010,
    KEY_BACKSPACE = 10011,
    KEY_RETURN = 10012,
    KEY_TAB = 10013,
    KEY_ESCAPE = 10014,
    KEY_F1 = 10015,
    KEY_F12 = 10026,
    KEY_SLASH = 10027,
    // 10028 is not used.
    KEY_MINUS = 10029,
    KEY_PLUS = 10030,
};

// The engine key code of a Windows virtual key; KEY_NONE for keys the engine does not know.
uint32_t VirtualKeyToKeyCode(uint32_t virtualKey);

} // namespace mv::core
