/*
 * Records one frame of render calls into a process-wide SRecord that Begin creates and Write
 * drops. OnTextureChange keeps per-surface statistics in vectors ordered by each surface's first
 * appearance, and makes that surface current. OnVertices charges its vertex count to the current
 * surface; for triangle lists it also adds screen and texture areas computed by Heron's formula.
 * Every hook appends lines to a text log and returns at once without a record. Format turns the
 * totals, one line per surface and the log into text, which Write saves into the user-data folder.
 */
#include "graphics/RenderSnapshot.h"

#include "core/Application.h"
#include "core/Log.h"
#include "core/TextConversion.h"
#include "graphics/Surface.h"
#include "graphics/TextureManager.h"
#include "graphics/Vertex.h"
#include "platform/FileOps.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace mv::graphics
{

namespace
{

// Every vector from videoMemory to verticesPushed runs parallel to surfaces with the same index,
// and all of them grow together only in OnTextureChange. currentIndex stays -1 until the first
// texture change.
struct SRecord
{
    std::vector<CSurface*> surfaces;
    std::vector<uint32_t> videoMemory;
    std::vector<uint32_t> textureChanges;
    std::vector<float> pixelsRendered;
    std::vector<float> texelsFetched;
    std::vector<uint32_t> verticesPushed;
    std::vector<std::string> renderLog;
    uint32_t totalTextureChanges = 0;
    uint32_t totalBlendChanges = 0;
    uint32_t totalVideoMemory = 0;
    uint32_t totalTriangles = 0;
    uint32_t totalSubOptimalChanges = 0;
    float totalPixels = 0.0f;
    float totalTexels = 0.0f;
    CSurface* currentSurface = nullptr;
    int32_t currentIndex = -1;
};

std::unique_ptr<SRecord>& Record()
{
    static std::unique_ptr<SRecord> record;
    return record;
}

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Printf(const char* format, ...)
{
    // Lines are cut at 511 characters; vsnprintf returns the length it wanted, so the clamp keeps
    // only what was written (600 wanted gives 511), and an error result gives an empty string.
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return std::string(buffer, size_t(std::clamp(length, 0, int(sizeof(buffer)) - 1)));
}

// Areas as whole numbers, held within the text's field.
int Whole(float value)
{
    // The clamp keeps the float-to-int conversion in range: 3e9 becomes 2e9 and a negative value
    // becomes 0.
    return int(std::clamp(value, 0.0f, 2.0e9f));
}

const char* SurfaceName(const CSurface* surface)
{
    // A null surface gets its own entry in the surface list under this name.
    if (!surface)
        return "zero texture";
    return CTextureManager::Instance().GetSurfaceName(*surface);
}

// Heron's formula; a degenerate triangle (rounding can make the product slightly negative) has 0.
float TriangleArea(float x0, float y0, float x1, float y1, float x2, float y2)
{
    // Worked in double to limit rounding; for (0,0), (4,0), (0,3): a = 4, b = 5, c = 3, s = 6,
    // product 6 * 2 * 1 * 3 = 36, area 6.
    const double a = std::hypot(double(x1) - x0, double(y1) - y0);
    const double b = std::hypot(double(x2) - x1, double(y2) - y1);
    const double c = std::hypot(double(x0) - x2, double(y0) - y2);
    const double s = (a + b + c) / 2;
    const double product = s * (s - a) * (s - b) * (s - c);
    return product > 0 ? float(std::sqrt(product)) : 0.0f;
}

const char* KindText(uint32_t kind)
{
    switch (kind)
    {
    case 1:
        return "push a PointList with %u vertices:";
    case 2:
        return "push a LineList with %u vertices:";
    case 3:
        return "push a LineStrip with %u vertices:";
    case 4:
        return "push a TriangleList with %u vertices:";
    case 5:
        return "push a TriangleStrip with %u vertices:";
    case 6:
        return "push a RenderTriangleFan with %u vertices:";
    default:
        // An unknown kind logs no heading, but its vertices are still logged.
        return nullptr;
    }
}

void AddTriangleAreas(SRecord& r, const Vertex* v, uint32_t count)
{
    const CSurface* surface = r.currentSurface;
    // Only whole triangles are measured: with 7 vertices, triangles start at 0 and 3, and the last
    // vertex is skipped.
    for (uint32_t i = 0; i + 2 < count; i += 3)
    {
        const float pixels = TriangleArea(v[i].x, v[i].y, v[i + 1].x, v[i + 1].y, v[i + 2].x, v[i + 2].y);
        r.totalPixels += pixels;
        // Pixels drawn before any texture change count in the total only.
        if (r.currentIndex >= 0)
            r.pixelsRendered[size_t(r.currentIndex)] += pixels;
        // Without a texture nothing is fetched; a non-null current surface also means currentIndex
        // was set, so the unchecked index below is valid.
        if (!surface)
            continue;
        // Texture coordinates are scaled by the surface size to give the area in texels.
        const float w = surface->GetWidth(), h = surface->GetHeight();
        const float texels = TriangleArea(v[i].u * w, v[i].v * h, v[i + 1].u * w, v[i + 1].v * h,
                                          v[i + 2].u * w, v[i + 2].v * h);
        r.totalTexels += texels;
        r.texelsFetched[size_t(r.currentIndex)] += texels;
    }
}

void LogVertices(SRecord& r, uint32_t kind, const Vertex* v, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        // Marks the first vertex of each triangle in a list (kind 4) or each line in a list (kind
        // 2) with ">".
        const bool first = (kind == 4 && i % 3 == 0) || (kind == 2 && i % 2 == 0);
        // The diffuse colour is split as ARGB with alpha in the top byte.
        const uint32_t c = v[i].diffuse;
        r.renderLog.push_back(Printf("%sx=%6.1f y=%6.1f u=%2.2f v=%2.2f a=%3d r=%3d g=%3d b=%3d",
                                     first ? "    >" : "     ", v[i].x, v[i].y, v[i].u, v[i].v,
                                     int(c >> 24), int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)));
    }
}

