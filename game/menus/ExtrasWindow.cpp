/*
 * The extras room: a main page of item clips whose index is also the page each item opens, plus
 * pages for music, wallpapers, sketches and cups, and a secret-chapter item. Every clip but the
 * main one is stopped and sought to fixed times that stand for visual states. Pointer moves are
 * turned into frame coordinates and matched against hit rectangles. That sets m_HoverIndex, which
 * OnMouseDown turns into page changes, track changes or animations, and OnUpdate advances those by
 * the frame delta. A lock message blocks hovering and presses until its "lock_ok" is pressed.
 * Locks and cup results come from the current profile's settings.
 */
#include "game/menus/ExtrasWindow.h"

#include "anim/Clip.h"
#include "anim/ClipObject.h"
#include "core/Application.h"
#include "core/FontManager.h"
#include "core/Settings.h"
#include "core/StringTable.h"
#include "core/TimeSystem.h"
#include "game/menus/ChapterPacks.h"
#include "game/menus/NameInText.h"
#include "game/menus/WallpaperExport.h"
#include "game/minigames/DesignSize.h"
#include "game/shell/GameWindow.h"
#include "game/shell/GenericDialog.h"
#include "game/shell/ProfileManager.h"
#include "graphics/CursorManager.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "gui/ApplicationSettings.h"
#include "gui/InputRouter.h"
#include "gui/Widget.h"
#include "sound/AudioManager.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace game
{

namespace
{

// Clip times in milliseconds: states lie at multiples of kStep, kHeld is the hovered look of an
// open item, and kLockedHover is the hovered look of a locked one.
constexpr int32_t kStep = 1000;
constexpr int32_t kHeld = 2000;
constexpr int32_t kLockedHover = 500;
// Set every frame while something is hovered.
constexpr int32_t kHandCursor = 101;
// Group volume for the music page; the profile's music volume is saved on entry and restored by
// OnBack.
constexpr float kMusicPageVolume = 50.0f;
constexpr float kStopFade = 500.0f;
constexpr uint32_t kTextFlags = 0x48;
constexpr int kSymbolsCup = 3;
constexpr int kBestTimeCup = 6;
constexpr int kNoBestTimeTextId = 1526;
// The cup's picture in its panel, and the room left between it and the words under it (its shadow
// lies at its foot).
constexpr int kCupIconTop = 70;
constexpr int kCupIconGap = 14;
// Symbols collected: the symbols cup is won at exactly this count, and the secret chapter needs it
// on hard (25 otherwise).
constexpr int kAllSymbols = 35;
constexpr int kHardDifficulty = 2;
// Passed as the chapter argument to CGameWindow::StartGame.
constexpr uint8_t kSecretChapter = 1;
// String-table ids for the texts of the lock message, the load failure and the cup panels.
constexpr int kSaveUnreadableId = 1182;
constexpr int kLockTextId = 1885;
constexpr int kSecretLockedTextId = 1914;
constexpr int kSecretLockedHardTextId = 1517;
constexpr int kSymbolsCaptionId = 1501;
// Back button offset from the design screen's right edge, and the row in which the wallpaper
// buttons sit.
constexpr float kBackButtonRight = 144.0f;
constexpr float kBackButtonTop = 6.0f;
constexpr float kWallpaperButtonY = 685.0f;
const mv::core::CColor kWhite(0xFFFFFFFF);
// A hidden button must not take presses either: the locked and the open wallpaper buttons overlap.
constexpr uint32_t kHiddenAndDisabled = mv::gui::WIDGET_HIDDEN | mv::gui::WIDGET_DISABLED;

// Each name is both the sound played for a track and the sound type stopped for it. "main_menu" is
// also the front-end music that the music page stops and OnBack restarts.
const char* const kTrackNames[CExtrasWindow::kTrackCount] = {"main_menu", "cutscene01", "cutscene02",
                                                             "cutscene03", "cutscene04"};
// The three buttons that HideWallpaperButtons hides together.
const char* const kWallpaperButtons[] = {"wallpaper_ok", "wallpaper_ok_locked", "wallpaper_cancel"};

// Centre x, centre y, width, height of the hit areas.
struct SCentredRect
{
    // Frame coordinates; ToTopLeft turns them into top-left rectangles.
    int x, y, width, height;
};
// For example {376, 259, 312, 242} becomes left 376 − 156 = 220, top 259 − 121 = 138, 312 wide and
// 242 high.
const SCentredRect kItemAreas[] = {{376, 259, 312, 242},
                                   {680, 236, 308, 242},
                                   {993, 256, 327, 228},
                                   {471, 566, 330, 250},
                                   {867, 578, 338, 270}};
// One per track, in the order of kTrackNames.
const SCentredRect kTrackAreas[] = {
    {901, 177, 52, 52}, {900, 255, 52, 52}, {895, 340, 52, 52}, {894, 423, 52, 52}, {887, 506, 52, 52}};
const SCentredRect kWallpaperAreas[] = {
    {498, 266, 300, 250}, {930, 270, 300, 250}, {450, 540, 300, 250}, {880, 570, 300, 250}};
// The first arrow steps back and the second forward; HoverSketchArrows offers each only where a
// sketch lies that way.
const SCentredRect kSketchArrowAreas[] = {{367, 606, 85, 45}, {1044, 606, 85, 45}};
// One per cup, in the order of kCupTexts and the cup clips.
const SCentredRect kCupAreas[] = {{569, 241, 120, 70},  {728, 172, 140, 170}, {523, 409, 180, 180},
                                  {687, 430, 140, 100}, {856, 404, 170, 170}, {480, 625, 180, 210},
                                  {673, 621, 170, 200}, {837, 641, 180, 240}};

// Panel position, title, won text, not-won text, caption.
const CExtrasWindow::CCupInfo kCupTexts[] = {
    {{480, 280}, 1494, 1506, 1505, 1523, -1}, {{570, 320}, 1498, 1514, 1513, -1, -1},
    {{630, 300}, 1495, 1508, 1507, 1523, -1}, {{200, 215}, 1492, 1502, 1500, 1501, -1},
    {{350, 215}, 1496, 1510, 1509, 1523, -1}, {{570, 170}, 1499, 1516, 1515, -1, -1},
    {{200, 140}, 1497, 1512, 1511, 1525, -1}, {{552, 120}, 1493, 1504, 1503, -1, -1}};

// Integer halving truncates odd sizes: a width of 85 gives 42, so the left edge is 367 − 42 = 325.
template <size_t N> void ToTopLeft(const SCentredRect (&areas)[N], mv::core::CRect* rects)
{
    for (size_t i = 0; i < N; ++i)
        rects[i] = mv::core::CRect(areas[i].x - areas[i].width / 2, areas[i].y - areas[i].height / 2,
                                   areas[i].width, areas[i].height);
}

// The clips' times are the room's visual states: stopped, a clip holds the time it is sought to
// instead of running on with the game's clock.
std::unique_ptr<mv::misc::anim::CClip> MakeClip(const char* id)
{
    auto clip = std::make_unique<mv::misc::anim::CClip>();
    clip->Load(mv::core::CFixedString(id), true);
    clip->Stop();
    return clip;
}

// Skips a null clip, as every clip is after ReleaseClips; updating after the seek applies the new
// time without waiting for a play.
void SeekAndUpdate(mv::misc::anim::CClip* clip, int32_t ms)
{
    if (!clip)
        return;
    clip->Seek(ms);
    clip->Update();
}

std::u16string Text(int id)
{
    const char16_t* text = mv::core::StringTable::Instance().GetString(id);
    return text ? text : u"";
}

// Widens each byte to one UTF-16 unit, which holds for the ASCII digits and formats used here; 32
// bytes cover any int.
std::u16string Number(const char* format, int value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), format, value);
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

mv::sound::CAudioManager& Audio()
{
    return mv::sound::CAudioManager::Instance();
}

} // namespace

