#include "tools/lib/FilmPattern.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace mvtools
{

namespace
{

struct SRgb
{
    float r, g, b;
};

// How a scene looks: the sky's top and horizon colours at the start and the end of the film, the
// light (sun or moon) and the silhouette in front, or a lake with a boat crossing it.
struct SScene
{
    SRgb skyTopFrom, skyTopTo, horizonFrom, horizonTo;
    SRgb light;
    float lightRadius;
    float lightX, lightYFrom, lightYTo;
    SRgb hills;
    bool house;
    SRgb windowFrom, windowTo;
    bool boat;
};

// The lake's water and the boat on it: a red hull under a white sail on a dark mast.
const SRgb kWater = {50, 100, 150};
const SRgb kHull = {170, 40, 30};
const SRgb kSail = {250, 248, 236};
const SRgb kMast = {60, 40, 30};
constexpr float kLakeLine = 0.62f;

const SScene kScenes[CFilmPattern::kSceneCount] = {
    {{20, 24, 70},
     {70, 130, 200},
     {90, 60, 90},
     {250, 170, 90},
     {255, 236, 170},
     0.07f,
     0.68f,
     0.95f,
     0.5f,
     {40, 60, 45},
     false,
     {},
     {},
     false},
    {{8, 10, 30},
     {14, 18, 46},
     {30, 34, 70},
     {40, 44, 86},
     {235, 235, 215},
     0.045f,
     0.22f,
     0.25f,
     0.2f,
     {22, 26, 30},
     true,
     {40, 30, 10},
     {255, 200, 90},
     false},
    {{60, 90, 160},
     {110, 170, 230},
     {240, 160, 110},
     {250, 220, 160},
     {255, 245, 200},
     0.08f,
     0.3f,
     0.9f,
     0.55f,
     {50, 80, 50},
     true,
     {255, 200, 90},
     {90, 80, 60},
     false},
    {{70, 130, 210},
     {90, 150, 225},
     {190, 215, 240},
     {205, 225, 245},
     {255, 245, 210},
     0.06f,
     0.85f,
     0.2f,
     0.18f,
     {60, 100, 70},
     false,
     {},
     {},
     true},
};

const SRgb kGrounds[CFilmPattern::kSceneCount] = {{60, 96, 52}, {34, 40, 36}, {80, 120, 70}, {96, 120, 64}};

SRgb Mix(const SRgb& a, const SRgb& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

uint8_t Clamp(double value)
{
    return uint8_t(std::clamp(int(value), 0, 255));
}

// Studio-range conversion, the inverse of what the players use.
void ToYuv(const SRgb& c, uint8_t& y, uint8_t& u, uint8_t& v)
{
    y = Clamp(16.5 + 0.257 * c.r + 0.504 * c.g + 0.098 * c.b);
    u = Clamp(128.5 - 0.148 * c.r - 0.291 * c.g + 0.439 * c.b);
    v = Clamp(128.5 + 0.439 * c.r - 0.368 * c.g - 0.071 * c.b);
}

// The colour at (x, y) in units of the height (x up to width / height), at film time t in 0..1.
class CPainter
{
public:
    CPainter(const SScene& scene, const SRgb& ground, float t, float aspect)
        : m_Scene(scene), m_Ground(ground), m_T(t), m_Aspect(aspect)
    {
    }

    SRgb At(float x, float y) const
    {
        if (y >= CFilmPattern::kGroundLine)
            return m_Ground;
        if (m_Scene.house && InWindow(x, y))
            return Mix(m_Scene.windowFrom, m_Scene.windowTo, m_T);
        if (m_Scene.boat)
        {
            const SRgb* boat = Boat(x - BoatX(), y);
            if (boat)
                return *boat;
            if (y > kLakeLine)
                return kWater;
        }
        if (y > HillLine(x) || (m_Scene.house && InHouse(x, y)))
            return m_Scene.hills;
        return Sky(x, y);
    }

private:
    float HillLine(float x) const
    {
        return 0.66f + 0.05f * std::sin(x * 5.0f + 1.0f) + 0.03f * std::sin(x * 13.0f);
    }

    float HouseLeft() const { return m_Aspect * 0.58f; }

    bool InHouse(float x, float y) const
    {
        const float left = HouseLeft(), right = left + 0.22f, wall = 0.5f;
        if (x < left || x > right)
            return false;
        const float roof = wall - (0.11f - std::fabs(x - (left + right) / 2) * 1.0f);
        return y > roof;
    }

    // The boat crosses the lake from left to right as the film runs; x of its mast.
    float BoatX() const { return m_Aspect * (0.15f + 0.6f * m_T); }

    // The boat's colour at a point `dx` from its mast, null off the boat: the hull a trapezium
    // narrowing to its keel, the sail a right triangle to the mast's right.
    static const SRgb* Boat(float dx, float y)
    {
        if (y >= 0.68f && y <= 0.75f && std::fabs(dx) < 0.13f - (y - 0.68f))
            return &kHull;
        if (y >= 0.42f && y < 0.68f && std::fabs(dx) < 0.006f)
            return &kMast;
        if (y >= 0.45f && y < 0.66f && dx > 0.01f && dx < 0.01f + (y - 0.45f) * 0.55f)
            return &kSail;
        return nullptr;
    }

    bool InWindow(float x, float y) const
    {
        const float left = HouseLeft() + 0.08f;
        return x > left && x < left + 0.06f && y > 0.57f && y < 0.65f;
    }

    SRgb Sky(float x, float y) const
    {
        const SRgb top = Mix(m_Scene.skyTopFrom, m_Scene.skyTopTo, m_T);
        const SRgb horizon = Mix(m_Scene.horizonFrom, m_Scene.horizonTo, m_T);
        SRgb sky = Mix(top, horizon, std::clamp(y / CFilmPattern::kGroundLine, 0.0f, 1.0f));
        const float lightX = m_Scene.lightX * m_Aspect;
        const float lightY = m_Scene.lightYFrom + (m_Scene.lightYTo - m_Scene.lightYFrom) * m_T;
        const float distance = std::hypot(x - lightX, y - lightY);
        if (distance < m_Scene.lightRadius)
            return m_Scene.light;
        const float glow = std::max(0.0f, 1.0f - (distance - m_Scene.lightRadius) / 0.25f);
        return Mix(sky, m_Scene.light, glow * glow * 0.35f);
    }

    const SScene& m_Scene;
    const SRgb& m_Ground;
    float m_T;
    float m_Aspect;
};

uint32_t SceneIndex(uint32_t scene)
{
    return std::clamp<uint32_t>(scene, 1, CFilmPattern::kSceneCount) - 1;
}

} // namespace

uint32_t CFilmPattern::GroundColor(uint32_t scene)
{
    const SRgb& c = kGrounds[SceneIndex(scene)];
    return 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
}

void CFilmPattern::Fill(uint32_t scene, uint32_t index, uint32_t frames, uint32_t width, uint32_t height,
                        uint8_t* y, int yStride, uint8_t* u, uint8_t* v, int uvStride)
{
    const float t = frames > 1 ? float(index) / float(frames - 1) : 0.0f;
    const float size = float(std::max(height, 1u));
    const CPainter painter(kScenes[SceneIndex(scene)], kGrounds[SceneIndex(scene)], t, float(width) / size);
    for (uint32_t row = 0; row < height; ++row)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            uint8_t luma, cb, cr;
            ToYuv(painter.At(float(x) / size, float(row) / size), luma, cb, cr);
            y[ptrdiff_t(row) * yStride + x] = luma;
            // The chroma of a 2 x 2 block is taken from its top-left pixel.
            if ((x & 1) == 0 && (row & 1) == 0)
            {
                u[ptrdiff_t(row / 2) * uvStride + x / 2] = cb;
                v[ptrdiff_t(row / 2) * uvStride + x / 2] = cr;
            }
        }
    }
}

} // namespace mvtools
