#pragma once

namespace mv::graphics
{

class CVideo;

// A video for the file: Theora when the name contains ".ogv" (case-sensitive), else WebM, opened at
// once. The object is returned even when the open fails; then an error message names the file and
// *ok (when given) becomes false. The caller owns the object.
CVideo* CreateOpaqueVideo(const char* fileName, bool* ok);
// The same for a colour video with an alpha video of the same size (chosen by the colour name).
CVideo* CreateTranslucentVideo(const char* colorFileName, const char* alphaFileName, bool* ok);

} // namespace mv::graphics