// The window template is loaded first, because PlaceWallpaperButtons and Layout look up its
// buttons by id.
CExtrasWindow::CExtrasWindow()
{
    const mv::core::CSettingsGroup& settings = mv::gui::GetApplicationSettings();
    Load(*settings.GetChild("GUI")->GetChildByAttribute("window", "id", "extras_window", true),
         *settings.GetChild("GUITemplates"));
    LoadClips();
    PlaceWallpaperButtons();
    // Cup results are read once from the profile current at construction.
    FillCupInfos();
    ToTopLeft(kItemAreas, m_ItemRects);
    ToTopLeft(kTrackAreas, m_TrackRects);
    ToTopLeft(kWallpaperAreas, m_WallpaperRects);
    ToTopLeft(kSketchArrowAreas, m_SketchRects);
    ToTopLeft(kCupAreas, m_CupRects);
    mv::graphics::CTextureManager& textures = mv::graphics::CTextureManager::Instance();
    m_TitledPanel = textures.FindTexture("windows_window_titled");
    m_PlainPanel = textures.FindTexture("windows_window_standart");
    m_SmallFont = mv::core::CFontManager::Instance().FindResource("font_16");
    m_LargeFont = mv::core::CFontManager::Instance().FindResource("font_20");
    MountPackOnce("game6.pack");
    UpdateLayout();
}

CExtrasWindow::~CExtrasWindow()
{
    ReleaseClips();
}

void CExtrasWindow::LoadClips()
{
    // The only clip left playing; the rest show states by seeking.
    m_MainClip = MakeClip("extras_main");
    m_MainClip->Seek(0);
    m_MainClip->Play();
    char id[32];
    for (int i = 0; i < kItemCount; ++i)
    {
        std::snprintf(id, sizeof(id), "extras_%d", i + 1);
        m_ItemClips[i] = MakeClip(id);
    }
    m_MusicClip = MakeClip("extras_music");
    // The locked or open wallpaper clip is chosen once, from the story state at construction.
    m_WallpapersClip = MakeClip(IsStoryFinished() ? "extras_wallpapers" : "extras_wallpapers_locked");
    m_SketchesClip = MakeClip("extras_sketches");
    m_CupsClip = MakeClip("extras_cups");
    for (int i = 0; i < kCupCount; ++i)
    {
        std::snprintf(id, sizeof(id), "extras_cup_%d", i + 1);
        m_CupClips[i] = MakeClip(id);
    }
}