std::string SurfaceLine(const SRecord& r, size_t i)
{
    const CSurface* surface = r.surfaces[i];
    const uint32_t width = surface ? surface->GetWidth() : 0;
    const uint32_t height = surface ? surface->GetHeight() : 0;
    const uint32_t memory = r.videoMemory[i];
    uint32_t bytesFetched = 0;
    double ratio = 0.0;
    if (width && height)
        bytesFetched = unsigned(Whole(float(double(memory) * r.texelsFetched[i] / (double(width) * height))));
    // With no memory counted the ratio stays 0 rather than dividing by zero.
    if (width && height && memory)
        ratio = double(bytesFetched) / memory;
    return Printf("%3d, %4d, %4d, %7d, %2d, %6u, %6u, %6u, %7u, %7.2f, %s\n", int(i + 1), int(width),
                  int(height), int(memory), int(r.textureChanges[i]), r.verticesPushed[i],
                  unsigned(Whole(r.pixelsRendered[i])), unsigned(Whole(r.texelsFetched[i])), bytesFetched, ratio,
                  SurfaceName(surface));
}

} // namespace

void CRenderSnapshot::Begin()
{
    Record() = std::make_unique<SRecord>();
}

bool CRenderSnapshot::IsRecording()
{
    return Record() != nullptr;
}

void CRenderSnapshot::OnTextureChange(CSurface* surface)
{
    SRecord* r = Record().get();
    if (!r)
        return;
    // Linear search over surfaces seen this frame; a null surface is matched like any other
    // pointer.
    auto found = std::find(r->surfaces.begin(), r->surfaces.end(), surface);
    if (found == r->surfaces.end())
    {
        // A surface's memory is added to the total only once, when it first appears.
        const uint32_t memory = surface ? surface->GetCountedBytes() : 0;
        r->surfaces.push_back(surface);
        r->videoMemory.push_back(memory);
        r->textureChanges.push_back(0);
        r->pixelsRendered.push_back(0.0f);
        r->texelsFetched.push_back(0.0f);
        r->verticesPushed.push_back(0);
        r->totalVideoMemory += memory;
        found = r->surfaces.end() - 1;
    }
    const size_t index = size_t(found - r->surfaces.begin());
    r->currentIndex = int32_t(index);
    // The same texture set again: batching was broken.
    if (++r->textureChanges[index] > 1)
        ++r->totalSubOptimalChanges;
    r->renderLog.push_back(Printf("texture change: #%d(%dx%d): %s", int(index + 1),
                                  surface ? int(surface->GetWidth()) : 0, surface ? int(surface->GetHeight()) : 0,
                                  SurfaceName(surface)));
    ++r->totalTextureChanges;
    r->currentSurface = surface;
}

void CRenderSnapshot::OnDeviceTextureChange(const plat::gpu::CTexture* texture)
{
    // A null device texture is recorded as the null surface.
    if (Record())
        OnTextureChange(texture ? CTextureManager::Instance().FindSurfaceByDeviceTexture(texture) : nullptr);
}

