#pragma once

#include "tests/game/DemoGame.h"
#include "tests/support/PixelDifferences.h"

#include "core/PointF.h"
#include "game/menus/MainMenuWindow.h"
#include "game/menus/MenuTemplate.h"
#include "game/shell/GameApplication.h"
#include "graphics/CursorManager.h"
#include "graphics/Renderer.h"
#include "gui/ButtonWidget.h"
#include "gui/InputRouter.h"
#include "gui/Widget.h"
#include "platform/WindowsMessages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace mvtest
{

// Starts the game and waits on its main menu until the logos and the intro video are over, so that
// the front-end windows open over an idle menu, their owner in the running game.
inline bool StartAtIdleMenu(CDemoGame& game)
{
    if (!game.StartAtMenu())
        return false;
    game::CMainMenuWindow* menu = game.MainMenu();
    for (int i = 0; i < 100 && menu->GetLogoIntro(); ++i)
    {
        game.StepFor(600);
        game.Click(683, 384);
    }
    for (int i = 0; i < 6000 && (menu->IsVideoPlaying() || menu->GetLogoIntro()); ++i)
        game.Step(20);
    return !menu->IsVideoPlaying() && !menu->GetLogoIntro();
}

// A front-end window's test on the demo game, started in a window and waiting on its idle main menu.
class IdleMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Game.AskForWindow();
        ASSERT_TRUE(StartAtIdleMenu(m_Game));
    }

    game::CMainMenuWindow& Menu() { return *m_Game.MainMenu(); }

    CDemoGame m_Game;
};

// A window's own child with that id (not one further down), or null, found as the windows do.
inline mv::gui::CWidget* Child(const mv::gui::CBaseWidget& window, const char* id)
{
    return game::FindMenuChild(window, id);
}

// The front-end windows' tests speak in design units; the headless window may be smaller than the
// design space, so points and pixels go through the letterbox.
inline mv::core::CPoint DesignToWindow(CDemoGame& game, float x, float y)
{
    const mv::graphics::CRenderer& renderer = game.App().GetRenderer();
    const mv::core::CPointF k = renderer.GetAspectK();
    const mv::core::CPointF offset = renderer.GetAspectOffset();
    return mv::core::CPoint(int(offset.x + x * k.x + 0.5f), int(offset.y + y * k.y + 0.5f));
}

inline void SendMouse(CDemoGame& game, uint32_t message, uint32_t keys, float x, float y)
{
    const mv::core::CPoint at = DesignToWindow(game, x, y);
    game.App().GetInputRouter().HandleMessage(nullptr, message, keys, (at.y << 16) | (at.x & 0xFFFF));
}

inline void MoveTo(CDemoGame& game, float x, float y)
{
    SendMouse(game, plat::WM_MOUSEMOVE, 0, x, y);
    game.Step(20);
}

// A move there, a press and a release, then one frame.
inline void ClickAt(CDemoGame& game, float x, float y)
{
    SendMouse(game, plat::WM_MOUSEMOVE, 0, x, y);
    SendMouse(game, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, x, y);
    SendMouse(game, plat::WM_LBUTTONUP, 0, x, y);
    game.Step(20);
}

inline void ClickCentre(CDemoGame& game, const mv::gui::CBaseWidget& widget)
{
    const mv::core::CPointF at = widget.GetAbsolutePosition(true) + widget.GetSize() * 0.5f;
    ClickAt(game, at.x, at.y);
}

// The pixel of a frame shown at a design point.
inline uint32_t PixelAt(CDemoGame& game, const std::vector<uint32_t>& frame, uint32_t width, float x, float y)
{
    const mv::core::CPoint at = DesignToWindow(game, x, y);
    return frame[size_t(at.y) * width + size_t(at.x)];
}

// What the player sees of a widget (its box on the drawn frame) and the pointer's shape.
struct SPointerLook
{
    std::vector<uint32_t> pixels;
    int32_t cursor = 0;
};

inline SPointerLook LookAt(CDemoGame& game, const mv::gui::CBaseWidget& widget)
{
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> frame = game.Capture(width, height);
    const mv::core::CPointF at = widget.GetAbsolutePosition(true);
    const mv::core::CPointF size = widget.GetSize();
    SPointerLook look;
    for (int y = int(at.y); y < int(at.y + size.y); ++y)
        for (int x = int(at.x); x < int(at.x + size.x); ++x)
            look.pixels.push_back(PixelAt(game, frame, width, float(x), float(y)));
    look.cursor = mv::gui::CCursorManager::Instance().GetCursor();
    return look;
}

// The window left on top after another closed shows `widget` and the pointer as a move of the
// pointer to where it stands would: the window took the pointer at once. Fades have `ms` to end.
inline void ExpectLookOfAMove(CDemoGame& game, const mv::gui::CBaseWidget& widget, uint32_t ms = 300)
{
    game.StepFor(ms);
    const SPointerLook unmoved = LookAt(game, widget);
    const mv::core::CPoint pointer = mv::gui::CCursorManager::Instance().GetMousePosition();
    MoveTo(game, float(pointer.x), float(pointer.y));
    game.StepFor(ms);
    const SPointerLook moved = LookAt(game, widget);
    EXPECT_EQ(unmoved.cursor, moved.cursor) << "the pointer's shape";
    EXPECT_EQ(Differences(unmoved.pixels, moved.pixels, 8), 0) << "the button under the old pointer";
}

// The lighter band along a window's top ends above the window's first widget `first`: beside that
// widget the board inside its frame is as plain as in the strip along the frame that the band never
// covers.
inline void ExpectTitleBandAbove(CDemoGame& game, const mv::gui::CBaseWidget& window, const char* first)
{
    const mv::gui::CWidget* widget = Child(window, first);
    ASSERT_NE(widget, nullptr) << first;
    game.StepFor(500);
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> frame = game.Capture(width, height);
    const float left = window.GetAbsolutePosition(true).x;
    const float y = widget->GetAbsolutePosition(true).y + 2.0f;
    const std::vector<uint32_t> board = {PixelAt(game, frame, width, left + 24.0f, y)};
    const std::vector<uint32_t> strip = {PixelAt(game, frame, width, left + 9.0f, y)};
    EXPECT_EQ(Differences(board, strip, 8), 0)
        << first << std::hex << " " << board[0] << " beside " << strip[0];
}

// A window opened over the button `opener` took the pointer at once: the button beneath, which the
// pointer stood on, is out, and the pointer has the shape that a move to where it stands gives.
inline void ExpectPointerTakenByTheWindowAbove(CDemoGame& game, const mv::gui::CWidget& opener)
{
    game.StepFor(300);
    const auto* button = dynamic_cast<const mv::gui::CButtonWidget*>(&opener);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetState(), mv::gui::CButtonWidget::STATE_NORMAL) << "the button under the window";
    const int32_t unmoved = mv::gui::CCursorManager::Instance().GetCursor();
    const mv::core::CPoint pointer = mv::gui::CCursorManager::Instance().GetMousePosition();
    MoveTo(game, float(pointer.x), float(pointer.y));
    EXPECT_EQ(mv::gui::CCursorManager::Instance().GetCursor(), unmoved) << "the pointer's shape";
}

} // namespace mvtest