void CExtrasWindow::PlaceWallpaperButtons()
{
    // Only the OK button matching the story state is placed here; all three are then hidden until
    // a wallpaper is zoomed.
    if (mv::gui::CWidget* ok = Child(IsStoryFinished() ? "wallpaper_ok" : "wallpaper_ok_locked"))
        ok->SetPosition(IsStoryFinished() ? 532.0f : 562.0f, kWallpaperButtonY);
    if (mv::gui::CWidget* cancel = Child("wallpaper_cancel"))
        cancel->SetPosition(682.0f, kWallpaperButtonY);
    HideWallpaperButtons();
    // Hidden and disabled until ShowLockMessage.
    if (mv::gui::CWidget* lockOk = Child("lock_ok"))
        lockOk->AddFlags(kHiddenAndDisabled);
}

void CExtrasWindow::FillCupInfos()
{
    const CProfileSettings* settings = Settings();
    for (int i = 0; i < kCupCount; ++i)
    {
        m_CupInfos[i] = kCupTexts[i];
        // Without a current profile every cup gets −1, shown as not won with a count of 0.
        m_CupInfos[i].progress = settings ? ComputeCupProgress(i, *settings) : -1;
    }
}

// Returns kCupWon for a won cup. Otherwise counted cups return −(counter + 1) and the rest −1,
// which GetCupCountText turns back into the counter. For example, symbols counter 12 gives −13 and
// then "12 / 35". An unknown cup returns −1.
int32_t CExtrasWindow::ComputeCupProgress(int cup, const CProfileSettings& settings)
{
    const uint16_t* a = settings.counters;
    // Cups 0, 1, 2 and 4 need both the main story and the bonus flags.
    const bool complete = settings.mainStoryCompleted && settings.bonusUnlocked;
    bool won = false;
    switch (cup)
    {
    case 0:
        // Counter 5 wins; counter 6 leaves the cup unwon with progress −7.
        won = complete && a[0] < 6;
        break;
    case 1:
        won = complete;
        break;
    case 2:
        won = complete && a[2] < 4;
        break;
    case 3:
        won = a[3] == kAllSymbols;
        break;
    case 4:
        won = complete && a[4] < 6;
        break;
    case 5:
        won = a[5] != 0;
        break;
    case 6:
        // 0 is excluded: it means no time has been kept yet.
        won = a[6] > 0 && a[6] < 20;
        break;
    case 7:
        won = a[7] != 0;
        break;
    default:
        return -1;
    }
    if (won)
        return kCupWon;
    const bool counted = cup == 0 || cup == 2 || cup == 3 || cup == 4 || cup == 6;
    return counted ? -(static_cast<int32_t>(a[cup]) + 1) : -1;
}

bool CExtrasWindow::IsSecretChapterOpen(const CProfileSettings& settings)
{
    // Hard needs all 35 symbols, any other difficulty 25; for example 30 symbols open it on easy
    // but not on hard.
    const int needed = settings.difficulty == kHardDifficulty ? kAllSymbols : 25;
    return settings.counters[kSymbolsCup] >= needed;
}

const CProfileSettings* CExtrasWindow::Settings() const
{
    CProfileManager* profiles = CProfileManager::Instance();
    return profiles ? profiles->GetCurrentSettings() : nullptr;
}

bool CExtrasWindow::IsStoryFinished() const
{
    const CProfileSettings* settings = Settings();
    return settings && settings->mainStoryCompleted;
}

mv::gui::CWidget* CExtrasWindow::Child(const char* id) const
{
    // Returns null when no child has the id; every caller checks.
    return FindChild(mv::core::CAtom(mv::core::CFixedString(id)), true).get();
}

void CExtrasWindow::HideWallpaperButtons()
{
    for (const char* id : kWallpaperButtons)
    {
        if (mv::gui::CWidget* button = Child(id))
            button->AddFlags(kHiddenAndDisabled);
    }
}

mv::core::CPoint CExtrasWindow::ToFrame(const mv::core::CPoint& point) const
{
    // Hit rectangles are in frame coordinates, so the scene shift is added to x;
    // FinishWallpaperZoom subtracts it when placing buttons.
    return mv::core::CPoint(point.x + GetSceneShift(), point.y);
}

// The window's own opening sound and effect are not wanted: the room is shown at once.
void CExtrasWindow::OnOpen()
{
    Layout();
}

