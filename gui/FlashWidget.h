#pragma once

#include "gui/Widget.h"

#include <memory>
#include <string>

namespace mv::graphics
{
class CFlash;
}

namespace mv::gui
{

// A movie of the movie host drawn into the widget's box from the texture it renders into.
class CFlashWidget : public CWidget
{
public:
    // The last movie argument goes to the host unchanged.
    CFlashWidget(const std::u16string& movie, uint32_t width, uint32_t height,
                 const core::CFixedString& hostName, const core::CFixedString& name, int32_t layer,
                 uint32_t eventMask);
    ~CFlashWidget() override;

    // The children, then the movie's picture over the box.
    void Render(graphics::CRenderer* renderer) override;
    void OnUpdate() override;
    // Loads the movie in the host; the widget takes the movie's size.
    virtual void LoadMovie(const std::u16string& movie, uint32_t width, uint32_t height,
                           const core::CFixedString& hostName);

    graphics::CFlash& GetFlash() { return *m_Flash; }

private:
    std::unique_ptr<graphics::CFlash> m_Flash;
};

} // namespace mv::gui
