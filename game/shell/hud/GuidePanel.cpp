/*
 * Drives the guide: a button at the bottom right that opens a full-screen book with a contents
 * page (page 0), chapter spreads of four picture cards, a symbols section, enlarged pictures and a
 * dialog for locked chapters. Moves and presses are handled in a fixed order: the locked dialog
 * first, then the enlarged picture, then the open book, then the closed button. The book's layout
 * constants are in a frame of the reference width; GetOffset, ToFrame and ToScreen shift them
 * horizontally to the design width. The picture packs mounted follow the page shown and are all
 * unmounted when the book closes. The page and symbol page are saved, and a page the data cut off
 * is corrected on opening.
 */
#include "game/shell/hud/GuidePanel.h"

#include "anim/Clip.h"
#include "anim/TextObject.h"
#include "core/Application.h"
#include "core/Color.h"
#include "core/FileSystem.h"
#include "core/FixedString.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/StringTable.h"
#include "core/TextFormat.h"
#include "game/minigames/MinigameFullScrBtn.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/hud/HudHelpers.h"
#include "graphics/CursorManager.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "gui/InputRouter.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"

#include <cstdio>

namespace game
{

namespace
{

using mv::core::CPoint;
using mv::core::CRect;

constexpr int kCloseText = 272;
constexpr int kDialogButtonText = 1;
constexpr int kLockedText = 1885;
constexpr int kSymbolsLockedText = 1905;
constexpr int kSymbolsLockedHardText = 1930;
constexpr int kChapterNumberText = 1904;
constexpr int kContentsText = 1950;
constexpr int kBackToChapterText = 1951;
constexpr int kSymbolsFoundText = 1952;
// The contents entry that opens the symbols section, one past the last chapter index.
constexpr int kSymbolsEntry = 12;
// Chapters 0 to 7 are always open, 8 to 10 need the completed main story, and 11 needs enough
// symbols.
constexpr int kSymbolsChapter = 11;
constexpr int kFirstStoryChapter = 8;
// From this page on, the enlarged picture's number is one below the card's; page 80 slot 0 shows
// card 317 and enlarges picture 316.
constexpr int32_t kBigPictureShiftPage = 80;
constexpr uint16_t kHard = 2;
// Symbols needed to open the symbols chapter: 25, or 35 on difficulty kHard.
constexpr uint16_t kEnoughSymbols = 25;
constexpr uint16_t kEnoughSymbolsHard = 35;
constexpr int kSymbolCount = 35;
constexpr int kSymbolsCounter = 3;
constexpr uint32_t kWrappedCentred = 8 | 64;
constexpr uint32_t kCentred = 64 | 512;

// The right-hand page's cards stand level with the left-hand page's.
const CPoint kAnchors[CGuidePanel::kSlotCount] = {{299, 96}, {300, 373}, {726, 96}, {729, 373}};
// The ways back are buttons at the top of the pages: to the contents at the left page's corner, and
// in the symbols section to the spread that was open, above the right page.
const CRect kBackArea(293, 24, 180, 48);
// Frame coordinates, like the other areas compared against ToFrame points.
const CRect kSymbolsExitArea(796, 24, 240, 48);
// Beside the way to the contents: the chapter's title on a spread, the symbols found in the section.
const CRect kBesideBack(480, 24, 200, 48);
// Above the right page: the heading of the spread (the room it shows).
const CRect kHeadingArea(726, 30, 380, 40);
// The close button sits inside the book's corner; the corner's margin up to the screen's edges takes
// the click too.
constexpr int kCloseMargin = 16;
const mv::core::CColor kInk(255, 58, 38, 20);
// A locked chapter's entry stands faded in the contents.
const mv::core::CColor kLockedInk(110, 58, 38, 20);
// The arrows' areas, in frame coordinates; pressing them is swallowed even when the book cannot
// turn.
const CRect kPrevArea(278, 634, 116, 72);
const CRect kNextArea(972, 634, 116, 72);
// The bookmark to the symbols section, as the chapter's bookmark clip draws it on a spread.
const CRect kBookmarkTab(1116, 176, 48, 185);

// The four picture packs; MountPagePacks picks which ones are mounted for the current page.
const char* const kPacks[4] = {"game3v1.pack", "game3v2.pack", "game3v3.pack", "game3v4.pack"};

bool Contains(const CRect& rect, const CPoint& point)
{
    return rect.Contains(point.x, point.y);
}

CRect ContentsArea(int entry)
{
    // Chapter entries are rows 42 pixels apart from y 95, so entry 11 sits at 557; the symbols
    // entry has its own row at 626.
    return entry == kSymbolsEntry ? CRect(706, 626, 400, 35) : CRect(706, 95 + 42 * entry, 400, 35);
}

std::string Printf(const char* format, int a, int b)
{
    char name[96];
    // snprintf cuts the name to 95 characters.
    std::snprintf(name, sizeof(name), format, a, b);
    return name;
}

void UnmountPacks()
{
    mv::core::CFileSystem& files = mv::core::CFileSystem::Instance();
    for (const char* pack : kPacks)
    {
        if (files.IsPackMounted(pack))
            files.UnmountPack(pack);
    }
}

// Created when missing, loaded, sought to 0 and updated once.
void PrepareClip(std::unique_ptr<mv::misc::anim::CClip>& clip, const char* name)
{
    if (!clip)
        clip = std::make_unique<mv::misc::anim::CClip>();
    clip->Load(mv::core::CFixedString(name), true);
    // Seeking to 0 and updating once prepares the first frame before the clip is drawn.
    clip->Seek(0);
    clip->Update();
}

void DrawClip(const std::unique_ptr<mv::misc::anim::CClip>& clip, mv::graphics::CRenderer& renderer)
{
    if (clip)
        clip->Draw(renderer);
}

// What lies under the pointer changed without a move (a dialog or the book went away): the pointer
// takes the shape of what is there now at the end of the frame.
void FollowPointer()
{
    if (mv::core::CApplication* application = mv::core::CApplication::GetInstance())
        application->GetInputRouter().RequestPointerRefresh();
}

} // namespace

CGuidePanel::CGuidePanel() : m_ButtonClip(std::make_unique<mv::misc::anim::CClip>())
{
    // The close button's texture and font also draw the ways back in RenderButton.
    m_CloseTexture = hud::FindTextureOrReport("windows_button");
    m_CloseFont = hud::FindFontOrReport("font_14");
    m_CloseLabel = mv::core::StringTable::Instance().GetString(kCloseText);
    // The chapters' data is read once, when the panel is built.
    ReadChapters();
    UpdateButton();
    UpdateLayout();
}

// Only an open guide holds packs; a guide that goes with its game makes no sound.
CGuidePanel::~CGuidePanel()
{
    // Unmounts only when open, because Close already unmounts the packs on every regular close.
    if (m_Open)
        UnmountPacks();
}

// The spreads each chapter fills are the game's; without them every chapter fills all its pages.
void CGuidePanel::ReadChapters()
{
    // A local settings object keeps the guide's data out of the application's settings; if loading
    // fails the chapters keep their full pages.
    mv::core::CSettings root;
    if (root.LoadXml("properties/guide.xml"))
        m_Chapters.Read(*root.GetFirstChildOrEmpty());
}

int CGuidePanel::GetOffset() const
{
    // Half the difference between the reference width and the design width; a design 200 pixels
    // narrower than the reference gives 100.
    return (hud::kReferenceWidth - hud::GetDesignWidth()) / 2;
}

CPoint CGuidePanel::ToFrame(const CPoint& point) const
{
    // Turns a screen point into the book's frame coordinates.
    return CPoint(point.x + GetOffset(), point.y);
}

void CGuidePanel::UpdateLayout()
{
    const int width = hud::GetDesignWidth();
    const int height = hud::GetDesignHeight();
    // The closed button's hit area is fixed at 60 by 60, 180 pixels from the right edge and 60
    // from the bottom.
    m_ButtonArea = CRect(width - 180, height - 60, 60, 60);
    // The page numbers are kept in screen coordinates, already shifted by the offset.
    m_PageNumberPoints[0] = CPoint(500 - GetOffset(), 670);
    m_PageNumberPoints[1] = CPoint(900 - GetOffset(), 670);
    const mv::core::CPointF centre(float(width) / 2.0f, float(height) / 2.0f);
    // Clips not yet created are skipped; OpenBigView calls this after loading so the big picture
    // is centred too.
    for (auto* clip : {&m_Main, &m_Title, &m_ContentBack, &m_Bookmark, &m_Prev, &m_Next, &m_BigPicture})
    {
        if (*clip)
            (*clip)->SetPosition(centre);
    }
    UpdateButton();
}

void CGuidePanel::UpdateButton()
{
    // The button clip is reloaded on every call, picking the hovered or normal clip.
    m_ButtonClip->Load(mv::core::CFixedString(m_ButtonHovered ? "guide_over" : "guide_normal"), true);
    const mv::core::CPointF size = m_ButtonClip->GetRectSize();
    m_ButtonClip->SetSize(size);
    m_ButtonClip->SetPosition(mv::core::CPointF(float(hud::GetDesignWidth()) - 150.0f,
                                                float(hud::GetDesignHeight()) - size.y / 2.0f));
    m_ButtonClip->Stop();
    m_ButtonClip->Play();
    // Reapplies the stored alpha to the newly loaded clip.
    hud::SetClipAlpha(*m_ButtonClip, m_Alpha);
}

void CGuidePanel::SetAlpha(uint16_t alpha)
{
    m_Alpha = alpha;
    hud::SetClipAlpha(*m_ButtonClip, alpha);
}

void CGuidePanel::Update()
{
    // Closed, only the button animates; open, the title, bookmark and contents-back clips are
    // still frames and are not updated.
    if (!m_Open)
    {
        m_ButtonClip->Update();
        return;
    }
    if (m_DialogButton)
        m_DialogButton->Update();
    for (auto* clip : {&m_Main, &m_Prev, &m_Next})
    {
        if (*clip)
            (*clip)->Update();
    }
}

// --- Opening, closing and the view ---

void CGuidePanel::Open()
{
    // A saved page that the book does not have opens on the last spread of its chapter.
    m_Page = m_Chapters.GetShownPage(m_Page);
    // Every pack is unmounted first, so only the packs for the opening page end up mounted.
    UnmountPacks();
    hud::PlaySound("gui_map_open");
    MountPagePacks();
    // Close clears the page font, so it is looked up again on each opening.
    if (!m_PageFont)
        m_PageFont = hud::FindFontOrReport("font_16");
    PrepareClip(m_Main, "guide_main");
    PrepareClip(m_Title, "guide_title");
    PrepareClip(m_ContentBack, "guide_main_at_start");
    PrepareClip(m_Bookmark, "guide_bookmark");
    // The bookmark is held still; ShowChapterBookmark seeks it for each spread.
    m_Bookmark->Stop();
    PrepareClip(m_Prev, "guide_prev");
    PrepareClip(m_Next, "guide_next");
    m_CloseHover = 0;
    m_HoveredWay = EWay::None;
    // ShowPage runs before UpdateLayout, so the clips just created get centred.
    ShowPage();
    UpdateLayout();
}

void CGuidePanel::Close()
{
    DeleteBookClips();
    m_PageFont = nullptr;
    // Closing drops the picture pointers, since their packs are unmounted just below.
    for (const mv::graphics::CTexture*& picture : m_Pictures)
        picture = nullptr;
    hud::PlaySound("gui_map_open");
    m_DialogButton.reset();
    UnmountPacks();
    m_ButtonHovered = false;
    UpdateButton();
}

void CGuidePanel::DeleteBookClips()
{
    for (auto* clip : {&m_Main, &m_Title, &m_ContentBack, &m_Bookmark, &m_Prev, &m_Next})
        clip->reset();
}

void CGuidePanel::MountPagePacks()
{
    // Page 0 to 22 use pack 0, 23 to 49 packs 0 and 1, 50 to 74 packs 1 and 2, and from 75 packs 2
    // and 3; the symbols section uses pack 3 only.
    bool wanted[4] = {false, false, false, false};
    if (m_SymbolsSection)
        wanted[3] = true;
    else if (m_Page < 23)
        wanted[0] = true;
    else if (m_Page < 50)
        wanted[0] = wanted[1] = true;
    else if (m_Page < 75)
        wanted[1] = wanted[2] = true;
    else
        wanted[2] = wanted[3] = true;
    // Wanted packs are mounted before unwanted ones are unmounted, so a pack shared by both pages
    // stays mounted across the turn.
    mv::core::CFileSystem& files = mv::core::CFileSystem::Instance();
    for (int i = 0; i < 4; ++i)
    {
        if (wanted[i] && !files.IsPackMounted(kPacks[i]))
            files.MountPack(kPacks[i]);
    }
    for (int i = 0; i < 4; ++i)
    {
        if (!wanted[i] && files.IsPackMounted(kPacks[i]))
            files.UnmountPack(kPacks[i]);
    }
}

void CGuidePanel::ShowPage()
{
    // Any spread only needs its bookmark and pictures; the rest prepares the contents page.
    if (m_SymbolsSection || m_Page > 0)
    {
        if (!m_SymbolsSection)
            ShowChapterBookmark();
        LoadPictures();
        return;
    }
    for (const mv::graphics::CTexture*& picture : m_Pictures)
        picture = nullptr;
    if (!m_Title)
        return;
    // Title frame 0 when everything is open, 1000 while the main story is unfinished, 2000 when
    // only the symbols are lacking.
    int32_t still = 0;
    if (!IsMainStoryCompleted())
        still = 1000;
    else if (!HasEnoughSymbols())
        still = 2000;
    m_Title->Seek(still);
    m_Title->Update();
    m_Title->Stop();
    ShowLockedEntries();
}

void CGuidePanel::ShowLockedEntries()
{
    for (int entry = 0; entry < kContentsCount; ++entry)
    {
        // The title clip's text objects are named "entry_0", "entry_1" and so on, one per contents
        // entry.
        const std::string name = "entry_" + std::to_string(entry);
        if (auto* text = dynamic_cast<mv::misc::anim::CTextObject*>(m_Title->FindObject(name.c_str())))
            text->SetColor(IsEntryLocked(entry) ? kLockedInk : kInk);
    }
}

bool CGuidePanel::IsEntryLocked(int entry) const
{
    return (entry >= kFirstStoryChapter && entry < kSymbolsChapter && !IsMainStoryCompleted()) ||
           (entry == kSymbolsChapter && !HasEnoughSymbols());
}

void CGuidePanel::ShowChapterBookmark()
{
    if (!m_Bookmark)
        return;
    const int chapter = m_Chapters.GetChapter(m_Page);
    const mv::core::StringTable& strings = mv::core::StringTable::Instance();
    if (auto* title = dynamic_cast<mv::misc::anim::CTextObject*>(m_Bookmark->FindObject("chapter")))
        title->SetTextId(strings.GetString(m_Chapters.GetTitleText(chapter)));
    if (auto* number = dynamic_cast<mv::misc::anim::CTextObject*>(m_Bookmark->FindObject("chapter_number")))
        number->SetTextId(hud::FormatNumber(strings.GetString(kChapterNumberText), chapter + 1));
    m_Bookmark->Seek(0);
    m_Bookmark->Update();
    m_Bookmark->Stop();
}

void CGuidePanel::LoadPictures()
{
    for (int slot = 0; slot < kSlotCount; ++slot)
        m_Pictures[slot] = hud::FindTexture(GetPictureName(slot).c_str());
}

// A symbol's card shows it once found; until then a card says it is still to be found and where to
// look, so that no spread of the section stands blank.
std::string CGuidePanel::GetPictureName(int slot) const
{
    // Example: page 2 slot 3 gives 4 * 2 - 3 + 3 = 8, the card
    // "guide_small_4_orin_vardek_dsrn008".
    if (!m_SymbolsSection)
        return Printf("guide_small_%d_orin_vardek_dsrn%03d", slot + 1, 4 * m_Page - 3 + slot);
    // Symbol page 8 slot 3 would be symbol 36, beyond the 35, so that slot gets an empty name.
    const int symbol = 4 * m_SymbolPage + slot + 1;
    if (symbol > kSymbolCount)
        return std::string();
    if (!IsSymbolFound(symbol))
        return "guide_symbol_not_found";
    return Printf("guide_symbols_small_pages_orin_%02d", symbol, 0);
}

int CGuidePanel::GetSymbolsFound() const
{
    const CProfileSettings* profile = hud::GetProfile();
    return profile ? profile->counters[kSymbolsCounter] : 0;
}

bool CGuidePanel::IsSymbolFound(int symbol) const
{
    // Symbols count as found in order: symbol n is found once the counter reaches n.
    return symbol <= GetSymbolsFound();
}

// A picture shows large on a click; a symbol's card only once the symbol is found.
bool CGuidePanel::IsPictureLink(int slot) const
{
    return !m_SymbolsSection || IsSymbolFound(4 * m_SymbolPage + slot + 1);
}

std::string CGuidePanel::GetBigPictureName(int slot) const
{
    if (m_SymbolsSection)
        return Printf("guide_symbol_%02d", 4 * m_SymbolPage + slot + 1, 0);
    const int picture = 4 * m_Page - 3 + slot;
    return Printf("orin_vardek_%03d", m_Page < kBigPictureShiftPage ? picture : picture - 1, 0);
}

bool CGuidePanel::IsMainStoryCompleted() const
{
    const CProfileSettings* profile = hud::GetProfile();
    return profile && profile->mainStoryCompleted != 0;
}

bool CGuidePanel::HasEnoughSymbols() const
{
    const CProfileSettings* profile = hud::GetProfile();
    if (!profile)
        return false;
    // Difficulty kHard asks for all 35 symbols.
    const uint16_t needed = profile->difficulty == kHard ? kEnoughSymbolsHard : kEnoughSymbols;
    return profile->counters[kSymbolsCounter] >= needed;
}

// The next spread's chapter must be open: the story's chapters always, the later ones once the
// story is completed, and all of them with enough symbols.
bool CGuidePanel::CanGoNext() const
{
    if (m_SymbolsSection)
        return m_SymbolPage < kLastSymbolPage;
    const int32_t next = m_Chapters.GetNextPage(m_Page);
    if (next < 0)
        return false;
    const int chapter = m_Chapters.GetChapter(next);
    // With enough symbols every chapter can be reached.
    return chapter < kFirstStoryChapter || (chapter < kSymbolsChapter && IsMainStoryCompleted()) ||
           HasEnoughSymbols();
}

// The symbols section's first spread turns back to where the section was opened from.
bool CGuidePanel::CanGoPrev() const
{
    return m_SymbolsSection || m_Page != 0;
}

int CGuidePanel::HitPicture(const CPoint& point) const
{
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        const mv::graphics::CTexture* picture = m_Pictures[slot];
        if (!picture || !IsPictureLink(slot))
            continue;
        // Pictures are tested against the screen point, with the anchors shifted by the offset
        // here.
        const CRect rect(kAnchors[slot].x - GetOffset(), kAnchors[slot].y, picture->GetWidth(),
                         picture->GetHeight());
        if (Contains(rect, point))
            return slot;
    }
    return -1;
}