void CExtrasWindow::Layout()
{
    const mv::core::CPoint design = GetDesignSize();
    if (mv::gui::CWidget* back = Child("back_btn"))
        back->SetPosition(static_cast<float>(design.x) - kBackButtonRight, kBackButtonTop);
    // The design size is halved as integers, so an odd width of 1365 centres the clips at 682.
    const mv::core::CPointF centre(static_cast<float>(design.x / 2), static_cast<float>(design.y / 2));
    for (ClipPtr* clip : {&m_MainClip, &m_MusicClip, &m_WallpapersClip, &m_SketchesClip, &m_CupsClip})
    {
        if (*clip)
            (*clip)->SetPosition(centre);
    }
    for (ClipPtr& clip : m_CupClips)
    {
        if (clip)
            clip->SetPosition(centre);
    }
    for (ClipPtr& clip : m_ItemClips)
    {
        if (!clip)
            continue;
        clip->SetPosition(centre);
        // Unhovered items start at kStep once the story is finished, else at 0; the next HoverMain
        // pass sets each item's own look.
        SeekAndUpdate(clip.get(), IsStoryFinished() ? kStep : 0);
    }
}

void CExtrasWindow::ReleaseClips()
{
    m_MainClip.reset();
    m_MusicClip.reset();
    m_WallpapersClip.reset();
    m_SketchesClip.reset();
    m_CupsClip.reset();
    for (ClipPtr& clip : m_ItemClips)
        clip.reset();
    for (ClipPtr& clip : m_CupClips)
        clip.reset();
}

// --- Pointer ---

bool CExtrasWindow::OnMouseMove(const mv::core::CPoint& point, uint32_t modifiers, bool pass)
{
    if (!pass)
    {
        // Hover state is cleared on every unpassed move and rebuilt below, so leaving all targets
        // ends hovering.
        const bool hoveredBefore = m_Hovering;
        m_Hovering = false;
        m_HoverIndex = -1;
        m_HoverTime = 0;
        if (!m_MessageShown)
        {
            const mv::core::CPoint p = ToFrame(point);
            if (m_Page == PageMain)
                HoverMain(p);
            else if (m_Page == PageMusic)
                HoverTargets(m_TrackRects, kTrackCount, p);
            else if (m_Page == PageWallpapers && m_Direction == 1 && !m_Animating)
                HoverTargets(m_WallpaperRects, kWallpaperCount, p);
            else if (m_Page == PageSketches && !m_Animating)
                HoverSketchArrows(p);
            else if (m_Page == PageCups)
                HoverTargets(m_CupRects, kCupCount, p);
            // The sound plays once when hovering starts, not when the pointer moves within or
            // between targets.
            m_Hovering = m_HoverIndex >= 0;
            if (m_Hovering && !hoveredBefore)
                Audio().PlaySound(mv::core::CFixedString("gui_button_over"));
        }
    }
    return mv::gui::CWindow::OnMouseMove(point, modifiers, pass);
}

void CExtrasWindow::HoverMain(const mv::core::CPoint& point)
{
    for (int item = 0; item < kItemCount; ++item)
        HoverItem(item, m_ItemRects[item].Contains(point.x, point.y));
}

// The item clips show, by their time, the idle, locked, hovered and open looks of each item.
void CExtrasWindow::HoverItem(int item, bool hit)
{
    const bool finished = IsStoryFinished();
    int32_t time = 0;
    if (item == PageCups)
        time = hit ? kHeld : 0;
    else if (item == kSecretChapterItem)
    {
        const CProfileSettings* settings = Settings();
        const bool open = settings && IsSecretChapterOpen(*settings);
        if (!finished)
            time = hit ? kLockedHover : 0;
        else if (hit)
            time = open ? kHeld : kLockedHover;
        else
            time = open ? kStep : 0;
    }
    else if (finished)
        time = hit ? kHeld : kStep;
    else if (item == PageWallpapers)
        time = hit ? kHeld : kStep;
    else
        time = hit ? kLockedHover : 0;
    if (hit)
    {
        m_HoverTime = time;
        m_HoverIndex = item;
    }
    SeekAndUpdate(m_ItemClips[item].get(), time);
}

void CExtrasWindow::HoverTargets(const mv::core::CRect* rects, int count, const mv::core::CPoint& point)
{
    for (int i = 0; i < count; ++i)
    {
        if (rects[i].Contains(point.x, point.y))
            m_HoverIndex = i;
    }
}

void CExtrasWindow::HoverSketchArrows(const mv::core::CPoint& point)
{
    if (m_SketchIndex > 0 && m_SketchRects[0].Contains(point.x, point.y))
        m_HoverIndex = 0;
    if (m_SketchIndex < kLastSketch && m_SketchRects[1].Contains(point.x, point.y))
        m_HoverIndex = 1;
}

bool CExtrasWindow::OnMouseDown(const mv::core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass)
{
    const bool animatingPage = m_Animating && (m_Page == PageWallpapers || m_Page == PageSketches);
    // Presses do nothing on the cups page, while the message is shown, or during a wallpaper or
    // sketch animation; the base window still gets the press so buttons keep working.
    if (pass || m_MessageShown || m_HoverIndex < 0 || m_Page == PageCups || animatingPage)
        return mv::gui::CWindow::OnMouseDown(point, button, modifiers, pass);
    if (m_Page == PageMain)
        PressMain();
    else if (m_Page == PageMusic)
        PressTrack();
    else if (m_Page == PageWallpapers)
    {
        // UpdateWallpapers drives the zoom from here, with m_Direction still 1.
        m_Animating = true;
        m_AnimTimer = 0;
        m_SelectedWallpaper = m_HoverIndex;
    }
    else if (m_Page == PageSketches)
    {
        m_Animating = true;
        m_AnimTimer = 0;
        m_Direction = m_HoverIndex == 1 ? 1 : -1;
    }
    // Cleared so that only the next move can make a new target current.
    m_Hovering = false;
    m_HoverIndex = -1;
    return mv::gui::CWindow::OnMouseDown(point, button, modifiers, pass);
}

