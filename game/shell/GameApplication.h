#pragma once

#include "core/Application.h"

#include <cstdint>
#include <memory>

namespace mv::core
{
class CResourceDeclarations;
class CStandaloneApplicationWindows;
} // namespace mv::core

namespace game
{

class CStatisticsOverlay;

// The first line of the version box.
const char16_t* GetTemplateTitle();

// The game on the engine: design size and frame rate, the load order of every definition
// library, the profiles, the game's commands and the first screen, the save on quit, the
// Alt+Enter screen-mode toggle and the re-layout after a mode change.
class CGameApplication : public mv::core::CApplication
{
public:
    static constexpr uint32_t kDesignWidth = 1366;
    static constexpr uint32_t kDesignHeight = 768;
    static constexpr uint32_t kMinScreenWidth = 1024;

    CGameApplication();
    ~CGameApplication() override;

    // True when the game may run. False when another instance runs, the screen is too small, the
    // texture catalogue cannot be loaded or no window could be made.
    bool Init() override;
    void Shutdown() override;
    void OnQuit() override;
    void OnWindowMessage() override;
    void OnScreenModeChanged(bool fullScreen, bool is32Bit, uint32_t width, uint32_t height) override;
    void Render(mv::graphics::CRenderer& renderer) override;
    void Update() override;

    void ShowStatisticsBar();
    mv::core::CResourceDeclarations& GetDeclarations() { return *m_Declarations; }
    // Whether a profile existed before this start.
    bool HadProfiles() const { return m_HadProfiles; }

private:
    void InstallHooks();
    bool IsScreenWideEnough() const;
    bool LoadLibraries();
    bool LoadProfiles();
    bool OpenFirstScreen();
    void ToggleScreenMode();

    std::unique_ptr<mv::core::CStandaloneApplicationWindows> m_Host;
    std::unique_ptr<mv::core::CResourceDeclarations> m_Declarations;
    std::unique_ptr<CStatisticsOverlay> m_Statistics;
    bool m_HadProfiles = false;
};

} // namespace game