void CRenderSnapshot::OnBlendChange(uint32_t mode)
{
    SRecord* r = Record().get();
    if (!r)
        return;
    static const char* const kNames[] = {"BlendNone", "BlendNormal", "BlendAdditive"};
    // Only modes 1 to 3 are named in the log; any other mode is still counted.
    if (mode >= 1 && mode <= 3)
        r->renderLog.push_back(std::string("blend mode change: ") + kNames[mode - 1]);
    ++r->totalBlendChanges;
}

void CRenderSnapshot::OnVertices(uint32_t kind, const Vertex* vertices, uint32_t count)
{
    SRecord* r = Record().get();
    if (!r || !vertices)
        return;
    if (const char* text = KindText(kind))
        r->renderLog.push_back(Printf(text, count));
    if (r->currentIndex >= 0)
        r->verticesPushed[size_t(r->currentIndex)] += count;
    // Only triangle lists count triangles and areas; strips and fans add only to vertex counts and
    // the log.
    if (kind == 4)
    {
        // Integer division: 8 vertices count as 2 triangles.
        r->totalTriangles += count / 3;
        AddTriangleAreas(*r, vertices, count);
    }
    LogVertices(*r, kind, vertices, count);
}

std::string CRenderSnapshot::Format()
{
    const SRecord* r = Record().get();
    if (!r)
        return std::string();
    std::string text = "General statistics:\n";
    text += Printf("Total video memory used to draw this frame: %d bytes\n", int(r->totalVideoMemory));
    text += Printf("Total texture state changes occurs: %d\n", int(r->totalTextureChanges));
    text += Printf("Total texture blend state changes occurs: %d\n", int(r->totalBlendChanges));
    text += Printf("Total triangles drawn: %d\n", int(r->totalTriangles));
    text += Printf("Total sub-optimal texture changes (non-batching): %d\n",
                                 int(r->totalSubOptimalChanges));
    text += Printf("Total pixels rasterized: %d\n", Whole(r->totalPixels));
    text += Printf("Total texels fetched: %d\n\n", Whole(r->totalTexels));
    text += "Used surfaces list:\n"
            "# - order of appearance\n"
            "sx - texture dimension, width\n"
            "sy - texture dimension, height\n"
            "vmem - texture size in video memory\n"
            "tc - amount of texture state changes to this texture\n"
            "vp - amount of vertices pushed with this texture\n"
            "pr - total pixels rendered with this texture\n"
            "tf - total texels fetched from this texture\n"
            "bf - total bytes fetched from this texture\n"
            "  #,   sx,   sy,    vmem, tc,     vp,     pr,     tf,      bf, bf/vmem, filename\n";
    // The # column is the surface's index plus one, so the order is that of first appearance.
    for (size_t i = 0; i < r->surfaces.size(); ++i)
        text += SurfaceLine(*r, i);
    text += "\nRender log:\n";
    for (const std::string& line : r->renderLog)
        text += line + "\n";
    text += "End of render log.\n";
    return text;
}

std::string CRenderSnapshot::FileName()
{
    const std::time_t now = std::time(nullptr);
    // ctime gives a fixed 24-character text followed by a newline; cutting at 24 drops the
    // newline, and spaces and colons become underscores for the file name.
    std::string stamp(std::ctime(&now));
    stamp.resize(std::min<size_t>(stamp.size(), 24));
    std::replace(stamp.begin(), stamp.end(), ' ', '_');
    std::replace(stamp.begin(), stamp.end(), ':', '_');
    return "render_snapshot_at_" + stamp;
}

bool CRenderSnapshot::Write()
{
    if (!Record())
        return false;
    const std::string text = Format();
    // The record is dropped before writing, so a failed write loses it and the hooks stop
    // recording.
    Record().reset();
    const core::CApplication* application = core::CApplication::GetInstance();
    if (!application)
    {
        core::CLog::Instance().Write("graphics", 3, "render snapshot not written: no user-data folder");
        return false;
    }
    // The user-data path is wide text and is converted to UTF-8 for the file call.
    const std::string path = core::WideToUtf8(application->GetUserDataPath()) + "/" + FileName();
    // A link in the player's folder is replaced, never written through.
    if (plat::WriteFileAtomic(path, text.data(), text.size()))
        return true;
    core::CLog::Instance().Write("graphics", 3, "render snapshot %s cannot be written", path.c_str());
    return false;
}

} // namespace mv::graphics
