/*
 * The main menu: on the first start it shows a logo branch, then an intro video over a background
 * clip while the buttons fade in, and afterwards it routes button presses to popups or to starting
 * a game. m_RemainingVideo is the shared clock: while it is above kButtonsUsableAt only the skip
 * button answers, and base updating and the unreadable-player notices wait. The feed of other
 * games is loaded at construction, or after the logos when m_FeedPending is set. Once a game
 * window takes over, m_Starting blocks every later press and start.
 */
#include "game/menus/MainMenuWindow.h"

#include "anim/Clip.h"
#include "core/Application.h"
#include "core/Color.h"
#include "core/MessageBox.h"
#include "core/StringTable.h"
#include "core/TimeSystem.h"
#include "game/menus/Branch.h"
#include "game/menus/ChapterPacks.h"
#include "game/menus/CreditsWindow.h"
#include "game/menus/DifficultyWindow.h"
#include "game/menus/ExtrasWindow.h"
#include "game/menus/MenuTemplate.h"
#include "game/menus/MoreGamesFeed.h"
#include "game/menus/NameInText.h"
#include "game/menus/OptionsWindow.h"
#include "game/menus/ProfilesWindow.h"
#include "game/minigames/DesignSize.h"
#include "game/shell/GameWindow.h"
#include "game/shell/GenericDialog.h"
#include "game/shell/ProfileManager.h"
#include "graphics/CursorManager.h"
#include "graphics/video/WebMOpaqueVideo.h"
#include "gui/LabelWidget.h"
#include "gui/WidgetHelpers.h"
#include "sound/AudioManager.h"

#include <algorithm>

