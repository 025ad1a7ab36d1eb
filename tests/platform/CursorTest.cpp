/*
 * Tests the cursor functions that run on a platform window. Showing and hiding must each report
 * back correctly, and setting a system cursor must also show the cursor. A clip rectangle is
 * passed in screen coordinates, turned into client coordinates and then removed. Clipping needs a
 * window whose mode has been set.
 */
#include "platform/Cursor.h"
#include "platform/Window.h"
#include "platform/WindowsMessages.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{

using namespace plat;

TEST(CursorTest, ShowAndHide)
{
    CWindow window;
    // The cursor calls act on a live window, so each test first gives the window a 320 by 240
    // mode.
    ASSERT_TRUE(window.SetMode(false, 320, 240));
    ShowCursor(false);
    EXPECT_FALSE(IsCursorShown());
    ShowCursor(true);
    EXPECT_TRUE(IsCursorShown());
}

TEST(CursorTest, SystemCursorShowsTheCursor)
{
    CWindow window;
    ASSERT_TRUE(window.SetMode(false, 320, 240));
    ShowCursor(false);
    const bool set = SetSystemCursor(IDC_HAND);
    // Drivers without system cursors (offscreen) refuse; the cursor is shown either way.
    EXPECT_EQ(set, SDL_GetCursor() != nullptr && SDL_GetCursor() != SDL_GetDefaultCursor());
    EXPECT_TRUE(IsCursorShown());
}

TEST(CursorTest, ClipRectangleIsTakenInClientCoordinates)
{
    CWindow window;
    ASSERT_TRUE(window.SetMode(false, 320, 240));
    SPoint origin = window.GetClientOrigin();
    // Builds the screen rectangle by adding the client origin, so subtracting it again must give
    // (10, 20) in client coordinates.
    const SRect screenRect{origin.x + 10, origin.y + 20, 100, 50};
    ASSERT_TRUE(ClipCursor(window, &screenRect));
    const SDL_Rect* rect = SDL_GetWindowMouseRect(window.GetSdlWindow());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->x, 10);
    EXPECT_EQ(rect->y, 20);
    EXPECT_EQ(rect->w, 100);
    EXPECT_EQ(rect->h, 50);
    // A null rectangle removes the clip, and SDL then reports no mouse rectangle.
    ASSERT_TRUE(ClipCursor(window, nullptr));
    EXPECT_EQ(SDL_GetWindowMouseRect(window.GetSdlWindow()), nullptr);
}

TEST(CursorTest, ClipWithoutAWindowFails)
{
    // This window never had SetMode called, so there is no SDL window to clip.
    CWindow window;
    const SRect rect{0, 0, 10, 10};
    EXPECT_FALSE(ClipCursor(window, &rect));
}

} // namespace