int CGuidePanel::HitContents(const CPoint& framePoint) const
{
    for (int entry = 0; entry < kContentsCount; ++entry)
    {
        if (Contains(ContentsArea(entry), framePoint))
            return entry;
    }
    return -1;
}

CRect CGuidePanel::GetCloseRect() const
{
    // The close button's width is one frame of its texture.
    const int width = CMinigameFullScrBtn::FrameWidth(m_CloseTexture);
    return CRect(hud::GetDesignWidth() - width - kCloseMargin, kCloseMargin, width,
                 m_CloseTexture ? m_CloseTexture->GetHeight() : 0);
}

CRect CGuidePanel::GetCloseHitRect() const
{
    const CRect drawn = GetCloseRect();
    // The hit area runs from the drawn button to the right edge and from the top of the screen to
    // the button's bottom.
    return CRect(drawn.x, 0, hud::GetDesignWidth() - drawn.x, drawn.y + drawn.height);
}

bool CGuidePanel::IsOnContentsPage() const
{
    return !m_SymbolsSection && m_Page == 0;
}

// --- Pointer moves ---

bool CGuidePanel::OnMouseMove(const CPoint& point)
{
    // The dialog is modal: every move goes to its button and counts as handled.
    if (m_LockedDialog)
    {
        if (m_DialogButton)
            m_DialogButton->OnMouseMove(point);
        return true;
    }
    if (m_BigView)
    {
        hud::SetCursor(hud::kHandCursor);
        return true;
    }
    if (m_Open)
        return OnOpenBookMove(point);
    const bool over = Contains(m_ButtonArea, point);
    if (over != m_ButtonHovered)
    {
        m_ButtonHovered = over;
        UpdateButton();
    }
    if (over)
        hud::SetCursor(hud::kHandCursor);
    return over;
}