namespace game
{

namespace
{

// Shared by every menu instance: it stays true until the first OnUpdate adds the logo branch, so
// later menus skip the logos unless SetLogoIntroPending sets it again.
bool g_LogoIntroPending = true;

constexpr const char* kVideoFile = "video/main_menu.webm";
constexpr const char* kMenuSound = "main_menu";
constexpr const char* kBackgroundClip = "zastavka_c";
// Hide sets both flags and Show removes both, so a hidden button also takes no presses.
constexpr uint32_t kHiddenAndDisabled = mv::gui::WIDGET_HIDDEN | mv::gui::WIDGET_DISABLED;
// A coordinate far off screen: the more-games button is parked there whenever the feed failed to
// load.
constexpr float kAway = 10000.0f;
constexpr float kGuideAway = 2000.0f;
// Passed to StopAll when a game starts, so menu sounds fade out rather than cut off.
constexpr float kStopFade = 500.0f;

// The buttons' fixed places in the 1366-wide design, moved left by the shift of a narrow screen.
struct SFixedPlace
{
    const char* id;
    float x;
    float y;
};
// x values are in the design frame; LayoutButtons subtracts the shift. For example, if
// kDesignWidth is 1366 and the design width is 1024, the shift is (1366 - 1024) / 2 = 171, and the
// play button lands at 917 - 171 = 746.
constexpr SFixedPlace kFixedPlaces[] = {
    {"extras_button", 904.0f, 530.0f}, {"play_button", 917.0f, 331.0f},
    {"credits_btn", 874.0f, 394.0f},   {"options_button", 872.0f, 460.0f},
    {"quit_button", 916.0f, 668.0f},   {"more_games_button", 832.0f, 595.0f}};

// Gives an empty string for an id the table lacks, so InsertName never receives a null pointer.
std::u16string Text(int id)
{
    const char16_t* text = mv::core::StringTable::Instance().GetString(id);
    return text ? text : u"";
}

mv::core::CFixedString Name(const char* text)
{
    return mv::core::CFixedString(text);
}

const mv::core::CColor kOpaqueWhite(255, 255, 255, 255);

// Null when there is no profile manager or no current profile; each caller checks for it before
// reading settings.
CProfile* CurrentProfile()
{
    CProfileManager* profiles = CProfileManager::Instance();
    return profiles ? profiles->GetCurrentProfile() : nullptr;
}

} // namespace

// At start-up the buttons begin invisible and disabled until the video fades them in. Otherwise
// the video alpha is zero, and the menu sound and background start at once.
CMainMenuWindow::CMainMenuWindow(bool profileExisted, bool atStartUp)
    : CBaseWindow(Name("")), m_Feed(std::make_unique<CMoreGamesFeed>()),
      m_Video(std::make_unique<mv::graphics::CWebMOpaqueVideo>()),
      m_Clip(std::make_unique<mv::misc::anim::CClip>())
{
    LoadMenuTemplate(*this, "main_menu_window");
    m_WelcomeLabel = dynamic_cast<mv::gui::CLabelWidget*>(Child("welcome_label"));
    m_ChangePlayer = Child("change_player_button");
    // Behind the logos the feed waits for them to end: the first frames need nothing of it.
    m_FeedPending = atStartUp && g_LogoIntroPending;
    // When the feed is deferred, OnUpdate loads it once the logo branch has finished.
    if (!m_FeedPending)
        LoadFeed();
    if (atStartUp)
    {
        SetButtonsAlpha(0);
    }
    else
    {
        m_VideoAlpha = 0;
        m_MenuSound = mv::sound::CAudioManager::Instance().PlaySound(Name(kMenuSound));
        StartBackground();
    }
    const mv::core::CPoint design = GetDesignSize();
    if (mv::gui::CWidget* skip = Child("skip_btn"))
    {
        // Centres the skip button horizontally against the bottom edge. A 200-wide button on a
        // 1366-wide design goes to x = 583.
        skip->SetPosition((float(design.x) - skip->GetSize().x) * 0.5f, float(design.y) - skip->GetSize().y);
        skip->SetColor(kOpaqueWhite);
    }
    if (!atStartUp)
    {
        Hide("skip_btn");
    }
    else
    {
        SetButtonsDisabled(true);
        // A first run cannot skip the intro video.
        if (profileExisted)
            Show("skip_btn");
        else
            Hide("skip_btn");
    }
    // Unmounts chapter packs and then mounts game6.pack before layout, so the menu starts from the
    // same mounted set whichever path opened it.
    UnmountChapterPacks();
    MountPackOnce("game6.pack");
    UpdateLayout();
    LayoutButtons();
}

CMainMenuWindow::~CMainMenuWindow() = default;

void CMainMenuWindow::LoadFeed()
{
    // Cleared first, so a later OnUpdate does not load the feed a second time.
    m_FeedPending = false;
    m_FeedLoaded = m_Feed->Load(this);
    if (!m_FeedLoaded)
        Place("more_games_button", kAway, kAway);
}

void CMainMenuWindow::SetLogoIntroPending(bool pending)
{
    g_LogoIntroPending = pending;
}

// --- Children ---

mv::gui::CWidget* CMainMenuWindow::Child(const char* id) const
{
    return FindMenuChild(*this, id);
}

void CMainMenuWindow::Hide(const char* id)
{
    if (mv::gui::CWidget* child = Child(id))
        child->SetFlags(kHiddenAndDisabled);
}

void CMainMenuWindow::Show(const char* id)
{
    if (mv::gui::CWidget* child = Child(id))
        child->RemoveFlags(kHiddenAndDisabled);
}

void CMainMenuWindow::Place(const char* id, float x, float y)
{
    if (mv::gui::CWidget* child = Child(id))
        child->SetPosition(x, y);
}

void CMainMenuWindow::SetButtonsAlpha(uint16_t alpha)
{
    // The skip button is left out, so the fade never touches it. Every other child, labels
    // included, takes the new alpha.
    for (const WidgetPtr& child : GetChildren())
    {
        if (!IsMenuChild(child.get(), "skip_btn"))
            child->SetColor(mv::core::CColor(alpha, 255, 255, 255));
    }
}

void CMainMenuWindow::SetButtonsDisabled(bool disable)
{
    for (const WidgetPtr& child : GetChildren())
    {
        if (IsMenuChild(child.get(), "skip_btn"))
            continue;
        // Enabling leaves the more-games button disabled unless the feed loaded, so a parked
        // button stays unusable.
        if (disable)
            child->SetFlags(mv::gui::WIDGET_DISABLED);
        else if (!IsMenuChild(child.get(), "more_games_button") || m_FeedLoaded)
            child->RemoveFlags(mv::gui::WIDGET_DISABLED);
    }
}

// --- Layout ---

void CMainMenuWindow::LayoutButtons()
{
    const mv::core::CPoint design = GetDesignSize();
    // The design width is subtracted from kDesignWidth and then halved with integer division. This
    // is the same shift that moves the bonus widgets and every fixed place left.
    const float shift = float((kDesignWidth - design.x) / 2);
    m_Clip->SetPosition(mv::core::CPointF(float(design.x) * 0.5f, float(design.y) * 0.5f));
    if (mv::gui::CWidget* skip = Child("skip_btn"))
    {
        skip->SetPosition((float(design.x) - skip->GetSize().x) * 0.5f, float(design.y) - skip->GetSize().y);
        skip->SetColor(kOpaqueWhite);
    }
    CProfileManager* profiles = CProfileManager::Instance();
    // False when there is no profile manager, which shows the locked bonus button and the closed
    // back image.
    const bool finished = profiles && profiles->IsMainStoryCompleted();
    Place("bonus_button", 248.0f - shift, 612.0f);
    Place("bonus_button_locked", 248.0f - shift, 612.0f);
    finished ? Show("bonus_button") : Hide("bonus_button");
    finished ? Hide("bonus_button_locked") : Show("bonus_button_locked");
    // Each bonus widget is updated right away, so a shown widget does not keep its previous state
    // until the next frame.
    for (const char* id : {"bonus_button", "bonus_button_locked"})
    {
        if (mv::gui::CWidget* child = Child(id))
            child->Update();
    }
    // Exactly one of the two back images is placed and shown; the other one is hidden.
    const char* back = finished ? "bonus_btn_back_open" : "bonus_btn_back";
    Place(back, -shift, 0.0f);
    Show(back);
    if (mv::gui::CWidget* child = Child(back))
        child->Update();
    Hide(finished ? "bonus_btn_back" : "bonus_btn_back_open");
    Hide("guide_button");
    Place("guide_button", kGuideAway, kGuideAway);
    for (const SFixedPlace& place : kFixedPlaces)
        Place(place.id, place.x - shift, place.y);
    // The fixed places just moved this button back on screen, so it is parked again when the feed
    // is missing.
    if (!m_FeedLoaded)
        Place("more_games_button", kAway, kAway);
    CentreProfileWidgets();
}

void CMainMenuWindow::CentreProfileWidgets()
{
    // Both widgets keep their y and are centred on half the design width. The label is resized to
    // its text first, so it stays centred for names of any length.
    const float centre = float(GetDesignSize().x / 2);
    if (m_ChangePlayer)
        m_ChangePlayer->SetPosition(centre - m_ChangePlayer->GetSize().x / 2.0f,
                                    m_ChangePlayer->GetPosition().y);
    if (m_WelcomeLabel)
    {
        m_WelcomeLabel->AdjustSize(true);
        m_WelcomeLabel->SetPosition(centre - m_WelcomeLabel->GetSize().x / 2.0f,
                                    m_WelcomeLabel->GetPosition().y);
    }
}

void CMainMenuWindow::RefreshProfile()
{
    const CProfile* profile = CurrentProfile();
    // With no profile only the label is cleared; the buttons keep whatever state they had.
    if (!profile)
    {
        if (m_WelcomeLabel)
            m_WelcomeLabel->SetRawText(u"");
        return;
    }
    // A name is shown as it is: it never names a string-table text.
    if (m_WelcomeLabel)
        m_WelcomeLabel->SetRawText(profile->GetName().CStr());
    Show("extras_button");
    Hide("guide_button");
    // The current profile's own completion flag chooses which bonus button is shown.
    if (profile->GetSettings().mainStoryCompleted)
    {
        Hide("bonus_btn_back");
        Hide("bonus_button_locked");
        Show("bonus_button");
    }
    else
    {
        Show("bonus_button_locked");
        Hide("bonus_button");
    }
    CentreProfileWidgets();
}

void CMainMenuWindow::OnOpen()
{
    // The pointer the game showed last (a hand, a magnifier) would stay until the mouse moves.
    mv::gui::CCursorManager::Instance().SetCursor(mv::gui::CURSOR_ARROW);
    RefreshProfile();
}

// --- Frame ---

void CMainMenuWindow::StartBackground()
{
    const mv::core::CPoint design = GetDesignSize();
    // The clip is centred on the design frame, the same position LayoutButtons gives it.
    m_Clip->Load(Name(kBackgroundClip), true);
    m_Clip->SetPosition(mv::core::CPointF(float(design.x) * 0.5f, float(design.y) * 0.5f));
    m_Clip->Play();
}

void CMainMenuWindow::StartIntroVideo()
{
    // Closed first, so a second call reopens the file from its start.
    m_Video->Close();
    // A failed open only shows a message box; the countdown, sound and background still start.
    if (!m_Video->Open(kVideoFile))
        mv::diag::ShowMessageBoxF("Error", "Can't load video '%s'.", kVideoFile);
    m_RemainingVideo = int32_t(m_Video->GetDuration());
    m_MenuSound = mv::sound::CAudioManager::Instance().PlaySound(Name(kMenuSound));
    m_Video->Update();
    StartBackground();
    m_VideoPlaying = true;
}

void CMainMenuWindow::UpdateVideo()
{
    mv::gui::CWidget* skip = Child("skip_btn");
    // A negative remaining time means the video ended or was skipped. The buttons become fully
    // visible and enabled, the skip button is hidden and the video is closed.
    if (m_RemainingVideo < 0)
    {
        if (skip)
            skip->SetColor(kOpaqueWhite);
        Hide("skip_btn");
        SetButtonsAlpha(255);
        m_Video->Close();
        m_VideoPlaying = false;
        SetButtonsDisabled(false);
        return;
    }
    m_RemainingVideo -= int32_t(mv::core::CTimeSystem::Instance().GetFrameDelta());
    const float remaining = float(m_RemainingVideo);
    // Near the end the video fades out while the buttons stay fully opaque and enabled. At 2000
    // left the video alpha is 2000 / 4000 * 255 = 127, and std::max keeps the value from going
    // below zero.
    if (m_RemainingVideo <= kButtonsUsableAt)
    {
        m_VideoAlpha = std::max(0, int32_t(remaining / 4000.0f * 255.0f));
        SetButtonsAlpha(255);
        // The check on the hidden flag makes the skip button hide once, not on every frame.
        if (skip && (skip->GetFlags() & mv::gui::WIDGET_HIDDEN) == 0)
        {
            skip->SetColor(kOpaqueWhite);
            Hide("skip_btn");
        }
        SetButtonsDisabled(false);
    }
    else if (m_RemainingVideo <= kFadeStartsAt)
    {
        m_VideoAlpha = int32_t(remaining / 4000.0f * 255.0f);
        // Across the last second before the usable point, the buttons fade in as the skip button
        // fades out. At 3500 left, fade = 0.5 * 255 = 127, so the buttons get alpha 128 and the
        // skip button gets 127.
        const int32_t fade = int32_t((remaining - 3000.0f) / 1000.0f * 255.0f);
        SetButtonsAlpha(uint16_t(255 - fade));
        if (skip)
            skip->SetColor(mv::core::CColor(uint16_t(fade), 255, 255, 255));
    }
    m_Video->Update();
}

void CMainMenuWindow::OnUpdate()
{
    // The logo branch is created on the first update and cleared from the shared flag, so it is
    // added once.
    if (g_LogoIntroPending)
    {
        boost::intrusive_ptr<CBranch> intro(new CBranch());
        // The topmost layer: layers sort as unsigned numbers.
        intro->SetLayer(-1);
        AddChild(intro);
        m_LogoIntro = intro.get();
        g_LogoIntroPending = false;
    }
    // On the frame the branch ends it is removed, the deferred feed loads, and the video starts.
    // Video and clip updates wait until the next frame.
    if (m_LogoIntro && m_LogoIntro->IsFinished())
    {
        RemoveChild(m_LogoIntro);
        m_LogoIntro = nullptr;
        if (m_FeedPending)
            LoadFeed();
        StartIntroVideo();
    }
    else
    {
        if (m_VideoPlaying)
            UpdateVideo();
        m_Clip->Update();
    }
    // Children and popups are updated only once the buttons are usable.
    if (m_RemainingVideo <= kButtonsUsableAt)
        CBaseWindow::OnUpdate();
    // Dialogs about unreadable players wait until the logos are gone and the menu can take
    // presses.
    if (!m_LogoIntro && m_RemainingVideo <= kButtonsUsableAt)
        TellUnreadablePlayers();
}

void CMainMenuWindow::Render(mv::graphics::CRenderer* renderer)
{
    if (!renderer)
        return;
    // The logo intro covers the whole menu in opaque black: nothing under it would show, and
    // drawing it would only slow the first frames.
    if (m_LogoIntro && !m_LogoIntro->IsFinished())
    {
        // Only the logo branch is drawn until it finishes.
        m_LogoIntro->RenderChild(renderer);
        return;
    }
    m_Clip->Draw(*renderer);
    if (m_VideoPlaying)
    {
        const mv::core::CPoint design = GetDesignSize();
        // The video is drawn kDesignWidth wide and centred horizontally. On a 1024-wide design,
        // for example, it starts at x = (1024 - 1366) / 2 = -171 and spills past both sides.
        m_Video->Draw(renderer, float(design.x - kDesignWidth) * 0.5f, 0.0f, float(kDesignWidth), 768.0f,
                      mv::core::CColor(uint16_t(std::clamp(m_VideoAlpha, 0, 255)), 255, 255, 255));
    }
    CBaseWindow::Render(renderer);
}

// --- Input ---

// Once a game is starting, presses wait for the game window to take over.
bool CMainMenuWindow::OnMouseDown(const mv::core::CPoint& point, uint32_t button, uint32_t modifiers,
                                  bool pass)
{
    return !m_Starting && CBaseWindow::OnMouseDown(point, button, modifiers, pass);
}

bool CMainMenuWindow::OnMouseUp(const mv::core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass)
{
    return !m_Starting && CBaseWindow::OnMouseUp(point, button, modifiers, pass);
}

void CMainMenuWindow::OnChildEvent(const char* eventName, mv::gui::CWidget* sender)
{
    if (!eventName)
        return;
    // Event names are compared without regard to case. Starting a game this way mounts the story
    // packs for the profile manager's stream.
    if (mv::gui::EqualsIgnoreCase(eventName, "start_game"))
    {
        if (CProfileManager* profiles = CProfileManager::Instance())
            MountStoryPacks(profiles->GetStream());
        StartGame(false, 0, 0);
    }
    else if (mv::gui::EqualsIgnoreCase(eventName, "current_profile_changed"))
    {
        RefreshProfile();
        LayoutButtons();
    }
    else if (mv::gui::EqualsIgnoreCase(eventName, CMoreGamesFeed::GetOpenLinkEvent()))
    {
        // Any open popup (the feed's dialog) is closed before the link opens or once the feed is
        // gone.
        if (GetPopup())
            ClosePopup();
        m_Feed->OpenSelectedLink();
    }
    else if (mv::gui::EqualsIgnoreCase(eventName, CMoreGamesFeed::GetDestroyedEvent()))
    {
        if (GetPopup())
            ClosePopup();
    }
    else if (mv::gui::EqualsIgnoreCase(eventName, "pressed"))
    {
        OnButton(sender);
    }
}

void CMainMenuWindow::OnButton(mv::gui::CWidget* sender)
{
    if (!sender)
        return;
    // During the video only the skip button works. Setting the time to -1 makes the next
    // UpdateVideo finish the intro.
    if (m_RemainingVideo > kButtonsUsableAt)
    {
        if (IsMenuChild(sender, "skip_btn"))
            m_RemainingVideo = -1;
        return;
    }
    if (IsMenuChild(sender, "change_player_button"))
    {
        ShowPopup(new CProfilesWindow());
        LayoutButtons();
    }
    else if (IsMenuChild(sender, "bonus_button") || IsMenuChild(sender, "bonus_button_locked"))
        OnBonus();
    else if (IsMenuChild(sender, "play_button"))
        OnPlay();
    else if (IsMenuChild(sender, "options_button"))
        ShowPopup(new COptionsWindow());
    else if (IsMenuChild(sender, "credits_btn"))
        ShowPopup(new CCreditsWindow());
    else if (IsMenuChild(sender, "extras_button"))
    {
        // OnBonus unmounts chapter packs, and the menu stays open if that game fails to start. So
        // game6.pack is mounted again before the extras window is created.
        MountPackOnce("game6.pack");
        ShowPopup(new CExtrasWindow());
    }
    else if (IsMenuChild(sender, "quit_button"))
        AskQuit();
    else if (IsMenuChild(sender, "more_games_button"))
    {
        if (m_FeedLoaded)
            m_Feed->OpenDialog();
    }
    else if (IsMenuChild(sender, "skip_btn"))
        m_RemainingVideo = -1;
}

void CMainMenuWindow::ShowMessage(int textId)
{
    boost::intrusive_ptr<CGenericDialog> dialog = CGenericDialog::Create(CGenericDialog::ButtonsOk);
    dialog->SetMessage(textId);
    ShowPopup(dialog);
}

void CMainMenuWindow::OnPlay()
{
    // The checks run in this order: a finished story only shows a message; missing game data still
    // calls StartGame so that its failure path can report it; a chosen difficulty starts at once;
    // otherwise the difficulty popup is shown and laid out.
    const CProfile* profile = CurrentProfile();
    if (!profile)
        return;
    if (profile->GetSettings().mainStoryCompleted)
    {
        ShowMessage(kStoryFinishedId);
        return;
    }
    // Asking for a difficulty would be for nothing: no game can start.
    if (!CGameWindow::HasGameData())
    {
        StartGame(false, 0, 0);
        return;
    }
    if (profile->GetSettings().difficulty > 0)
    {
        MountStoryPacks(profile->GetSettings().stream);
        StartGame(false, 0, 0);
        return;
    }
    boost::intrusive_ptr<CDifficultyWindow> window(new CDifficultyWindow());
    ShowPopup(window);
    window->UpdateLayout();
    window->Layout();
}

void CMainMenuWindow::OnBonus()
{
    const CProfile* profile = CurrentProfile();
    if (!profile)
        return;
    // The bonus chapter needs a finished story and stays closed once it has been unlocked.
    // Starting it swaps the chapter packs for game2v3 and game5.
    if (!profile->GetSettings().mainStoryCompleted)
    {
        ShowMessage(kBonusLockedId);
        return;
    }
    if (profile->GetSettings().bonusUnlocked)
    {
        ShowMessage(kAllSeenId);
        return;
    }
    UnmountChapterPacks();
    MountPackOnce("game2v3.pack");
    MountPackOnce("game5.pack");
    StartGame(true, 0, 0);
}

void CMainMenuWindow::AskQuit()
{
    boost::intrusive_ptr<CGenericDialog> dialog = CGenericDialog::Create(CGenericDialog::ButtonsYesNo);
    dialog->SetMessage(kQuitQuestionId);
    dialog->SetYesHandler(
        [](CGenericDialog&)
        {
            // Quits only when an application instance exists.
            if (mv::core::CApplication* application = mv::core::CApplication::GetInstance())
                application->Quit();
        });
    ShowPopup(dialog);
}

// A player whose profile cannot be read is left out (a default player may stand in their place):
// once the menu can be used, the player hears which player that is and that nothing was changed,
// so that no one takes the progress for lost.
void CMainMenuWindow::TellUnreadablePlayers()
{
    CProfileManager* profiles = CProfileManager::Instance();
    if (!profiles)
        return;
    // Each name gets its own dialog on the topmost popup, so several notices stack instead of
    // replacing one another.
    for (const std::u16string& name : profiles->TakeUnreadableToTell())
    {
        mv::gui::CBaseWindow* top = this;
        while (top->GetPopup())
            top = top->GetPopup().get();
        boost::intrusive_ptr<CGenericDialog> dialog = CGenericDialog::Create(CGenericDialog::ButtonsOk);
        dialog->SetMessageText(InsertName(Text(kProfileUnreadableId), name));
        top->ShowPopup(dialog);
    }
}

// --- Starting a game ---

void CMainMenuWindow::StartGame(bool otherChapter, uint8_t which, uint32_t third)
{
    // Once a start has succeeded, or the player has accepted a new game, later calls do nothing.
    if (m_Starting)
        return;
    // All sounds are stopped before the game window is built, even if its start then fails.
    mv::sound::CAudioManager::Instance().StopAll(kStopFade);
    boost::intrusive_ptr<CGameWindow> window(new CGameWindow());
    if (window->StartGame(otherChapter, which, third))
    {
        m_Starting = true;
        // The game window becomes the root, taking over from this menu.
        mv::core::CApplication::GetInstance()->SetRootWindow(window);
        return;
    }
    // Broken game data was logged by the window; the player's save is not at fault.
    if (CGameWindow::HasGameData())
        ShowLoadFailure(window);
    else
        ShowMessage(kGameDataDamagedId);
}

// Neither the save nor its backup could be read: the player is told (the message names the player
// as plain text) and a new game begins on OK.
void CMainMenuWindow::ShowLoadFailure(const boost::intrusive_ptr<mv::gui::CBaseWindow>& gameWindow)
{
    // Without a current profile the name inserted into the message is empty.
    const CProfile* profile = CurrentProfile();
    const std::u16string name = profile ? profile->GetName().CStr() : u"";
    boost::intrusive_ptr<CGenericDialog> dialog = CGenericDialog::Create(CGenericDialog::ButtonsOk);
    dialog->SetMessageText(InsertName(Text(kSaveUnreadableId), name));
    // The dialog is this menu's popup, so the menu outlives it.
    dialog->SetOkHandler(
        [this, gameWindow](CGenericDialog&)
        {
            m_Starting = true;
            if (auto* window = dynamic_cast<CGameWindow*>(gameWindow.get()))
            {
                window->MakeCurrent();
                window->StartNewGame();
            }
            mv::core::CApplication::GetInstance()->SetRootWindow(gameWindow);
        });
    ShowPopup(dialog);
}

} // namespace game
