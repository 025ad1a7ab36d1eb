#pragma once

#include "gui/Window.h"

namespace game
{

// The extras room: wallpapers, a music player, sketches, achievement cups and the door to the
// secret chapter. Drawn with clips whose time positions encode the visual states; hit tests use
// fixed rectangles of the 1366-wide design frame.
class CExtrasWindow : public mv::gui::CWindow
{
public:
    CExtrasWindow();
    ~CExtrasWindow() override;

    void OnChildEvent(const char* eventName, mv::gui::CWidget* sender) override;
    bool OnMouseMove(const mv::core::CPoint& point, uint32_t modifiers, bool pass) override;
    bool OnMouseDown(const mv::core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override;
    void Render(mv::graphics::CRenderer* renderer) override;
    void OnUpdate() override;
    void OnOpen() override;

    void Layout();
    void ReleaseClips();
};

} // namespace game
