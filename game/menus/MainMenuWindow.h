#pragma once

#include "gui/BaseWindow.h"

#include <cstdint>
#include <memory>

namespace mv::graphics
{
class CWebMOpaqueVideo;
}

namespace mv::gui
{
class CLabelWidget;
}

namespace mv::misc::anim
{
class CClip;
}

namespace game
{

class CBranch;
class CMoreGamesFeed;

// The root window whenever no game is played. At start-up it shows the logos (once per run), then
// the intro video over the animated background, fading its buttons in; then the player starts or
// continues the story or the bonus chapter, changes player, opens the options, credits, extras and
// more-games windows, or quits. Starting a game makes a game window the root in its place.
class CMainMenuWindow : public mv::gui::CBaseWindow
{
public:
    static constexpr int32_t kButtonsUsableAt = 3000;
    static constexpr int32_t kFadeStartsAt = 4000;
    static constexpr int32_t kDesignWidth = 1366;
    static constexpr int kPlayerNameId = 11;
    static constexpr int kQuitQuestionId = 19;
    static constexpr int kSaveUnreadableId = 1182;
    static constexpr int kGameDataDamagedId = 1184;
    static constexpr int kProfileUnreadableId = 1185;
    static constexpr int kBonusLockedId = 1884;
    static constexpr int kStoryFinishedId = 1906;
    static constexpr int kAllSeenId = 1907;

    // At start-up the application passes whether a profile existed before it and true; leaving a
    // game passes true and false (no logos, no video).
    CMainMenuWindow(bool profileExisted, bool atStartUp);
    ~CMainMenuWindow() override;

    // The logos show once per run of the program: pending when it starts.
    static void SetLogoIntroPending(bool pending);

    void OnChildEvent(const char* eventName, mv::gui::CWidget* sender) override;
    bool OnMouseDown(const mv::core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override;
    bool OnMouseUp(const mv::core::CPoint& point, uint32_t button, uint32_t modifiers, bool pass) override;
    void Render(mv::graphics::CRenderer* renderer) override;
    void OnUpdate() override;
    void OnOpen() override;
    // Lays the buttons out again for the current design size (also after a screen-mode change).
    virtual void LayoutButtons();

    void StartGame(bool otherChapter, uint8_t which, uint32_t third);
    void RefreshProfile();
    void SetButtonsDisabled(bool disable);
    void SetButtonsAlpha(uint16_t alpha);
    void SetStarting(bool starting) { m_Starting = starting; }

    bool IsStarting() const { return m_Starting; }
    bool IsVideoPlaying() const { return m_VideoPlaying; }
    int32_t GetRemainingVideoTime() const { return m_RemainingVideo; }
    int32_t GetVideoAlpha() const { return m_VideoAlpha; }
    CBranch* GetLogoIntro() const { return m_LogoIntro; }
    bool IsFeedLoaded() const { return m_FeedLoaded; }
    CMoreGamesFeed& GetFeed() const { return *m_Feed; }

private:
    mv::gui::CWidget* Child(const char* id) const;
    void Hide(const char* id);
    void Show(const char* id);
    void Place(const char* id, float x, float y);
    void LoadFeed();
    void StartIntroVideo();
    void UpdateVideo();
    void StartBackground();
    void OnButton(mv::gui::CWidget* sender);
    void OnPlay();
    void OnBonus();
    void AskQuit();
    void ShowMessage(int textId);
    void CentreProfileWidgets();
    void ShowLoadFailure(const boost::intrusive_ptr<mv::gui::CBaseWindow>& gameWindow);
    void TellUnreadablePlayers();

    CBranch* m_LogoIntro = nullptr;
    mv::gui::CLabelWidget* m_WelcomeLabel = nullptr;
    mv::gui::CWidget* m_ChangePlayer = nullptr;
    uint32_t m_MenuSound = 0;
    std::unique_ptr<CMoreGamesFeed> m_Feed;
    bool m_FeedLoaded = false;
    bool m_FeedPending = false;
    std::unique_ptr<mv::graphics::CWebMOpaqueVideo> m_Video;
    std::unique_ptr<mv::misc::anim::CClip> m_Clip;
    int32_t m_RemainingVideo = 0;
    int32_t m_VideoAlpha = 255;
    bool m_VideoPlaying = false;
    bool m_Starting = false;
};

} // namespace game
