#pragma once

#include "gui/Window.h"

#include <memory>

namespace mv::misc::anim
{
class CClip;
}

namespace game
{

// The credits: one clip rolling behind the window's back button. A new window is built each time
// the credits open, so the clip always starts from its beginning.
class CCreditsWindow : public mv::gui::CWindow
{
public:
    CCreditsWindow();
    ~CCreditsWindow() override;

    void OnChildEvent(const char* eventName, mv::gui::CWidget* sender) override;
    void Render(mv::graphics::CRenderer* renderer) override;
    void OnUpdate() override;
    void OnOpen() override;

    void Layout();
    // Null once the back button released it.
    const mv::misc::anim::CClip* GetClip() const { return m_Clip.get(); }

private:
    std::unique_ptr<mv::misc::anim::CClip> m_Clip;
};

} // namespace game
