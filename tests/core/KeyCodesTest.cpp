/*
 * Tests the translation from platform virtual-key codes to engine key codes. Digits and capital
 * letters keep their values, a fixed set of other keys map into codes from 10000 up, and anything
 * else gives 0.
 */
#include "core/KeyCodes.h"

#include <gtest/gtest.h>

namespace
{

using mv::core::VirtualKeyToKeyCode;

TEST(KeyCodesTest, VirtualKeysToEngineCodes)
{
    struct SCase
    {
        uint32_t virtualKey;
        uint32_t keyCode;
    };
    const SCase cases[] = {
        {0x30, 0x30},
        {0x39, 0x39},
        {0x41, 0x41},
        {0x5A, 0x5A},
        {0x25, 10000},
        {0x27, 10001},
        {0x26, 10002},
        {0x28, 10003},
        {0x24, 10004},
        {0x23, 10005},
        {0x21, 10006},
        {0x22, 10007},
        {0x2D, 10008},
        {0x2E, 10009},
        {0x20, 10010},
        {0x08, 10011},
        {0x0D, 10012},
        {0x09, 10013},
        {0x1B, 10014},
        {0x70, 10015},
        {0x75, 10020},
        {0x7B, 10026},
        {0xBF, 10027},
        {0xBD, 10029},
        {0xBB, 10030},
        // Not engine keys: VK_NUMPAD1 (not a lower-case 'a'), F13, the key before '0', Shift, comma.
        {0x61, 0},
        {0x7C, 0},
        {0x2F, 0},
        {0x10, 0},
        {0xBC, 0},
        {0, 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(VirtualKeyToKeyCode(c.virtualKey), c.keyCode) << std::hex << c.virtualKey;
}

TEST(KeyCodesTest, CodeBetweenSlashAndMinusIsNeverProduced)
{
    // Sweeps every code below 0x100 to prove that no input yields 10028, the code between slash
    // and minus.
    for (uint32_t key = 0; key < 0x100; ++key)
        EXPECT_NE(VirtualKeyToKeyCode(key), 10028u) << key;
}

} // namespace