bool CGuidePanel::OnOpenBookMove(const CPoint& point)
{
    // Reset on every move, so a way back is highlighted only while the pointer stays on it.
    m_HoveredWay = EWay::None;
    if (Contains(GetCloseHitRect(), point))
    {
        m_CloseHover = 1;
        hud::SetCursor(hud::kHandCursor);
        return true;
    }
    m_CloseHover = 0;
    const CPoint frame = ToFrame(point);
    // The way to the contents is tested first, so where both areas would match it wins.
    if (!IsOnContentsPage() && Contains(kBackArea, frame))
        m_HoveredWay = EWay::Contents;
    else if (HasSymbolsExit() && Contains(kSymbolsExitArea, frame))
        m_HoveredWay = EWay::Chapter;
    if (IsOverLink(point, frame))
    {
        hud::SetCursor(hud::kHandCursor);
        return true;
    }
    if (Contains(kPrevArea, frame) || Contains(kNextArea, frame))
    {
        // The arrow area swallows the move even when the book cannot turn, but the hand cursor
        // shows only when it can.
        if (Contains(kPrevArea, frame) ? CanGoPrev() : CanGoNext())
            hud::SetCursor(hud::kHandCursor);
        return true;
    }
    return false;
}

// Pictures, contents entries, the bookmark tab and the ways back.
bool CGuidePanel::IsOverLink(const CPoint& point, const CPoint& frame) const
{
    if (HitPicture(point) >= 0)
        return true;
    if (IsOnContentsPage() && HitContents(frame) >= 0)
        return true;
    if (!m_SymbolsSection && Contains(kBookmarkTab, frame))
        return true;
    return m_HoveredWay != EWay::None;
}

