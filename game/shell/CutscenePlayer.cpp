/*
 * Plays a named cutscene from properties/cutscenes.xml as a list of videos. Start reads the
 * cutscene's "video" nodes into m_Videos and calls OpenNext. OpenNext closes the previous video
 * and its sound, then opens the next video, starts its sound and loads its subtitles. m_Current
 * indexes the entry playing; -1, or a value past the end, means nothing plays. Update moves on
 * when a video reaches its duration, and Skip does the same early. Stop clears everything, hides
 * the window's "skip_btn" and has the current level store its state.
 */
#include "game/shell/CutscenePlayer.h"

#include "anim/Clip.h"
#include "core/Application.h"
#include "core/Color.h"
#include "core/FontManager.h"
#include "core/MessageBox.h"
#include "core/Point.h"
#include "core/PointF.h"
#include "core/Settings.h"
#include "core/TimeSystem.h"
#include "game/shell/GameWindow.h"
#include "game/shell/hud/ReplicaBubble.h"
#include "graphics/CursorManager.h"
#include "graphics/Renderer.h"
#include "graphics/video/Video.h"
#include "graphics/video/VideoFactory.h"
#include "gui/Widget.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "sound/AudioManager.h"

namespace game
{

namespace
{

// Added to the skip button's flags to hide it and removed to show it; both states always change
// together.
constexpr uint32_t kHiddenAndDisabled = 3;
constexpr int32_t kCursorPointer = 100;
constexpr int32_t kCursorHand = 101;
// Every video is drawn at this fixed size, whatever the design size is.
constexpr float kVideoWidth = 1366.0f;
constexpr float kVideoHeight = 768.0f;
constexpr int32_t kOverlayRaise = 10;

mv::core::CPoint DesignSize()
{
    return mv::core::CApplication::GetInstance()->GetRenderer().GetSourceSize();
}

mv::sound::CAudioManager& Audio()
{
    return mv::sound::CAudioManager::Instance();
}

} // namespace

CCutscenePlayer::CCutscenePlayer()
    : m_Subtitles(std::make_unique<mv::misc::anim::CClip>()),
      m_Definitions(std::make_unique<mv::core::CSettings>())
{
    // Loaded once per player; Start looks up every cutscene in this tree.
    m_Definitions->LoadXml("properties/cutscenes.xml");
    // The skip caption's font.
    if (!mv::core::CFontManager::Instance().FindResource("font_16_edit_list"))
        mv::diag::ShowMessageBoxF("Error", "Font '%s' is not found.", "font_16_edit_list");
}

CCutscenePlayer::~CCutscenePlayer()
{
    Stop();
}

void CCutscenePlayer::Init(mv::gui::CBaseWidget* window)
{
    m_Window = window;
    const mv::core::CPoint design = DesignSize();
    // Centred horizontally, 20 units above the bottom edge. For example, a 1366x768 design gives x
    // = (1366-140)/2 = 613 and y = 768-30-20 = 718.
    m_SkipRect =
        mv::core::CRect((design.x - kSkipWidth) / 2, design.y - kSkipHeight - 20, kSkipWidth, kSkipHeight);
    // Resets to the idle state and hides the button, in case it shows in the window's layout.
    Stop();
}

bool CCutscenePlayer::IsPlaying() const
{
    // False both before the first video (-1) and after the last (equal to the size).
    return m_Current >= 0 && m_Current < static_cast<int32_t>(m_Videos.size());
}

bool CCutscenePlayer::IsSkippable() const
{
    return IsPlaying() && m_Videos[m_Current].skip;
}

void CCutscenePlayer::Start(const char* name)
{
    // Starting while another cutscene plays ends the old one first, including its sound and its
    // state snapshot.
    if (IsPlaying())
        Stop();
    if (CGameWindow* window = CGameWindow::GetCurrent())
        window->GetHud().GetReplicaBubble()->Hide();
    const mv::core::SettingsGroupPtr cutscene =
        m_Definitions->GetFirstChildOrEmpty()->FindChildByAttribute("cutscene", "id", name);
    if (!cutscene)
    {
        mv::diag::ShowMessageBoxF("Error", "Can't find '%s' cutscene in properties/cutscenes.xml.", name);
        return;
    }
    m_Videos.clear();
    for (mv::core::SettingsGroupPtr node = cutscene->GetFirstChild(); node; node = node->GetNextSibling())
    {
        if (!(node->GetName() == "video"))
            continue;
        m_Videos.push_back({node->GetAttribute("path"), node->GetAttribute("path_alpha"),
                            node->GetAttribute("sound"), node->GetAttribute("subtitles"),
                            node->GetBool("enable_skip")});
    }
    if (m_Videos.empty())
    {
        mv::diag::ShowMessageBoxF(
            "Error", "Cutscene '%s' contains no video definitions. See properties\\cutscenes.xml.", name);
        return;
    }
    // Set to -1 so that OpenNext's increment lands on the first entry.
    m_Current = -1;
    OpenNext();
    m_SkipHover = false;
}

// The next video with its sound and subtitles; false after the last. A video that cannot be opened
// draws nothing and ends at once, its sound and subtitles still started.
bool CCutscenePlayer::OpenNext()
{
    CloseVideo();
    ++m_Current;
    // m_Current now equals the size, so IsPlaying turns false; Skip reacts to the false return by
    // calling Stop.
    if (m_Current >= static_cast<int32_t>(m_Videos.size()))
        return false;
    const SVideo& video = m_Videos[m_Current];
    OpenVideo(video);
    m_Sound = Audio().PlaySound(mv::core::CFixedString(video.sound.c_str()));
    m_Subtitles->Load(mv::core::CFixedString(video.subtitles.c_str()), true);
    const mv::core::CPoint design = DesignSize();
    // Subtitles are anchored at the centre of the design space.
    m_Subtitles->SetPosition(mv::core::CPointF(float(design.x) / 2.0f, float(design.y) / 2.0f));
    return true;
}

// Game time stands still while the video opens, so the first frame is not late. A video that fails
// to open has been reported by the factory, with its files' names.
void CCutscenePlayer::OpenVideo(const SVideo& video)
{
    mv::core::CTimeSystem& time = mv::core::CTimeSystem::Instance();
    // Every Pause(true) is paired with the Pause(false) below, whether or not opening succeeds.
    time.Pause(true);
    bool ok = false;
    if (!video.mask.empty())
        m_Video.reset(mv::graphics::CreateTranslucentVideo(video.path.c_str(), video.mask.c_str(), &ok));
    else
        m_Video.reset(mv::graphics::CreateOpaqueVideo(video.path.c_str(), &ok));
    if (ok)
        m_Video->SetLooping(false);
    else
        m_Video.reset();
    time.Pause(false);
}

void CCutscenePlayer::CloseVideo()
{
    if (m_Video)
        m_Video->Close();
    m_Video.reset();
    // A sound id of 0 means no sound is held, so nothing is stopped.
    if (m_Sound != 0)
        Audio().StopSound(m_Sound, 0.0f);
    m_Sound = 0;
}

void CCutscenePlayer::Stop()
{
    CloseVideo();
    m_Subtitles->Clear();
    m_Videos.clear();
    m_Current = -1;
    // The next frame is play's (or the main menu's once a level's end follows): the button goes
    // with the film, before anything draws it again.
    PlaceSkipButton(0, false);
    CGameWindow* window = CGameWindow::GetCurrent();
    qe::CScene* scene = window ? window->GetSceneStack().GetMainView().GetScene() : nullptr;
    if (scene && scene->GetLevel())
        scene->GetLevel()->StoreState();
}

void CCutscenePlayer::Skip()
{
    if (!OpenNext())
        Stop();
}

void CCutscenePlayer::Update()
{
    if (!IsPlaying())
        return;
    uint32_t position = 0, duration = 0;
    if (m_Video)
    {
        m_Video->Update();
        position = m_Video->GetPosition();
        duration = m_Video->GetDuration();
    }
    m_Subtitles->SetTime(static_cast<int32_t>(position));
    // Once the end is reached, Skip opens the next entry, or calls Stop after the last one.
    if (position >= duration)
        Skip();
}

void CCutscenePlayer::Render(mv::graphics::CRenderer& renderer)
{
    if (!IsPlaying())
        return;
    const mv::core::CPoint design = DesignSize();
    if (m_Video)
        m_Video->Draw(&renderer, float(design.x - 1366) / 2.0f, 0.0f, kVideoWidth, kVideoHeight,
                      mv::core::CColor());
    m_Subtitles->Draw(renderer);
    // Runs every frame, so the button shows only while the current entry allows skipping and is
    // hidden again otherwise.
    PlaceSkipButton(0, IsSkippable());
}

// The button stands centred at the bottom of the design space, `raise` units up.
void CCutscenePlayer::PlaceSkipButton(int32_t raise, bool show)
{
    mv::gui::CWidget* button =
        m_Window ? m_Window->FindChild(mv::core::CAtom(mv::core::CFixedString("skip_btn")), false).get()
                 : nullptr;
    if (!button)
        return;
    if (!show)
    {
        // A hidden button keeps its last position.
        button->AddFlags(kHiddenAndDisabled);
        return;
    }
    const mv::core::CPoint design = DesignSize();
    const mv::core::CPointF size = button->GetSize();
    button->SetPosition((float(design.x) - size.x) / 2.0f, float(design.y) - size.y - float(raise));
    button->RemoveFlags(kHiddenAndDisabled);
}

void CCutscenePlayer::RenderSkipOverlay(mv::graphics::CRenderer* renderer)
{
    // Places the button 10 units higher than Render does.
    PlaceSkipButton(kOverlayRaise, renderer != nullptr);
}

bool CCutscenePlayer::OnPress(const mv::core::CPoint& point)
{
    if (!IsPlaying())
        return false;
    // Any press during playback returns true, so it counts as handled even outside the skip area.
    if (IsSkippable() && m_SkipRect.Contains(point.x, point.y))
        Skip();
    return true;
}

bool CCutscenePlayer::OnMouseMove(const mv::core::CPoint& point)
{
    if (!IsPlaying())
        return false;
    // Hover is worked out again on every move, and the cursor switches between the hand and the
    // pointer to match.
    m_SkipHover = IsSkippable() && m_SkipRect.Contains(point.x, point.y);
    mv::gui::CCursorManager::Instance().SetCursor(m_SkipHover ? kCursorHand : kCursorPointer);
    return true;
}

} // namespace game
