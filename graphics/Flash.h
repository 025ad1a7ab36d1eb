#pragma once

#include "core/FixedString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat
{
class CMovieControl;
}

namespace mv::core
{
class CApplication;
}

namespace mv::graphics
{

class CSurface;
class CTexture;

// A movie played by the platform's movie player control inside the game's scene: the control
// paints into a texture once per drawn frame, and an optional sound of the audio manager plays
// along. Pauses nest; the application pauses every live movie when it loses activation. Without a
// player control (the case here) nothing loads, nothing is drawn and every query answers its
// default. Main thread only.
class CFlash
{
public:
    enum EState : int32_t
    {
        StatePaused = 0,
        StatePlaying = 1,
        StateStopped = 2
    };

    // Sets up the control and loads the movie (an empty path loads nothing).
    CFlash(const std::u16string& path, uint32_t width, uint32_t height, const char* soundName);
    virtual ~CFlash();
    CFlash(const CFlash&) = delete;
    CFlash& operator=(const CFlash&) = delete;

    // Stops the current movie and plays the new one on a new texture of the size; a relative path
    // is taken from the working folder. False without control, with an empty path or when the
    // control refuses the movie.
    bool LoadMovie(const std::u16string& path, uint32_t width, uint32_t height, const char* soundName);
    // With `draw`, the control paints its picture first. Null before a movie is loaded.
    CTexture* RenderToTexture(bool draw);
    void GetSize(uint32_t& width, uint32_t& height) const;
    // A playing movie that the control reports finished is stopped.
    void Update();
    void Play();
    void Stop();
    void Pause();
    void Resume();
    // Every live movie, in the order they were made; each also counts the depth in its variable
    // "pause_count".
    static void PauseAll(bool pause);
    void SetVariable(const std::u16string& name, const std::u16string& value);
    std::u16string GetVariable(const std::u16string& name) const;
    int32_t GetTotalFrames() const;
    // -1 without control.
    int32_t GetCurrentFrame() const;
    // 0 "Low", 1 "Medium", 2 "High"; other values change nothing.
    void SetQuality(int32_t index);
    EState GetState() const { return m_State; }
    void SetMuted(bool muted);
    // The player's major version (fraction: the minor part); 0 without a player.
    static double GetFlashVersion();

    int32_t GetPauseCount() const { return m_PauseCount; }
    uint32_t GetSoundHandle() const { return m_SoundHandle; }

private:
    void DropTexture();
    void ApplySoundVolume();

    std::unique_ptr<plat::CMovieControl> m_Control;
    EState m_State = StateStopped;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    int32_t m_PauseCount = 0;
    CSurface* m_Surface = nullptr;
    std::unique_ptr<CTexture> m_Texture;
    std::vector<uint32_t> m_Canvas;
    core::CFixedString m_SoundName;
    uint32_t m_SoundHandle = 0;
    float m_SoundVolume = 100.0f;
    bool m_Muted = false;
};

// Lets the application pause and resume every movie on activation changes.
void InstallFlashHooks(core::CApplication& application);

} // namespace mv::graphics
