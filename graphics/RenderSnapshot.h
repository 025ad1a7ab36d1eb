#pragma once

#include <cstdint>
#include <string>

namespace plat::gpu
{
class CTexture;
}

namespace mv::graphics
{

class CSurface;
struct Vertex;

// A developer's record of one frame's work on the device: every texture change, blend change and
// vertex list the render-state cache sends, with counts of triangles, pixels and texels per
// surface, written as a text file "render_snapshot_at_<time>" into the user-data folder. One
// record at a time, process-wide; main thread only.
class CRenderSnapshot
{
public:
    // Starts a record (the frame's BeginScene); a record already running starts afresh.
    static void Begin();
    static bool IsRecording();
    // The surface that owns the texture sent (null: no texture).
    static void OnTextureChange(CSurface* surface);
    // The same for the surface that owns a device texture.
    static void OnDeviceTextureChange(const plat::gpu::CTexture* texture);
    static void OnBlendChange(uint32_t mode);
    static void OnVertices(uint32_t kind, const Vertex* vertices, uint32_t count);
    // Writes the record into the user-data folder and drops it; false (logged) when the file
    // cannot be written. Nothing happens without a record.
    static bool Write();
    // The record's text as Write puts it into the file; empty without a record.
    static std::string Format();
    // The file name for the local time, for example "render_snapshot_at_Mon_Jan__5_14_03_22_2009".
    static std::string FileName();
};

} // namespace mv::graphics