void CExtrasWindow::PressMain()
{
    // Kept for GetLockMessageTextId and RenderLockMessage, which size and word the message by
    // item.
    m_MessageItem = m_HoverIndex;
    const CProfileSettings* settings = Settings();
    if (m_HoverIndex == kSecretChapterItem)
    {
        if (settings && IsSecretChapterOpen(*settings))
            StartSecretChapter();
        else
            ShowLockMessage();
        return;
    }
    // Music and sketches open only after the story; wallpapers and cups always open, wallpapers
    // with the locked clip.
    if ((m_HoverIndex == PageMusic || m_HoverIndex == PageSketches) && !IsStoryFinished())
    {
        ShowLockMessage();
        return;
    }
    OpenPage(m_HoverIndex);
}

void CExtrasWindow::OpenPage(int item)
{
    if (item == PageMusic)
    {
        CProfileManager* profiles = CProfileManager::Instance();
        // Saved from the profile, to be restored through it by OnBack; 0 without a profile
        // manager.
        m_SavedMusicVolume = profiles ? profiles->GetMusicVolume() : 0;
        Audio().SetGroupVolume(mv::core::CFixedString("music"), kMusicPageVolume);
        Audio().StopSoundsOfType(mv::core::CFixedString("main_menu"), 0.0f);
        // No track playing, so the music clip shows time 0.
        m_CurrentTrack = -1;
    }
    else if (item == PageCups)
    {
        for (int i = 0; i < kCupCount; ++i)
        {
            // Only won cups move to kStep; the rest stay at time 0, which ShelfCupTint reads for
            // the panel icon.
            if (m_CupInfos[i].progress == kCupWon)
                SeekAndUpdate(m_CupClips[i].get(), kStep);
        }
    }
    else if (item == PageWallpapers)
    {
        // The gallery sits at time 0, and the next animation zooms in.
        m_Direction = 1;
        SeekAndUpdate(m_WallpapersClip.get(), 0);
        m_SelectedWallpaper = -1;
        HideWallpaperButtons();
    }
    else if (item == PageSketches)
        SeekAndUpdate(m_SketchesClip.get(), m_SketchIndex * kStep);
    m_Page = item;
    m_HoverIndex = -1;
    // Drops any animation state left from an earlier visit.
    m_Animating = false;
}

void CExtrasWindow::PressTrack()
{
    if (m_CurrentTrack >= 0)
        Audio().StopSoundsOfType(mv::core::CFixedString(kTrackNames[m_CurrentTrack]), 0.0f);
    // Pressing the playing track only stops it. For example, with track 2 playing, pressing 2
    // leaves none, while pressing 3 stops 2 and plays 3.
    if (m_HoverIndex == m_CurrentTrack)
    {
        m_CurrentTrack = -1;
        return;
    }
    m_CurrentTrack = m_HoverIndex;
    Audio().PlaySound(mv::core::CFixedString(kTrackNames[m_CurrentTrack]));
}

void CExtrasWindow::ShowLockMessage()
{
    mv::gui::CWidget* lockOk = Child("lock_ok");
    const mv::core::CPoint design = GetDesignSize();
    if (lockOk)
    {
        const mv::core::CPointF size = lockOk->GetSize();
        // Centred, with its bottom 30 units above the bottom edge of a 300-high panel centred on
        // the screen (centre + 150).
        lockOk->SetPosition(design.x / 2.0f - size.x / 2.0f, design.y / 2.0f + 150.0f - size.y - 30.0f);
        lockOk->RemoveFlags(kHiddenAndDisabled);
    }
    // While set, hovering, presses and every button but "lock_ok" are ignored.
    m_MessageShown = true;
}

// The secret chapter replaces the whole front end, as starting the story does.
void CExtrasWindow::StartSecretChapter()
{
    // Order matters: sound stops, every chapter pack is dropped and "game5.pack" mounted before
    // the game window is built on that data.
    Audio().StopAll(kStopFade);
    UnmountChapterPacks();
    MountPackOnce("game5.pack");
    boost::intrusive_ptr<CGameWindow> window(new CGameWindow());
    if (!window->StartGame(true, kSecretChapter, 0))
    {
        // Broken game data was reported by the window; the player's save is not at fault.
        if (CGameWindow::HasGameData())
            ShowLoadFailure(window);
        // The front end stays, with the packs as switched above.
        return;
    }
    // Only a started game replaces the front end as root window.
    mv::core::CApplication::GetInstance()->SetRootWindow(window);
    window->MakeCurrent();
}

