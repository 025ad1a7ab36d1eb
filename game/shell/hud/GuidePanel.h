#pragma once

#include "core/Point.h"
#include "core/Rect.h"
#include "game/shell/hud/GuideChapters.h"

#include <cstdint>
#include <memory>
#include <string>

namespace mv::graphics
{
class CFont;
class CRenderer;
class CTexture;
} // namespace mv::graphics
namespace mv::misc::anim
{
class CClip;
}
namespace qe
{
class CStateBuffer;
class CStateReader;
} // namespace qe

namespace game
{

class CMinigameFullScrBtn;
class CSceneStack;

// The strategy guide: an illustrated walkthrough shown as a book over the whole screen, opened by
// its button in the lower right corner. A contents page, up to 81 spreads in twelve chapters (as
// many as "properties/guide.xml" gives each chapter) and a section of nine spreads of the
// collectable symbols; each spread shows up to four pictures, and a click on one shows it large.
// While open the HUD is in its guide state.
class CGuidePanel
{
public:
    static constexpr int32_t kLastPage = 81;
    static constexpr int32_t kLastSymbolPage = 8;
    static constexpr uint32_t kSaveSize = 8;
    static constexpr int kContentsCount = 13;
    static constexpr int kSlotCount = 4;

    CGuidePanel();
    ~CGuidePanel();
    CGuidePanel(const CGuidePanel&) = delete;
    CGuidePanel& operator=(const CGuidePanel&) = delete;

    void Init(CSceneStack* sceneStack) { m_SceneStack = sceneStack; }
    void UpdateLayout();
    void UpdateButton();
    void SetAlpha(uint16_t alpha);
    void Update();
    void Render(mv::graphics::CRenderer& renderer);
    bool OnMouseMove(const mv::core::CPoint& point);
    bool OnMouseDown(const mv::core::CPoint& point);
    bool IsButtonHovered() const { return m_ButtonHovered; }

    uint32_t GetSaveSize() const { return kSaveSize; }
    void Save(qe::CStateBuffer& buffer) const;
    // Fails on a page outside 0..81 or a symbol page outside 0..8. A page the book does not have
    // opens on the last spread of its chapter.
    bool Load(qe::CStateReader& reader);

    bool IsOpen() const { return m_Open; }
    bool IsBigView() const { return m_BigView; }
    bool IsLockedDialog() const { return m_LockedDialog; }
    bool IsSymbolsSection() const { return m_SymbolsSection; }
    int32_t GetPage() const { return m_Page; }
    int32_t GetSymbolPage() const { return m_SymbolPage; }
    const mv::graphics::CTexture* GetPicture(int slot) const { return m_Pictures[slot]; }
    bool CanGoNext() const;
    bool CanGoPrev() const;

    // The page number on the left (0) or right (1) page; empty on the contents page.
    std::u16string GetPageNumber(int side) const;
    // The heading above the right page of the shown spread (the room it shows); empty for none.
    std::u16string GetSpreadHeading() const;
    // The title of the shown spread's chapter; empty on the contents page.
    std::u16string GetChapterTitle() const;
    // The picture names of a slot of the shown spread: small texture and big-view clip.
    std::string GetPictureName(int slot) const;
    std::string GetBigPictureName(int slot) const;

private:
    void ReadChapters();
    void Open();
    void Close();
    void ShowPage();
    void MountPagePacks();
    int HitPicture(const mv::core::CPoint& point) const;
    int HitContents(const mv::core::CPoint& framePoint) const;
    bool OnOpenBookMove(const mv::core::CPoint& point);
    bool IsOverLink(const mv::core::CPoint& point, const mv::core::CPoint& frame) const;
    bool OnOpenBookPress(const mv::core::CPoint& point);
    bool OnTurnPress(const mv::core::CPoint& frame);
    bool OnContentsPress(int entry);
    bool IsOnContentsPage() const;
    bool IsEntryLocked(int entry) const;
    void ShowLockedEntries();
    int GetSymbolsFound() const;
    bool IsSymbolFound(int symbol) const;
    bool IsPictureLink(int slot) const;
    bool HasSymbolsExit() const;
    void OpenBigView(int slot);
    void OpenLockedDialog();
    void TurnTo(int32_t page, int32_t symbolPage, bool symbolsSection, const char* sound);
    void LoadPictures();
    void ShowChapterBookmark();
    void RenderBook(mv::graphics::CRenderer& renderer);
    void RenderPageNumbers(mv::graphics::CRenderer& renderer);
    void RenderLockedDialog(mv::graphics::CRenderer& renderer);
    void RenderCloseButton(mv::graphics::CRenderer& renderer);
    void RenderWaysBack(mv::graphics::CRenderer& renderer);
    void RenderButton(mv::graphics::CRenderer& renderer, const mv::core::CRect& rect, bool hovered,
                      const std::u16string& label);
    void RenderText(mv::graphics::CRenderer& renderer, const std::u16string& text,
                    const mv::core::CRect& frameArea);
    mv::core::CRect ToScreen(const mv::core::CRect& frameArea) const;
    // Where the close button is drawn, and the larger area that takes its click.
    mv::core::CRect GetCloseRect() const;
    mv::core::CRect GetCloseHitRect() const;
    // A point of the 1366-wide frame that the book is laid out in.
    mv::core::CPoint ToFrame(const mv::core::CPoint& point) const;
    int GetOffset() const;
    bool HasEnoughSymbols() const;
    bool IsMainStoryCompleted() const;
    void DeleteBookClips();

    // The way back the pointer is over, drawn in its hover frame.
    enum class EWay
    {
        None,
        Contents,
        Chapter
    };

    uint32_t m_CloseHover = 0;
    EWay m_HoveredWay = EWay::None;
    const mv::graphics::CTexture* m_CloseTexture = nullptr;
    std::u16string m_CloseLabel;
    const mv::graphics::CFont* m_CloseFont = nullptr;
    std::unique_ptr<mv::misc::anim::CClip> m_Main;
    std::unique_ptr<mv::misc::anim::CClip> m_Title;
    std::unique_ptr<mv::misc::anim::CClip> m_ContentBack;
    std::unique_ptr<mv::misc::anim::CClip> m_Bookmark;
    std::unique_ptr<mv::misc::anim::CClip> m_Prev;
    std::unique_ptr<mv::misc::anim::CClip> m_Next;
    std::unique_ptr<mv::misc::anim::CClip> m_BigPicture;
    std::unique_ptr<mv::misc::anim::CClip> m_ButtonClip;
    const mv::graphics::CFont* m_PageFont = nullptr;
    const mv::graphics::CTexture* m_Pictures[kSlotCount] = {};
    const mv::graphics::CTexture* m_Frame = nullptr;
    mv::core::CRect m_ButtonArea;
    std::unique_ptr<CMinigameFullScrBtn> m_DialogButton;
    mv::core::CPoint m_PageNumberPoints[2];
    int32_t m_Page = 0;
    int32_t m_SymbolPage = 0;
    bool m_SymbolsSection = false;
    bool m_Open = false;
    bool m_BigView = false;
    bool m_ButtonHovered = false;
    bool m_LockedDialog = false;
    int32_t m_SelectedEntry = 0;
    uint16_t m_Alpha = 255;
    CSceneStack* m_SceneStack = nullptr;
    CGuideChapters m_Chapters;
};

} // namespace game