// --- Clicks ---

bool CGuidePanel::OnMouseDown(const CPoint& point)
{
    // While a tutorial step is active (0 or more), the guide takes no press, not even on the
    // closed button.
    if (hud::GetTutorialStep() >= 0)
        return false;
    if (m_LockedDialog)
    {
        // Presses beside the dialog's button are not taken and go on to other handlers.
        if (!m_DialogButton || !m_DialogButton->HitTest(point))
            return false;
        m_LockedDialog = false;
        m_Frame = nullptr;
        m_DialogButton.reset();
        FollowPointer();
        return true;
    }
    // Any press closes the enlarged picture.
    if (m_BigView)
    {
        m_BigPicture.reset();
        m_Frame = nullptr;
        m_BigView = false;
        return true;
    }
    if (m_Open)
        return OnOpenBookPress(point);
    if (!Contains(m_ButtonArea, point))
        return false;
    m_Open = true;
    mv::gui::CCursorManager::Instance().SetLocked(false);
    Open();
    // The HUD state pushed here is popped when the close button shuts the book.
    if (CGameWindow* window = hud::GetWindow())
        window->GetHud().PushState(CGameHud::StateGuide);
    FollowPointer();
    return true;
}

bool CGuidePanel::OnOpenBookPress(const CPoint& point)
{
    const CPoint frame = ToFrame(point);
    // Pictures are tested first, on the screen point rather than the frame point.
    const int slot = HitPicture(point);
    if (slot >= 0)
    {
        OpenBigView(slot);
        return true;
    }
    if (!m_SymbolsSection && Contains(kBookmarkTab, frame))
    {
        // The symbols section opens with m_Page kept, so its exit returns to this spread.
        TurnTo(m_Page, m_SymbolPage, true, "gui_map_open");
        return true;
    }
    const int entry = IsOnContentsPage() ? HitContents(frame) : -1;
    if (entry >= 0)
        return OnContentsPress(entry);
    if (Contains(GetCloseHitRect(), point))
    {
        if (CGameWindow* window = hud::GetWindow())
            window->GetHud().PopState();
        m_Open = false;
        Close();
        FollowPointer();
        return true;
    }
    return OnTurnPress(frame);
}

