#include "game/shell/GameApplication.h"

#include "anim/ClipsLoader.h"
#include "anim/ParticleLibrary.h"
#include "core/FontManager.h"
#include "core/InputReplayHooks.h"
#include "core/Log.h"
#include "core/MessageBox.h"
#include "core/Path.h"
#include "core/ResourceDeclarations.h"
#include "core/Settings.h"
#include "core/StandaloneApplicationWindows.h"
#include "core/StringTable.h"
#include "core/SystemIntegration.h"
#include "core/TextConversion.h"
#include "core/ThreadPool.h"
#include "game/menus/MainMenuWindow.h"
#include "game/menus/WallpaperExport.h"
#include "game/minigames/RegisterMinigames.h"
#include "game/shell/GameCommands.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/SaveGameFile.h"
#include "game/shell/StatisticsOverlay.h"
#include "graphics/CursorManager.h"
#include "graphics/CursorServiceAdapter.h"
#include "graphics/Flash.h"
#include "graphics/FontTextureFinder.h"
#include "graphics/Renderer.h"
#include "graphics/SpriteImageSource.h"
#include "graphics/TextureCatalog.h"
#include "graphics/TextureManager.h"
#include "graphics/TextureManagerHooks.h"
#include "gui/ApplicationSettings.h"
#include "gui/BaseWindow.h"
#include "platform/Display.h"
#include "platform/FileOps.h"
#include "platform/MessageBox.h"
#include "platform/WindowsMessages.h"
#include "quest/QuestScripts.h"
#include "quest/QuestStructure.h"
#include "sound/AudioManager.h"
#include "sound/AudioManagerHooks.h"
#include "sound/SoundDefinitions.h"

#include <string>
#include <string_view>

