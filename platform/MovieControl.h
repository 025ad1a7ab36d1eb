#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace plat
{

// What the engine's movie host asks of a movie player control: load a movie, play and stop it, read
// and write its variables, and paint its current picture into 32-bit pixels. No player exists on
// this platform: CreateMovieControl answers none, and the host takes its path without a control.
class CMovieControl
{
public:
    virtual ~CMovieControl() = default;

    // The player's version: major version x 65,536 + minor.
    virtual uint32_t GetVersion() = 0;
    virtual void SetWindowMode(const std::u16string& mode) = 0;
    virtual void SetScaleMode(int32_t mode) = 0;
    virtual void SetQuality(const std::u16string& quality) = 0;
    // An absolute path; false when the control refuses it.
    virtual bool LoadMovie(const std::u16string& path) = 0;
    // The movie's picture area in pixels.
    virtual void SetViewRect(uint32_t width, uint32_t height) = 0;
    virtual void Play() = 0;
    virtual void StopPlay() = 0;
    virtual void GotoFrame(int32_t frame) = 0;
    virtual bool IsPlaying() = 0;
    virtual int32_t GetTotalFrames() = 0;
    virtual int32_t GetCurrentFrame() = 0;
    virtual std::u16string GetVariable(const std::u16string& name) = 0;
    virtual void SetVariable(const std::u16string& name, const std::u16string& value) = 0;
    // Paints the current picture over width x height pixels 0xAARRGGBB; false when nothing was painted.
    virtual bool Paint(uint32_t* pixels, uint32_t width, uint32_t height) = 0;
};

using MovieControlFactory = std::function<std::unique_ptr<CMovieControl>()>;

// A new control, or null when no player is installed (always, unless a factory was set).
std::unique_ptr<CMovieControl> CreateMovieControl();
// Replaces how controls are made (tests install a fake); an empty factory restores the default.
void SetMovieControlFactory(MovieControlFactory factory);

} // namespace plat
