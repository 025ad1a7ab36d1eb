#pragma once

#include "core/Rect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mv::core
{
class CPoint;
class CSettings;
} // namespace mv::core
namespace mv::graphics
{
class CRenderer;
class CVideo;
} // namespace mv::graphics
namespace mv::gui
{
class CBaseWidget;
}
namespace mv::misc::anim
{
class CClip;
}

namespace game
{

// Plays the story's cutscenes in the game window: a named cutscene of the cutscenes file is a
// sequence of videos (WebM or Theora, each optionally with an alpha video), each with a sound
// started with it, a subtitle clip kept at the video's time, and a flag that lets the player skip
// it. The window's "skip_btn" shows while a skippable video plays.
class CCutscenePlayer
{
public:
    static constexpr int kSkipWidth = 140;
    static constexpr int kSkipHeight = 30;

    CCutscenePlayer();
    ~CCutscenePlayer();
    CCutscenePlayer(const CCutscenePlayer&) = delete;
    CCutscenePlayer& operator=(const CCutscenePlayer&) = delete;

    // `window` holds the skip button; the skip area follows the design size.
    void Init(mv::gui::CBaseWidget* window);
    void Start(const char* name);
    // Ends the whole cutscene and asks the level for a snapshot, so a save catches its end.
    void Stop();
    bool IsPlaying() const;
    // The video playing lets the player skip it.
    bool IsSkippable() const;
    // What a press on the skip area does: the next video, or the end after the last.
    void Skip();

    void Update();
    void Render(mv::graphics::CRenderer& renderer);
    // With a renderer the skip button is placed and shown for the window's widgets; with none it
    // is hidden.
    void RenderSkipOverlay(mv::graphics::CRenderer* renderer);
    bool OnPress(const mv::core::CPoint& point);
    bool OnMouseMove(const mv::core::CPoint& point);

    const mv::core::CRect& GetSkipRect() const { return m_SkipRect; }
    int32_t GetCurrentVideo() const { return m_Current; }
    size_t GetVideoCount() const { return m_Videos.size(); }
    const mv::graphics::CVideo* GetVideo() const { return m_Video.get(); }

private:
    struct SVideo
    {
        std::string path;
        std::string mask;
        std::string sound;
        std::string subtitles;
        bool skip;
    };

    bool OpenNext();
    void OpenVideo(const SVideo& video);
    void CloseVideo();
    void PlaceSkipButton(int32_t raise, bool show);

    mv::gui::CBaseWidget* m_Window = nullptr;
    mv::core::CRect m_SkipRect;
    bool m_SkipHover = false;
    std::unique_ptr<mv::graphics::CVideo> m_Video;
    std::unique_ptr<mv::misc::anim::CClip> m_Subtitles;
    uint32_t m_Sound = 0;
    std::unique_ptr<mv::core::CSettings> m_Definitions;
    // A cutscene may hold any number of videos.
    std::vector<SVideo> m_Videos;
    int32_t m_Current = -1;
};

} // namespace game