// The arrows and the ways back to the contents page and out of the symbols section.
bool CGuidePanel::OnTurnPress(const CPoint& frame)
{
    // In the symbols section the arrows step the symbol page by 1; in the chapters they follow the
    // chapters' turning order.
    const int32_t symbolStep = m_SymbolsSection ? 1 : 0;
    if (Contains(kPrevArea, frame))
    {
        // From the section's first spread, Prev leaves the section to m_Page, which is the
        // contents page when the section was opened from there.
        if (m_SymbolsSection && m_SymbolPage == 0)
            TurnTo(m_Page, m_SymbolPage, false, "gui_map_button");
        else if (CanGoPrev())
            TurnTo(m_SymbolsSection ? m_Page : m_Chapters.GetPreviousPage(m_Page), m_SymbolPage - symbolStep,
                   m_SymbolsSection, "gui_map_button");
        return true;
    }
    if (Contains(kNextArea, frame))
    {
        if (CanGoNext())
            TurnTo(m_SymbolsSection ? m_Page : m_Chapters.GetNextPage(m_Page), m_SymbolPage + symbolStep,
                   m_SymbolsSection, "gui_map_button");
        return true;
    }
    if (!IsOnContentsPage() && Contains(kBackArea, frame))
    {
        // The symbol page is kept, so entering the section again resumes where it was left.
        TurnTo(0, m_SymbolPage, false, "gui_map_button");
        return true;
    }
    if (HasSymbolsExit() && Contains(kSymbolsExitArea, frame))
    {
        TurnTo(m_Page, m_SymbolPage, false, "gui_map_button");
        return true;
    }
    return false;
}

