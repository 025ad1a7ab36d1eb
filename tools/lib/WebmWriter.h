#pragma once

#include "tools/lib/VideoPattern.h"

#include <string>

namespace mvtools
{

// Encodes pattern frames with libvpx's VP8 encoder into a WebM file image. Each frame is one
// SimpleBlock timed at index x 1000 / fps ms; a cluster starts at every key frame.
class CWebmWriter
{
public:
    struct SOptions
    {
        // The segment information carries the duration.
        bool duration = true;
        // An audio track comes first, with a small block at every frame time.
        bool audioTrack = false;
        // Only the audio track.
        bool audioOnly = false;
        // Hidden reference frames (alternate references): each becomes an invisible block timed
        // like the frame after it.
        bool invisible = false;
    };

    explicit CWebmWriter(const SVideoRecipe& recipe) : m_Recipe(recipe) {}
    void SetOptions(const SOptions& options) { m_Options = options; }

    bool Encode(std::string& out, std::string& error) const;

private:
    SVideoRecipe m_Recipe;
    SOptions m_Options;
};

} // namespace mvtools