// The chapter's save could not be read (nor its backup): the player is told, and OK starts the
// chapter afresh.
void CExtrasWindow::ShowLoadFailure(const boost::intrusive_ptr<CGameWindow>& window)
{
    CProfileManager* profiles = CProfileManager::Instance();
    const CProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    const std::u16string name = profile ? profile->GetName().CStr() : u"";
    boost::intrusive_ptr<CGenericDialog> dialog = CGenericDialog::Create(CGenericDialog::ButtonsOk);
    dialog->SetMessageText(InsertName(Text(kSaveUnreadableId), name));
    // The lambda holds a reference to the window, keeping it alive until the dialog drops the
    // handler.
    dialog->SetOkHandler(
        [window](CGenericDialog&)
        {
            window->MakeCurrent();
            window->StartNewGame();
            mv::core::CApplication::GetInstance()->SetRootWindow(window);
        });
    ShowPopup(dialog);
}

// --- Frame ---

void CExtrasWindow::OnUpdate()
{
    // Added to m_AnimTimer and compared with clip times.
    const uint32_t delta = mv::core::CTimeSystem::Instance().GetFrameDelta();
    if (m_Page == PageMain)
    {
        if (m_MainClip)
            m_MainClip->Update();
        // The hovered item's clip is held at its hover time every frame.
        if (m_Hovering && m_HoverIndex >= 0 && m_HoverIndex < kItemCount)
            SeekAndUpdate(m_ItemClips[m_HoverIndex].get(), m_HoverTime);
    }
    else if (m_Page == PageMusic)
        SeekAndUpdate(m_MusicClip.get(), m_CurrentTrack >= 0 ? (m_CurrentTrack + 1) * kStep : 0);
    else if (m_Page == PageSketches)
        UpdateSketches(delta);
    else if (m_Page == PageWallpapers)
        UpdateWallpapers(delta);
    // Set every frame while hovering.
    if (m_Hovering)
        mv::gui::CCursorManager::Instance().SetCursor(kHandCursor);
    mv::gui::CWindow::OnUpdate();
}

void CExtrasWindow::UpdateSketches(uint32_t delta)
{
    if (!m_SketchesClip)
        return;
    if (m_Animating)
    {
        m_AnimTimer += static_cast<int32_t>(delta);
        // For example, sketch 2 going back (direction −1) with 300 ms elapsed seeks 2000 − 300 =
        // 1700. Once 1000 ms have passed, the index becomes 1 and the clip rests at 1000.
        if (m_AnimTimer < kStep)
            m_SketchesClip->Seek(m_SketchIndex * kStep + m_Direction * m_AnimTimer);
        else
        {
            m_Animating = false;
            m_SketchIndex += m_Direction;
            m_SketchesClip->Seek(m_SketchIndex * kStep);
            // The arrows on offer may have changed under a pointer that did not move.
            FollowPointer();
        }
    }
    m_SketchesClip->Update();
}

void CExtrasWindow::UpdateWallpapers(uint32_t delta)
{
    if (!m_WallpapersClip)
        return;
    if (m_Animating)
    {
        m_AnimTimer += static_cast<int32_t>(delta);
        // Each wallpaper owns a kHeld span. Zooming in runs base to base + kStep and zooming out
        // runs back; for wallpaper 2 that is 4000 to 5000 and 5000 to 4000.
        const int32_t base = m_SelectedWallpaper * kHeld;
        if (m_AnimTimer < kStep)
            m_WallpapersClip->Seek(m_Direction == 1 ? base + m_AnimTimer : base + kStep - m_AnimTimer);
        else
            FinishWallpaperZoom();
    }
    m_WallpapersClip->Update();
}

void CExtrasWindow::FinishWallpaperZoom()
{
    m_Animating = false;
    // Zoom-out done: back to the gallery with no selection.
    if (m_Direction == -1)
    {
        m_WallpapersClip->Seek(0);
        m_SelectedWallpaper = -1;
        HideWallpaperButtons();
    }
    else
    {
        // Button positions are frame positions minus the scene shift, the inverse of ToFrame.
        const float shift = static_cast<float>(GetSceneShift());
        if (!IsStoryFinished())
        {
            if (mv::gui::CWidget* locked = Child("wallpaper_ok_locked"))
            {
                // Before the story ends a single locked OK is shown; pressing it only zooms back
                // out.
                locked->SetPosition(607.0f - shift, kWallpaperButtonY);
                locked->RemoveFlags(kHiddenAndDisabled);
            }
        }
        else
        {
            if (mv::gui::CWidget* ok = Child("wallpaper_ok"))
            {
                ok->SetPosition(532.0f - shift, kWallpaperButtonY);
                ok->RemoveFlags(kHiddenAndDisabled);
            }
            if (mv::gui::CWidget* cancel = Child("wallpaper_cancel"))
            {
                cancel->SetPosition(682.0f - shift, kWallpaperButtonY);
                cancel->RemoveFlags(kHiddenAndDisabled);
            }
        }
        // Held at the zoomed end of the selected wallpaper's span.
        m_WallpapersClip->Seek(m_SelectedWallpaper * kHeld + kStep);
    }
    // After a zoom-in the next animation zooms out; after a zoom-out the gallery hovers again.
    m_Direction = -m_Direction;
    FollowPointer();
}

