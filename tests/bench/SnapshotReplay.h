#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mvbench
{

// One frame of the game, read back from its render snapshot (texture sizes, texture and blend
// changes, the vertex lists of every draw) and drawn again with the least a program can do: the
// frame's vertices in one buffer, one draw per recorded vertex list, one shader that multiplies the
// texture by the vertex colour. Textures get the recorded sizes, not the pictures (drawing costs
// the same either way).
class CSnapshotReplay
{
public:
    CSnapshotReplay() = default;
    ~CSnapshotReplay();
    CSnapshotReplay(const CSnapshotReplay&) = delete;
    CSnapshotReplay& operator=(const CSnapshotReplay&) = delete;

    // False (with a line on stderr) when the file is missing or holds no draw.
    bool Load(const std::string& path);
    // The GL objects, on the current context, for a window of this size in pixels.
    bool Prepare(int width, int height);
    void DrawFrame();

    size_t GetDrawCount() const { return m_Draws.size(); }
    size_t GetChangeCount() const { return m_Changes; }

private:
    struct SVertex
    {
        float x = 0.0f;
        float y = 0.0f;
        float u = 0.0f;
        float v = 0.0f;
        uint8_t colour[4] = {};
    };
    struct SDraw
    {
        uint32_t mode = 0;
        uint32_t first = 0;
        uint32_t count = 0;
        int texture = -1;
        uint32_t blend = 0;
    };
    struct SSize
    {
        int width = 0;
        int height = 0;
    };

    bool ReadSurface(const char* line);
    bool ReadLogLine(const char* line, uint32_t& pendingKind, uint32_t& pendingCount);
    bool ReadVertex(const char* line);
    void EndDraw();
    uint32_t MakeTexture(const SSize& size) const;
    void ApplyBlend(uint32_t blend) const;

    std::vector<SSize> m_Surfaces;
    std::vector<SVertex> m_Vertices;
    std::vector<SDraw> m_Draws;
    size_t m_Changes = 0;
    int m_Texture = -1;
    uint32_t m_Blend = 2;
    std::vector<uint32_t> m_Textures;
    uint32_t m_White = 0;
    uint32_t m_Program = 0;
    uint32_t m_Array = 0;
    uint32_t m_Buffer = 0;
};

} // namespace mvbench
