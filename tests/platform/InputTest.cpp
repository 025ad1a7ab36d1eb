#include "platform/Input.h"
#include "platform/WindowsMessages.h"

#include <gtest/gtest.h>

namespace
{

using namespace plat;

uint32_t g_AskedKey = 0;
SPoint g_CursorMovedTo;
int g_Captures = 0;

uint16_t FakeKeyState(uint32_t virtualKey)
{
    g_AskedKey = virtualKey;
    return virtualKey == VK_MENU ? KEY_STATE_DOWN : 0;
}

bool FakeSetCursorPos(const SPoint& point)
{
    g_CursorMovedTo = point;
    return true;
}

bool FakeSetCapture(CWindow*)
{
    ++g_Captures;
    return true;
}

bool FakeReleaseCapture()
{
    --g_Captures;
    return true;
}

TEST(InputTest, TestsReplaceTheLiveInputFunctions)
{
    InputFunctions().getAsyncKeyState = FakeKeyState;
    InputFunctions().setCursorPos = FakeSetCursorPos;
    InputFunctions().setCapture = FakeSetCapture;
    InputFunctions().releaseCapture = FakeReleaseCapture;

    EXPECT_EQ(GetAsyncKeyState(VK_MENU) & KEY_STATE_DOWN, KEY_STATE_DOWN);
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_EQ(g_AskedKey, VK_SHIFT);
    EXPECT_TRUE(SetCursorPos(SPoint{12, -3}));
    EXPECT_EQ(g_CursorMovedTo.x, 12);
    EXPECT_EQ(g_CursorMovedTo.y, -3);
    EXPECT_TRUE(SetCapture(nullptr));
    EXPECT_EQ(g_Captures, 1);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(g_Captures, 0);

    ResetInputFunctions();
    EXPECT_NE(InputFunctions().getAsyncKeyState, FakeKeyState);
    EXPECT_NE(InputFunctions().setCursorPos, FakeSetCursorPos);
}

TEST(InputTest, SdlKeyStateIsUpWithoutInput)
{
    ResetInputFunctions();
    EXPECT_EQ(GetAsyncKeyState('A'), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
}

} // namespace
