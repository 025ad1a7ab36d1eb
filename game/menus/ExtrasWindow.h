#pragma once

#include "core/FixedString.h"
#include "core/PointF.h"
#include "core/Rect.h"
#include "gui/Window.h"

#include <cstdint>
#include <memory>

namespace mv::graphics
{
class CFont;
class CTexture;
} // namespace mv::graphics

namespace mv::misc::anim
{
class CClip;
}

namespace game
{

class CGameWindow;
struct CProfileSettings;

// The extras room: wallpapers, a music player, sketches, achievement cups and the door to the
// secret chapter. Drawn with clips whose time positions encode the visual states; hit tests use
// fixed rectangles of the 1366-wide design frame. Music and sketches stay locked, and wallpapers
// cannot be exported, until the current player has finished the main story.
class CExtrasWindow : public mv::gui::CWindow
{
public:
    enum EPage : int32_t
    {
        PageWallpapers = 0,
        PageMusic = 1,
        PageSketches = 2,
        PageCups = 3,
        PageMain = 100
    };
    static constexpr int kItemCount = 5;
    static constexpr int kSecretChapterItem = 4;
    static constexpr int kTrackCount = 5;
    static constexpr int kWallpaperCount = 4;
    static constexpr int kLastSketch = 8;
    static constexpr int kCupCount = 8;
    static constexpr int32_t kCupWon = 1000;

    // What the info panel of a cup shows; progress is kCupWon, or -(counter + 1).
    struct CCupInfo
    {
        mv::core::CPointF panelPosition;
        int titleId = 0;
        int wonTextId = 0;
        int notWonTextId = 0;
        int captionId = -1;
        int32_t progress = -1;
    };

    CExtrasWindow();
    ~CExtrasWindow() override;

    void OnChildEvent(const char* eventName, mv::gui::CWidget* sender) override;
    bool OnMouseMove(const mv::core::CPoint& point, uint32_t modifiers, bool pass) override;
    bool OnMouseDown(const mv::core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override;
    void Render(mv::graphics::CRenderer* renderer) override;
    void OnUpdate() override;
    void OnOpen() override;

    void Layout();
    // Deletes every clip; update and drawing skip released clips.
    void ReleaseClips();

    // The cups' progress from a player's counters (won: kCupWon).
    static int32_t ComputeCupProgress(int cup, const CProfileSettings& settings);
    // Enough symbols for the secret chapter at the player's difficulty.
    static bool IsSecretChapterOpen(const CProfileSettings& settings);

    int32_t GetPage() const { return m_Page; }
    int32_t GetHoverIndex() const { return m_HoverIndex; }
    bool IsMessageShown() const { return m_MessageShown; }
    int32_t GetMessageItem() const { return m_MessageItem; }
    int32_t GetCurrentTrack() const { return m_CurrentTrack; }
    int32_t GetSketchIndex() const { return m_SketchIndex; }
    int32_t GetSelectedWallpaper() const { return m_SelectedWallpaper; }
    bool IsAnimating() const { return m_Animating; }
    const CCupInfo& GetCupInfo(int cup) const { return m_CupInfos[cup]; }
    // The main text of the lock message as it is drawn.
    int GetLockMessageTextId() const;
    // The symbols count as the secret chapter's lock message shows it, "n / 35".
    std::u16string GetSymbolsText() const;
    // The count under a not-won cup's caption as its panel shows it: "n / 35" for the symbols, the
    // best time in seconds for the fast solve, or "none yet" while no puzzle has been timed.
    std::u16string GetCupCountText(int cup) const;

private:
    using ClipPtr = std::unique_ptr<mv::misc::anim::CClip>;

    void LoadClips();
    void PlaceWallpaperButtons();
    void FillCupInfos();
    bool IsStoryFinished() const;
    const CProfileSettings* Settings() const;
    mv::gui::CWidget* Child(const char* id) const;
    void HideWallpaperButtons();
    void ShowLockMessage();
    // The hit test's point: the rectangles are in the 1366-wide frame.
    mv::core::CPoint ToFrame(const mv::core::CPoint& point) const;

    void HoverMain(const mv::core::CPoint& point);
    void HoverItem(int item, bool hit);
    void HoverTargets(const mv::core::CRect* rects, int count, const mv::core::CPoint& point);
    void HoverSketchArrows(const mv::core::CPoint& point);

    void PressMain();
    void OpenPage(int item);
    void PressTrack();
    void StartSecretChapter();
    void ShowLoadFailure(const boost::intrusive_ptr<CGameWindow>& window);

    void UpdateSketches(uint32_t delta);
    void UpdateWallpapers(uint32_t delta);
    void FinishWallpaperZoom();

    void OnBack();
    void OnWallpaperButton(mv::gui::CWidget* sender);
    void FollowPointer();

    void RenderPage(mv::graphics::CRenderer& renderer);
    void RenderCupInfo(mv::graphics::CRenderer& renderer, int cup);
    mv::core::CColor ShelfCupTint(int cup) const;
    void RenderLockMessage(mv::graphics::CRenderer& renderer);
    void DrawText(mv::graphics::CRenderer& renderer, const mv::graphics::CFont* font, const std::u16string& text,
                  const mv::core::CRect& rect);

    ClipPtr m_MainClip;
    ClipPtr m_ItemClips[kItemCount];
    mv::core::CRect m_ItemRects[kItemCount];
    bool m_Hovering = false;
    int32_t m_Page = PageMain;
    int32_t m_HoverIndex = -1;
    mv::core::CRect m_TrackRects[kTrackCount];
    int32_t m_CurrentTrack = -1;
    ClipPtr m_MusicClip;
    uint16_t m_SavedMusicVolume = 0;
    ClipPtr m_WallpapersClip;
    bool m_Animating = false;
    int32_t m_AnimTimer = 0;
    int32_t m_SelectedWallpaper = -1;
    int32_t m_Direction = 1;
    mv::core::CRect m_WallpaperRects[kWallpaperCount];
    ClipPtr m_SketchesClip;
    int32_t m_SketchIndex = 0;
    mv::core::CRect m_SketchRects[2];
    ClipPtr m_CupsClip;
    ClipPtr m_CupClips[kCupCount];
    mv::core::CRect m_CupRects[kCupCount];
    mv::graphics::CTexture* m_TitledPanel = nullptr;
    mv::graphics::CTexture* m_PlainPanel = nullptr;
    const mv::graphics::CFont* m_SmallFont = nullptr;
    const mv::graphics::CFont* m_LargeFont = nullptr;
    CCupInfo m_CupInfos[kCupCount];
    bool m_MessageShown = false;
    int32_t m_MessageItem = -1;
    int32_t m_HoverTime = 0;
};

} // namespace game
