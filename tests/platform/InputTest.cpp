/*
 * Checks that once the input functions are reset and no input has been fed in, GetAsyncKeyState
 * reports letter and modifier keys as up.
 */
#include "platform/Input.h"
#include "platform/WindowsMessages.h"

#include <gtest/gtest.h>

namespace
{

using namespace plat;

TEST(InputTest, SdlKeyStateIsUpWithoutInput)
{
    ResetInputFunctions();
    EXPECT_EQ(GetAsyncKeyState('A'), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
}

} // namespace
