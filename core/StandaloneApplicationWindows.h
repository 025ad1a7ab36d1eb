#pragma once

#include "core/IconBmpSetter.h"
#include "core/SystemIntegration.h"
#include "platform/Display.h"
#include "platform/SingleInstance.h"
#include "platform/Window.h"
#include "platform/gpu/WindowContext.h"

#include <array>
#include <cstdint>
#include <deque>

namespace mv::core
{

// The host of the application on the desktop: the main window, its message loop and the
// single-instance check, over the platform layer. One object per process; the game creates it
// and hands it to the application before Init.
class CStandaloneApplicationWindows : public CSystemIntegration
{
public:
    static constexpr size_t kMessageRecords = 256;

    explicit CStandaloneApplicationWindows(bool resizable = false);
    ~CStandaloneApplicationWindows() override;
    CStandaloneApplicationWindows(const CStandaloneApplicationWindows&) = delete;
    CStandaloneApplicationWindows& operator=(const CStandaloneApplicationWindows&) = delete;

    // The process's host: the one constructed last and not yet destroyed.
    static CStandaloneApplicationWindows* GetInstance();

    bool Init() override;
    void Run() override;
    void RequestQuit() override { m_Quit = true; }
    void Shutdown() override;
    bool CheckSingleInstance() override;
    void RunModal() override;
    void EndModal() override { m_Break = true; }
    bool SetWindowMode(bool fullScreen, bool is32Bit, uint32_t width, uint32_t height) override;
    bool GetDesktopResolution(uint32_t& width, uint32_t& height) override;
    SWindowMessage& GetCurrentMessage() override;
    void CallDefaultHandler() override;
    void GetClientRect(CRect& rect) override;
    void AdjustWindowSize(CRect& rect) override;
    void GetWorkArea(CRect& rect) override;
    void ScreenToClient(CPoint& point) override;
    void ClientToScreen(CPoint& point) override;
    void SetCursorPos(const CPoint& screenPoint) override;
    void GetCursorPos(CPoint& screenPoint) override;
    void SetSystemCursor(const mv::gui::CSystemCursor& cursor, bool apply) override;
    mv::gui::CSystemCursor GetSystemCursor() const override { return m_Cursor; }
    void ShowSystemCursor(bool show) override;
    bool IsSystemCursorShown() const override { return m_CursorShown; }
    void PostWindowMessage(uint32_t message, uint32_t wParam, int32_t lParam) override;
    void ClipCursor(const CRect* screenRect) override;

    // Takes at most one message per pass and runs the application's tick and frame after it,
    // until a quit or an EndModal.
    virtual void RunMessageLoop();
    // One pass of that loop; false (nothing done) once a quit was asked for.
    bool RunOnePass();

    plat::CWindow* GetWindowHandle() { return &m_Window; }
    uint32_t GetLastMessageTime() const { return m_LastMessageTime; }

    // The window procedure: handles one message of the window (nested calls each get their own
    // record) and returns its result.
    int32_t WindowProc(plat::CWindow* window, uint32_t message, uint32_t wParam, int32_t lParam);

private:
    void TakeOneMessage();
    bool HandleHostMessage(SWindowMessage& record);
    void CaptureDesktopMode();

    plat::CWindow m_Window;
    plat::gpu::CWindowContext m_Context;
    bool m_VideoReady = false;
    bool m_Quit = false;
    bool m_Break = false;
    plat::CSingleInstance m_SingleInstance;
    plat::SDisplayMode m_DesktopMode;
    mv::gui::CSystemCursor m_Cursor;
    bool m_CursorShown = true;
    std::array<SWindowMessage, kMessageRecords> m_Messages{};
    uint32_t m_Depth = 0;
    CIconBmpSetter m_IconSetter;
    uint32_t m_LastMessageTime = 0;
    // Messages posted to the main window, taken before the system's.
    std::deque<SWindowMessage> m_Posted;
};

} // namespace mv::core