bool CGuidePanel::OnContentsPress(int entry)
{
    // Remembered so that the locked dialog can pick its text.
    m_SelectedEntry = entry;
    if (IsEntryLocked(entry))
    {
        OpenLockedDialog();
        return true;
    }
    if (entry == kSymbolsEntry)
        TurnTo(m_Page, m_SymbolPage, true, "gui_map_open");
    else
        TurnTo(m_Chapters.GetFirstPage(entry), m_SymbolPage, false, "gui_map_open");
    return true;
}

void CGuidePanel::TurnTo(int32_t page, int32_t symbolPage, bool symbolsSection, const char* sound)
{
    m_Page = page;
    m_SymbolPage = symbolPage;
    m_SymbolsSection = symbolsSection;
    m_HoveredWay = EWay::None;
    // Packs are switched before ShowPage looks up the pictures of the new page.
    MountPagePacks();
    ShowPage();
    hud::PlaySound(sound);
    FollowPointer();
}

void CGuidePanel::OpenBigView(int slot)
{
    m_BigView = true;
    if (!m_BigPicture)
        m_BigPicture = std::make_unique<mv::misc::anim::CClip>();
    m_BigPicture->Load(mv::core::CFixedString(GetBigPictureName(slot).c_str()), true);
    m_BigPicture->Update();
    m_Frame = hud::FindTexture("guide_big_frame");
    UpdateLayout();
    hud::PlaySound("gui_map_open");
}

