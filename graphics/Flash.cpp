/*
 * Keeps every movie object in a process-wide list from construction to destruction so that
 * PauseAll can reach each live one, and drives a platform movie control through stopped, playing
 * and paused states. LoadMovie stops the old movie, loads the new one, starts it and rebuilds the
 * texture at the movie's size. RenderToTexture has the control paint into a CPU pixel buffer, then
 * uploads that buffer to the surface. Play, Stop, Pause and Resume move between the states and
 * keep the audio manager's sound in step. Without a control, each call returns early or gives a
 * default.
 */
#include "graphics/Flash.h"

#include "core/Application.h"
#include "core/TextConversion.h"
#include "graphics/Surface.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "platform/FileOps.h"
#include "platform/MovieControl.h"
#include "sound/AudioManager.h"

#include <algorithm>
#include <cstdlib>

namespace mv::graphics
{

namespace
{

// Name of the movie variable through which PauseAll tells each movie its pause depth, as decimal
// text.
const std::u16string kPauseCount = u"pause_count";

// The live movies in the order they were made.
std::vector<CFlash*>& LiveMovies()
{
    // A function-local static is built on first use, so its readiness does not depend on the
    // start-up order of globals in other files.
    static std::vector<CFlash*> movies;
    return movies;
}

bool IsRelative(const std::u16string& path)
{
    // Only a leading slash counts as absolute, and an empty path counts as relative.
    return path.empty() || path[0] != u'/';
}

std::u16string AbsolutePath(const std::u16string& path)
{
    std::string folder;
    // An absolute path, or a current folder that cannot be read, leaves the path as given.
    if (!IsRelative(path) || !plat::GetCurrentFolder(folder))
        return path;
    // Ensures exactly one separator between the folder and the path, e.g. "/games" and "intro"
    // give "/games/intro".
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return core::Utf8ToWide(folder) + path;
}

int32_t ParseCount(const std::u16string& text)
{
    // Empty or non-numeric text reads as 0, because strtol returns 0 when nothing parses.
    return text.empty() ? 0 : int32_t(std::strtol(core::WideToUtf8(text).c_str(), nullptr, 10));
}

std::u16string CountText(int32_t value)
{
    return core::Utf8ToWide(std::to_string(value));
}

} // namespace

CFlash::CFlash(const std::u16string& path, uint32_t width, uint32_t height, const char* soundName)
{
    // The movie is registered before anything can fail, so the destructor's removal always finds
    // it.
    LiveMovies().push_back(this);
    m_Control = plat::CreateMovieControl();
    if (m_Control)
    {
        m_Control->SetWindowMode(u"Transparent");
        m_Control->SetScaleMode(2);
    }
    LoadMovie(path, width, height, soundName);
}

CFlash::~CFlash()
{
    // Stop runs while the control still exists, so the sound is stopped and the control rewound
    // before it is released.
    Stop();
    DropTexture();
    m_Control.reset();
    auto& movies = LiveMovies();
    movies.erase(std::remove(movies.begin(), movies.end(), this), movies.end());
}

bool CFlash::LoadMovie(const std::u16string& path, uint32_t width, uint32_t height, const char* soundName)
{
    if (!m_Control || path.empty())
        return false;
    // Stopping first also stops the previous movie's sound and clears its handle.
    Stop();
    if (!m_Control->LoadMovie(AbsolutePath(path)))
        return false;
    m_Width = width;
    m_Height = height;
    m_SoundName = soundName ? soundName : "";
    // Play acts only from the stopped state, which the Stop above leaves. It also resets the pause
    // count.
    Play();
    DropTexture();
    // Sizes must be non-zero and fit the surface's 16-bit sides. Otherwise the movie plays without
    // a texture and RenderToTexture returns null.
    if (width > 0 && height > 0 && width <= 0xFFFF && height <= 0xFFFF)
    {
        m_Surface = CTextureManager::Instance().CreateSurface(uint16_t(width), uint16_t(height));
        if (m_Surface)
            m_Texture = std::make_unique<CTexture>(m_Surface);
    }
    m_Control->SetViewRect(width, height);
    return true;
}

void CFlash::DropTexture()
{
    if (!m_Texture && !m_Surface)
        return;
    m_Texture.reset();
    m_Surface = nullptr;
    // Assigning an empty vector releases the buffer's capacity, which clear would keep.
    m_Canvas = std::vector<uint32_t>();
    CTextureManager::Instance().PurgeUnused();
}

CTexture* CFlash::RenderToTexture(bool draw)
{
    if (draw && m_Texture && m_Control)
    {
        // One 32-bit pixel per movie pixel; the buffer keeps its size from frame to frame.
        m_Canvas.resize(size_t(m_Width) * m_Height);
        // Uploads only when the control painted and the surface has a device texture, trying
        // PeekDeviceTexture before GetDeviceTexture.
        if (m_Control->Paint(m_Canvas.data(), m_Width, m_Height) &&
            (m_Surface->PeekDeviceTexture() || m_Surface->GetDeviceTexture()))
            m_Surface->UploadPixels(m_Canvas.data());
    }
    return m_Texture.get();
}

void CFlash::GetSize(uint32_t& width, uint32_t& height) const
{
    width = m_Width;
    height = m_Height;
}

void CFlash::Update()
{
    // Only a playing movie is checked, so a paused movie that the control reports as not playing
    // stays paused.
    if (m_Control && m_State == StatePlaying && !m_Control->IsPlaying())
        Stop();
}

void CFlash::ApplySoundVolume()
{
    // Muting sends volume 0 but keeps m_SoundVolume, so unmuting restores the level read when the
    // sound started.
    if (m_SoundHandle)
        sound::CAudioManager::Instance().SetSoundVolume(m_SoundHandle, m_Muted ? 0.0f : m_SoundVolume, 0.0f, 0.0f);
}

void CFlash::Play()
{
    if (!m_Control || m_State != StateStopped)
        return;
    m_PauseCount = 0;
    m_Control->Play();
    if (!m_SoundName.IsEmpty())
    {
        sound::CAudioManager& audio = sound::CAudioManager::Instance();
        m_SoundHandle = audio.PlaySound(m_SoundName);
        // The audio manager's own volume for the new sound is kept as the level to restore after
        // muting.
        m_SoundVolume = audio.GetSoundVolume(m_SoundHandle);
        ApplySoundVolume();
    }
    m_State = StatePlaying;
}

void CFlash::Stop()
{
    if (!m_Control || m_State == StateStopped)
        return;
    // Rewinds to frame 0 before stopping, so the next Play starts from the beginning.
    m_Control->GotoFrame(0);
    m_Control->StopPlay();
    if (m_SoundHandle)
        sound::CAudioManager::Instance().StopSound(m_SoundHandle, 0.0f);
    m_SoundHandle = 0;
    m_State = StateStopped;
}

void CFlash::Pause()
{
    if (!m_Control)
        return;
    // The count rises in every state, so a Pause on a stopped movie still needs a Resume to
    // balance it.
    ++m_PauseCount;
    if (m_State != StatePlaying)
        return;
    m_Control->StopPlay();
    if (m_SoundHandle)
        sound::CAudioManager::Instance().PauseSound(m_SoundHandle, true);
    m_State = StatePaused;
}

void CFlash::Resume()
{
    if (!m_Control)
        return;
    // Decrements first. With a count of 2, one Resume leaves 1 and returns; the next reaches 0 and
    // resumes. A Resume from 0 goes to -1 and is reset to 0.
    if (--m_PauseCount >= 1)
        return;
    m_PauseCount = 0;
    // Only a paused movie restarts; a stopped one stays stopped.
    if (m_State != StatePaused)
        return;
    m_Control->Play();
    if (m_SoundHandle)
        sound::CAudioManager::Instance().PauseSound(m_SoundHandle, false);
    m_State = StatePlaying;
}

void CFlash::PauseAll(bool pause)
{
    for (CFlash* movie : LiveMovies())
    {
        if (pause)
            movie->Pause();
        else
            movie->Resume();
        // Adjusted after the movie's own Pause or Resume, e.g. "2" becomes "3" on pause. It moves
        // by one on every call, apart from m_PauseCount.
        const int32_t depth = ParseCount(movie->GetVariable(kPauseCount));
        movie->SetVariable(kPauseCount, CountText(pause ? depth + 1 : depth - 1));
    }
}

void CFlash::SetVariable(const std::u16string& name, const std::u16string& value)
{
    if (m_Control)
        m_Control->SetVariable(name, value);
}

std::u16string CFlash::GetVariable(const std::u16string& name) const
{
    return m_Control ? m_Control->GetVariable(name) : std::u16string();
}

int32_t CFlash::GetTotalFrames() const
{
    return m_Control ? m_Control->GetTotalFrames() : 0;
}

int32_t CFlash::GetCurrentFrame() const
{
    return m_Control ? m_Control->GetCurrentFrame() : -1;
}

void CFlash::SetQuality(int32_t index)
{
    static const char16_t* const kQualities[] = {u"Low", u"Medium", u"High"};
    if (m_Control && index >= 0 && index <= 2)
        m_Control->SetQuality(kQualities[index]);
}

void CFlash::SetMuted(bool muted)
{
    m_Muted = muted;
    ApplySoundVolume();
}

double CFlash::GetFlashVersion()
{
    const std::unique_ptr<plat::CMovieControl> control = plat::CreateMovieControl();
    // A temporary control is made just for this query. Dividing by 65536 puts the low 16 bits into
    // the fraction, e.g. 0x000A0002 gives about 10.00003.
    return control ? control->GetVersion() / 65536.0 : 0.0;
}

void InstallFlashHooks(core::CApplication& application)
{
    application.GetHooks().flashPauseAll = [](bool pause) { CFlash::PauseAll(pause); };
}

} // namespace mv::graphics