// --- Buttons ---

void CExtrasWindow::OnChildEvent(const char* eventName, mv::gui::CWidget* sender)
{
    if (!eventName || !sender || std::string_view(eventName) != "pressed")
        return;
    if (sender->GetId() == "lock_ok")
    {
        // The message closes by hiding its own button.
        sender->AddFlags(kHiddenAndDisabled);
        m_MessageShown = false;
        return;
    }
    if (m_MessageShown)
        return;
    if (sender->GetId() == "back_btn")
        OnBack();
    else if (sender->GetId() == "wallpaper_ok" || sender->GetId() == "wallpaper_ok_locked" ||
             sender->GetId() == "wallpaper_cancel")
        OnWallpaperButton(sender);
}

void CExtrasWindow::OnWallpaperButton(mv::gui::CWidget* sender)
{
    // Only the open OK with a selection exports, numbering wallpapers from 1 (selection 0 exports
    // 1). The locked OK and cancel just zoom out.
    if (IsStoryFinished() && sender->GetId() == "wallpaper_ok" && m_SelectedWallpaper >= 0)
    {
        MountPackOnce("game6.pack");
        if (mv::core::CApplication* application = mv::core::CApplication::GetInstance())
            ExportWallpaper(m_SelectedWallpaper + 1, application->GetUserDataPath());
    }
    HideWallpaperButtons();
    // UpdateWallpapers then runs from base + kStep down to base.
    m_Animating = true;
    m_AnimTimer = 0;
    m_Direction = -1;
    FollowPointer();
}

// The buttons, the big picture or a page's arrows under the pointer came or went without a move.
void CExtrasWindow::FollowPointer()
{
    if (mv::core::CApplication* application = mv::core::CApplication::GetInstance())
        application->GetInputRouter().RequestPointerRefresh();
}

void CExtrasWindow::OnBack()
{
    if (m_Page == PageMain)
    {
        // Only the main page closes the window; every other page returns to it.
        ReleaseClips();
        AddFlags(mv::gui::WIDGET_CLOSED);
        return;
    }
    if (m_Page == PageMusic)
    {
        if (m_CurrentTrack >= 0)
            Audio().StopSoundsOfType(mv::core::CFixedString(kTrackNames[m_CurrentTrack]), 0.0f);
        m_CurrentTrack = -1;
        // The profile volume saved on entry comes back, and the front-end music restarts.
        if (CProfileManager* profiles = CProfileManager::Instance())
            profiles->SetMusicVolume(m_SavedMusicVolume);
        Audio().PlaySound(mv::core::CFixedString("main_menu"));
    }
    else if (m_Page == PageWallpapers)
        HideWallpaperButtons();
    // Sketches and cups need no cleanup; the sketch index is kept.
    m_Page = PageMain;
}

// --- Drawing ---

void CExtrasWindow::Render(mv::graphics::CRenderer* renderer)
{
    if (renderer)
    {
        RenderPage(*renderer);
        // The cup panel appears only while a cup is hovered.
        if (m_Page == PageCups && m_Hovering && m_HoverIndex >= 0 && m_HoverIndex < kCupCount)
            RenderCupInfo(*renderer, m_HoverIndex);
        // Drawn before the widgets, so "lock_ok" lies on top of its panel.
        if (m_MessageShown)
            RenderLockMessage(*renderer);
    }
    mv::gui::CWindow::Render(renderer);
}

void CExtrasWindow::RenderPage(mv::graphics::CRenderer& renderer)
{
    auto draw = [&renderer](const ClipPtr& clip)
    {
        if (clip)
            clip->Draw(renderer);
    };
    if (m_Page == PageMain)
    {
        draw(m_MainClip);
        // Item clips are drawn over the main clip.
        for (const ClipPtr& clip : m_ItemClips)
            draw(clip);
    }
    else if (m_Page == PageMusic)
        draw(m_MusicClip);
    else if (m_Page == PageWallpapers)
        draw(m_WallpapersClip);
    else if (m_Page == PageSketches)
        draw(m_SketchesClip);
    else if (m_Page == PageCups)
    {
        draw(m_CupsClip);
        for (const ClipPtr& clip : m_CupClips)
            draw(clip);
    }
}

void CExtrasWindow::DrawText(mv::graphics::CRenderer& renderer, const mv::graphics::CFont* font,
                             const std::u16string& text, const mv::core::CRect& rect)
{
    if (!font)
        return;
    renderer.DrawTextString(font, text, &rect, kTextFlags, 0, &kWhite, nullptr, nullptr, nullptr, 0, 0);
}