void CGuidePanel::OpenLockedDialog()
{
    m_Frame = hud::FindTexture("guide_dialog");
    m_LockedDialog = true;
    if (!m_DialogButton)
        m_DialogButton = std::make_unique<CMinigameFullScrBtn>();
    // The dialog's button is centred horizontally, 290 pixels above the bottom of the design area.
    m_DialogButton->Init("windows_button", "font_16", kDialogButtonText, hud::GetDesignWidth() / 2,
                         hud::GetDesignHeight() - 290);
}

// --- Drawing ---

void CGuidePanel::Render(mv::graphics::CRenderer& renderer)
{
    if (!m_Open)
    {
        m_ButtonClip->Draw(renderer);
        return;
    }
    // The main book clip is drawn under everything, the enlarged picture included.
    DrawClip(m_Main, renderer);
    if (m_BigView)
    {
        DrawClip(m_BigPicture, renderer);
        if (m_Frame)
            renderer.DrawImageAt(m_Frame, float(hud::GetDesignWidth() - m_Frame->GetWidth()) / 2.0f, 0.0f, 0,
                                 mv::core::CColor());
        return;
    }
    RenderBook(renderer);
    // The arrows are drawn only when usable, matching the cursor shown in OnOpenBookMove.
    if (CanGoPrev())
        DrawClip(m_Prev, renderer);
    if (CanGoNext())
        DrawClip(m_Next, renderer);
    RenderPageNumbers(renderer);
    if (m_LockedDialog)
        RenderLockedDialog(renderer);
    // The close button is drawn last, above the dialog, though presses go to the dialog while it
    // is open.
    RenderCloseButton(renderer);
}

void CGuidePanel::RenderBook(mv::graphics::CRenderer& renderer)
{
    if (IsOnContentsPage())
    {
        DrawClip(m_Title, renderer);
        return;
    }
    if (!m_SymbolsSection)
        DrawClip(m_Bookmark, renderer);
    DrawClip(m_ContentBack, renderer);
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        if (m_Pictures[slot])
            renderer.DrawImageAt(m_Pictures[slot], float(kAnchors[slot].x - GetOffset()),
                                 float(kAnchors[slot].y), 0, mv::core::CColor());
    }
    RenderWaysBack(renderer);
    if (m_SymbolsSection)
        RenderText(renderer,
                   hud::FormatNumber(mv::core::StringTable::Instance().GetString(kSymbolsFoundText),
                                     GetSymbolsFound()),
                   kBesideBack);
    else
        RenderText(renderer, GetSpreadHeading(), kHeadingArea);
}

std::u16string CGuidePanel::GetChapterTitle() const
{
    if (m_Page < 1)
        return std::u16string();
    return mv::core::StringTable::Instance().GetString(
        m_Chapters.GetTitleText(m_Chapters.GetChapter(m_Page)));
}

std::u16string CGuidePanel::GetSpreadHeading() const
{
    // The symbols section shows no heading.
    const int heading = m_SymbolsSection ? 0 : m_Chapters.GetHeadingText(m_Page);
    return heading > 0 ? mv::core::StringTable::Instance().GetString(heading) : std::u16string();
}

void CGuidePanel::RenderWaysBack(mv::graphics::CRenderer& renderer)
{
    const mv::core::StringTable& strings = mv::core::StringTable::Instance();
    RenderButton(renderer, ToScreen(kBackArea), m_HoveredWay == EWay::Contents,
                 strings.GetString(kContentsText));
    if (HasSymbolsExit())
        RenderButton(renderer, ToScreen(kSymbolsExitArea), m_HoveredWay == EWay::Chapter,
                     strings.GetString(kBackToChapterText));
}

void CGuidePanel::RenderButton(mv::graphics::CRenderer& renderer, const CRect& rect, bool hovered,
                               const std::u16string& label)
{
    CMinigameFullScrBtn::DrawFrame(renderer, m_CloseTexture, rect, hovered ? 1 : 0, mv::core::CColor());
    const mv::core::CColor white;
    renderer.DrawTextString(m_CloseFont, label, &rect, kCentred, 0, &white, nullptr, nullptr, nullptr, 0, 0);
}

void CGuidePanel::RenderText(mv::graphics::CRenderer& renderer, const std::u16string& text,
                             const CRect& frameArea)
{
    const CRect area = ToScreen(frameArea);
    renderer.DrawTextString(m_PageFont, text, &area, kCentred, 0, &kInk, nullptr, nullptr, nullptr, 0, 0);
}

CRect CGuidePanel::ToScreen(const CRect& frameArea) const
{
    return CRect(frameArea.x - GetOffset(), frameArea.y, frameArea.width, frameArea.height);
}

bool CGuidePanel::HasSymbolsExit() const
{
    // The exit to a chapter's spread exists only when the section was opened from a spread, not
    // from the contents page.
    return m_SymbolsSection && m_Page != 0;
}

