#pragma once

#include "gui/Widget.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace mv::graphics
{
class CTexture;
}

namespace mv::gui
{
class CImageWidget;
}

namespace game
{

// The publisher and developer logos shown once at start-up: black over the whole parent, one
// logo after the other centred, each fading in and out. A click (more than 500 ms after the last)
// skips the current logo. Each picture is read when its logo is about to show, so that the first
// frame waits for one picture only. The owner polls IsFinished and then removes the widget.
class CBranch : public mv::gui::CWidget
{
public:
    static constexpr int32_t kFirstDuration = 4000;
    static constexpr int32_t kFirstFade = 2000;
    static constexpr int32_t kDuration = 5000;
    static constexpr int32_t kFade = 1000;
    static constexpr int32_t kLongestFrame = 100;
    static constexpr int32_t kClickPause = 500;

    // The five logos "branch/logo1.jpg" to "branch/logo5.jpg".
    CBranch();
    // These picture files in order (the first one with the first logo's timing).
    explicit CBranch(const std::vector<const char*>& files);
    ~CBranch() override;

    bool IsFinished() const { return m_Finished; }
    // Logos still to show, the current one included; a picture not yet read counts until it is
    // found unreadable.
    size_t GetLogoCount() const { return m_Logos.size(); }
    float GetElapsed() const { return m_Elapsed; }
    mv::gui::CImageWidget* GetImage() const { return m_Image.get(); }

    bool OnMouseMove(const mv::core::CPoint& point, uint32_t modifiers, bool pass) override;
    bool OnMouseDown(const mv::core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override;
    bool OnMouseUp(const mv::core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override;
    bool OnDoubleClick(const mv::core::CPoint& point, uint32_t modifiers, bool pass) override;
    void Render(mv::graphics::CRenderer* renderer) override;
    void OnUpdate() override;
    void SetParent(mv::gui::CBaseWidget* parent) override;

private:
    struct CLogo
    {
        std::string file;
        int32_t duration = 1000;
        int32_t fade = 200;
        // Null until the picture is read.
        std::unique_ptr<mv::graphics::CTexture> texture;
    };

    static std::unique_ptr<mv::graphics::CTexture> ReadLogo(const std::string& file);
    void DropFront();
    void ShowCurrent();
    void SetImageAlpha(uint16_t alpha);

    std::deque<CLogo> m_Logos;
    boost::intrusive_ptr<mv::gui::CImageWidget> m_Image;
    float m_Elapsed = 0.0f;
    bool m_Finished = false;
    int32_t m_ClickTimer = 0;
};

} // namespace game
