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
    explicit CTheoraWriter(const SVideoRecipe& recipe) : m_Recipe(recipe) {}

    bool Encode(std::string& out, std::string& error) const;

private:
    SVideoRecipe m_Recipe;
};

} // namespace mvtools
