/*
 * Each override either answers from a public field the test set or appends the request to a public
 * log, so a test sets fields, runs the code, then reads the logs. The screen-client conversions
 * and MoveTo share one fixed offset, so a point converted both ways comes back unchanged.
 */
#pragma once

#include "core/Point.h"
#include "core/Rect.h"
#include "core/SystemIntegration.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mvtest
{

// A platform host that records what the application and its services ask of the system. Its
// client area starts at (100, 50) on the screen.
class CFakeHost : public mv::core::CSystemIntegration
{
public:
    bool Init() override
    {
        // Counted before the configured answer is returned, so a failing Init still shows as one
        // call.
        ++initCalls;
        return initResult;
    }
    void Run() override {}
    void RequestQuit() override { ++quitRequests; }
    void Shutdown() override { ++shutdownCalls; }
    bool CheckSingleInstance() override { return singleInstance; }
    void RunModal() override {}
    void EndModal() override {}
    bool SetWindowMode(bool fullScreen, bool is32Bit, uint32_t width, uint32_t height) override
    {
        // The requested mode is logged even when windowModeResult makes the call fail.
        modes.push_back({fullScreen, is32Bit, width, height});
        return windowModeResult;
    }
    bool GetDesktopResolution(uint32_t& width, uint32_t& height) override
    {
        width = desktopWidth;
        height = desktopHeight;
        // Always succeeds, with the desktop size the test set.
        return true;
    }
    mv::core::SWindowMessage& GetCurrentMessage() override { return current; }
    void CallDefaultHandler() override
    {
        ++defaultCalls;
        // A fixed result, so a test can tell from `current.result` that the default handler ran.
        current.result = 77;
    }
    void GetClientRect(mv::core::CRect& rect) override { rect = clientRect; }
    void AdjustWindowSize(mv::core::CRect& rect) override
    {
        // Adds the frame to the client size: 800 x 600 becomes 816 x 639 with the default frame.
        rect.width += frameWidth;
        rect.height += frameHeight;
    }
    void GetWorkArea(mv::core::CRect& rect) override { rect = workArea; }
    void ScreenToClient(mv::core::CPoint& point) override
    {
        // Subtracts the client origin: the starting cursor, screen (150, 80), is client (50, 30).
        point = mv::core::CPoint(point.x - 100, point.y - 50);
    }
    void ClientToScreen(mv::core::CPoint& point) override
    {
        point = mv::core::CPoint(point.x + 100, point.y + 50);
    }
    void NotifyHost(uint32_t id, bool) override { notified.push_back(id); }
    void SetCursorPos(const mv::core::CPoint& point) override
    {
        cursorSets.push_back(point);
        // Moves the cursor too, so a following GetCursorPos reads back the point that was set.
        cursor = point;
    }
    void GetCursorPos(mv::core::CPoint& point) override { point = cursor; }
    // Logged as the id, then the name when there is one, then " (stored)" when not applied.
    void SetSystemCursor(const mv::gui::CSystemCursor& systemCursor, bool apply) override
    {
        std::string entry = std::to_string(systemCursor.GetId());
        // Each UTF-16 unit is narrowed to one char, so only a plain ASCII name logs as written.
        const std::u16string name = systemCursor.GetFileName().CStr();
        if (!name.empty())
            entry += " " + std::string(name.begin(), name.end());
        cursorEvents.push_back(entry + (apply ? "" : " (stored)"));
    }
    mv::gui::CSystemCursor GetSystemCursor() const override { return {}; }
    void ShowSystemCursor(bool show) override
    {
        shownCursor.push_back(show);
        // Logged in the shared event list too, so show and hide can be ordered against cursor
        // changes.
        cursorEvents.push_back(show ? "show" : "hide");
    }
    bool IsSystemCursorShown() const override { return true; }
    void PostWindowMessage(uint32_t message, uint32_t wParam, int32_t) override
    {
        posted.push_back({message, wParam});
    }
    void ClipCursor(const mv::core::CRect* rect) override
    {
        // A null rect is logged as the rect (-1, -1, -1, -1).
        clips.push_back(rect ? *rect : mv::core::CRect(-1, -1, -1, -1));
    }

    // Places the mouse at a point of the client area.
    void MoveTo(int x, int y) { cursor = mv::core::CPoint(x + 100, y + 50); }

    // One SetWindowMode request, fields in the call's order.
    struct SMode
    {
        bool fullScreen;
        bool is32Bit;
        uint32_t width;
        uint32_t height;
    };

    bool initResult = true;
    bool singleInstance = true;
    bool windowModeResult = true;
    int initCalls = 0;
    int quitRequests = 0;
    int shutdownCalls = 0;
    int defaultCalls = 0;
    uint32_t desktopWidth = 1920;
    uint32_t desktopHeight = 1080;
    int frameWidth = 16;
    int frameHeight = 39;
    mv::core::CRect clientRect = mv::core::CRect(0, 0, 800, 600);
    mv::core::CRect workArea = mv::core::CRect(0, 0, 1920, 1040);
    // Screen coordinates: the client point (50, 30).
    mv::core::CPoint cursor = mv::core::CPoint(150, 80);
    mv::core::SWindowMessage current;
    std::vector<SMode> modes;
    std::vector<uint32_t> notified;
    std::vector<bool> shownCursor;
    // Shown system cursors and show/hide calls, in order.
    std::vector<std::string> cursorEvents;
    std::vector<std::pair<uint32_t, uint32_t>> posted;
    std::vector<mv::core::CRect> clips;
    std::vector<mv::core::CPoint> cursorSets;
};

} // namespace mvtest
