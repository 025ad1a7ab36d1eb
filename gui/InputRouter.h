#pragma once

#include "core/PointF.h"
#include "core/RectF.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace mv::core
{
class CInputListeners;
}

namespace mv::graphics
{
class CRenderer;
}

namespace plat
{
class CWindow;
}

namespace mv::gui
{

class CBaseWindow;
class CInputHost;

// Between the window messages and the widget tree: holds the root window (and the one queued to
// replace it), updates and draws it every frame, converts window pixels to the root's design units
// through the letterbox, keeps the mouse captured while buttons are held, and turns each message
// into the root's input slots, each pointer event in two passes. Main thread only.
class CInputRouter
{
public:
    using WindowPtr = boost::intrusive_ptr<CBaseWindow>;

    CInputRouter();
    ~CInputRouter();
    CInputRouter(const CInputRouter&) = delete;
    CInputRouter& operator=(const CInputRouter&) = delete;

    // Not owned; may be null.
    void SetHost(CInputHost* host) { m_Host = host; }

    // Becomes the root at the next Update.
    void SetRootWindow(const WindowPtr& window);
    WindowPtr GetRootWindow() const;
    void Update();
    void Render(graphics::CRenderer* renderer);
    void Clear();

    // The letterboxed picture in window pixels and window pixels per design unit.
    void SetViewport(const core::CRectF& viewport, const core::CPointF& scale);
    const core::CRectF& GetViewport() const { return m_Viewport; }
    const core::CPointF& GetScale() const { return m_Scale; }
    void ScreenToGui(core::CPoint& out, const core::CPoint& windowPoint) const;
    void GuiToScreen(core::CPoint& out, const core::CPoint& rootPoint) const;
    core::CInputListeners* GetListeners() { return m_Listeners.get(); }

    // A window message with the Windows numbers; `window` is not used.
    void HandleMessage(plat::CWindow* window, uint32_t message, uint32_t wParam, int32_t lParam);

    // Events in root coordinates, also called by the input player.
    void OnChar(uint16_t character, uint32_t modifiers, uint32_t extra);
    void OnKeyDown(uint32_t keyCode, uint32_t modifiers, uint32_t extra);
    void OnKeyUp(uint32_t keyCode, uint32_t modifiers, uint32_t extra);
    void OnMouseMove(const core::CPoint& point, uint32_t modifiers, uint32_t time);
    void OnMouseDown(const core::CPoint& point, uint32_t button, uint32_t modifiers, uint32_t time);
    void OnMouseUp(const core::CPoint& point, uint32_t button, uint32_t modifiers, uint32_t time);
    void OnDoubleClick(const core::CPoint& point, uint32_t modifiers);
    void OnMouseWheel(const core::CPoint& point, int32_t notches, uint32_t modifiers);

    // The further pointer events, from window points.
    void SendAuxEvent20(const core::CPoint& windowPoint);
    void SendAuxEvent21(const core::CPoint& windowPoint);
    void SendAuxEvent22(const core::CPoint& windowPoint, uint32_t value);
    void SendAuxEvent23(const core::CPoint& windowPoint, uint32_t value);
    void SendAuxEvent24(const core::CPoint& windowPoint, float a, float b, uint32_t value);
    void SendAuxEvent25(const core::CPoint& windowPoint, float a, float b, uint32_t value);
    void SendAuxEvent26(const core::CPoint& windowPoint, float a, uint32_t value);

    // What lies under the pointer changed without a move (a view went away): the tree takes the
    // pointer again where it stands, at the start of the next Update when asked between frames (as a
    // move comes before the frame), else at the end of this one. The router does this by itself when
    // a window opens or closes, after a button's release and after a key, which may have shown or
    // taken away what stands under the pointer.
    void RequestPointerRefresh() { m_PointerRefreshPending = true; }

    // Counts held buttons; the system capture is taken at the first and released at the last.
    void SetCapture(bool pressed);
    void ReleaseCapture();
    int32_t GetCaptureCount() const { return m_CaptureCount; }
    // Shift 1, Ctrl 2, Alt 4 from the live keyboard.
    uint32_t GetKeyModifiers() const;
    // Shift and Ctrl from a mouse message's key-state flags, Alt from the live keyboard.
    uint32_t GetMouseModifiers(uint32_t keyStateFlags) const;

private:
    bool IsRootActive() const;
    bool IsMouseBlocked() const;
    // Both passes while the root stays active; `call` gets the root and the pass.
    template <class Call> void SendPointer(Call call);
    template <class Call> void SendAux(const core::CPoint& windowPoint, Call call);
    void HandleMouseMove(uint32_t wParam, const core::CPoint& point, uint32_t time);
    void HandleMouseButton(uint32_t message, uint32_t wParam, const core::CPoint& point, uint32_t time);
    core::CPoint ToDesign(const core::CPoint& windowPoint) const;
    // Whether a window opened or closed since the last frame.
    bool FollowWindowChain();
    void TellPointerLeft(CBaseWindow& window);
    void RefreshPointer();

    WindowPtr m_PendingRoot;
    WindowPtr m_Root;
    core::CRectF m_Viewport;
    core::CPointF m_Scale{1.0f, 1.0f};
    int32_t m_CaptureCount = 0;
    std::unique_ptr<core::CInputListeners> m_Listeners;
    CInputHost* m_Host = nullptr;
    // The root and its popups one above the other as the last frame left them; compared by address
    // only, never followed, since a closed window may be gone.
    std::vector<const CBaseWindow*> m_PointerChain;
    bool m_HasPointer = false;
    core::CPoint m_LastPointer;
    uint32_t m_LastPointerKeys = 0;
    bool m_PointerRefreshPending = false;
};

} // namespace mv::gui