void CExtrasWindow::RenderCupInfo(mv::graphics::CRenderer& renderer, int cup)
{
    const CCupInfo& info = m_CupInfos[cup];
    const int x = static_cast<int>(info.panelPosition.x);
    const int y = static_cast<int>(info.panelPosition.y);
    const int width = 430;
    const bool won = info.progress == kCupWon;
    const bool captioned = info.captionId > 0;
    // Won panels show only their text (300 high); unwon ones add the icon, plus the caption and
    // count when captioned (460 instead of 420).
    const int height = won ? 300 : (captioned ? 460 : 420);
    if (m_TitledPanel)
        renderer.DrawImageNineSlice(
            m_TitledPanel, mv::core::CRectF(float(x), float(y), float(width), float(height)), 0, kWhite);
    DrawText(renderer, m_LargeFont, Text(info.titleId), mv::core::CRect(x, y + 18, width, 30));
    if (won)
    {
        DrawText(renderer, m_SmallFont, Text(info.wonTextId),
                 mv::core::CRect(x + 30, y + 90, width - 60, height - 220));
        return;
    }
    char iconName[64];
    std::snprintf(iconName, sizeof(iconName), "gui_extras_achivements_cup_%d_icon", cup + 1);
    int textTop = y + 230;
    // Text starts at y + 230 unless the icon reaches lower: a 160-high icon gives 70 + 160 + 14 =
    // 244.
    if (const mv::graphics::CTexture* icon = mv::graphics::CTextureManager::Instance().FindTexture(iconName))
    {
        renderer.DrawImageAt(icon, float(x + (width - icon->GetWidth()) / 2), float(y + kCupIconTop), 0,
                             ShelfCupTint(cup));
        textTop = std::max(textTop, y + kCupIconTop + int(icon->GetHeight()) + kCupIconGap);
    }
    DrawText(renderer, m_SmallFont, Text(info.notWonTextId),
             mv::core::CRect(x + 30, textTop, width - 60, height - 200));
    if (!captioned)
        return;
    // Caption at y + 350 and count at y + 376, both inside the 460-high captioned panel.
    DrawText(renderer, m_SmallFont, Text(info.captionId),
             mv::core::CRect(x + 30, y + 350, width - 60, height - 200));
    DrawText(renderer, m_SmallFont, GetCupCountText(cup),
             mv::core::CRect(x + 30, y + 376, width - 60, height - 200));
}

std::u16string CExtrasWindow::GetCupCountText(int cup) const
{
    // Undoes ComputeCupProgress: progress −13 gives 12.
    const int count = -(m_CupInfos[cup].progress + 1);
    if (cup == kSymbolsCup)
        return Number("%d / 35", count);
    // A best time of 0 is no time kept: no puzzle has been solved and timed yet.
    if (cup == kBestTimeCup && count == 0)
        return Text(kNoBestTimeTextId);
    return Number("%d", count);
}

// The panel shows the cup as the shelf does: dark until it is won.
mv::core::CColor CExtrasWindow::ShelfCupTint(int cup) const
{
    // White when the clip or its "cup" object is missing.
    const mv::misc::anim::CClipObject* shelfCup =
        m_CupClips[cup] ? m_CupClips[cup]->FindObject("cup") : nullptr;
    return shelfCup ? shelfCup->GetColor() : kWhite;
}

int CExtrasWindow::GetLockMessageTextId() const
{
    // Every locked item but the secret chapter shares one text.
    if (m_MessageItem != kSecretChapterItem)
        return kLockTextId;
    const CProfileSettings* settings = Settings();
    return settings && settings->difficulty == kHardDifficulty ? kSecretLockedHardTextId
                                                               : kSecretLockedTextId;
}

void CExtrasWindow::RenderLockMessage(mv::graphics::CRenderer& renderer)
{
    const mv::core::CPoint design = GetDesignSize();
    const bool secret = m_MessageItem == kSecretChapterItem;
    const int width = secret ? 450 : 400;
    const int height = secret ? 350 : 300;
    const int x = static_cast<int>(design.x / 2.0f - width / 2.0f);
    // Centred; the taller secret-chapter panel sits 20 units higher.
    const int y = static_cast<int>(design.y / 2.0f - height / 2.0f) - (secret ? 20 : 0);
    if (m_PlainPanel)
        renderer.DrawImageNineSlice(
            m_PlainPanel, mv::core::CRectF(float(x), float(y), float(width), float(height)), 0, kWhite);
    DrawText(renderer, m_SmallFont, Text(GetLockMessageTextId()),
             mv::core::CRect(x + 30, y + 60, width - 60, height - 60));
    if (!secret)
        return;
    DrawText(renderer, m_SmallFont, Text(kSymbolsCaptionId),
             mv::core::CRect(x + 30, y + 200, width - 60, height - 60));
    DrawText(renderer, m_SmallFont, GetSymbolsText(),
             mv::core::CRect(x + 30, y + 230, width - 60, height - 60));
}

std::u16string CExtrasWindow::GetSymbolsText() const
{
    const CProfileSettings* settings = Settings();
    // Shows 0 without a profile.
    return Number("%d / 35", settings ? settings->counters[kSymbolsCup] : 0);
}

} // namespace game
