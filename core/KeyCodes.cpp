/*
 * Maps Windows virtual-key codes to the engine's key codes: digits and letters by range, function
 * keys by offset, the other known keys through the kKeys table.
 */
#include "core/KeyCodes.h"

#include "platform/WindowsMessages.h"

namespace mv::core
{

namespace
{

struct SKeyPair
{
    uint32_t virtualKey;
    uint32_t keyCode;
};

const SKeyPair kKeys[] = {
    {plat::VK_LEFT, KEY_LEFT},     {plat::VK_RIGHT, KEY_RIGHT},     {plat::VK_UP, KEY_UP},
    {plat::VK_DOWN, KEY_DOWN},     {plat::VK_HOME, KEY_HOME},       {plat::VK_END, KEY_END},
    {plat::VK_PRIOR, KEY_PAGE_UP}, {plat::VK_NEXT, KEY_PAGE_DOWN},  {plat::VK_INSERT, KEY_INSERT},
    {plat::VK_DELETE, KEY_DELETE}, {plat::VK_SPACE, KEY_SPACE},     {plat::VK_BACK, KEY_BACKSPACE},
    {plat::VK_RETURN, KEY_RETURN}, {plat::VK_TAB, KEY_TAB},         {plat::VK_ESCAPE, KEY_ESCAPE},
    {plat::VK_OEM_2, KEY_SLASH},   {plat::VK_OEM_MINUS, KEY_MINUS}, {plat::VK_OEM_PLUS, KEY_PLUS},
};

} // namespace

uint32_t VirtualKeyToKeyCode(uint32_t virtualKey)
{
    // Digits and letters pass through unchanged, as the engine codes keep those values.
    if ((virtualKey >= plat::VK_0 && virtualKey <= plat::VK_9) ||
        (virtualKey >= plat::VK_A && virtualKey <= plat::VK_Z))
        return virtualKey;
    // VK_F1 to VK_F12 are consecutive: F12 is VK_F1 + 11 and gives 10015 + 11 = 10026, KEY_F12.
    if (virtualKey >= plat::VK_F1 && virtualKey <= plat::VK_F12)
        return KEY_F1 + (virtualKey - plat::VK_F1);
    // A linear search over 18 pairs; a key matched by no step gives KEY_NONE.
    for (const SKeyPair& pair : kKeys)
    {
        if (pair.virtualKey == virtualKey)
            return pair.keyCode;
    }
    return KEY_NONE;
}

} // namespace mv::core
