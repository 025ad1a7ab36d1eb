#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mvtools
{

class CCanvas;

struct SShapeBox
{
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
};

// Paints recognisable things (items, furniture, buildings, plants) by name into a box of a
// canvas, in the given main colour; each shape scales to its box.
class CShapePainter
{
public:
    // The dark ring around an outlined part (a scroll's roll...) is this share of the smaller side of
    // the shape's box wide.
    static constexpr float kInkRing = 0.025f;

    explicit CShapePainter(CCanvas& canvas) : m_Canvas(canvas) {}

    // False for a name that no shape bears.
    bool Paint(const std::string& shape, const SShapeBox& box, uint32_t colour);
    static bool IsKnown(const std::string& shape);
    static std::vector<std::string> GetNames();

private:
    CCanvas& m_Canvas;
};

} // namespace mvtools
