#pragma once

#include "tools/lib/VideoPattern.h"

#include <string>

namespace mvtools
{

// Encodes pattern frames with libtheoraenc into an Ogg Theora file image: the first header on a
// page of its own, the other two on the next, then the frames; the last page ends the stream.
// The coded frame is the picture rounded up to whole 16 x 16 blocks; the margin repeats the edge.
class CTheoraWriter
{
public:
    struct SOptions
    {
        // Where the picture lies in the coded frame (even numbers). With an offset the coded frame
        // grows to hold it and the margin is white, so that a player showing the margin is seen.
        uint32_t pictureX = 0;
        uint32_t pictureY = 0;
    };

    explicit CTheoraWriter(const SVideoRecipe& recipe) : m_Recipe(recipe) {}
    void SetOptions(const SOptions& options) { m_Options = options; }

    bool Encode(std::string& out, std::string& error) const;

private:
    SVideoRecipe m_Recipe;
    SOptions m_Options;
};

} // namespace mvtools