namespace game
{

namespace
{

constexpr int32_t kReturnKey = 13;

// The files the game writes in the user-data folder; whatever else the player keeps there is theirs.
bool IsUserDataFile(std::string_view file)
{
    const std::u16string name = mv::core::Utf8ToWide(std::string(file));
    return name == mv::core::CApplication::kLogFileName || name == kWallpaperFileName;
}

bool IsSavesFolderFile(std::string_view file)
{
    return CProfileManager::IsSavesFolderFile(std::string(file));
}

// A write that a kill or a crash cut short leaves its temporary file beside the file it was to
// replace; nothing else ever removes it. Only the temporaries of the game's own files in its own
// folders are cleared, once this instance holds the single-instance lock and before it writes
// anything there.
void RemoveStaleTemporaries(const std::u16string& userDataFolder)
{
    struct SFolder
    {
        std::u16string path;
        bool (*isOwnFile)(std::string_view);
    };
    for (const SFolder& folder :
         {SFolder{userDataFolder, &IsUserDataFile},
          SFolder{mv::core::AppendPath(userDataFolder, u"saves"), &IsSavesFolderFile}})
    {
        const std::string path = mv::core::ToDiskPath(folder.path.c_str());
        if (const int removed = plat::RemoveStaleTemporaries(path, folder.isOwnFile))
            mv::core::CLog::Instance().Write("game", 1, "%d unfinished temporary files removed from %s",
                                             removed, path.c_str());
    }
}

} // namespace

const char16_t* GetTemplateTitle()
{
    return u"Quorel HOPA Engine Game Template Rev.";
}

CGameApplication::CGameApplication()
    : m_Declarations(std::make_unique<mv::core::CResourceDeclarations>()),
      m_Statistics(std::make_unique<CStatisticsOverlay>("cheatfont"))
{
}

CGameApplication::~CGameApplication()
{
    CGameApplication::Shutdown();
    SetSystemIntegration(nullptr);
}

// Every engine service that sits above the core is reached through a hook; they must all be in
// place before the base Init reads them.
void CGameApplication::InstallHooks()
{
    mv::graphics::InstallTextureManagerHooks(*this);
    mv::graphics::InstallFlashHooks(*this);
    mv::graphics::InstallTextureFinder();
    mv::graphics::InstallSpriteImageSource();
    mv::sound::InstallAudioManagerHooks(*this);
    mv::gui::InstallCursorService();
    mv::gui::InstallCursorManagerHooks(*this);
    mv::core::InstallInputReplayHooks(*this);
    CSaveGameFile::SetFailureTeller(&CGameWindow::NoteSaveFailure);
    // The application outlives every widget that reads its settings.
    mv::gui::SetApplicationSettings(
        boost::shared_ptr<mv::core::CSettingsGroup>(&GetSettings(), [](mv::core::CSettingsGroup*) {}));
}

bool CGameApplication::Init()
{
    // The audio device opens while the window is made; the player hears of a missing one before
    // the first frame.
    mv::sound::CAudioManager::BeginOpening();
    m_Host = std::make_unique<mv::core::CStandaloneApplicationWindows>();
    SetSystemIntegration(m_Host.get());
    GetRenderer().SetKeepAspect(false);
    GetRenderer().SetSourceSize(kDesignWidth, kDesignHeight);
    SetFrameRate(60);
    InstallHooks();
    if (!CApplication::Init())
        return false;
    RemoveStaleTemporaries(GetUserDataPath());
    if (mv::mt::CThreadPool* pool = mv::mt::CThreadPool::Instance())
        pool->Start();
    if (!IsScreenWideEnough())
    {
        plat::ShowMessageBox("", "The game can't run at your current screen resolution.");
        return false;
    }
    if (!LoadLibraries())
        return false;
    if (!LoadProfiles())
        return false;
    mv::sound::CAudioManager::Instance().FinishOpening();
    RegisterCommands();
    RegisterMinigames();
    qe::CQuestStructure::Instance().Load();
    qe::CQuestScripts::Instance().Load();
    return OpenFirstScreen();
}

// The main menu is the first screen: the logos, its intro video, then its buttons.
bool CGameApplication::OpenFirstScreen()
{
    SetRootWindow(boost::intrusive_ptr<CMainMenuWindow>(new CMainMenuWindow(m_HadProfiles, true)));
    return true;
}

bool CGameApplication::IsScreenWideEnough() const
{
    plat::SDisplayMode desktop;
    return !plat::GetDesktopMode(desktop) || desktop.width >= kMinScreenWidth;
}

// Each loader reports its own failures; the game goes on without what is missing, except the
// texture catalogue: without it (or with an empty one, as an XML that is no catalogue gives)
// nothing can be drawn, not even the game's own message.
bool CGameApplication::LoadLibraries()
{
    mv::graphics::CTextureCatalog& catalog = mv::graphics::CTextureCatalog::Instance();
    mv::graphics::CTextureManager& textures = mv::graphics::CTextureManager::Instance();
    // A second start in the same process reloads the catalogue, which keeps the records that the
    // first start's texture table reads until the new table is built and in use.
    if (!catalog.LoadDefault() || catalog.GetTextureCount() == 0)
    {
        const bool quiet = mv::diag::IsQuietMode();
        mv::diag::SetQuietMode(false);
        mv::diag::ShowMessageBoxF("Error",
                                  "The game's data is damaged ('%s' and '%s' cannot be used). Please "
                                  "reinstall the game.",
                                  mv::graphics::CTextureCatalog::kDumpName,
                                  mv::graphics::CTextureCatalog::kXmlName);
        mv::diag::SetQuietMode(quiet);
        return false;
    }
    GetSettings().LoadXml("properties/guitemplates.xml");
    GetSettings().LoadXml("properties/gui.xml");
    m_Declarations->LoadFile("properties/fonts.xml", nullptr);
    mv::sound::CSoundDefinitions definitions;
    definitions.Load();
    textures.BuildTextureInfo(catalog);
    mv::sound::CAudioManager::Instance().LoadSoundTypes(definitions);
    mv::core::CFontManager::Instance().LoadGroup(m_Declarations->GetRoot(), nullptr);
    // Clips name particle effects, so the effects come first.
    mv::misc::anim::CParticleLibrary::Instance().Load();
    mv::misc::anim::ClipsLoader::Instance().Load();
    definitions.Release();
    // An earlier start's windows are gone and its fonts, clips and effects were loaded again from
    // the new table: its table goes, and so does each catalogue load no surface reads any more.
    for (const uint8_t* load : textures.DropEarlierTables())
        catalog.FreeSetAside(load);
    return true;
}

// The profile manager applies the stored screen mode, which makes the window and the device.
bool CGameApplication::LoadProfiles()
{
    CProfileManager* profiles = CProfileManager::Create(mv::core::AppendPath(GetUserDataPath(), u"saves"));
    profiles->Load();
    if (GetRenderer().GetWidth() == 0)
    {
        mv::diag::SetQuietMode(false);
        mv::diag::ShowMessageBox("Error", "Cannot create the game window.");
        mv::diag::SetQuietMode(true);
        return false;
    }
    m_HadProfiles = profiles->GetProfileCount() != 0;
    if (!m_HadProfiles)
        profiles->AddProfile(mv::core::StringTable::Instance().GetString(CProfileManager::kDefaultNameId));
    profiles->SelectProfile(profiles->GetCurrentProfile() ? profiles->GetCurrentProfile()
                                                          : profiles->GetProfile(0));
    // The new player is on disk before their first save, so a game that is killed then still finds
    // the player's save at the next start.
    if (!m_HadProfiles)
        profiles->Save();
    return true;
}

void CGameApplication::Shutdown()
{
    CApplication::Shutdown();
}

void CGameApplication::OnQuit()
{
    if (auto* window = dynamic_cast<CGameWindow*>(GetRootWindow().get()))
        window->SaveOnQuit();
    if (CProfileManager* profiles = CProfileManager::Instance())
        profiles->Save();
    CApplication::OnQuit();
}

void CGameApplication::OnWindowMessage()
{
    mv::core::CSystemIntegration* host = GetSystemIntegration();
    if (host)
    {
        const mv::core::SWindowMessage& message = host->GetCurrentMessage();
        if (message.message == plat::WM_SYSCOMMAND && message.wParam == plat::SC_KEYMENU &&
            message.lParam == kReturnKey)
            ToggleScreenMode();
    }
    CApplication::OnWindowMessage();
}

// Alt+Enter, except while the options window (which offers the same choice) is open.
void CGameApplication::ToggleScreenMode()
{
    for (mv::gui::CBaseWidget* window = GetTopWindow().get(); window;)
    {
        if (window->GetId() == "options_window")
            return;
        auto* asWindow = dynamic_cast<mv::gui::CBaseWindow*>(window);
        window = asWindow ? asWindow->GetOwner() : nullptr;
    }
    CProfileManager* profiles = CProfileManager::Instance();
    if (!profiles)
        return;
    profiles->SetScreenMode(profiles->GetScreenMode() == 0 ? 1 : 0);
    profiles->Save();
}

void CGameApplication::OnScreenModeChanged(bool fullScreen, bool is32Bit, uint32_t width, uint32_t height)
{
    if (width < kDesignWidth && fullScreen)
        GetRenderer().SetSourceSize(width, kDesignHeight);
    else
        CApplication::OnScreenModeChanged(fullScreen, is32Bit, width, height);
    if (CGameWindow* window = CGameWindow::GetCurrent())
        window->UpdateLayout();
    else if (auto* menu = dynamic_cast<CMainMenuWindow*>(GetRootWindow().get()))
        menu->LayoutButtons();
}

void CGameApplication::Render(mv::graphics::CRenderer& renderer)
{
    CApplication::Render(renderer);
}

void CGameApplication::Update()
{
    CApplication::Update();
}

void CGameApplication::ShowStatisticsBar()
{
    m_Statistics->ShowBar();
}

} // namespace game
