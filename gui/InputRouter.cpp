/*
 * Stands between the platform's window messages and the root window's widget tree. HandleMessage
 * decodes each message into root-local points and modifiers and calls the On* slots. For moves and
 * presses, those slots tell the core input listeners first and then call the root through
 * SendPointer, in a normal pass and then a broadcast pass. Update swaps in a queued root, drops
 * one that closed itself and updates the tree. It also compares the root's popup chain with the
 * previous frame's and replays the last pointer position, so that hovers follow windows that
 * opened or closed. Every point goes through ToDesign, so the viewport and scale from SetViewport
 * must be current.
 */
#include "gui/InputRouter.h"

#include "core/InputListeners.h"
#include "core/KeyCodes.h"
#include "gui/BaseWindow.h"
#include "gui/CursorService.h"
#include "gui/GuiMath.h"
#include "gui/InputHost.h"
#include "platform/Input.h"
#include "platform/WindowsMessages.h"

#include <algorithm>
#include <vector>

namespace mv::gui
{

using core::CPoint;

namespace
{

// The signed 16-bit halves of a message parameter.
int LowWord(uint32_t value)
{
    // The sign matters: with the mouse captured, a point left of or above the client area arrives
    // as, for example, 0xFFFE, which becomes -2.
    return static_cast<int16_t>(value & 0xFFFF);
}

int HighWord(uint32_t value)
{
    return static_cast<int16_t>((value >> 16) & 0xFFFF);
}

bool IsKeyDown(uint32_t virtualKey)
{
    // This reads the keyboard as it is now, not as it was when the message was queued.
    return (plat::GetAsyncKeyState(virtualKey) & plat::KEY_STATE_DOWN) != 0;
}

// A zero scale would make every point infinite; such an axis is taken unscaled.
float Divide(float value, float scale)
{
    return scale != 0.0f ? value / scale : value;
}

float ClampToRange(float value, float low, float high)
{
    return std::max(low, std::min(value, high));
}

// Window points are 16-bit: no widget lies here.
const CPoint kNowhere(-100000, -100000);

} // namespace

// The listeners are created here and are used without a null check everywhere else.
CInputRouter::CInputRouter() : m_Listeners(std::make_unique<core::CInputListeners>()) {}

CInputRouter::~CInputRouter()
{
    m_Listeners.reset();
    m_Root.reset();
    m_PendingRoot.reset();
}

CInputRouter::WindowPtr CInputRouter::GetRootWindow() const
{
    return m_Root;
}

void CInputRouter::SetRootWindow(const WindowPtr& window)
{
    // The swap is deferred, so OnClose and OnOpen never run in the middle of a dispatch. Only the
    // last call before Update counts. A null window leaves the current root in place; Clear is
    // what removes it.
    m_PendingRoot = window;
}

void CInputRouter::Update()
{
    // The listeners update every frame, even when there is no root.
    m_Listeners->Update();
    if (m_PendingRoot)
    {
        // The old root is held in a local so that its OnClose cannot free it during the call.
        if (const WindowPtr old = m_Root)
            old->OnClose();
        m_Root = m_PendingRoot;
        m_PendingRoot.reset();
        if (const WindowPtr root = m_Root)
            root->OnOpen();
    }
    const WindowPtr root = m_Root;
    if (!root)
        return;
    if ((root->GetFlags() & WIDGET_CLOSED) != 0)
    {
        m_Root.reset();
        return;
    }
    // A release or a key since the last frame: the tree takes the pointer before it updates, as it
    // takes a move, so that a shape the update gives what lies under the pointer (a puzzle's hand over
    // a piece) stands in this frame.
    if (m_PointerRefreshPending)
        RefreshPointer();
    // A disabled root skips its own update, but popups are still followed and the pointer is still
    // refreshed.
    if ((root->GetFlags() & WIDGET_DISABLED) == 0)
        root->Update();
    // Update may have opened or closed popups, or asked for a refresh. Either way the pointer is
    // replayed once at the end of the frame.
    if (FollowWindowChain() || m_PointerRefreshPending)
        RefreshPointer();
}

// Runs every frame: the chain is walked in place, and the kept one is rewritten only when it
// changed (its storage stays, so no frame allocates). A window that a popup now covers hears that
// the pointer left it, since from now on every move goes to the popup alone and its buttons would
// stay lit under the popup. Whether the chain changed.
bool CInputRouter::FollowWindowChain()
{
    size_t depth = 0;
    bool same = true;
    // Walks the root and each popup above it. This pass only checks whether the kept chain is an
    // exact match.
    for (const CBaseWindow* window = m_Root.get(); window != nullptr; window = window->GetPopup().get())
    {
        same = same && depth < m_PointerChain.size() && m_PointerChain[depth] == window;
        ++depth;
    }
    // Same windows at every depth and the same length: nothing opened or closed.
    if (same && depth == m_PointerChain.size())
        return false;
    const CBaseWindow* oldTop = m_PointerChain.empty() ? nullptr : m_PointerChain.back();
    m_PointerChain.clear();
    for (CBaseWindow* window = m_Root.get(); window != nullptr; window = window->GetPopup().get())
    {
        // For example, a kept chain [root, A] that becomes [root, A, B] tells A, the old top, that
        // the pointer left it. A chain [root, A] that becomes [root] tells nobody, because A is
        // gone.
        if (window == oldTop && window->GetPopup())
            TellPointerLeft(*window);
        m_PointerChain.push_back(window);
    }
    return true;
}

// A move in the broadcast pass at a point outside every widget: what showed the pointer over it
// lets go, as when the pointer leaves it.
void CInputRouter::TellPointerLeft(CBaseWindow& window)
{
    // The reference keeps the window alive while it handles the move.
    const WindowPtr held(&window);
    held->RouteMouseMove(kNowhere, GetMouseModifiers(m_LastPointerKeys), true);
}

// As a move to where the pointer last went, so that hovers and the cursor's shape follow it; the
// listeners hear only the player's own moves.
void CInputRouter::RefreshPointer()
{
    // The flag is cleared first, so a request made during the dispatch below stays pending for the
    // next Update.
    m_PointerRefreshPending = false;
    // Nothing is replayed before the first mouse message, or while the mouse or the root is
    // blocked.
    if (!m_HasPointer || IsMouseBlocked() || !IsRootActive())
        return;
    CCursorService* cursor = GetCursorService();
    // The cursor service gets design units; the tree gets root-local points from ScreenToGui.
    if (cursor != nullptr)
        cursor->SetMousePosition(ToDesign(m_LastPointer));
    CPoint gui;
    ScreenToGui(gui, m_LastPointer);
    const uint32_t modifiers = GetMouseModifiers(m_LastPointerKeys);
    SendPointer([&](CBaseWindow& root, bool pass) { root.OnMouseMove(gui, modifiers, pass); });
    if (cursor != nullptr)
        cursor->Update();
}

void CInputRouter::Render(graphics::CRenderer* renderer)
{
    if (IsRootActive())
    {
        const WindowPtr root = m_Root;
        // The local copy keeps the root alive for the whole draw.
        root->RenderChild(renderer);
    }
}

void CInputRouter::Clear()
{
    // Both windows are dropped without OnClose or OnOpen.
    m_Root.reset();
    m_PendingRoot.reset();
}

void CInputRouter::SetViewport(const core::CRectF& viewport, const core::CPointF& scale)
{
    m_Viewport = viewport;
    m_Scale = scale;
}

CPoint CInputRouter::ToDesign(const CPoint& windowPoint) const
{
    // For example, a viewport x of 80 and a scale of 2 turn window x 280 into offset 200, which is
    // design x 100.
    const CPoint offset = windowPoint - CPoint(TruncToInt(m_Viewport.x), TruncToInt(m_Viewport.y));
    return CPoint(TruncToInt(Divide(static_cast<float>(offset.x), m_Scale.x)),
                  TruncToInt(Divide(static_cast<float>(offset.y), m_Scale.y)));
}

void CInputRouter::ScreenToGui(CPoint& out, const CPoint& windowPoint) const
{
    if (!m_Root)
    {
        out = windowPoint;
        return;
    }
    // Without a root, points pass through unchanged, as in GuiToScreen.
    m_Root->ToLocal(out, ToDesign(windowPoint));
}

void CInputRouter::GuiToScreen(CPoint& out, const CPoint& rootPoint) const
{
    if (!m_Root)
    {
        out = rootPoint;
        return;
    }
    CPoint design;
    m_Root->ToParent(design, rootPoint);
    // The reverse of ToDesign with truncation: design x 100 gives 200 + 80 = 280. With a scale of
    // 1.5, design x 3 gives 4, not 4.5.
    out = CPoint(TruncToInt(static_cast<float>(design.x) * m_Scale.x) + TruncToInt(m_Viewport.x),
                 TruncToInt(static_cast<float>(design.y) * m_Scale.y) + TruncToInt(m_Viewport.y));
}

bool CInputRouter::IsRootActive() const
{
    // A root that blocks input gets no keys and no pointer events, and it is not drawn either.
    return m_Root && !m_Root->IsInputBlocked();
}

bool CInputRouter::IsMouseBlocked() const
{
    const CCursorService* cursor = GetCursorService();
    // Without a cursor service the mouse counts as not blocked.
    return cursor != nullptr && cursor->IsMouseInputBlocked();
}

// --- Keys ---

void CInputRouter::OnChar(uint16_t character, uint32_t modifiers, uint32_t extra)
{
    if (IsRootActive())
        WindowPtr(m_Root)->OnChar(character, modifiers, extra, false);
}

void CInputRouter::OnKeyDown(uint32_t keyCode, uint32_t modifiers, uint32_t extra)
{
    if (IsRootActive())
        WindowPtr(m_Root)->OnKeyDown(keyCode, modifiers, extra, false);
}

void CInputRouter::OnKeyUp(uint32_t keyCode, uint32_t modifiers, uint32_t extra)
{
    if (IsRootActive())
        WindowPtr(m_Root)->OnKeyUp(keyCode, modifiers, extra, false);
}

// --- Pointer ---

template <class Call> void CInputRouter::SendPointer(Call call)
{
    // Held for both passes: nothing a widget does may free the root under us.
    const WindowPtr root = m_Root;
    call(*root, false);
    // The broadcast pass runs only if the first pass left the same root in place and still active.
    if (root == m_Root && IsRootActive())
        call(*root, true);
}

void CInputRouter::OnMouseMove(const CPoint& point, uint32_t modifiers, uint32_t time)
{
    if (IsMouseBlocked() || !IsRootActive())
        return;
    CPoint windowPoint;
    // The listeners get window pixels rebuilt from the root point, because these slots are also
    // called by the input player with root points.
    GuiToScreen(windowPoint, point);
    m_Listeners->OnMouseMove({windowPoint}, time);
    // Checked again because the listeners have run since the first check.
    if (IsRootActive())
        SendPointer([&](CBaseWindow& root, bool pass) { root.OnMouseMove(point, modifiers, pass); });
}

void CInputRouter::OnMouseDown(const CPoint& point, uint32_t button, uint32_t modifiers, uint32_t time)
{
    if (IsMouseBlocked() || !IsRootActive())
        return;
    CPoint windowPoint;
    GuiToScreen(windowPoint, point);
    m_Listeners->OnMouseDown({windowPoint}, time);
    if (IsRootActive())
        SendPointer([&](CBaseWindow& root, bool pass) { root.OnMouseDown(point, button, modifiers, pass); });
}

void CInputRouter::OnMouseUp(const CPoint& point, uint32_t button, uint32_t modifiers, uint32_t time)
{
    if (IsMouseBlocked() || !IsRootActive())
        return;
    CPoint windowPoint;
    GuiToScreen(windowPoint, point);
    m_Listeners->OnMouseUp({windowPoint}, time);
    if (IsRootActive())
        SendPointer([&](CBaseWindow& root, bool pass) { root.OnMouseUp(point, button, modifiers, pass); });
}

void CInputRouter::OnDoubleClick(const CPoint& point, uint32_t modifiers)
{
    if (IsMouseBlocked() || !IsRootActive())
        return;
    // Double clicks and the wheel go to the tree only; the listeners never hear them.
    SendPointer([&](CBaseWindow& root, bool pass) { root.OnDoubleClick(point, modifiers, pass); });
}

void CInputRouter::OnMouseWheel(const CPoint& point, int32_t notches, uint32_t modifiers)
{
    if (IsMouseBlocked() || !IsRootActive())
        return;
    SendPointer([&](CBaseWindow& root, bool pass) { root.OnMouseWheel(point, notches, modifiers, pass); });
}

template <class Call> void CInputRouter::SendAux(const CPoint& windowPoint, Call call)
{
    // Unlike the On* slots, these events arrive as window points and are converted here.
    if (IsMouseBlocked() || !IsRootActive())
        return;
    CPoint point;
    ScreenToGui(point, windowPoint);
    SendPointer([&](CBaseWindow& root, bool pass) { call(root, point, pass); });
}

void CInputRouter::SendAuxEvent20(const CPoint& windowPoint)
{
    SendAux(windowPoint, [](CBaseWindow& root, const CPoint& p, bool pass) { root.OnAuxEvent20(p, pass); });
}

void CInputRouter::SendAuxEvent21(const CPoint& windowPoint)
{
    SendAux(windowPoint, [](CBaseWindow& root, const CPoint& p, bool pass) { root.OnAuxEvent21(p, pass); });
}

void CInputRouter::SendAuxEvent22(const CPoint& windowPoint, uint32_t value)
{
    SendAux(windowPoint,
            [&](CBaseWindow& root, const CPoint& p, bool pass) { root.OnAuxEvent22(p, value, pass); });
}

void CInputRouter::SendAuxEvent23(const CPoint& windowPoint, uint32_t value)
{
    SendAux(windowPoint,
            [&](CBaseWindow& root, const CPoint& p, bool pass) { root.OnAuxEvent23(p, value, pass); });
}

void CInputRouter::SendAuxEvent24(const CPoint& windowPoint, float a, float b, uint32_t value)
{
    SendAux(windowPoint,
            [&](CBaseWindow& root, const CPoint& p, bool pass) { root.OnAuxEvent24(p, a, b, value, pass); });
}

void CInputRouter::SendAuxEvent25(const CPoint& windowPoint, float a, float b, uint32_t value)
{
    SendAux(windowPoint,
            [&](CBaseWindow& root, const CPoint& p, bool pass) { root.OnAuxEvent25(p, a, b, value, pass); });
}

void CInputRouter::SendAuxEvent26(const CPoint& windowPoint, float a, uint32_t value)
{
    SendAux(windowPoint,
            [&](CBaseWindow& root, const CPoint& p, bool pass) { root.OnAuxEvent26(p, a, value, pass); });
}

// --- Capture and modifiers ---

void CInputRouter::SetCapture(bool pressed)
{
    // For example, two presses take the count to 1 and then 2, and the capture is taken at 1. The
    // two releases bring it back to 1 and then 0, and the capture is released at 0.
    m_CaptureCount += pressed ? 1 : -1;
    if (m_CaptureCount == 1)
        plat::SetCapture(m_Host != nullptr ? m_Host->GetMainWindow() : nullptr);
    else if (m_CaptureCount == 0)
        ReleaseCapture();
}

void CInputRouter::ReleaseCapture()
{
    // The count is zeroed whatever it was, so a later press takes the capture again.
    m_CaptureCount = 0;
    plat::ReleaseCapture();
}

uint32_t CInputRouter::GetKeyModifiers() const
{
    uint32_t modifiers = 0;
    if (IsKeyDown(plat::VK_SHIFT))
        modifiers |= MODIFIER_SHIFT;
    if (IsKeyDown(plat::VK_CONTROL))
        modifiers |= MODIFIER_CTRL;
    if (IsKeyDown(plat::VK_MENU))
        modifiers |= MODIFIER_ALT;
    return modifiers;
}

uint32_t CInputRouter::GetMouseModifiers(uint32_t keyStateFlags) const
{
    uint32_t modifiers = 0;
    if ((keyStateFlags & plat::MK_SHIFT) != 0)
        modifiers |= MODIFIER_SHIFT;
    if ((keyStateFlags & plat::MK_CONTROL) != 0)
        modifiers |= MODIFIER_CTRL;
    // Mouse key-state flags carry no Alt bit, so Alt comes from the live keyboard.
    if (IsKeyDown(plat::VK_MENU))
        modifiers |= MODIFIER_ALT;
    return modifiers;
}

// --- Messages ---

void CInputRouter::HandleMessage(plat::CWindow*, uint32_t message, uint32_t wParam, int32_t lParam)
{
    // While recorded input replays, live messages are dropped; the player drives the On* slots
    // itself.
    if (m_Host != nullptr && m_Host->IsInputPlayerActive())
        return;
    const uint32_t time = m_Host != nullptr ? m_Host->GetLastMessageTime() : 0;
    const uint32_t param = static_cast<uint32_t>(lParam);
    // For button and move messages these are client pixels. The wheel case converts them from
    // screen pixels below.
    CPoint point(LowWord(param), HighWord(param));
    switch (message)
    {
    case plat::WM_MOUSEMOVE:
        if (!IsMouseBlocked())
            HandleMouseMove(wParam, point, time);
        break;
    case plat::WM_LBUTTONDOWN:
    case plat::WM_LBUTTONUP:
    case plat::WM_LBUTTONDBLCLK:
    case plat::WM_RBUTTONDOWN:
    case plat::WM_RBUTTONUP:
    case plat::WM_RBUTTONDBLCLK:
    case plat::WM_MBUTTONDOWN:
    case plat::WM_MBUTTONUP:
        if (!IsMouseBlocked())
            HandleMouseButton(message, wParam, point, time);
        break;
    case plat::WM_MOUSEWHEEL:
    {
        if (IsMouseBlocked())
            break;
        // The wheel's point comes in screen pixels.
        plat::SPoint client{point.x, point.y};
        if (m_Host != nullptr)
            m_Host->ScreenToClient(client);
        CPoint gui;
        ScreenToGui(gui, CPoint(client.x, client.y));
        // The high word of wParam is the signed wheel delta and the low word holds the key flags.
        // The integer division truncates, so twice WHEEL_DELTA gives 2, and less than one
        // WHEEL_DELTA gives 0.
        OnMouseWheel(gui, HighWord(wParam) / plat::WHEEL_DELTA, GetMouseModifiers(wParam & 0xFFFF));
        break;
    }
    case plat::WM_KEYDOWN:
    case plat::WM_SYSKEYDOWN:
        // Key messages bypass the mouse block. Only a key press asks for a pointer refresh; key
        // releases and characters do not.
        OnKeyDown(core::VirtualKeyToKeyCode(wParam), GetKeyModifiers(), 0);
        m_PointerRefreshPending = true;
        break;
    case plat::WM_KEYUP:
    case plat::WM_SYSKEYUP:
        OnKeyUp(core::VirtualKeyToKeyCode(wParam), GetKeyModifiers(), 0);
        break;
    case plat::WM_CHAR:
        OnChar(static_cast<uint16_t>(wParam & 0xFFFF), GetKeyModifiers(), 0);
        break;
    default:
        break;
    }
}

void CInputRouter::HandleMouseMove(uint32_t wParam, const CPoint& point, uint32_t time)
{
    const float x = static_cast<float>(point.x);
    const float y = static_cast<float>(point.y);
    const float right = m_Viewport.x + m_Viewport.width;
    const float bottom = m_Viewport.y + m_Viewport.height;
    const bool fullscreen = m_Host != nullptr && m_Host->IsFullscreen();
    // The cursor is pulled back only in fullscreen. For a viewport spanning x 80 to 1840, a
    // fullscreen x of 20 moves the cursor to 80 and dispatches nothing. A windowed x of 20 is
    // dispatched as 80.
    const bool outside = fullscreen && !(m_Viewport.x <= x && x <= right && m_Viewport.y <= y && y <= bottom);
    const CPoint clamped(TruncToInt(ClampToRange(x, m_Viewport.x, right)),
                         TruncToInt(ClampToRange(y, m_Viewport.y, bottom)));
    if (outside)
    {
        // Back onto the picture's edge; the move this causes comes back as a new message.
        plat::SPoint screen{clamped.x, clamped.y};
        if (m_Host != nullptr)
            m_Host->ClientToScreen(screen);
        plat::SetCursorPos(screen);
        return;
    }
    // The clamped window point and its key flags are kept, so RefreshPointer can replay this move
    // later.
    m_HasPointer = true;
    m_LastPointer = clamped;
    m_LastPointerKeys = wParam;
    CCursorService* cursor = GetCursorService();
    if (cursor != nullptr)
        cursor->SetMousePosition(ToDesign(clamped));
    CPoint gui;
    ScreenToGui(gui, clamped);
    OnMouseMove(gui, GetMouseModifiers(wParam), time);
    if (cursor != nullptr)
        cursor->Update();
}

void CInputRouter::HandleMouseButton(uint32_t message, uint32_t wParam, const CPoint& point, uint32_t time)
{
    // Button points are stored as they arrive, without the viewport clamp that moves get.
    m_HasPointer = true;
    m_LastPointer = point;
    m_LastPointerKeys = wParam;
    CPoint gui;
    ScreenToGui(gui, point);
    const uint32_t modifiers = GetMouseModifiers(wParam);
    switch (message)
    {
    case plat::WM_LBUTTONDOWN:
        // The capture is counted before the dispatch, so the release that follows lands in this
        // window even outside it.
        SetCapture(true);
        OnMouseDown(gui, BUTTON_LEFT, modifiers, time);
        break;
    case plat::WM_LBUTTONUP:
        SetCapture(false);
        OnMouseUp(gui, BUTTON_LEFT, modifiers, time);
        m_PointerRefreshPending = true;
        break;
    case plat::WM_LBUTTONDBLCLK:
        SetCapture(true);
        // A double click counts as a press for capture, so the release after it balances the
        // count.
        OnDoubleClick(gui, modifiers);
        break;
    case plat::WM_RBUTTONDOWN:
        SetCapture(true);
        OnMouseDown(gui, BUTTON_RIGHT, modifiers, time);
        break;
    case plat::WM_RBUTTONUP:
        SetCapture(false);
        OnMouseUp(gui, BUTTON_RIGHT, modifiers, time);
        m_PointerRefreshPending = true;
        break;
    case plat::WM_RBUTTONDBLCLK:
        // A second right press.
        SetCapture(true);
        OnMouseDown(gui, BUTTON_RIGHT, modifiers, 0);
        break;
    case plat::WM_MBUTTONDOWN:
        SetCapture(true);
        OnMouseDown(gui, BUTTON_MIDDLE, modifiers, 0);
        break;
    case plat::WM_MBUTTONUP:
        SetCapture(false);
        OnMouseUp(gui, BUTTON_MIDDLE, modifiers, 0);
        m_PointerRefreshPending = true;
        break;
    default:
        break;
    }
}

} // namespace mv::gui