std::u16string CGuidePanel::GetPageNumber(int side) const
{
    // The symbols section numbers its own pages from 1: symbol page 0 shows 1 and 2.
    if (m_SymbolsSection)
        return hud::FormatNumber(u"- %d -", 2 * m_SymbolPage + 1 + side);
    if (m_Page < 1)
        return std::u16string();
    // Spread number 3 shows pages 5 and 6.
    return hud::FormatNumber(u"- %d -", 2 * m_Chapters.GetSpreadNumber(m_Page) - 1 + side);
}

void CGuidePanel::RenderPageNumbers(mv::graphics::CRenderer& renderer)
{
    const mv::core::CColor ink(200, 0, 0, 0);
    for (int side = 0; side < 2; ++side)
    {
        const std::u16string text = GetPageNumber(side);
        if (!text.empty())
            renderer.DrawTextAlignedString(m_PageFont, text, float(m_PageNumberPoints[side].x),
                                           float(m_PageNumberPoints[side].y), 0, 0, 0.0f, &ink, nullptr);
    }
}

void CGuidePanel::RenderLockedDialog(mv::graphics::CRenderer& renderer)
{
    const int width = hud::GetDesignWidth();
    const int height = hud::GetDesignHeight();
    // A 400 by 300 box centred on the design area.
    const CRect box(width / 2 - 200, height / 2 - 150, 400, 300);
    const mv::core::CColor white;
    renderer.DrawImageNineSlice(
        m_Frame, mv::core::CRectF(float(box.x), float(box.y), float(box.width), float(box.height)), 0, white);
    const mv::core::StringTable& strings = mv::core::StringTable::Instance();
    // Chapter entries 0 to 10 are locked by the story; entries 11 and 12 by the symbols, which
    // also shows the count.
    if (m_SelectedEntry < kSymbolsChapter)
    {
        const CRect text(box.x + 30, box.y + 70, box.width - 60, box.height - 120);
        renderer.DrawText(m_PageFont, strings.GetString(kLockedText), &text, kWrappedCentred, 0, &white,
                          nullptr, nullptr, nullptr, 0, 0);
    }
    else
    {
        const CProfileSettings* profile = hud::GetProfile();
        const bool hard = profile && profile->difficulty == kHard;
        const CRect text(box.x + 30, box.y + 64, box.width - 60, box.height - 120);
        renderer.DrawText(m_PageFont, strings.GetString(hard ? kSymbolsLockedHardText : kSymbolsLockedText),
                          &text, kWrappedCentred, 0, &white, nullptr, nullptr, nullptr, 0, 0);
        const CRect count(box.x + 30, box.y + 180, box.width - 60, box.height - 120);
        // The 35 printed is the number of symbols, kSymbolCount.
        const std::u16string line =
            hud::FormatNumber(u"%d / 35", profile ? profile->counters[kSymbolsCounter] : 0);
        renderer.DrawTextString(m_PageFont, line, &count, kWrappedCentred, 0, &white, nullptr, nullptr,
                                nullptr, 0, 0);
    }
    if (m_DialogButton)
        m_DialogButton->Render(renderer);
}

void CGuidePanel::RenderCloseButton(mv::graphics::CRenderer& renderer)
{
    const CRect rect = GetCloseRect();
    CMinigameFullScrBtn::DrawFrame(renderer, m_CloseTexture, rect, static_cast<int>(m_CloseHover),
                                   mv::core::CColor());
    const mv::core::CColor white;
    renderer.DrawTextString(m_CloseFont, m_CloseLabel, &rect, kCentred, 0, &white, nullptr, nullptr, nullptr,
                            0, 0);
}

// --- Saved state ---

void CGuidePanel::Save(qe::CStateBuffer& buffer) const
{
    // Load reads these two values in the same order.
    buffer.WriteU32(static_cast<uint32_t>(m_Page));
    buffer.WriteU32(static_cast<uint32_t>(m_SymbolPage));
}

bool CGuidePanel::Load(qe::CStateReader& reader)
{
    const uint32_t page = reader.ReadU32();
    const uint32_t symbolPage = reader.ReadU32();
    // Both values are checked before either is assigned, so a refused state leaves the current
    // pages; a page cut off by the data is corrected later by Open.
    if (reader.IsFailed() || page > uint32_t(kLastPage) || symbolPage > uint32_t(kLastSymbolPage))
    {
        mv::core::CLog::Instance().Write("game", 2, "Guide state refused: page %u, symbol page %u.", page,
                                         symbolPage);
        return false;
    }
    m_Page = static_cast<int32_t>(page);
    m_SymbolPage = static_cast<int32_t>(symbolPage);
    return true;
}

} // namespace game
