#pragma once

#include "core/RefCountedObj.h"

namespace mv::graphics
{
class CRenderer;
}

namespace mv::gui
{

class CBaseWidget;

// Something attached to a widget that changes how it looks for a while (a window's show or hide
// effect). The widget steps it every frame and lets it wrap the widget's drawing; it drops the
// effect once the effect reports itself finished.
class CWidgetEffect : public misc::CRefCountedObj
{
public:
    CWidgetEffect() = default;
    ~CWidgetEffect() override = default;

    virtual void Attach(CBaseWidget* widget) = 0;
    virtual void Update(CBaseWidget* widget) = 0;
    virtual void BeginRender(CBaseWidget* widget, graphics::CRenderer* renderer) = 0;
    virtual void EndRender(CBaseWidget* widget, graphics::CRenderer* renderer) = 0;

    bool IsFinished() const { return m_Finished; }

protected:
    void SetFinished(bool finished) { m_Finished = finished; }

private:
    bool m_Finished = false;
};

} // namespace mv::gui
