#include "tools/lib/ShapePainter.h"

#include "tools/lib/Canvas.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace mvtools
{

namespace
{

constexpr uint32_t kInk = 0xFF2A1E16;
constexpr uint32_t kShadow = 0x50000000;
constexpr float kPi = 3.14159265f;

// Draws in the unit square of a box: (0, 0) is its top-left corner, (1, 1) its bottom-right.
class CPen
{
public:
    CPen(CCanvas& canvas, const SShapeBox& box) : m_Canvas(canvas), m_Box(box) {}

    float X(float u) const { return m_Box.x + u * m_Box.w; }
    float Y(float v) const { return m_Box.y + v * m_Box.h; }
    float Unit() const { return std::min(m_Box.w, m_Box.h); }
    // Height over width: how long a unit of v is in units of u.
    float Aspect() const { return m_Box.w > 0 ? m_Box.h / m_Box.w : 1.0f; }

    void Rect(float u, float v, float w, float h, uint32_t colour) const
    {
        m_Canvas.FillRect(X(u), Y(v), w * m_Box.w, h * m_Box.h, colour);
    }
    void Round(float u, float v, float w, float h, float radius, uint32_t colour) const
    {
        m_Canvas.FillRoundRect(X(u), Y(v), w * m_Box.w, h * m_Box.h, radius * Unit(), colour);
    }
    void Oval(float cu, float cv, float ru, float rv, uint32_t colour) const
    {
        m_Canvas.FillEllipse(X(cu), Y(cv), ru * m_Box.w, rv * m_Box.h, colour);
    }
    void Poly(std::initializer_list<SPointF> unitPoints, uint32_t colour) const
    {
        std::vector<SPointF> points;
        for (const SPointF& p : unitPoints)
            points.push_back({X(p.x), Y(p.y)});
        m_Canvas.FillPolygon(points, colour);
    }
    void Line(float u0, float v0, float u1, float v1, float thickness, uint32_t colour) const
    {
        m_Canvas.DrawLine(X(u0), Y(v0), X(u1), Y(v1), thickness * Unit(), colour);
    }
    // A pen on a part of the box, placed and sized in this box's units.
    CPen Inner(float u, float v, float w, float h) const
    {
        return CPen(m_Canvas, {X(u), Y(v), w * m_Box.w, h * m_Box.h});
    }
    // A round dot whatever the box's shape: its radius is measured in the box's widths.
    void Dot(float cu, float cv, float r, uint32_t colour) const { Oval(cu, cv, r, r / Aspect(), colour); }
    void InkedDot(float cu, float cv, float r, uint32_t colour) const
    {
        InkedOval(cu, cv, r, r / Aspect(), colour);
    }
    // An outlined oval: ink ring, then the fill.
    void InkedOval(float cu, float cv, float ru, float rv, uint32_t colour) const
    {
        const float ring = CShapePainter::kInkRing * Unit();
        m_Canvas.FillEllipse(X(cu), Y(cv), ru * m_Box.w + ring, rv * m_Box.h + ring, kInk);
        Oval(cu, cv, ru, rv, colour);
    }
    void InkedRect(float u, float v, float w, float h, uint32_t colour) const
    {
        const float ring = CShapePainter::kInkRing * Unit();
        m_Canvas.FillRect(X(u) - ring, Y(v) - ring, w * m_Box.w + 2 * ring, h * m_Box.h + 2 * ring, kInk);
        Rect(u, v, w, h, colour);
    }
    void Frame(float u, float v, float w, float h, uint32_t colour) const
    {
        m_Canvas.FrameRect(X(u), Y(v), w * m_Box.w, h * m_Box.h, 0.05f * Unit(), colour);
    }
    void Shadow() const { Oval(0.5f, 0.94f, 0.42f, 0.05f, kShadow); }
    // A line across the box from corner to corner, `thickness` of the line's length wide.
    void Diagonal(float thickness, uint32_t colour) const
    {
        m_Canvas.DrawLine(X(0), Y(0), X(1), Y(1), thickness * std::hypot(m_Box.w, m_Box.h), colour);
    }

private:
    CCanvas& m_Canvas;
    SShapeBox m_Box;
};

uint32_t Light(uint32_t colour)
{
    return CCanvas::Mix(colour, 0xFFFFFFFF, 0.45f);
}

uint32_t Dark(uint32_t colour)
{
    return CCanvas::Shade(colour, 0.6f);
}

void Key(const CPen& p, uint32_t c)
{
    p.InkedOval(0.25f, 0.5f, 0.19f, 0.26f, c);
    p.Oval(0.25f, 0.5f, 0.08f, 0.11f, Dark(c));
    p.InkedRect(0.42f, 0.44f, 0.52f, 0.12f, c);
    p.InkedRect(0.74f, 0.56f, 0.07f, 0.16f, c);
    p.InkedRect(0.86f, 0.56f, 0.07f, 0.22f, c);
    p.Rect(0.44f, 0.45f, 0.48f, 0.03f, Light(c));
}

void Lamp(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.InkedOval(0.5f, 0.78f, 0.3f, 0.13f, c);
    p.InkedRect(0.44f, 0.2f, 0.12f, 0.5f, Dark(c));
    p.Poly({{0.2f, 0.45f}, {0.35f, 0.08f}, {0.65f, 0.08f}, {0.8f, 0.45f}}, kInk);
    p.Poly({{0.23f, 0.43f}, {0.37f, 0.1f}, {0.63f, 0.1f}, {0.77f, 0.43f}}, Light(c));
    p.Oval(0.5f, 0.3f, 0.08f, 0.08f, 0xE0FFF3A0);
}

void Book(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.Poly({{0.1f, 0.25f}, {0.75f, 0.12f}, {0.92f, 0.72f}, {0.26f, 0.88f}}, kInk);
    p.Poly({{0.13f, 0.27f}, {0.73f, 0.15f}, {0.89f, 0.7f}, {0.28f, 0.85f}}, c);
    p.Poly({{0.26f, 0.85f}, {0.89f, 0.7f}, {0.9f, 0.76f}, {0.27f, 0.92f}}, 0xFFF4ECD8);
    p.Line(0.33f, 0.42f, 0.7f, 0.34f, 0.03f, Light(c));
    p.Line(0.36f, 0.52f, 0.73f, 0.44f, 0.03f, Light(c));
}

// A flat disc seen face on, its dark rim on the edge of its box and no shadow: a lock's ring or hub,
// where a press finds the ring drawn under it.
void Disc(const CPen& p, uint32_t c)
{
    p.InkedOval(0.5f, 0.5f, 0.475f, 0.475f, c);
}

void Coin(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.InkedOval(0.5f, 0.5f, 0.4f, 0.4f, c);
    p.Oval(0.5f, 0.5f, 0.3f, 0.3f, Light(c));
    p.Oval(0.5f, 0.5f, 0.24f, 0.24f, c);
    p.Rect(0.46f, 0.32f, 0.08f, 0.36f, Dark(c));
}

// The round face a hand, a needle or a finger stop turns over: a coin's rims without the coin's mark,
// which would stand still in the middle like a hand that does not move.
void PlainDial(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.InkedOval(0.5f, 0.5f, 0.4f, 0.4f, c);
    p.Oval(0.5f, 0.5f, 0.3f, 0.3f, Light(c));
    p.Oval(0.5f, 0.5f, 0.24f, 0.24f, c);
}

void Vase(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.InkedOval(0.5f, 0.62f, 0.3f, 0.3f, c);
    p.InkedRect(0.38f, 0.1f, 0.24f, 0.3f, c);
    p.Oval(0.5f, 0.1f, 0.16f, 0.05f, Dark(c));
    p.Line(0.25f, 0.6f, 0.75f, 0.6f, 0.05f, Light(c));
    p.Oval(0.4f, 0.55f, 0.05f, 0.12f, 0x60FFFFFF);
}

void Chest(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.InkedRect(0.1f, 0.4f, 0.8f, 0.48f, c);
    p.Poly({{0.08f, 0.42f}, {0.15f, 0.15f}, {0.85f, 0.15f}, {0.92f, 0.42f}}, kInk);
    p.Poly({{0.11f, 0.4f}, {0.17f, 0.18f}, {0.83f, 0.18f}, {0.89f, 0.4f}}, Light(c));
    p.Rect(0.1f, 0.5f, 0.8f, 0.05f, 0xFF8A7A3A);
    p.InkedRect(0.44f, 0.44f, 0.12f, 0.16f, 0xFFE0C040);
}

// A hand of a clock, or one end of a hand that points two ways: from where it turns, the box's
// top-left corner, to its tip at the bottom-right corner (a negative width or height points it left
// or up).
void Needle(const CPen& p, uint32_t c)
{
    p.Diagonal(0.16f, c);
}

// The chest with its lid raised: the lid's inside stands up behind the dark inside of the box.
void OpenChest(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.Poly({{0.15f, 0.0f}, {0.85f, 0.0f}, {0.92f, 0.3f}, {0.08f, 0.3f}}, kInk);
    p.Poly({{0.17f, 0.03f}, {0.83f, 0.03f}, {0.89f, 0.28f}, {0.11f, 0.28f}}, Dark(c));
    p.InkedRect(0.08f, 0.3f, 0.84f, 0.14f, 0xFF2A1A10);
    p.InkedRect(0.1f, 0.4f, 0.8f, 0.48f, c);
    p.Rect(0.1f, 0.5f, 0.8f, 0.05f, 0xFF8A7A3A);
}

void Candle(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.InkedOval(0.5f, 0.88f, 0.3f, 0.07f, 0xFFB08040);
    p.InkedRect(0.38f, 0.3f, 0.24f, 0.56f, c);
    p.Line(0.5f, 0.3f, 0.5f, 0.22f, 0.03f, kInk);
    p.Oval(0.5f, 0.14f, 0.07f, 0.11f, 0xFFFFB020);
    p.Oval(0.5f, 0.16f, 0.035f, 0.06f, 0xFFFFF3B0);
}

void Gem(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.Poly({{0.2f, 0.35f}, {0.35f, 0.15f}, {0.65f, 0.15f}, {0.8f, 0.35f}, {0.5f, 0.88f}}, kInk);
    p.Poly({{0.23f, 0.36f}, {0.36f, 0.18f}, {0.64f, 0.18f}, {0.77f, 0.36f}, {0.5f, 0.83f}}, c);
    p.Poly({{0.23f, 0.36f}, {0.77f, 0.36f}, {0.5f, 0.83f}}, Dark(c));
    p.Poly({{0.36f, 0.18f}, {0.5f, 0.36f}, {0.64f, 0.18f}}, Light(c));
}

void Letter(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.InkedRect(0.1f, 0.25f, 0.8f, 0.5f, c);
    p.Line(0.1f, 0.25f, 0.5f, 0.55f, 0.03f, kInk);
    p.Line(0.9f, 0.25f, 0.5f, 0.55f, 0.03f, kInk);
    p.Oval(0.5f, 0.55f, 0.06f, 0.06f, 0xFFB02020);
}

// A scroll's paper between its two rolls, with nothing on it: the paper of a written note.
void BlankScroll(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.InkedRect(0.18f, 0.2f, 0.64f, 0.6f, c);
    p.InkedOval(0.18f, 0.5f, 0.06f, 0.32f, Dark(c));
    p.InkedOval(0.82f, 0.5f, 0.06f, 0.32f, Dark(c));
}

// Rules stand for the writing on a scroll that carries no words of its own.
void Scroll(const CPen& p, uint32_t c)
{
    BlankScroll(p, c);
    for (float v = 0.32f; v < 0.72f; v += 0.1f)
        p.Line(0.28f, v, 0.72f, v, 0.02f, 0xFF6A5A4A);
}

// A clock's case and face with its hour marks, and no hands.
void Dial(const CPen& p, uint32_t c)
{
    p.InkedOval(0.5f, 0.5f, 0.4f, 0.4f, c);
    p.Oval(0.5f, 0.5f, 0.32f, 0.32f, 0xFFF8F0DC);
    for (int i = 0; i < 12; ++i)
    {
        const float a = float(i) * kPi / 6;
        p.Line(0.5f + 0.27f * std::cos(a), 0.5f + 0.27f * std::sin(a), 0.5f + 0.31f * std::cos(a),
               0.5f + 0.31f * std::sin(a), 0.02f, kInk);
    }
}

void Hands(const CPen& p)
{
    p.Line(0.5f, 0.5f, 0.5f, 0.27f, 0.04f, kInk);
    p.Line(0.5f, 0.5f, 0.66f, 0.56f, 0.03f, kInk);
}

// A clock without its hands: a puzzle turns hands of its own over it.
void ClockFace(const CPen& p, uint32_t c)
{
    p.Shadow();
    Dial(p, c);
}

void Clock(const CPen& p, uint32_t c)
{
    ClockFace(p, c);
    Hands(p);
}

// A clock hung on its nail on the wall: no shadow falls on the floor under it.
void WallClock(const CPen& p, uint32_t c)
{
    p.Line(0.5f, 0.02f, 0.5f, 0.1f, 0.03f, kInk);
    p.Dot(0.5f, 0.03f, 0.02f, kInk);
    Dial(p, c);
    Hands(p);
}

void Crank(const CPen& p, uint32_t c)
{
    p.Shadow();
    // A sturdy shaft: the player has to be able to hit it.
    p.Line(0.15f, 0.75f, 0.6f, 0.3f, 0.16f, kInk);
    p.Line(0.15f, 0.75f, 0.6f, 0.3f, 0.11f, c);
    p.Line(0.6f, 0.3f, 0.85f, 0.5f, 0.16f, kInk);
    p.Line(0.6f, 0.3f, 0.85f, 0.5f, 0.11f, c);
    p.InkedOval(0.85f, 0.6f, 0.06f, 0.14f, 0xFF7A3A1A);
    p.InkedOval(0.15f, 0.75f, 0.09f, 0.09f, Dark(c));
}

// A gear with no shadow on the floor under it: a gear that turns on a wall, whose shadow must not
// turn with it.
void WheelGear(const CPen& p, uint32_t c)
{
    for (int i = 0; i < 8; ++i)
    {
        const float a = float(i) * kPi / 4;
        p.Line(0.5f, 0.5f, 0.5f + 0.42f * std::cos(a), 0.5f + 0.42f * std::sin(a), 0.14f, kInk);
        p.Line(0.5f, 0.5f, 0.5f + 0.4f * std::cos(a), 0.5f + 0.4f * std::sin(a), 0.1f, c);
    }
    p.InkedOval(0.5f, 0.5f, 0.3f, 0.3f, c);
    p.Oval(0.5f, 0.5f, 0.1f, 0.1f, kInk);
}

void Gear(const CPen& p, uint32_t c)
{
    p.Shadow();
    WheelGear(p, c);
}

// A yard's water pump with the axle of its missing wheel bare in the middle of the box: the post,
// its cap and lever, the spout and the trough at its foot.
void Pump(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.InkedRect(0.25f, 0.88f, 0.5f, 0.08f, Dark(c));
    p.InkedRect(0.39f, 0.26f, 0.22f, 0.63f, c);
    p.InkedRect(0.34f, 0.2f, 0.32f, 0.07f, Dark(c));
    p.Line(0.5f, 0.22f, 0.16f, 0.06f, 0.05f, kInk);
    p.Line(0.5f, 0.22f, 0.16f, 0.06f, 0.03f, Dark(c));
    p.InkedRect(0.61f, 0.64f, 0.2f, 0.06f, Dark(c));
    p.InkedRect(0.75f, 0.64f, 0.06f, 0.12f, Dark(c));
    p.InkedOval(0.5f, 0.488f, 0.045f, 0.045f, Light(c));
    p.Oval(0.5f, 0.488f, 0.02f, 0.02f, kInk);
}

void Hammer(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.Line(0.3f, 0.85f, 0.6f, 0.3f, 0.1f, kInk);
    p.Line(0.3f, 0.85f, 0.6f, 0.3f, 0.07f, 0xFFA0703A);
    p.Poly({{0.35f, 0.2f}, {0.62f, 0.08f}, {0.88f, 0.36f}, {0.7f, 0.48f}}, kInk);
    p.Poly({{0.38f, 0.21f}, {0.62f, 0.11f}, {0.85f, 0.36f}, {0.7f, 0.45f}}, c);
}

void Cup(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.InkedOval(0.76f, 0.5f, 0.14f, 0.16f, c);
    p.Oval(0.76f, 0.5f, 0.07f, 0.09f, Dark(c));
    p.Poly({{0.15f, 0.25f}, {0.75f, 0.25f}, {0.68f, 0.85f}, {0.22f, 0.85f}}, kInk);
    p.Poly({{0.18f, 0.28f}, {0.72f, 0.28f}, {0.66f, 0.82f}, {0.24f, 0.82f}}, c);
    p.Oval(0.45f, 0.28f, 0.27f, 0.05f, Dark(c));
}

void Flower(const CPen& p, uint32_t c)
{
    p.Line(0.5f, 0.45f, 0.5f, 0.95f, 0.05f, 0xFF2F7A2A);
    p.Oval(0.38f, 0.72f, 0.1f, 0.05f, 0xFF3E9A35);
    for (int i = 0; i < 6; ++i)
    {
        const float a = float(i) * kPi / 3;
        p.InkedOval(0.5f + 0.16f * std::cos(a), 0.32f + 0.16f * std::sin(a), 0.11f, 0.11f, c);
    }
    p.Oval(0.5f, 0.32f, 0.09f, 0.09f, 0xFFFFD030);
}

void Feather(const CPen& p, uint32_t c)
{
    p.Poly({{0.2f, 0.85f}, {0.35f, 0.4f}, {0.7f, 0.1f}, {0.8f, 0.2f}, {0.55f, 0.6f}}, kInk);
    p.Poly({{0.24f, 0.8f}, {0.37f, 0.42f}, {0.69f, 0.14f}, {0.76f, 0.21f}, {0.53f, 0.58f}}, c);
    p.Line(0.18f, 0.9f, 0.74f, 0.16f, 0.02f, Dark(c));
}

void Ring(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.InkedOval(0.5f, 0.6f, 0.34f, 0.26f, c);
    p.Oval(0.5f, 0.6f, 0.24f, 0.17f, Light(c));
    p.Oval(0.5f, 0.6f, 0.21f, 0.14f, 0xFFFFFFFF);
    p.Poly({{0.4f, 0.3f}, {0.5f, 0.12f}, {0.6f, 0.3f}, {0.5f, 0.4f}}, 0xFF60C8F0);
}

void Bottle(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.InkedRect(0.3f, 0.4f, 0.4f, 0.5f, c);
    p.InkedRect(0.42f, 0.1f, 0.16f, 0.32f, c);
    p.Rect(0.42f, 0.06f, 0.16f, 0.06f, 0xFF8A5A2A);
    p.Rect(0.34f, 0.55f, 0.32f, 0.18f, 0xFFF0E6C8);
    p.Rect(0.36f, 0.42f, 0.06f, 0.44f, 0x50FFFFFF);
}

void Apple(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.InkedOval(0.38f, 0.56f, 0.26f, 0.3f, c);
    p.InkedOval(0.62f, 0.56f, 0.26f, 0.3f, c);
    p.Oval(0.5f, 0.56f, 0.3f, 0.28f, c);
    p.Line(0.5f, 0.3f, 0.55f, 0.12f, 0.05f, 0xFF5A3A1A);
    p.Oval(0.66f, 0.2f, 0.1f, 0.05f, 0xFF3E9A35);
    p.Oval(0.36f, 0.46f, 0.06f, 0.1f, 0x70FFFFFF);
}

void Bell(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.Poly({{0.15f, 0.8f}, {0.3f, 0.25f}, {0.5f, 0.12f}, {0.7f, 0.25f}, {0.85f, 0.8f}}, kInk);
    p.Poly({{0.19f, 0.77f}, {0.33f, 0.27f}, {0.5f, 0.16f}, {0.67f, 0.27f}, {0.81f, 0.77f}}, c);
    p.InkedOval(0.5f, 0.85f, 0.08f, 0.07f, Dark(c));
    p.Oval(0.5f, 0.09f, 0.05f, 0.05f, kInk);
}

void Hat(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.InkedOval(0.5f, 0.75f, 0.45f, 0.12f, c);
    p.InkedRect(0.27f, 0.2f, 0.46f, 0.55f, c);
    p.Rect(0.27f, 0.6f, 0.46f, 0.08f, 0xFFB02A2A);
}

void Glasses(const CPen& p, uint32_t c)
{
    p.InkedOval(0.28f, 0.55f, 0.2f, 0.18f, c);
    p.InkedOval(0.72f, 0.55f, 0.2f, 0.18f, c);
    p.Oval(0.28f, 0.55f, 0.15f, 0.13f, 0xC0CDE8F0);
    p.Oval(0.72f, 0.55f, 0.15f, 0.13f, 0xC0CDE8F0);
    p.Line(0.44f, 0.5f, 0.56f, 0.5f, 0.04f, kInk);
}

void Shell(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.Poly({{0.1f, 0.7f}, {0.2f, 0.3f}, {0.5f, 0.12f}, {0.8f, 0.3f}, {0.9f, 0.7f}, {0.5f, 0.85f}}, kInk);
    p.Poly({{0.14f, 0.68f}, {0.23f, 0.32f}, {0.5f, 0.16f}, {0.77f, 0.32f}, {0.86f, 0.68f}, {0.5f, 0.81f}}, c);
    for (float u = 0.25f; u <= 0.76f; u += 0.125f)
        p.Line(0.5f, 0.82f, u, 0.25f, 0.02f, Dark(c));
}

void Star(const CPen& p, uint32_t c)
{
    std::vector<SPointF> points;
    for (int i = 0; i < 10; ++i)
    {
        const float a = -kPi / 2 + float(i) * kPi / 5;
        const float r = i % 2 == 0 ? 0.45f : 0.2f;
        points.push_back({0.5f + r * std::cos(a), 0.52f + r * std::sin(a)});
    }
    p.Poly({points[0], points[1], points[2], points[3], points[4], points[5], points[6], points[7], points[8],
            points[9]},
           c);
}

void Mushroom(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.InkedRect(0.4f, 0.45f, 0.2f, 0.45f, 0xFFF2E8D0);
    p.Poly({{0.1f, 0.52f}, {0.25f, 0.2f}, {0.5f, 0.1f}, {0.75f, 0.2f}, {0.9f, 0.52f}}, kInk);
    p.Poly({{0.14f, 0.5f}, {0.27f, 0.22f}, {0.5f, 0.13f}, {0.73f, 0.22f}, {0.86f, 0.5f}}, c);
    p.Oval(0.35f, 0.32f, 0.05f, 0.05f, 0xFFFFFFFF);
    p.Oval(0.62f, 0.26f, 0.06f, 0.05f, 0xFFFFFFFF);
}

void Mailbox(const CPen& p, uint32_t c)
{
    p.InkedRect(0.45f, 0.5f, 0.1f, 0.5f, 0xFF6A4A2A);
    p.InkedRect(0.15f, 0.2f, 0.7f, 0.35f, c);
    p.Oval(0.5f, 0.2f, 0.35f, 0.12f, c);
    p.Rect(0.25f, 0.3f, 0.5f, 0.05f, kInk);
    p.InkedRect(0.82f, 0.12f, 0.05f, 0.2f, 0xFFD02020);
}

void Cottage(const CPen& p, uint32_t c)
{
    p.InkedRect(0.1f, 0.38f, 0.8f, 0.62f, c);
    p.Poly({{0.02f, 0.42f}, {0.5f, 0.02f}, {0.98f, 0.42f}}, kInk);
    p.Poly({{0.06f, 0.4f}, {0.5f, 0.05f}, {0.94f, 0.4f}}, 0xFF8A3A2A);
    p.InkedRect(0.42f, 0.58f, 0.16f, 0.42f, 0xFF6A3A1A);
    p.InkedRect(0.17f, 0.5f, 0.16f, 0.16f, 0xFFF0E090);
    p.InkedRect(0.67f, 0.5f, 0.16f, 0.16f, 0xFFF0E090);
    p.Rect(0.72f, 0.1f, 0.08f, 0.2f, kInk);
}

void Tree(const CPen& p, uint32_t c)
{
    p.InkedRect(0.43f, 0.5f, 0.14f, 0.5f, 0xFF6A4A2A);
    p.InkedOval(0.5f, 0.32f, 0.42f, 0.3f, c);
    p.Oval(0.35f, 0.25f, 0.18f, 0.14f, Light(c));
    p.Oval(0.65f, 0.4f, 0.2f, 0.14f, Dark(c));
}

void Bush(const CPen& p, uint32_t c)
{
    p.InkedOval(0.3f, 0.6f, 0.28f, 0.35f, c);
    p.InkedOval(0.7f, 0.6f, 0.28f, 0.35f, c);
    p.Oval(0.5f, 0.45f, 0.3f, 0.35f, c);
    p.Oval(0.4f, 0.4f, 0.12f, 0.1f, Light(c));
}

void Door(const CPen& p, uint32_t c)
{
    p.InkedRect(0.05f, 0.02f, 0.9f, 0.98f, c);
    p.InkedRect(0.15f, 0.1f, 0.7f, 0.35f, Dark(c));
    p.InkedRect(0.15f, 0.52f, 0.7f, 0.4f, Dark(c));
    p.InkedOval(0.8f, 0.5f, 0.05f, 0.03f, 0xFFE0C040);
}

// A door swung open into the house: the dark way in within its frame, the door's own edge turned
// against the left post. The dark is the garden's open door's, so both show the same way in.
void OpenDoor(const CPen& p, uint32_t c)
{
    p.InkedRect(0.05f, 0.02f, 0.9f, 0.98f, c);
    p.Rect(0.13f, 0.08f, 0.74f, 0.92f, 0xFF1A120C);
    p.Poly({{0.12f, 0.07f}, {0.3f, 0.16f}, {0.3f, 0.93f}, {0.12f, 1.0f}}, kInk);
    p.Poly({{0.14f, 0.1f}, {0.28f, 0.18f}, {0.28f, 0.91f}, {0.14f, 0.98f}}, Dark(c));
}

void Window(const CPen& p, uint32_t c)
{
    p.InkedRect(0.05f, 0.05f, 0.9f, 0.9f, c);
    p.Rect(0.12f, 0.12f, 0.76f, 0.76f, 0xFF9ECBE6);
    p.Rect(0.47f, 0.12f, 0.06f, 0.76f, c);
    p.Rect(0.12f, 0.47f, 0.76f, 0.06f, c);
    p.Poly({{0.15f, 0.15f}, {0.3f, 0.15f}, {0.15f, 0.3f}}, 0x80FFFFFF);
}

// A window at night: the dark sky behind its panes with a few stars in it.
void NightWindow(const CPen& p, uint32_t c)
{
    Window(p, c);
    for (float u : {0.12f, 0.53f})
        for (float v : {0.12f, 0.53f})
            p.Rect(u, v, 0.35f, 0.35f, 0xFF1A2440);
    const SPointF stars[] = {{0.2f, 0.2f}, {0.68f, 0.26f}, {0.32f, 0.66f}, {0.76f, 0.72f}};
    for (const SPointF& star : stars)
        Star(p.Inner(star.x - 0.05f, star.y - 0.05f, 0.1f, 0.1f), 0xFFFFF0A0);
}

void Cabinet(const CPen& p, uint32_t c)
{
    p.InkedRect(0.05f, 0.05f, 0.9f, 0.92f, c);
    p.InkedRect(0.12f, 0.12f, 0.36f, 0.78f, Light(c));
    p.InkedRect(0.52f, 0.12f, 0.36f, 0.78f, Light(c));
    p.Oval(0.44f, 0.5f, 0.02f, 0.02f, kInk);
    p.Oval(0.56f, 0.5f, 0.02f, 0.02f, kInk);
}

void Table(const CPen& p, uint32_t c)
{
    p.InkedRect(0.02f, 0.2f, 0.96f, 0.12f, c);
    p.InkedRect(0.08f, 0.32f, 0.08f, 0.66f, Dark(c));
    p.InkedRect(0.84f, 0.32f, 0.08f, 0.66f, Dark(c));
}

void Shelf(const CPen& p, uint32_t c)
{
    p.InkedRect(0.02f, 0.02f, 0.96f, 0.96f, Dark(c));
    for (float v = 0.3f; v < 1.0f; v += 0.32f)
        p.InkedRect(0.02f, v, 0.96f, 0.05f, c);
}

void Fireplace(const CPen& p, uint32_t c)
{
    p.InkedRect(0.02f, 0.1f, 0.96f, 0.9f, c);
    p.InkedRect(0.0f, 0.05f, 1.0f, 0.08f, Dark(c));
    p.Rect(0.2f, 0.35f, 0.6f, 0.65f, 0xFF1A1210);
    p.Oval(0.5f, 0.85f, 0.22f, 0.14f, 0xFFFF7A20);
    p.Oval(0.5f, 0.82f, 0.12f, 0.1f, 0xFFFFD040);
}

void GrandClock(const CPen& p, uint32_t c)
{
    p.InkedRect(0.2f, 0.02f, 0.6f, 0.96f, c);
    p.InkedOval(0.5f, 0.2f, 0.24f, 0.13f, 0xFFF8F0DC);
    p.Line(0.5f, 0.2f, 0.5f, 0.11f, 0.04f, kInk);
    p.Line(0.5f, 0.2f, 0.62f, 0.22f, 0.03f, kInk);
    p.InkedRect(0.32f, 0.4f, 0.36f, 0.5f, Dark(c));
    p.Line(0.5f, 0.42f, 0.5f, 0.75f, 0.02f, 0xFFE0C040);
    p.Oval(0.5f, 0.78f, 0.06f, 0.035f, 0xFFE0C040);
}

void Workbench(const CPen& p, uint32_t c)
{
    p.InkedRect(0.0f, 0.3f, 1.0f, 0.14f, c);
    p.InkedRect(0.05f, 0.44f, 0.1f, 0.56f, Dark(c));
    p.InkedRect(0.85f, 0.44f, 0.1f, 0.56f, Dark(c));
    p.InkedRect(0.15f, 0.75f, 0.7f, 0.06f, Dark(c));
    p.InkedRect(0.6f, 0.15f, 0.2f, 0.15f, 0xFF7A7A80);
}

void Barrel(const CPen& p, uint32_t c)
{
    p.InkedOval(0.5f, 0.5f, 0.4f, 0.46f, c);
    p.Rect(0.12f, 0.25f, 0.76f, 0.05f, kInk);
    p.Rect(0.12f, 0.7f, 0.76f, 0.05f, kInk);
    p.InkedOval(0.5f, 0.08f, 0.3f, 0.06f, Dark(c));
}

void Crate(const CPen& p, uint32_t c)
{
    p.InkedRect(0.05f, 0.05f, 0.9f, 0.9f, c);
    p.Line(0.08f, 0.08f, 0.92f, 0.92f, 0.06f, Dark(c));
    p.Line(0.92f, 0.08f, 0.08f, 0.92f, 0.06f, Dark(c));
    p.Frame(0.05f, 0.05f, 0.9f, 0.9f, Dark(c));
}

void Painting(const CPen& p, uint32_t c)
{
    p.InkedRect(0.02f, 0.02f, 0.96f, 0.96f, 0xFFB08A3A);
    p.Rect(0.1f, 0.1f, 0.8f, 0.8f, 0xFF9ECBE6);
    p.Poly({{0.1f, 0.9f}, {0.4f, 0.45f}, {0.6f, 0.7f}, {0.75f, 0.5f}, {0.9f, 0.9f}}, c);
    p.Oval(0.72f, 0.28f, 0.07f, 0.07f, 0xFFFFE080);
}

// A framed picture cut into parts of equal size, the cuts showing as dark lines across it.
void CutPicture(const CPen& p, uint32_t c, int columns, int rows)
{
    Painting(p, c);
    for (int column = 1; column < columns; ++column)
        p.Rect(0.1f + 0.8f * float(column) / float(columns) - 0.006f, 0.1f, 0.012f, 0.8f, kInk);
    for (int row = 1; row < rows; ++row)
        p.Rect(0.1f, 0.1f + 0.8f * float(row) / float(rows) - 0.006f, 0.8f, 0.012f, kInk);
}

void NinePartPicture(const CPen& p, uint32_t c)
{
    CutPicture(p, c, 3, 3);
}

void TiledPicture(const CPen& p, uint32_t c)
{
    CutPicture(p, c, 6, 5);
}

// The near bank of a lake: grass down to the foot of the box, a strip of sand along the water's edge at
// its top.
void Shore(const CPen& p, uint32_t c)
{
    p.Poly({{0.0f, 0.06f},
            {0.2f, 0.02f},
            {0.45f, 0.05f},
            {0.7f, 0.0f},
            {1.0f, 0.04f},
            {1.0f, 1.0f},
            {0.0f, 1.0f}},
           0xFFD8C890);
    p.Poly({{0.0f, 0.1f},
            {0.2f, 0.06f},
            {0.45f, 0.09f},
            {0.7f, 0.04f},
            {1.0f, 0.08f},
            {1.0f, 1.0f},
            {0.0f, 1.0f}},
           c);
}

void Rug(const CPen& p, uint32_t c)
{
    p.Oval(0.5f, 0.5f, 0.5f, 0.5f, kInk);
    p.Oval(0.5f, 0.5f, 0.48f, 0.46f, c);
    p.Oval(0.5f, 0.5f, 0.34f, 0.3f, Light(c));
    p.Oval(0.5f, 0.5f, 0.2f, 0.16f, c);
}

void Fence(const CPen& p, uint32_t c)
{
    p.Rect(0.0f, 0.35f, 1.0f, 0.08f, Dark(c));
    p.Rect(0.0f, 0.7f, 1.0f, 0.08f, Dark(c));
    // Pickets keep their shape however long the fence: their width follows the height.
    const float width = std::min(0.08f, 0.3f * p.Aspect());
    for (float u = width / 4; u < 1.0f; u += width * 1.5f)
        p.Poly({{u, 0.15f}, {u + width / 2, 0.02f}, {u + width, 0.15f}, {u + width, 1.0f}, {u, 1.0f}}, c);
}

// Window bars: two rails and pointed bars spread evenly from edge to edge, the last one whole.
void Grille(const CPen& p, uint32_t c)
{
    p.Rect(0.0f, 0.35f, 1.0f, 0.08f, Dark(c));
    p.Rect(0.0f, 0.7f, 1.0f, 0.08f, Dark(c));
    const float width = std::min(0.08f, 0.3f * p.Aspect());
    const int gaps = std::max(1, int(std::lround((1.0f - width) / (width * 1.5f))));
    const float step = (1.0f - width) / float(gaps);
    for (int bar = 0; bar <= gaps; ++bar)
    {
        const float u = step * float(bar);
        p.Poly({{u, 0.15f}, {u + width / 2, 0.02f}, {u + width, 0.15f}, {u + width, 1.0f}, {u, 1.0f}}, c);
    }
}

void Cloud(const CPen& p, uint32_t c)
{
    p.Oval(0.3f, 0.6f, 0.25f, 0.3f, c);
    p.Oval(0.55f, 0.45f, 0.3f, 0.4f, c);
    p.Oval(0.78f, 0.62f, 0.2f, 0.26f, c);
}

void Sun(const CPen& p, uint32_t c)
{
    p.Oval(0.5f, 0.5f, 0.5f, 0.5f, CCanvas::Mix(c, 0x00FFFFFF, 0.7f));
    p.Oval(0.5f, 0.5f, 0.34f, 0.34f, c);
}

void Stairs(const CPen& p, uint32_t c)
{
    for (int i = 0; i < 6; ++i)
    {
        const float v = float(i) / 6;
        p.InkedRect(float(i) / 8, 1 - v - 1.0f / 6, 1 - float(i) / 8, 1.0f / 6, i % 2 ? c : Dark(c));
    }
}

void Lantern(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.InkedRect(0.3f, 0.25f, 0.4f, 0.55f, c);
    p.Rect(0.36f, 0.31f, 0.28f, 0.43f, 0xFFFFE090);
    p.Oval(0.5f, 0.52f, 0.08f, 0.12f, 0xFFFF9A20);
    p.Poly({{0.25f, 0.27f}, {0.5f, 0.1f}, {0.75f, 0.27f}}, kInk);
    p.InkedOval(0.5f, 0.07f, 0.06f, 0.04f, c);
    p.InkedRect(0.26f, 0.8f, 0.48f, 0.08f, c);
}

void Arrow(const CPen& p, uint32_t c)
{
    p.Poly({{0.05f, 0.02f},
            {0.05f, 0.8f},
            {0.25f, 0.62f},
            {0.42f, 0.98f},
            {0.56f, 0.9f},
            {0.4f, 0.56f},
            {0.66f, 0.56f}},
           kInk);
    p.Poly({{0.1f, 0.12f},
            {0.1f, 0.68f},
            {0.26f, 0.54f},
            {0.44f, 0.9f},
            {0.5f, 0.87f},
            {0.33f, 0.51f},
            {0.55f, 0.51f}},
           c);
}

// A page-turn button: a short thick shaft and a broad head whose tip is the middle of the box's right
// edge (left when `right` is false), the same above and below, so that Previous and Next point
// opposite ways and never read as the mouse pointer.
void PageArrowPointing(const CPen& p, uint32_t c, bool right)
{
    const auto u = [right](float x) { return right ? x : 1.0f - x; };
    p.Poly({{u(0.02f), 0.25f},
            {u(0.46f), 0.25f},
            {u(0.46f), 0.02f},
            {u(0.98f), 0.5f},
            {u(0.46f), 0.98f},
            {u(0.46f), 0.75f},
            {u(0.02f), 0.75f}},
           kInk);
    p.Poly({{u(0.07f), 0.34f},
            {u(0.53f), 0.34f},
            {u(0.53f), 0.17f},
            {u(0.89f), 0.5f},
            {u(0.53f), 0.83f},
            {u(0.53f), 0.66f},
            {u(0.07f), 0.66f}},
           c);
}

void PageLeft(const CPen& p, uint32_t c)
{
    PageArrowPointing(p, c, false);
}

void PageRight(const CPen& p, uint32_t c)
{
    PageArrowPointing(p, c, true);
}

// The way out: a bold arrow leaving an open doorway, its tip in the top-left corner where a cursor's
// point is.
void ExitArrow(const CPen& p, uint32_t c)
{
    p.InkedRect(0.52f, 0.4f, 0.42f, 0.56f, 0xFF8A5A2E);
    p.Rect(0.58f, 0.46f, 0.3f, 0.5f, 0xFF1A120C);
    p.Poly({{0.88f, 0.46f}, {0.96f, 0.36f}, {0.96f, 0.98f}, {0.88f, 0.96f}}, 0xFFB07A44);
    p.Line(0.2f, 0.2f, 0.72f, 0.72f, 0.22f, kInk);
    p.Poly({{0.0f, 0.0f}, {0.46f, 0.09f}, {0.09f, 0.46f}}, kInk);
    p.Line(0.22f, 0.22f, 0.7f, 0.7f, 0.13f, c);
    p.Poly({{0.05f, 0.05f}, {0.37f, 0.12f}, {0.12f, 0.37f}}, c);
}

void Hand(const CPen& p, uint32_t c)
{
    p.InkedRect(0.3f, 0.05f, 0.14f, 0.55f, c);
    for (float u = 0.44f; u < 0.8f; u += 0.13f)
        p.InkedRect(u, 0.3f, 0.12f, 0.3f, c);
    p.Round(0.28f, 0.5f, 0.56f, 0.45f, 0.15f, kInk);
    p.Round(0.31f, 0.52f, 0.5f, 0.4f, 0.12f, c);
    p.Rect(0.31f, 0.06f, 0.12f, 0.5f, c);
}

void Magnifier(const CPen& p, uint32_t c)
{
    p.Line(0.55f, 0.55f, 0.92f, 0.92f, 0.14f, kInk);
    p.Line(0.55f, 0.55f, 0.9f, 0.9f, 0.09f, 0xFF7A4A2A);
    p.InkedOval(0.4f, 0.4f, 0.32f, 0.32f, c);
    p.Oval(0.4f, 0.4f, 0.25f, 0.25f, 0xC0CDE8F0);
    p.Oval(0.32f, 0.3f, 0.07f, 0.05f, 0xA0FFFFFF);
}

void Compass(const CPen& p, uint32_t c)
{
    p.InkedOval(0.5f, 0.5f, 0.45f, 0.45f, c);
    p.Oval(0.5f, 0.5f, 0.37f, 0.37f, 0xFFF8F0DC);
    p.Poly({{0.5f, 0.15f}, {0.58f, 0.5f}, {0.42f, 0.5f}}, 0xFFC02020);
    p.Poly({{0.5f, 0.85f}, {0.58f, 0.5f}, {0.42f, 0.5f}}, kInk);
}

void Map(const CPen& p, uint32_t c)
{
    p.Poly({{0.05f, 0.2f},
            {0.35f, 0.1f},
            {0.65f, 0.2f},
            {0.95f, 0.1f},
            {0.95f, 0.8f},
            {0.65f, 0.9f},
            {0.35f, 0.8f},
            {0.05f, 0.9f}},
           kInk);
    p.Poly({{0.08f, 0.22f},
            {0.35f, 0.13f},
            {0.65f, 0.23f},
            {0.92f, 0.14f},
            {0.92f, 0.78f},
            {0.65f, 0.87f},
            {0.35f, 0.77f},
            {0.08f, 0.86f}},
           c);
    p.Line(0.2f, 0.7f, 0.5f, 0.45f, 0.03f, 0xFFB02020);
    p.Line(0.5f, 0.45f, 0.78f, 0.35f, 0.03f, 0xFFB02020);
}

void Cross(const CPen& p, uint32_t c)
{
    p.Line(0.15f, 0.15f, 0.85f, 0.85f, 0.26f, kInk);
    p.Line(0.85f, 0.15f, 0.15f, 0.85f, 0.26f, kInk);
    p.Line(0.18f, 0.18f, 0.82f, 0.82f, 0.16f, c);
    p.Line(0.82f, 0.18f, 0.18f, 0.82f, 0.16f, c);
}

// A leaf whose tip points left (or right when mirrored), with its midrib and stalk.
void LeafPointing(const CPen& p, uint32_t c, bool right)
{
    const auto u = [right](float x) { return right ? 1.0f - x : x; };
    p.Poly({{u(0.06f), 0.5f},
            {u(0.3f), 0.18f},
            {u(0.62f), 0.12f},
            {u(0.86f), 0.36f},
            {u(0.86f), 0.64f},
            {u(0.62f), 0.88f},
            {u(0.3f), 0.82f}},
           kInk);
    p.Poly({{u(0.1f), 0.5f},
            {u(0.32f), 0.22f},
            {u(0.61f), 0.16f},
            {u(0.82f), 0.38f},
            {u(0.82f), 0.62f},
            {u(0.61f), 0.84f},
            {u(0.32f), 0.78f}},
           c);
    p.Line(u(0.12f), 0.5f, u(0.97f), 0.5f, 0.05f, Dark(c));
    p.Line(u(0.45f), 0.5f, u(0.62f), 0.3f, 0.025f, Light(c));
    p.Line(u(0.45f), 0.5f, u(0.62f), 0.7f, 0.025f, Light(c));
}

void LeafLeft(const CPen& p, uint32_t c)
{
    LeafPointing(p, c, false);
}

void LeafRight(const CPen& p, uint32_t c)
{
    LeafPointing(p, c, true);
}

void Butterfly(const CPen& p, uint32_t c)
{
    p.InkedOval(0.3f, 0.33f, 0.22f, 0.2f, c);
    p.InkedOval(0.7f, 0.33f, 0.22f, 0.2f, c);
    p.InkedOval(0.33f, 0.68f, 0.16f, 0.16f, Dark(c));
    p.InkedOval(0.67f, 0.68f, 0.16f, 0.16f, Dark(c));
    p.Oval(0.3f, 0.3f, 0.08f, 0.07f, Light(c));
    p.Oval(0.7f, 0.3f, 0.08f, 0.07f, Light(c));
    p.InkedOval(0.5f, 0.52f, 0.05f, 0.3f, kInk);
    p.Line(0.48f, 0.24f, 0.4f, 0.06f, 0.02f, kInk);
    p.Line(0.52f, 0.24f, 0.6f, 0.06f, 0.02f, kInk);
}

// Card suits, each filling its box.
void SuitHeart(const CPen& p, uint32_t c)
{
    p.Oval(0.3f, 0.35f, 0.22f, 0.22f, c);
    p.Oval(0.7f, 0.35f, 0.22f, 0.22f, c);
    p.Poly({{0.09f, 0.42f}, {0.91f, 0.42f}, {0.5f, 0.92f}}, c);
}

void SuitDiamond(const CPen& p, uint32_t c)
{
    p.Poly({{0.5f, 0.05f}, {0.86f, 0.5f}, {0.5f, 0.95f}, {0.14f, 0.5f}}, c);
}

void SuitSpade(const CPen& p, uint32_t c)
{
    p.Oval(0.3f, 0.6f, 0.21f, 0.2f, c);
    p.Oval(0.7f, 0.6f, 0.21f, 0.2f, c);
    p.Poly({{0.5f, 0.05f}, {0.91f, 0.55f}, {0.09f, 0.55f}}, c);
    p.Poly({{0.5f, 0.6f}, {0.66f, 0.95f}, {0.34f, 0.95f}}, c);
}

void SuitClub(const CPen& p, uint32_t c)
{
    p.Oval(0.5f, 0.27f, 0.2f, 0.2f, c);
    p.Oval(0.27f, 0.58f, 0.2f, 0.2f, c);
    p.Oval(0.73f, 0.58f, 0.2f, 0.2f, c);
    p.Poly({{0.5f, 0.5f}, {0.66f, 0.95f}, {0.34f, 0.95f}}, c);
}

void Circle(const CPen& p, float width, uint32_t c)
{
    constexpr int kSegments = 48;
    for (int i = 0; i < kSegments; ++i)
    {
        const float a0 = 2.0f * kPi * float(i) / kSegments;
        const float a1 = 2.0f * kPi * float(i + 1) / kSegments;
        p.Line(0.5f + 0.45f * std::cos(a0), 0.5f + 0.45f * std::sin(a0), 0.5f + 0.45f * std::cos(a1),
               0.5f + 0.45f * std::sin(a1), width, c);
    }
}

// A circle drawn as its outline alone, so that what lies inside shows through: a place marker.
void Hoop(const CPen& p, uint32_t c)
{
    Circle(p, 0.07f, c);
}

// A hoop with an inked edge, which stays plain over a piece of its own colour.
void Rim(const CPen& p, uint32_t c)
{
    Circle(p, 0.1f, kInk);
    Circle(p, 0.05f, c);
}

// A flat rounded square with a dark edge: a cell, a board, a card.
void Tile(const CPen& p, uint32_t c)
{
    p.Round(0.0f, 0.0f, 1.0f, 1.0f, 0.08f, kInk);
    p.Round(0.03f, 0.03f, 0.94f, 0.94f, 0.06f, c);
}

void Triangle(const CPen& p, uint32_t c)
{
    p.Poly({{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}}, kInk);
    p.Poly({{0.12f, 0.06f}, {0.88f, 0.06f}, {0.5f, 0.86f}}, c);
}

void Tick(const CPen& p, uint32_t c)
{
    p.Line(0.15f, 0.55f, 0.42f, 0.82f, 0.2f, kInk);
    p.Line(0.42f, 0.82f, 0.88f, 0.18f, 0.2f, kInk);
    p.Line(0.18f, 0.56f, 0.42f, 0.79f, 0.12f, c);
    p.Line(0.42f, 0.79f, 0.85f, 0.2f, 0.12f, c);
}

// A dartboard filling its box: twenty wedges of alternating colours between the bulls and the
// double ring, as the darts close-up's scoring areas lay them out (radii in 235ths of the box's
// half width: bull 30, outer bull 55, triple ring 125..155, double ring 205..235).
void Dartboard(const CPen& p, uint32_t c)
{
    constexpr int kWedges = 20;
    constexpr int kSteps = 6;
    const auto r = [](float units) { return 0.5f * units / 235.0f; };
    const auto sector = [&p](float r0, float r1, float a0, float a1, uint32_t colour)
    {
        for (int i = 0; i < kSteps; ++i)
        {
            const float b0 = a0 + (a1 - a0) * float(i) / kSteps;
            const float b1 = a0 + (a1 - a0) * float(i + 1) / kSteps;
            p.Poly({{0.5f + r0 * std::cos(b0), 0.5f + r0 * std::sin(b0)},
                    {0.5f + r1 * std::cos(b0), 0.5f + r1 * std::sin(b0)},
                    {0.5f + r1 * std::cos(b1), 0.5f + r1 * std::sin(b1)},
                    {0.5f + r0 * std::cos(b1), 0.5f + r0 * std::sin(b1)}},
                   colour);
        }
    };
    p.Oval(0.5f, 0.5f, 0.5f, 0.5f, kInk);
    for (int wedge = 0; wedge < kWedges; ++wedge)
    {
        const float a0 = -kPi / 2 + (float(wedge) - 0.5f) * 2 * kPi / kWedges;
        const float a1 = a0 + 2 * kPi / kWedges;
        const bool even = wedge % 2 == 0;
        const uint32_t ring = even ? 0xFFC03030 : 0xFF30A050;
        sector(r(55), r(205), a0, a1, even ? 0xFF262020 : 0xFFF0E0B8);
        sector(r(125), r(155), a0, a1, ring);
        sector(r(205), r(235), a0, a1, ring);
        p.Line(0.5f + r(55) * std::cos(a0), 0.5f + r(55) * std::sin(a0), 0.5f + r(235) * std::cos(a0),
               0.5f + r(235) * std::sin(a0), 0.004f, c);
    }
    p.Oval(0.5f, 0.5f, r(55), r(55), 0xFF30A050);
    p.Oval(0.5f, 0.5f, r(30), r(30), 0xFFC03030);
}

// A dart seen stuck in a board: its tip at the top middle, the flights at the bottom.
void Dart(const CPen& p, uint32_t c)
{
    p.Poly({{0.5f, 0.0f}, {0.62f, 0.18f}, {0.38f, 0.18f}}, 0xFFC8C8C8);
    p.Rect(0.3f, 0.18f, 0.4f, 0.32f, c);
    p.Rect(0.44f, 0.5f, 0.12f, 0.22f, Dark(c));
    p.Poly({{0.5f, 0.62f}, {1.0f, 1.0f}, {0.5f, 0.9f}, {0.0f, 1.0f}}, Light(c));
}

// A chessboard seen from above: eight rows of eight squares, light and dark in turn, in a wooden
// frame of the given colour.
// A chessboard hung on the wall: no shadow falls under it.
void Chessboard(const CPen& p, uint32_t c)
{
    p.InkedRect(0.02f, 0.02f, 0.96f, 0.9f, c);
    constexpr int kSquares = 8;
    constexpr float kSide = 0.84f / kSquares;
    constexpr float kHigh = 0.78f / kSquares;
    for (int row = 0; row < kSquares; ++row)
        for (int column = 0; column < kSquares; ++column)
            p.Rect(0.08f + kSide * float(column), 0.08f + kHigh * float(row), kSide, kHigh,
                   (row + column) % 2 == 0 ? 0xFFF0E4C4 : 0xFF3A2616);
}

// A leather doctor's bag: its body wider at the foot, a brass frame and clasp along its mouth and a
// looped handle above it.
void Bag(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.Line(0.38f, 0.36f, 0.4f, 0.14f, 0.06f, Dark(c));
    p.Line(0.4f, 0.14f, 0.6f, 0.14f, 0.06f, Dark(c));
    p.Line(0.6f, 0.14f, 0.62f, 0.36f, 0.06f, Dark(c));
    p.Poly({{0.14f, 0.36f}, {0.86f, 0.36f}, {0.96f, 0.9f}, {0.04f, 0.9f}}, kInk);
    p.Poly({{0.16f, 0.39f}, {0.84f, 0.39f}, {0.93f, 0.87f}, {0.07f, 0.87f}}, c);
    p.Rect(0.14f, 0.36f, 0.72f, 0.05f, 0xFFB08A3A);
    p.InkedRect(0.46f, 0.4f, 0.08f, 0.1f, 0xFFE0C040);
    p.Line(0.12f, 0.8f, 0.88f, 0.8f, 0.015f, Light(c));
}

// A wall telephone: a wooden case of the given colour with two brass bells on top, a rotary dial of ten
// finger holes in the middle and its black handset hung on the side.
void WallPhone(const CPen& p, uint32_t c)
{
    // Round in the box's pixels whatever its shape: u is measured in widths, v in heights.
    const auto circle = [&p](float cu, float cv, float r, uint32_t colour, bool inked)
    {
        if (inked)
            p.InkedOval(cu, cv, r, r / p.Aspect(), colour);
        else
            p.Oval(cu, cv, r, r / p.Aspect(), colour);
    };
    p.InkedRect(0.2f, 0.2f, 0.6f, 0.72f, c);
    circle(0.36f, 0.13f, 0.13f, 0xFFD0A040, true);
    circle(0.64f, 0.13f, 0.13f, 0xFFD0A040, true);
    circle(0.5f, 0.5f, 0.27f, 0xFFF0E8D0, true);
    for (int hole = 0; hole < 10; ++hole)
    {
        const float angle = kPi * (0.7f + 1.6f * float(hole) / 9.0f);
        circle(0.5f + 0.19f * std::cos(angle), 0.5f + 0.19f * std::sin(angle) / p.Aspect(), 0.038f, kInk,
               false);
    }
    circle(0.5f, 0.5f, 0.08f, Dark(c), false);
    p.InkedRect(0.04f, 0.3f, 0.1f, 0.4f, 0xFF1A1A1A);
    p.Line(0.09f, 0.7f, 0.2f, 0.8f, 0.02f, 0xFF1A1A1A);
}

// An upright piano: its case of the given colour, a keyboard of white keys with the black keys in
// their twos and threes, and a music stand above it.
void Piano(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.InkedRect(0.04f, 0.04f, 0.92f, 0.9f, c);
    p.InkedRect(0.3f, 0.14f, 0.4f, 0.16f, Light(c));
    constexpr int kWhiteKeys = 14;
    constexpr float kKey = 0.84f / kWhiteKeys;
    p.InkedRect(0.08f, 0.44f, 0.84f, 0.2f, 0xFFF8F8F0);
    for (int key = 1; key < kWhiteKeys; ++key)
        p.Rect(0.08f + kKey * float(key) - 0.002f, 0.44f, 0.004f, 0.2f, 0xFF505050);
    // Black keys stand between white keys 1-2, 2-3, 4-5, 5-6 and 6-7 of each octave of seven.
    for (int key = 0; key < kWhiteKeys - 1; ++key)
    {
        const int inOctave = key % 7;
        if (inOctave == 2 || inOctave == 6)
            continue;
        p.Rect(0.08f + kKey * (float(key) + 0.68f), 0.44f, kKey * 0.64f, 0.12f, 0xFF101010);
    }
    p.InkedRect(0.08f, 0.7f, 0.08f, 0.22f, Dark(c));
    p.InkedRect(0.84f, 0.7f, 0.08f, 0.22f, Dark(c));
}

// The workshop rooms' furniture: each thing drawn as what its caption names, standing on the floor,
// hung on the wall or set on a wall shelf.
constexpr uint32_t kBrass = 0xFFD0A040;
constexpr uint32_t kWood = 0xFF7A5A3A;
constexpr uint32_t kLampGlass = 0xFF4A5048;
constexpr uint32_t kLampLit = 0xFFFFE070;
constexpr uint32_t kCrystal = 0xFF70D0F0;
constexpr uint32_t kLightShell = 0xFFF4E8D0;
constexpr uint32_t kDarkShell = 0xFF6A4A34;
constexpr uint32_t kKnobRed = 0xFFC83828;
constexpr uint32_t kBirdYellow = 0xFFF0D040;
constexpr uint32_t kDialFace = 0xFFF0E8D0;
constexpr uint32_t kLensGlass = 0xFF305878;
constexpr uint32_t kCopper = 0xFFC87040;
constexpr uint32_t kMazePath = 0xFFD8C8A0;
constexpr uint32_t kMazeWall = 0xFF1A1410;
constexpr uint32_t kCoatRed = 0xFFC03028;
constexpr uint32_t kTrouserBlue = 0xFF2A3A7A;
constexpr uint32_t kBoot = 0xFF141414;
constexpr uint32_t kButtonFace = 0xFF3A2A22;
constexpr uint32_t kGnomon = 0xFF3A3A40;
constexpr uint32_t kStarGold = 0xFFFFE070;
constexpr uint32_t kAwningRed = 0xFFC83030;
constexpr uint32_t kFoam = 0xFFF8F4EC;
constexpr uint32_t kIron = 0xFF3A3A40;
constexpr uint32_t kBookRed = 0xFFA83030;
constexpr uint32_t kLadder = 0xFFC8A060;
constexpr uint32_t kWheelBacking = 0xFF2A2A34;
constexpr uint32_t kKeypadKey = 0xFFE8E0C8;

// A board of the given wood on two brackets fixed to the wall, from `top` down `thickness`; the
// brackets reach the bottom of the box.
void WallBoard(const CPen& p, float top, float thickness, uint32_t wood = kWood)
{
    for (float u : {0.12f, 0.82f})
    {
        p.Poly({{u - 0.01f, top}, {u + 0.07f, top}, {u + 0.045f, 1.0f}, {u + 0.015f, 1.0f}}, kInk);
        p.Poly({{u, top}, {u + 0.06f, top}, {u + 0.038f, 0.98f}, {u + 0.022f, 0.98f}}, Dark(wood));
    }
    p.InkedRect(0.0f, top, 1.0f, thickness, wood);
    p.Rect(0.0f, top, 1.0f, thickness * 0.3f, Light(wood));
}

// A shelf on its own, its board along the top of the box: something set on it stands on the box's top.
void Ledge(const CPen& p, uint32_t c)
{
    WallBoard(p, 0.0f, 0.35f, c);
}

// A metal panel on the wall with rows of lamps in brass rings, a few of them lit.
void LampPanel(const CPen& p, uint32_t c)
{
    p.InkedRect(0.04f, 0.02f, 0.92f, 0.96f, Dark(c));
    p.Rect(0.09f, 0.05f, 0.82f, 0.9f, c);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
        {
            const float u = 0.25f + 0.25f * float(column);
            const float v = 0.17f + 0.22f * float(row);
            p.InkedDot(u, v, 0.085f, kBrass);
            p.Dot(u, v, 0.055f, (row * 3 + column) % 4 == 0 ? kLampLit : kLampGlass);
        }
    for (float u : {0.12f, 0.88f})
        for (float v : {0.07f, 0.93f})
            p.Dot(u, v, 0.015f, kInk);
}

// A crystal standing upright: a six-sided prism with a pointed top and a light facet.
void Crystal(const CPen& p)
{
    p.Poly({{0.15f, 0.3f}, {0.5f, 0.0f}, {0.85f, 0.3f}, {0.85f, 1.0f}, {0.15f, 1.0f}}, kInk);
    p.Poly({{0.22f, 0.32f}, {0.5f, 0.07f}, {0.78f, 0.32f}, {0.78f, 0.96f}, {0.22f, 0.96f}}, kCrystal);
    p.Rect(0.32f, 0.36f, 0.1f, 0.5f, Light(kCrystal));
}

// A shallow tray on a wall shelf, seen a little from above: crystals stand on its floor among the
// rings they belong on.
void CrystalTray(const CPen& p, uint32_t c)
{
    WallBoard(p, 0.86f, 0.07f);
    p.Poly({{0.04f, 0.87f}, {0.14f, 0.5f}, {0.86f, 0.5f}, {0.96f, 0.87f}}, kInk);
    p.Poly({{0.07f, 0.85f}, {0.16f, 0.53f}, {0.84f, 0.53f}, {0.93f, 0.85f}}, c);
    p.Poly({{0.14f, 0.8f}, {0.2f, 0.58f}, {0.8f, 0.58f}, {0.86f, 0.8f}}, Dark(c));
    for (float u : {0.33f, 0.67f})
    {
        p.Oval(u, 0.74f, 0.1f, 0.035f, kBrass);
        p.Oval(u, 0.74f, 0.07f, 0.022f, Dark(c));
    }
    Crystal(p.Inner(0.22f, 0.3f, 0.12f, 0.42f));
    Crystal(p.Inner(0.44f, 0.22f, 0.12f, 0.5f));
    Crystal(p.Inner(0.66f, 0.34f, 0.12f, 0.38f));
}

// A scallop shell seen from above: a ribbed fan on its hinge.
void Scallop(const CPen& p, uint32_t c)
{
    std::vector<SPointF> fan;
    for (int i = 0; i <= 8; ++i)
    {
        const float a = kPi * (1.1f + 0.8f * float(i) / 8);
        fan.push_back({0.5f + 0.46f * std::cos(a), 0.78f + 0.7f * std::sin(a)});
    }
    p.Poly({{0.5f, 0.92f}, fan[0], fan[1], fan[2], fan[3], fan[4], fan[5], fan[6], fan[7], fan[8]}, kInk);
    p.Inner(0.06f, 0.08f, 0.88f, 0.84f)
        .Poly({{0.5f, 0.92f}, fan[0], fan[1], fan[2], fan[3], fan[4], fan[5], fan[6], fan[7], fan[8]}, c);
    for (float u = 0.3f; u <= 0.71f; u += 0.1f)
        p.Line(0.5f, 0.8f, 0.5f + (u - 0.5f) * 0.8f, 0.35f, 0.03f, Dark(c));
    p.Rect(0.4f, 0.82f, 0.2f, 0.12f, Dark(c));
}

// A board hung on the wall with rows of light and dark shells laid on it.
void ShellBoard(const CPen& p, uint32_t c)
{
    p.Line(0.2f, 0.1f, 0.5f, 0.0f, 0.015f, kInk);
    p.Line(0.8f, 0.1f, 0.5f, 0.0f, 0.015f, kInk);
    p.Dot(0.5f, 0.01f, 0.02f, kBrass);
    p.InkedRect(0.03f, 0.08f, 0.94f, 0.9f, Dark(kWood));
    p.Rect(0.08f, 0.13f, 0.84f, 0.8f, c);
    constexpr bool kLight[3][4] = {
        {true, false, true, true}, {false, true, false, true}, {true, true, false, false}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            Scallop(p.Inner(0.1f + 0.2f * float(column), 0.16f + 0.26f * float(row), 0.2f, 0.24f),
                    kLight[row][column] ? kLightShell : kDarkShell);
}

// A framed board on the wall with coloured bands across it, each with a brass knob to slide it by.
void BandBoard(const CPen& p, uint32_t c)
{
    constexpr uint32_t kBands[] = {0xFFC04040, 0xFFE08030, 0xFFE0C040, 0xFF50A050, 0xFF4070C0, 0xFF8050A0};
    p.InkedRect(0.04f, 0.02f, 0.92f, 0.96f, c);
    p.Rect(0.12f, 0.07f, 0.76f, 0.86f, 0xFF2A1E18);
    for (int band = 0; band < 6; ++band)
    {
        const float v = 0.1f + 0.138f * float(band);
        const float u = 0.16f + 0.05f * float((band * 3) % 4);
        p.InkedRect(u, v, 0.56f, 0.09f, kBands[band]);
        p.InkedDot(u + 0.6f, v + 0.045f, 0.04f, kBrass);
    }
}

// A glass-topped case of butterflies on four legs.
void ButterflyCase(const CPen& p, uint32_t c)
{
    constexpr uint32_t kWings[] = {0xFFE08A30, 0xFFE0E060, 0xFFD05080};
    p.Shadow();
    for (float u : {0.08f, 0.86f})
        p.InkedRect(u, 0.5f, 0.06f, 0.45f, Dark(c));
    p.InkedRect(0.14f, 0.78f, 0.72f, 0.04f, Dark(c));
    p.InkedRect(0.03f, 0.06f, 0.94f, 0.5f, c);
    p.Rect(0.07f, 0.12f, 0.86f, 0.38f, 0xFF1E3450);
    for (int i = 0; i < 3; ++i)
        Butterfly(p.Inner(0.12f + 0.28f * float(i), 0.14f, 0.22f, 0.34f), kWings[i]);
    p.Poly({{0.07f, 0.12f}, {0.16f, 0.12f}, {0.07f, 0.3f}}, 0x40FFFFFF);
}

// An iron lock plate bolted to the wall, a brass fish on it and a keyhole under each of its fins.
void FishLock(const CPen& p, uint32_t c)
{
    p.InkedRect(0.06f, 0.04f, 0.88f, 0.92f, c);
    p.Rect(0.1f, 0.08f, 0.8f, 0.84f, Dark(c));
    for (float u : {0.14f, 0.86f})
        for (float v : {0.11f, 0.89f})
            p.InkedDot(u, v, 0.035f, Light(c));
    p.Poly({{0.64f, 0.36f}, {0.88f, 0.22f}, {0.84f, 0.36f}, {0.88f, 0.5f}}, kInk);
    p.Poly({{0.66f, 0.36f}, {0.86f, 0.25f}, {0.82f, 0.36f}, {0.86f, 0.47f}}, kBrass);
    p.InkedOval(0.42f, 0.36f, 0.28f, 0.13f, kBrass);
    p.Line(0.56f, 0.28f, 0.56f, 0.44f, 0.02f, Dark(kBrass));
    p.Dot(0.24f, 0.33f, 0.03f, kInk);
    for (float u : {0.3f, 0.5f, 0.7f})
    {
        p.Dot(u, 0.64f, 0.045f, 0xFF0E0C0A);
        p.Poly({{u - 0.025f, 0.65f}, {u + 0.025f, 0.65f}, {u + 0.04f, 0.76f}, {u - 0.04f, 0.76f}},
               0xFF0E0C0A);
    }
}

// A telegraph key on a wall shelf: a brass lever on its pivot with a black knob to tap, on a wooden
// base with the sounder beside it.
void TelegraphKey(const CPen& p, uint32_t c)
{
    WallBoard(p, 0.84f, 0.08f);
    p.InkedRect(0.08f, 0.68f, 0.84f, 0.16f, c);
    p.Rect(0.08f, 0.68f, 0.84f, 0.04f, Light(c));
    p.InkedRect(0.5f, 0.5f, 0.08f, 0.18f, kBrass);
    p.InkedRect(0.24f, 0.6f, 0.06f, 0.08f, kBrass);
    p.Line(0.54f, 0.52f, 0.18f, 0.44f, 0.07f, kInk);
    p.Line(0.54f, 0.52f, 0.18f, 0.44f, 0.045f, kBrass);
    p.InkedOval(0.16f, 0.4f, 0.09f, 0.08f, 0xFF1A1A1A);
    p.Oval(0.14f, 0.37f, 0.03f, 0.025f, 0xFF5A5A5A);
    p.InkedRect(0.68f, 0.36f, 0.2f, 0.32f, Dark(c));
    p.InkedRect(0.71f, 0.42f, 0.06f, 0.24f, kCopper);
    p.InkedRect(0.8f, 0.42f, 0.06f, 0.24f, kCopper);
    p.InkedRect(0.66f, 0.32f, 0.24f, 0.06f, kBrass);
}

// A safe's steel door set in the wall: its frame, hinges, a dial with its marks and a handle.
void WallSafe(const CPen& p, uint32_t c)
{
    p.InkedRect(0.04f, 0.04f, 0.92f, 0.92f, Dark(c));
    p.InkedRect(0.13f, 0.12f, 0.76f, 0.76f, c);
    p.Rect(0.13f, 0.12f, 0.76f, 0.04f, Light(c));
    for (float v : {0.2f, 0.7f})
        p.InkedRect(0.08f, v, 0.07f, 0.1f, 0xFF3A3A40);
    p.InkedDot(0.52f, 0.42f, 0.19f, Dark(c));
    p.Dot(0.52f, 0.42f, 0.16f, kDialFace);
    for (int i = 0; i < 12; ++i)
    {
        const float a = float(i) * kPi / 6;
        p.Line(0.52f + 0.12f * std::cos(a), 0.42f + 0.12f * std::sin(a) / p.Aspect(),
               0.52f + 0.155f * std::cos(a), 0.42f + 0.155f * std::sin(a) / p.Aspect(), 0.015f, kInk);
    }
    p.InkedDot(0.52f, 0.42f, 0.06f, Dark(c));
    p.Line(0.52f, 0.42f, 0.52f, 0.3f, 0.02f, kKnobRed);
    p.InkedRect(0.42f, 0.7f, 0.2f, 0.06f, 0xFF3A3A40);
    p.InkedDot(0.52f, 0.73f, 0.04f, 0xFF3A3A40);
}

// An iron strongbox on the floor: banded and riveted, with a lid, side handles and a keyhole plate.
void Strongbox(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.InkedRect(0.03f, 0.45f, 0.05f, 0.14f, Dark(c));
    p.InkedRect(0.92f, 0.45f, 0.05f, 0.14f, Dark(c));
    p.InkedRect(0.07f, 0.22f, 0.86f, 0.68f, c);
    p.InkedRect(0.05f, 0.16f, 0.9f, 0.16f, Dark(c));
    for (float u : {0.18f, 0.78f})
    {
        p.Rect(u, 0.32f, 0.06f, 0.58f, Dark(c));
        for (float v : {0.42f, 0.6f, 0.78f})
            p.InkedDot(u + 0.03f, v, 0.018f, 0xFFC8C8D0);
    }
    p.InkedRect(0.4f, 0.44f, 0.2f, 0.28f, kBrass);
    p.Dot(0.5f, 0.54f, 0.03f, kInk);
    p.Rect(0.49f, 0.55f, 0.02f, 0.1f, kInk);
}

// A wall of pipes: pipes come out of the wall through flanges, bend and go back into it, with red
// hand wheels on their valves and a gauge.
void PipeWall(const CPen& p, uint32_t c)
{
    const auto pipe = [&p, c](float u0, float v0, float u1, float v1)
    {
        p.Line(u0, v0, u1, v1, 0.13f, kInk);
        p.Line(u0, v0, u1, v1, 0.1f, c);
        const float across = v0 == v1 ? -0.02f : 0.0f;
        const float along = u0 == u1 ? -0.02f : 0.0f;
        p.Line(u0 + along, v0 + across, u1 + along, v1 + across, 0.025f, Light(c));
    };
    pipe(0.04f, 0.22f, 0.96f, 0.22f);
    pipe(0.22f, 0.22f, 0.22f, 0.94f);
    pipe(0.04f, 0.62f, 0.7f, 0.62f);
    pipe(0.7f, 0.62f, 0.7f, 0.94f);
    // Where the pipes meet the wall.
    for (const SPointF& end : {SPointF{0.04f, 0.22f}, SPointF{0.96f, 0.22f}, SPointF{0.04f, 0.62f}})
        p.InkedRect(end.x - 0.025f, end.y - 0.1f, 0.05f, 0.2f, Dark(c));
    for (float u : {0.22f, 0.7f})
        p.InkedRect(u - 0.09f, 0.92f, 0.18f, 0.06f, Dark(c));
    for (const SPointF& joint : {SPointF{0.22f, 0.22f}, SPointF{0.7f, 0.62f}, SPointF{0.22f, 0.62f}})
        p.InkedDot(joint.x, joint.y, 0.07f, Dark(c));
    for (const SPointF& valve : {SPointF{0.5f, 0.22f}, SPointF{0.7f, 0.8f}})
    {
        p.InkedDot(valve.x, valve.y, 0.11f, kKnobRed);
        p.Dot(valve.x, valve.y, 0.075f, Dark(c));
        p.Line(valve.x - 0.1f, valve.y, valve.x + 0.1f, valve.y, 0.025f, kKnobRed);
        p.Line(valve.x, valve.y - 0.1f / p.Aspect(), valve.x, valve.y + 0.1f / p.Aspect(), 0.025f, kKnobRed);
    }
    p.Line(0.84f, 0.22f, 0.84f, 0.36f, 0.03f, kInk);
    p.InkedDot(0.84f, 0.44f, 0.085f, kDialFace);
    p.Line(0.84f, 0.44f, 0.88f, 0.39f, 0.015f, kKnobRed);
}

// An electric junction box on the wall: its conduit up into the ceiling, copper rails inside and
// coloured wires from the terminals, and a warning sign on its door.
void JunctionBox(const CPen& p, uint32_t c)
{
    constexpr uint32_t kWires[] = {0xFFC03030, 0xFF3050C0, 0xFFE0C030};
    p.InkedRect(0.44f, 0.0f, 0.12f, 0.14f, Dark(c));
    p.InkedRect(0.06f, 0.12f, 0.88f, 0.84f, c);
    p.Rect(0.12f, 0.18f, 0.76f, 0.72f, 0xFF22222A);
    for (float v : {0.24f, 0.36f})
        p.InkedRect(0.16f, v, 0.68f, 0.05f, kCopper);
    for (int wire = 0; wire < 3; ++wire)
    {
        const float u = 0.22f + 0.17f * float(wire);
        p.Line(u, 0.48f, u + 0.05f, 0.84f, 0.04f, kWires[wire]);
        p.InkedDot(u, 0.48f, 0.035f, kBrass);
    }
    p.Poly({{0.76f, 0.58f}, {0.86f, 0.78f}, {0.66f, 0.78f}}, kInk);
    p.Poly({{0.76f, 0.61f}, {0.84f, 0.765f}, {0.68f, 0.765f}}, 0xFFF0D020);
    p.Line(0.77f, 0.65f, 0.75f, 0.74f, 0.012f, kInk);
}

// A square of the wall built of blocks in three rows of three, each with its lit and shaded edges,
// in a stone frame.
void BlockWall(const CPen& p, uint32_t c)
{
    p.InkedRect(0.03f, 0.03f, 0.94f, 0.94f, Dark(c));
    p.Rect(0.07f, 0.07f, 0.86f, 0.86f, Dark(Dark(c)));
    constexpr float kSide = 0.86f / 3;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            const float u = 0.08f + kSide * float(column);
            const float v = 0.08f + kSide * float(row);
            p.Rect(u, v, kSide - 0.02f, kSide - 0.02f, Dark(c));
            p.Rect(u, v, kSide - 0.035f, kSide - 0.035f, Light(c));
            p.Rect(u + 0.015f, v + 0.015f, kSide - 0.05f, kSide - 0.05f, c);
        }
}

// Binoculars on a stand on a wall shelf, their two big lenses looking into the room.
void Binoculars(const CPen& p, uint32_t c)
{
    WallBoard(p, 0.86f, 0.06f);
    p.InkedRect(0.36f, 0.8f, 0.28f, 0.06f, Dark(c));
    p.InkedRect(0.46f, 0.56f, 0.08f, 0.25f, Dark(c));
    p.InkedRect(0.4f, 0.2f, 0.2f, 0.24f, Dark(c));
    for (float u : {0.27f, 0.73f})
    {
        p.InkedDot(u, 0.36f, 0.22f, c);
        p.Dot(u, 0.36f, 0.15f, kLensGlass);
        p.Dot(u - 0.05f, 0.36f - 0.05f / p.Aspect(), 0.04f, 0xB0FFFFFF);
    }
    p.InkedRect(0.45f, 0.1f, 0.1f, 0.1f, kBrass);
}

// A bird on a perch, facing right: body, head, beak and wing.
void Bird(const CPen& p, uint32_t c)
{
    p.Line(0.15f, 0.55f, 0.0f, 0.8f, 0.12f, Dark(c));
    p.InkedOval(0.42f, 0.55f, 0.34f, 0.28f, c);
    p.InkedOval(0.72f, 0.3f, 0.2f, 0.2f, c);
    p.Poly({{0.88f, 0.26f}, {1.0f, 0.34f}, {0.88f, 0.38f}}, 0xFFE07020);
    p.Dot(0.76f, 0.26f, 0.04f, kInk);
    p.Oval(0.38f, 0.52f, 0.18f, 0.12f, Dark(c));
}

// A birdcage hanging from a bracket on the wall: a domed cage of thin bars with birds on its perches.
void Birdcage(const CPen& p, uint32_t c)
{
    p.InkedRect(0.02f, 0.0f, 0.06f, 0.12f, Dark(c));
    p.Line(0.05f, 0.03f, 0.5f, 0.03f, 0.04f, Dark(c));
    p.Line(0.5f, 0.03f, 0.5f, 0.13f, 0.02f, Dark(c));
    p.InkedDot(0.5f, 0.14f, 0.04f, c);
    // The dome's top edge: half an ellipse from one side of the cage to the other.
    const auto dome = [](float u)
    { return 0.36f - 0.2f * std::sqrt(std::max(0.0f, 1.0f - std::pow((u - 0.5f) / 0.38f, 2.0f))); };
    for (float u = 0.12f; u < 0.88f; u += 0.02f)
        p.Line(u, dome(u), u + 0.02f, dome(u + 0.02f), 0.03f, c);
    for (float u = 0.12f; u <= 0.89f; u += 0.0875f)
        p.Line(u, dome(u), u, 0.88f, 0.03f, c);
    p.Line(0.12f, 0.36f, 0.88f, 0.36f, 0.03f, c);
    p.Line(0.2f, 0.66f, 0.8f, 0.66f, 0.02f, Dark(c));
    p.Line(0.3f, 0.45f, 0.7f, 0.45f, 0.02f, Dark(c));
    Bird(p.Inner(0.22f, 0.54f, 0.2f, 0.12f), kBirdYellow);
    Bird(p.Inner(0.56f, 0.54f, 0.2f, 0.12f), kBirdYellow);
    Bird(p.Inner(0.4f, 0.33f, 0.2f, 0.12f), kBirdYellow);
    p.InkedRect(0.08f, 0.86f, 0.84f, 0.08f, Dark(c));
}

// A switch box on its post: levers in slots, each with a red knob, some up and some down.
void SwitchBox(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.InkedRect(0.3f, 0.92f, 0.4f, 0.05f, Dark(c));
    p.InkedRect(0.44f, 0.6f, 0.12f, 0.33f, Dark(c));
    p.InkedRect(0.08f, 0.04f, 0.84f, 0.58f, c);
    p.Rect(0.13f, 0.09f, 0.74f, 0.48f, Dark(c));
    constexpr bool kUp[] = {true, false, false, true};
    for (int lever = 0; lever < 4; ++lever)
    {
        const float u = 0.23f + 0.18f * float(lever);
        p.Rect(u - 0.02f, 0.16f, 0.04f, 0.34f, 0xFF141418);
        const float knob = kUp[lever] ? 0.2f : 0.46f;
        p.Line(u, 0.33f, u, knob, 0.035f, 0xFFB0B0B8);
        p.InkedDot(u, knob, 0.05f, kKnobRed);
    }
}

// A stone tablet set into the wall: rough edges, a crack and gold stars inlaid in its face.
void StoneSlab(const CPen& p, uint32_t c)
{
    p.Poly({{0.06f, 0.1f},
            {0.3f, 0.03f},
            {0.7f, 0.05f},
            {0.95f, 0.12f},
            {0.93f, 0.88f},
            {0.62f, 0.97f},
            {0.2f, 0.94f},
            {0.04f, 0.85f}},
           kInk);
    p.Poly({{0.09f, 0.13f},
            {0.3f, 0.07f},
            {0.7f, 0.09f},
            {0.91f, 0.15f},
            {0.89f, 0.85f},
            {0.62f, 0.93f},
            {0.21f, 0.9f},
            {0.08f, 0.82f}},
           c);
    p.Poly({{0.09f, 0.13f}, {0.3f, 0.07f}, {0.7f, 0.09f}, {0.91f, 0.15f}, {0.9f, 0.2f}, {0.1f, 0.19f}},
           Light(c));
    p.Line(0.72f, 0.1f, 0.64f, 0.3f, 0.015f, Dark(c));
    p.Line(0.64f, 0.3f, 0.7f, 0.42f, 0.015f, Dark(c));
    const SPointF stars[] = {{0.18f, 0.3f}, {0.44f, 0.5f}, {0.28f, 0.66f}, {0.66f, 0.62f}};
    for (const SPointF& star : stars)
    {
        p.Inner(star.x - 0.01f, star.y - 0.01f, 0.2f, 0.2f).Oval(0.5f, 0.52f, 0.5f, 0.5f, Dark(c));
        Star(p.Inner(star.x, star.y, 0.18f, 0.18f), 0xFFE0C060);
    }
}

// A table standing on the floor with a maze laid into its top, seen a little from above: light
// paths between dark walls, a few coloured marbles in them and the gold star at the way out. The
// legs are plain wood, whatever the top's colour.
void MazeTable(const CPen& p, uint32_t c)
{
    constexpr int kRows = 5;
    constexpr int kColumns = 7;
    constexpr char kMaze[kRows][kColumns + 1] = {"..#...*", ".##.#.#", "...#...", "#.#..#.", "....#.."};
    p.Shadow();
    for (float u : {0.16f, 0.8f})
        p.InkedRect(u, 0.5f, 0.04f, 0.36f, Dark(kWood));
    for (float u : {0.04f, 0.9f})
        p.InkedRect(u, 0.5f, 0.06f, 0.44f, kWood);
    p.Poly({{0.08f, 0.06f}, {0.92f, 0.06f}, {0.99f, 0.44f}, {0.01f, 0.44f}}, kInk);
    p.Poly({{0.1f, 0.08f}, {0.9f, 0.08f}, {0.96f, 0.42f}, {0.04f, 0.42f}}, c);
    p.InkedRect(0.01f, 0.44f, 0.98f, 0.07f, Dark(c));
    // The maze's cells follow the top's slant: a row nearer the player is wider.
    const auto corner = [](float column, float row)
    {
        const float v = 0.11f + 0.28f * row / kRows;
        const float inset = 0.13f - 0.06f * row / kRows;
        return SPointF{inset + (1.0f - 2 * inset) * column / kColumns, v};
    };
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
        {
            const char cell = kMaze[row][column];
            const SPointF a = corner(float(column) + 0.08f, float(row) + 0.1f);
            const SPointF b = corner(float(column) + 0.92f, float(row) + 0.1f);
            const SPointF d = corner(float(column) + 0.08f, float(row) + 0.9f);
            const SPointF e = corner(float(column) + 0.92f, float(row) + 0.9f);
            p.Poly({a, b, e, d}, cell == '#' ? kMazeWall : kMazePath);
            if (cell == '*')
                Star(p.Inner(a.x, a.y - 0.01f, b.x - a.x, d.y - a.y + 0.02f), kBrass);
        }
    constexpr uint32_t kMarbles[] = {0xFF3050C0, 0xFFC03030, 0xFF30A050};
    const SPointF marbles[] = {corner(0.5f, 0.5f), corner(3.5f, 2.5f), corner(5.5f, 4.5f)};
    for (int i = 0; i < 3; ++i)
        p.Dot(marbles[i].x, marbles[i].y, 0.022f, kMarbles[i]);
}

// A toy soldier standing to attention, its feet on the bottom of the box: a tall black hat, a red
// coat with white belts crossed on it, blue trousers and a rifle at its shoulder.
void ToySoldier(const CPen& p)
{
    p.Line(0.86f, 0.98f, 0.86f, 0.24f, 0.07f, kInk);
    p.Line(0.86f, 0.98f, 0.86f, 0.26f, 0.04f, kWood);
    p.InkedRect(0.26f, 0.6f, 0.2f, 0.36f, kTrouserBlue);
    p.InkedRect(0.54f, 0.6f, 0.2f, 0.36f, kTrouserBlue);
    p.InkedRect(0.22f, 0.94f, 0.26f, 0.05f, kBoot);
    p.InkedRect(0.52f, 0.94f, 0.26f, 0.05f, kBoot);
    p.InkedRect(0.2f, 0.3f, 0.6f, 0.32f, kCoatRed);
    p.Line(0.22f, 0.32f, 0.78f, 0.6f, 0.05f, 0xFFF4F0E8);
    p.Line(0.78f, 0.32f, 0.22f, 0.6f, 0.05f, 0xFFF4F0E8);
    p.InkedRect(0.76f, 0.32f, 0.12f, 0.24f, kCoatRed);
    p.InkedRect(0.32f, 0.2f, 0.36f, 0.11f, 0xFFF0C8A0);
    p.InkedRect(0.28f, 0.0f, 0.44f, 0.21f, kBoot);
}

// A row of toy soldiers on a wall shelf.
void ToySoldiers(const CPen& p, uint32_t)
{
    WallBoard(p, 0.86f, 0.06f);
    for (int soldier = 0; soldier < 4; ++soldier)
        ToySoldier(p.Inner(0.08f + 0.22f * float(soldier), 0.1f, 0.18f, 0.76f));
}

// A balance on a wall shelf: a post on its foot, the beam across its top and a brass pan hung by
// chains from each end of it, a weight in each pan.
void Scales(const CPen& p, uint32_t c)
{
    WallBoard(p, 0.86f, 0.06f);
    p.InkedRect(0.36f, 0.78f, 0.28f, 0.08f, Dark(c));
    p.InkedRect(0.47f, 0.16f, 0.06f, 0.63f, c);
    p.Line(0.1f, 0.18f, 0.9f, 0.18f, 0.06f, kInk);
    p.Line(0.1f, 0.18f, 0.9f, 0.18f, 0.035f, c);
    p.InkedDot(0.5f, 0.15f, 0.04f, kBrass);
    for (float u : {0.14f, 0.86f})
    {
        p.Line(u, 0.19f, u - 0.1f, 0.56f, 0.012f, kInk);
        p.Line(u, 0.19f, u + 0.1f, 0.56f, 0.012f, kInk);
        p.InkedRect(u - 0.05f, 0.47f, 0.1f, 0.09f, 0xFF4A4A50);
        p.Poly({{u - 0.13f, 0.56f}, {u + 0.13f, 0.56f}, {u + 0.08f, 0.66f}, {u - 0.08f, 0.66f}}, kInk);
        p.Poly({{u - 0.11f, 0.57f}, {u + 0.11f, 0.57f}, {u + 0.07f, 0.64f}, {u - 0.07f, 0.64f}}, kBrass);
    }
}

// A metal panel on the wall with three rows of five square push buttons, each with its number plate.
void ButtonPanel(const CPen& p, uint32_t c)
{
    p.InkedRect(0.04f, 0.04f, 0.92f, 0.92f, Dark(c));
    p.Rect(0.09f, 0.09f, 0.82f, 0.82f, c);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 5; ++column)
        {
            const float u = 0.14f + 0.155f * float(column);
            const float v = 0.16f + 0.26f * float(row);
            p.InkedRect(u, v, 0.1f, 0.16f, kButtonFace);
            p.Rect(u, v, 0.1f, 0.03f, Light(kButtonFace));
            p.Rect(u + 0.035f, v + 0.06f, 0.03f, 0.07f, kDialFace);
        }
}

// A pipe along the wall between two flanges with five valves on it, each a red hand wheel on its
// stem.
void Valves(const CPen& p, uint32_t c)
{
    p.Line(0.0f, 0.7f, 1.0f, 0.7f, 0.16f, kInk);
    p.Line(0.0f, 0.7f, 1.0f, 0.7f, 0.12f, c);
    p.Line(0.0f, 0.66f, 1.0f, 0.66f, 0.025f, Light(c));
    for (float u : {0.0f, 0.96f})
        p.InkedRect(u, 0.56f, 0.04f, 0.28f, Dark(c));
    for (int valve = 0; valve < 5; ++valve)
    {
        const float u = 0.14f + 0.18f * float(valve);
        p.InkedRect(u - 0.025f, 0.4f, 0.05f, 0.24f, Dark(c));
        p.InkedDot(u, 0.38f, 0.075f, kKnobRed);
        p.Dot(u, 0.38f, 0.05f, Dark(c));
        p.Line(u - 0.07f, 0.38f, u + 0.07f, 0.38f, 0.02f, kKnobRed);
        p.Line(u, 0.38f - 0.07f / p.Aspect(), u, 0.38f + 0.07f / p.Aspect(), 0.02f, kKnobRed);
        p.InkedDot(u, 0.38f, 0.02f, kBrass);
    }
}

// A sundial fixed to the wall: a round stone plate with its hour lines fanning down from where the
// gnomon stands out of it, and the gnomon's shadow across them.
void SunDial(const CPen& p, uint32_t c)
{
    p.InkedDot(0.5f, 0.5f, 0.44f, c);
    p.Dot(0.5f, 0.5f, 0.38f, Light(c));
    const float top = 0.5f - 0.22f / p.Aspect();
    for (int hour = 0; hour <= 8; ++hour)
    {
        const float a = kPi * (0.06f + 0.88f * float(hour) / 8);
        const float u = 0.5f + 0.34f * std::cos(a);
        const float v = 0.5f + 0.34f * std::sin(a) / p.Aspect();
        p.Line(0.5f, top, u, v, 0.012f, Dark(c));
        p.Dot(u, v, 0.022f, kInk);
    }
    p.Line(0.5f, top, 0.7f, 0.5f + 0.28f / p.Aspect(), 0.03f, 0x70000000);
    p.Poly({{0.47f, top}, {0.53f, top}, {0.5f, 0.5f + 0.3f / p.Aspect()}}, kInk);
    p.Poly({{0.485f, top + 0.01f}, {0.515f, top + 0.01f}, {0.5f, 0.5f + 0.26f / p.Aspect()}}, kGnomon);
}

// A chart of the sky pinned to the wall: gold stars on the night blue, joined in their figures by
// thin lines, in a paper border.
void StarChart(const CPen& p, uint32_t c)
{
    p.InkedRect(0.04f, 0.04f, 0.92f, 0.92f, 0xFFE8D8A8);
    p.Rect(0.1f, 0.1f, 0.8f, 0.8f, c);
    const SPointF stars[] = {{0.2f, 0.22f}, {0.38f, 0.34f}, {0.3f, 0.6f}, {0.56f, 0.24f},
                             {0.7f, 0.46f}, {0.58f, 0.7f},  {0.8f, 0.76f}};
    for (const auto& [from, to] : {std::pair{0, 1}, {1, 2}, {1, 3}, {3, 4}, {4, 5}, {4, 6}})
        p.Line(stars[from].x, stars[from].y, stars[to].x, stars[to].y, 0.01f, 0xA0E8E0C0);
    for (const SPointF& star : stars)
        Star(p.Inner(star.x - 0.06f, star.y - 0.06f, 0.12f, 0.12f), kStarGold);
    for (float u : {0.07f, 0.93f})
        for (float v : {0.07f, 0.93f})
            p.InkedDot(u, v, 0.025f, kKnobRed);
}

// An iron lock box on a wall shelf: a handle on its lid and three coloured dials on its front, each
// with its pointer.
void LockBox(const CPen& p, uint32_t c)
{
    constexpr uint32_t kDials[] = {0xFFC04040, 0xFF4060C0, 0xFF40A050};
    WallBoard(p, 0.86f, 0.06f);
    p.InkedRect(0.38f, 0.18f, 0.24f, 0.06f, Dark(c));
    p.InkedRect(0.12f, 0.26f, 0.76f, 0.6f, c);
    p.InkedRect(0.1f, 0.24f, 0.8f, 0.1f, Dark(c));
    for (int dial = 0; dial < 3; ++dial)
    {
        const float u = 0.28f + 0.22f * float(dial);
        p.InkedDot(u, 0.6f, 0.08f, kDials[dial]);
        p.Dot(u, 0.6f, 0.045f, kDialFace);
        p.Line(u, 0.6f, u, 0.6f - 0.06f / p.Aspect(), 0.015f, kInk);
    }
}

// A fairground shooting booth: a striped awning over its counter, and round targets on the back
// wall for the player to aim at.
void ShootingGallery(const CPen& p, uint32_t c)
{
    p.InkedRect(0.04f, 0.16f, 0.92f, 0.82f, c);
    p.Rect(0.12f, 0.26f, 0.76f, 0.44f, 0xFF2A2430);
    for (int stripe = 0; stripe < 6; ++stripe)
    {
        const float u = 0.02f + 0.16f * float(stripe);
        const uint32_t colour = stripe % 2 == 0 ? kAwningRed : 0xFFF4F0E8;
        p.Poly({{u, 0.04f}, {u + 0.16f, 0.04f}, {u + 0.16f, 0.2f}, {u + 0.08f, 0.26f}, {u, 0.2f}}, colour);
    }
    p.Line(0.02f, 0.04f, 0.98f, 0.04f, 0.02f, kInk);
    for (int target = 0; target < 3; ++target)
    {
        const float u = 0.26f + 0.24f * float(target);
        const float v = target == 1 ? 0.4f : 0.52f;
        p.InkedDot(u, v, 0.09f, 0xFFF4F0E8);
        p.Dot(u, v, 0.06f, kAwningRed);
        p.Dot(u, v, 0.03f, 0xFFF4F0E8);
        p.Dot(u, v, 0.012f, kAwningRed);
    }
    p.InkedRect(0.02f, 0.7f, 0.96f, 0.08f, Light(c));
    p.Line(0.3f, 0.74f, 0.56f, 0.68f, 0.025f, kInk);
}

// A board on the wall laid with rows of coloured squares.
void ColourBoard(const CPen& p, uint32_t c)
{
    constexpr uint32_t kSquares[] = {0xFF7090D0, 0xFFD07070, 0xFF70B070, 0xFFD8C860, 0xFFA070C0, 0xFF60C0C0};
    p.InkedRect(0.03f, 0.03f, 0.94f, 0.94f, c);
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 6; ++column)
            p.InkedRect(0.1f + 0.135f * float(column), 0.09f + 0.14f * float(row), 0.11f, 0.115f,
                        kSquares[(row + column / 2) % 6]);
}

// A framed tray on the wall with rows of flat grey stones laid in it, each with its lit edge.
void StonePattern(const CPen& p, uint32_t c)
{
    p.InkedRect(0.06f, 0.03f, 0.88f, 0.94f, 0xFF3A2A20);
    p.Rect(0.11f, 0.08f, 0.78f, 0.84f, Dark(c));
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            const float u = 0.14f + 0.185f * float(column) + 0.02f * float(row % 2);
            const float v = 0.11f + 0.2f * float(row);
            p.Round(u, v, 0.15f, 0.17f, 0.04f, kInk);
            p.Round(u + 0.01f, v + 0.01f, 0.13f, 0.15f, 0.035f, c);
            p.Rect(u + 0.02f, v + 0.015f, 0.11f, 0.025f, Light(c));
        }
}

// An inn's sign hung from an iron bracket on the wall by two chains: a board with a foaming tankard
// painted on it.
void TavernSign(const CPen& p, uint32_t c)
{
    p.InkedRect(0.02f, 0.02f, 0.05f, 0.2f, kInk);
    p.Line(0.04f, 0.08f, 0.96f, 0.08f, 0.04f, kInk);
    p.Line(0.06f, 0.2f, 0.3f, 0.08f, 0.025f, kInk);
    for (float u : {0.22f, 0.78f})
        p.Line(u, 0.08f, u, 0.26f, 0.015f, 0xFF5A5A60);
    p.InkedRect(0.1f, 0.26f, 0.8f, 0.68f, c);
    p.Rect(0.15f, 0.32f, 0.7f, 0.56f, Light(c));
    p.InkedRect(0.38f, 0.46f, 0.22f, 0.34f, kBrass);
    p.InkedRect(0.6f, 0.52f, 0.08f, 0.06f, kBrass);
    p.InkedRect(0.6f, 0.52f, 0.08f, 0.2f, kBrass);
    p.Rect(0.62f, 0.58f, 0.04f, 0.08f, Light(c));
    p.InkedOval(0.49f, 0.45f, 0.14f, 0.06f, kFoam);
    p.Oval(0.43f, 0.42f, 0.06f, 0.04f, kFoam);
    p.Oval(0.55f, 0.41f, 0.06f, 0.05f, kFoam);
}

// A wooden trapdoor let into the floor, seen from above: its planks, the iron hinges along its far
// edge and the ring to lift it by.
void Hatch(const CPen& p, uint32_t c)
{
    p.InkedRect(0.02f, 0.04f, 0.96f, 0.92f, c);
    for (float u : {0.26f, 0.5f, 0.74f})
        p.Line(u, 0.06f, u, 0.94f, 0.03f, Dark(c));
    for (float u : {0.14f, 0.72f})
        p.InkedRect(u, 0.1f, 0.14f, 0.1f, kIron);
    p.InkedOval(0.5f, 0.74f, 0.1f, 0.12f, kIron);
    p.Oval(0.5f, 0.74f, 0.065f, 0.07f, c);
}

// A picture in a gilt frame of the cellar's wheel: the dark disc with its light ring and bar.
void WheelPicture(const CPen& p, uint32_t c)
{
    p.InkedRect(0.02f, 0.02f, 0.96f, 0.96f, 0xFFB08A3A);
    p.Rect(0.1f, 0.1f, 0.8f, 0.8f, kWheelBacking);
    Coin(p.Inner(0.14f, 0.12f, 0.72f, 0.76f), c);
}

// Three tall bookcases side by side with a library ladder hooked to the rail along their tops, its
// feet on wheels on the floor.
void LadderWall(const CPen& p, uint32_t c)
{
    constexpr uint32_t kBooks[] = {kBookRed, 0xFF3A6A3A, 0xFF3A4A8A, 0xFFC8A050};
    for (int bookcase = 0; bookcase < 3; ++bookcase)
    {
        const float u = 0.02f + 0.32f * float(bookcase);
        p.InkedRect(u, 0.1f, 0.3f, 0.88f, Dark(c));
        for (int shelf = 0; shelf < 3; ++shelf)
        {
            const float v = 0.14f + 0.28f * float(shelf);
            for (int book = 0; book < 5; ++book)
                p.Rect(u + 0.03f + 0.048f * float(book), v + 0.04f * float(book % 2), 0.04f,
                       0.2f - 0.04f * float(book % 2), kBooks[(bookcase + shelf + book) % 4]);
            p.Rect(u, v + 0.2f, 0.3f, 0.04f, c);
        }
    }
    p.InkedRect(0.0f, 0.06f, 1.0f, 0.04f, kIron);
    for (float side : {0.0f, 0.12f})
    {
        p.Line(0.5f + side, 0.08f, 0.62f + side, 0.94f, 0.04f, kInk);
        p.Line(0.5f + side, 0.08f, 0.62f + side, 0.94f, 0.025f, kLadder);
    }
    for (float t = 0.12f; t < 0.9f; t += 0.12f)
        p.Line(0.5f + 0.12f * t, 0.08f + 0.86f * t, 0.62f + 0.12f * t, 0.08f + 0.86f * t, 0.02f, kLadder);
    for (float u : {0.62f, 0.74f})
        p.InkedDot(u, 0.95f, 0.025f, kIron);
}

// A board on the wall with gears of three sizes on their axles and a lever beside them: nothing of
// it stands on the floor, so nothing casts a shadow there.
void GearWall(const CPen& p, uint32_t c)
{
    p.InkedRect(0.02f, 0.04f, 0.96f, 0.92f, Dark(kWood));
    p.Rect(0.06f, 0.08f, 0.88f, 0.84f, kWood);
    WheelGear(p.Inner(0.06f, 0.22f, 0.36f, 0.42f), c);
    WheelGear(p.Inner(0.42f, 0.12f, 0.26f, 0.3f), c);
    WheelGear(p.Inner(0.44f, 0.54f, 0.2f, 0.24f), c);
    p.InkedRect(0.8f, 0.2f, 0.06f, 0.66f, kIron);
    p.Line(0.83f, 0.5f, 0.74f, 0.24f, 0.04f, kInk);
    p.Line(0.83f, 0.5f, 0.74f, 0.24f, 0.025f, 0xFFB0B0B8);
    p.InkedDot(0.74f, 0.22f, 0.045f, kKnobRed);
}

// A raised bed of earth in its wooden frame, with flowers growing in a row out of it.
void FlowerBed(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.InkedRect(0.02f, 0.66f, 0.96f, 0.26f, kWood);
    p.Rect(0.05f, 0.66f, 0.9f, 0.07f, 0xFF4A3220);
    for (float v : {0.78f, 0.85f})
        p.Line(0.04f, v, 0.96f, v, 0.008f, Dark(kWood));
    // Each flower in a square of its own, so that its petals stay round; its stem reaches the earth.
    const float side = 0.26f;
    for (int flower = 0; flower < 4; ++flower)
    {
        const float u = 0.02f + 0.23f * float(flower);
        const float top = flower % 2 == 0 ? 0.06f : 0.2f;
        p.Line(u + side / 2, top + 0.5f * side / p.Aspect(), u + side / 2, 0.68f, 0.025f, 0xFF2F7A2A);
        Flower(p.Inner(u, top, side, side / p.Aspect()), c);
    }
}

// A door with a keypad of twelve keys set into it beside the handle, for the code that opens it.
void KeypadDoor(const CPen& p, uint32_t c)
{
    Door(p, c);
    p.InkedRect(0.5f, 0.4f, 0.24f, 0.2f, kIron);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            p.Rect(0.53f + 0.065f * float(column), 0.415f + 0.045f * float(row), 0.05f, 0.035f, kKeypadKey);
}

// A letter torn in four and pinned to the wall as its scraps were found: a gap between the scraps,
// lines of writing across each and a red pin through each.
void TornLetter(const CPen& p, uint32_t c)
{
    const auto scrap = [&p, c](float u, float v, float w, float h, float tear)
    {
        p.Poly({{u - 0.01f, v - 0.01f},
                {u + w + 0.01f, v - 0.01f},
                {u + w + 0.01f - tear, v + h + 0.01f},
                {u - 0.01f + tear, v + h + 0.01f}},
               kInk);
        p.Poly({{u, v}, {u + w, v}, {u + w - tear, v + h}, {u + tear, v + h}}, c);
        for (float line = v + 0.1f; line < v + h - 0.05f; line += 0.08f)
            p.Line(u + 0.05f, line, u + w - 0.07f, line, 0.01f, 0xFF5A4A3A);
        p.InkedDot(u + w / 2, v + 0.04f, 0.025f, kKnobRed);
    };
    scrap(0.06f, 0.08f, 0.4f, 0.38f, 0.03f);
    scrap(0.52f, 0.1f, 0.42f, 0.36f, -0.02f);
    scrap(0.08f, 0.54f, 0.38f, 0.38f, -0.03f);
    scrap(0.54f, 0.52f, 0.4f, 0.4f, 0.02f);
}

// A toolbox standing open, seen from the front: its lid raised behind, the dark inside parted by two
// wooden dividers, and its front with a brass latch either side.
void OpenToolbox(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.InkedRect(0.06f, 0.0f, 0.88f, 0.24f, Dark(c));
    p.Rect(0.08f, 0.03f, 0.84f, 0.03f, Light(c));
    p.InkedRect(0.04f, 0.22f, 0.92f, 0.44f, 0xFF1E1A14);
    for (float u : {0.25f, 0.73f})
        p.InkedRect(u, 0.28f, 0.02f, 0.38f, kWood);
    p.InkedRect(0.03f, 0.62f, 0.94f, 0.3f, c);
    p.Rect(0.03f, 0.62f, 0.94f, 0.03f, Light(c));
    for (float u : {0.14f, 0.8f})
        p.InkedRect(u, 0.66f, 0.06f, 0.1f, kBrass);
}

// A stone tower: courses of blocks under a crenellated top and a window high in its wall. Its door is a
// thing of its own, set at the tower's foot.
void Tower(const CPen& p, uint32_t c)
{
    for (int merlon = 0; merlon < 4; ++merlon)
        p.InkedRect(0.1f + 0.22f * float(merlon), 0.02f, 0.14f, 0.1f, c);
    p.InkedRect(0.1f, 0.1f, 0.8f, 0.9f, c);
    constexpr int kCourses = 12;
    constexpr float kCourse = 0.9f / kCourses;
    constexpr float kBlock = 0.16f;
    for (int course = 0; course < kCourses; ++course)
    {
        const float v = 0.1f + kCourse * float(course);
        p.Rect(0.1f, v, 0.8f, 0.006f, Dark(c));
        for (float u = 0.1f + (course % 2 == 0 ? kBlock : kBlock / 2); u < 0.89f; u += kBlock)
            p.Rect(u, v, 0.01f, kCourse, Dark(c));
    }
    p.InkedRect(0.4f, 0.22f, 0.2f, 0.12f, 0xFF1A1E2A);
    p.InkedOval(0.5f, 0.22f, 0.1f, 0.05f, 0xFF1A1E2A);
    p.Rect(0.405f, 0.22f, 0.19f, 0.12f, 0xFF1A1E2A);
    p.Rect(0.49f, 0.18f, 0.02f, 0.16f, Dark(c));
    p.InkedRect(0.37f, 0.34f, 0.26f, 0.02f, Light(c));
}

// A crate nailed together from planks: a post at each corner, the planks across with dark gaps
// between them, a nail at each end of every plank.
void PlankCrate(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.InkedRect(0.06f, 0.1f, 0.88f, 0.82f, 0xFF2A1E16);
    constexpr int kPlanks = 5;
    for (int plank = 0; plank < kPlanks; ++plank)
    {
        const float v = 0.13f + 0.16f * float(plank);
        p.Rect(0.08f, v, 0.84f, 0.13f, c);
        p.Rect(0.08f, v, 0.84f, 0.02f, Light(c));
        for (float u : {0.18f, 0.82f})
            p.Dot(u, v + 0.065f, 0.012f, kInk);
    }
    for (float u : {0.06f, 0.84f})
        p.InkedRect(u, 0.1f, 0.1f, 0.82f, Dark(c));
}

// A fairground booth seen from its counter, filling a close-up: a striped awning along the top, a
// post at either side, the dark back wall where the figures pop up, and the counter along the foot.
void GalleryBooth(const CPen& p, uint32_t c)
{
    p.InkedRect(0.0f, 0.08f, 1.0f, 0.84f, 0xFF2A2430);
    for (float u : {0.0f, 0.97f})
        p.InkedRect(u, 0.08f, 0.03f, 0.84f, c);
    constexpr int kStripes = 16;
    for (int stripe = 0; stripe < kStripes; ++stripe)
    {
        const float u = float(stripe) / kStripes;
        const uint32_t colour = stripe % 2 == 0 ? kAwningRed : 0xFFF4F0E8;
        p.Poly({{u, 0.0f},
                {u + 1.0f / kStripes, 0.0f},
                {u + 1.0f / kStripes, 0.1f},
                {u + 0.5f / kStripes, 0.13f},
                {u, 0.1f}},
               colour);
    }
    p.Rect(0.0f, 0.0f, 1.0f, 0.008f, kInk);
    p.InkedRect(0.0f, 0.9f, 1.0f, 0.1f, c);
    p.Rect(0.0f, 0.9f, 1.0f, 0.02f, Light(c));
}

// The front of the study's lock box seen close: an iron face under its lid with a handle, riveted
// at the corners, and a row of six brass-ringed sockets where the lock's parts turn.
void LockBoxFront(const CPen& p, uint32_t c)
{
    p.InkedRect(0.4f, 0.0f, 0.2f, 0.06f, Dark(c));
    p.InkedRect(0.0f, 0.05f, 1.0f, 0.14f, Dark(c));
    p.InkedRect(0.01f, 0.19f, 0.98f, 0.81f, c);
    for (float u : {0.04f, 0.96f})
        for (float v : {0.25f, 0.94f})
            p.InkedDot(u, v, 0.012f, 0xFFC8C8D0);
    for (int socket = 0; socket < 6; ++socket)
    {
        const float u = (1.0f + 2.0f * float(socket)) / 12;
        p.InkedDot(u, 0.55f, 0.075f, kBrass);
        p.Dot(u, 0.55f, 0.062f, kInk);
    }
}

// A sundial's stone plate set into a wall, as wide as a close-up: its hour lines fan down from where
// the gnomon stands out at the top, each ending in a mark along the foot, and the gnomon's shadow
// lies across them.
void WallDial(const CPen& p, uint32_t c)
{
    p.InkedRect(0.0f, 0.0f, 1.0f, 1.0f, c);
    p.Rect(0.02f, 0.03f, 0.96f, 0.94f, Light(c));
    constexpr int kHours = 12;
    for (int hour = 0; hour <= kHours; ++hour)
    {
        const float u = 0.06f + 0.88f * float(hour) / kHours;
        p.Line(0.5f, 0.1f, u, 0.9f, 0.006f, Dark(c));
        p.Dot(u, 0.9f, 0.012f, kInk);
    }
    p.Line(0.5f, 0.1f, 0.72f, 0.8f, 0.02f, 0x70000000);
    p.Poly({{0.47f, 0.06f}, {0.53f, 0.06f}, {0.5f, 0.6f}}, kInk);
    p.Poly({{0.485f, 0.07f}, {0.515f, 0.07f}, {0.5f, 0.55f}}, kGnomon);
}

// An achievement's trophy cup: a bowl with a handle on either side on a stem and foot, on a dark
// plinth whose bottom is the bottom of the box. It keeps its proportions in a box of any shape,
// standing in the middle of its foot.
void Trophy(const CPen& box, uint32_t c)
{
    const float width = std::min(1.0f, 0.9f * box.Aspect());
    const CPen p = box.Inner(0.5f - width / 2, 0.0f, width, 1.0f);
    p.InkedRect(0.26f, 0.86f, 0.48f, 0.13f, 0xFF3A2A1E);
    p.Poly({{0.32f, 0.86f}, {0.4f, 0.76f}, {0.6f, 0.76f}, {0.68f, 0.86f}}, kInk);
    p.Poly({{0.35f, 0.85f}, {0.42f, 0.78f}, {0.58f, 0.78f}, {0.65f, 0.85f}}, c);
    p.InkedRect(0.45f, 0.52f, 0.1f, 0.26f, c);
    p.InkedOval(0.5f, 0.64f, 0.08f, 0.03f, c);
    for (float side : {-1.0f, 1.0f})
    {
        const auto u = [side](float x) { return 0.5f + side * x; };
        p.Line(u(0.3f), 0.14f, u(0.44f), 0.16f, 0.08f, kInk);
        p.Line(u(0.44f), 0.16f, u(0.4f), 0.36f, 0.08f, kInk);
        p.Line(u(0.4f), 0.36f, u(0.22f), 0.44f, 0.08f, kInk);
        p.Line(u(0.3f), 0.14f, u(0.44f), 0.16f, 0.05f, c);
        p.Line(u(0.44f), 0.16f, u(0.4f), 0.36f, 0.05f, c);
        p.Line(u(0.4f), 0.36f, u(0.22f), 0.44f, 0.05f, c);
    }
    p.Poly({{0.14f, 0.06f}, {0.86f, 0.06f}, {0.8f, 0.34f}, {0.62f, 0.54f}, {0.38f, 0.54f}, {0.2f, 0.34f}},
           kInk);
    p.Poly({{0.17f, 0.09f}, {0.83f, 0.09f}, {0.77f, 0.33f}, {0.6f, 0.51f}, {0.4f, 0.51f}, {0.23f, 0.33f}}, c);
    p.Oval(0.5f, 0.1f, 0.33f, 0.035f, Dark(c));
    p.Poly({{0.28f, 0.14f}, {0.36f, 0.14f}, {0.38f, 0.42f}, {0.32f, 0.36f}}, Light(c));
}

// A music box with its lid raised: the brass drum and comb that play the tune lie inside, a winding
// key stands out of its side and two notes rise from it.
void MusicBox(const CPen& p, uint32_t c)
{
    p.Shadow();
    p.Poly({{0.14f, 0.24f}, {0.78f, 0.24f}, {0.84f, 0.48f}, {0.08f, 0.48f}}, kInk);
    p.Poly({{0.16f, 0.27f}, {0.76f, 0.27f}, {0.81f, 0.46f}, {0.11f, 0.46f}}, Dark(c));
    p.InkedRect(0.06f, 0.48f, 0.8f, 0.4f, c);
    p.Rect(0.1f, 0.5f, 0.72f, 0.1f, 0xFF2A1A10);
    p.InkedRect(0.16f, 0.52f, 0.4f, 0.06f, kBrass);
    for (float u = 0.6f; u < 0.8f; u += 0.04f)
        p.Rect(u, 0.52f, 0.02f, 0.07f, 0xFFC8C8D0);
    p.Rect(0.06f, 0.68f, 0.8f, 0.04f, Light(c));
    p.InkedRect(0.86f, 0.66f, 0.06f, 0.04f, kBrass);
    p.InkedOval(0.94f, 0.61f, 0.04f, 0.06f, kBrass);
    p.InkedOval(0.94f, 0.75f, 0.04f, 0.06f, kBrass);
    for (const SPointF& head : {SPointF{0.28f, 0.18f}, SPointF{0.46f, 0.13f}})
    {
        p.Line(head.x + 0.035f, head.y - 0.14f, head.x + 0.035f, head.y, 0.03f, kInk);
        p.Dot(head.x, head.y, 0.045f, kInk);
    }
}

constexpr uint32_t kSteel = 0xFFA0A0A8;

// A padlock: a steel shackle over a brass body with its keyhole.
void Padlock(const CPen& p, uint32_t c)
{
    p.Shadow();
    const CPen shackle = p.Inner(0.24f, 0.06f, 0.52f, 0.6f);
    Circle(shackle, 0.2f, kInk);
    Circle(shackle, 0.13f, kSteel);
    p.InkedRect(0.18f, 0.42f, 0.64f, 0.48f, c);
    p.Rect(0.22f, 0.46f, 0.56f, 0.05f, Light(c));
    p.Dot(0.5f, 0.62f, 0.06f, kInk);
    p.Poly({{0.47f, 0.63f}, {0.53f, 0.63f}, {0.56f, 0.78f}, {0.44f, 0.78f}}, kInk);
}

// The outer radius of a screw head's ink ring over the head's own.
constexpr float kScrewRing = 1.385f;

// A slotted steel screw head that a coin turns, of radius `r` (in the box's widths) at (u, v); its
// ink ring and slot keep their share of the head whatever the box, so that a head painted alone
// matches one painted on its panel.
void ScrewHead(const CPen& p, float u, float v, float r)
{
    p.Dot(u, v, r * kScrewRing, kInk);
    p.Dot(u, v, r, kSteel);
    const float slot = r * 0.69f;
    p.Line(u - slot, v + slot, u + slot, v - slot, r * 0.385f, kInk);
}

// A board of planks, as the cabinet's panel is once its screws are out.
void UnscrewedPanel(const CPen& p, uint32_t c)
{
    p.InkedRect(0.05f, 0.05f, 0.9f, 0.9f, c);
    for (float v : {0.35f, 0.65f})
        p.Rect(0.05f, v - 0.01f, 0.9f, 0.02f, Dark(c));
}

// The board fixed by a screw in each corner.
void ScrewedPanel(const CPen& p, uint32_t c)
{
    UnscrewedPanel(p, c);
    for (float u : {0.16f, 0.84f})
        for (float v : {0.16f, 0.84f})
            ScrewHead(p, u, v, 0.065f);
}

// A screw head alone, filling its box with its ink ring.
void Screw(const CPen& p, uint32_t)
{
    ScrewHead(p, 0.5f, 0.5f, 0.5f / kScrewRing);
}

// A chest's lid shut over it, seen from above: its boards across, an iron band near either end, and
// at its front edge the brass latch that lifts it.
void ChestLid(const CPen& p, uint32_t c)
{
    p.Round(0.0f, 0.0f, 1.0f, 1.0f, 0.06f, kInk);
    p.Round(0.012f, 0.02f, 0.976f, 0.96f, 0.05f, c);
    for (float v : {0.3f, 0.55f, 0.8f})
        p.Rect(0.012f, v - 0.008f, 0.976f, 0.016f, Dark(c));
    for (float u : {0.15f, 0.85f})
        p.InkedRect(u - 0.03f, 0.02f, 0.06f, 0.96f, 0xFF4A4A50);
    p.InkedRect(0.43f, 0.66f, 0.14f, 0.24f, kBrass);
    p.InkedOval(0.5f, 0.83f, 0.045f, 0.075f, Light(kBrass));
    p.Oval(0.5f, 0.83f, 0.02f, 0.035f, kInk);
}

using ShapeFunction = void (*)(const CPen&, uint32_t);

const std::map<std::string, ShapeFunction>& Shapes()
{
    static const std::map<std::string, ShapeFunction> shapes = {
        {"apple", Apple},
        {"arrow", Arrow},
        {"exit_arrow", ExitArrow},
        {"compass", Compass},
        {"hand", Hand},
        {"magnifier", Magnifier},
        {"map", Map},
        {"bag", Bag},
        {"button_panel", ButtonPanel},
        {"barrel", Barrel},
        {"bell", Bell},
        {"blank_scroll", BlankScroll},
        {"book", Book},
        {"bottle", Bottle},
        {"bush", Bush},
        {"butterfly", Butterfly},
        {"cabinet", Cabinet},
        {"candle", Candle},
        {"chessboard", Chessboard},
        {"chest", Chest},
        {"clock", Clock},
        {"clock_face", ClockFace},
        {"colour_board", ColourBoard},
        {"cloud", Cloud},
        {"coin", Coin},
        {"cottage", Cottage},
        {"crank", Crank},
        {"crate", Crate},
        {"cross", Cross},
        {"cup", Cup},
        {"dart", Dart},
        {"dartboard", Dartboard},
        {"disc", Disc},
        {"door", Door},
        {"open_door", OpenDoor},
        {"open_toolbox", OpenToolbox},
        {"feather", Feather},
        {"fence", Fence},
        {"grille", Grille},
        {"fireplace", Fireplace},
        {"flower", Flower},
        {"flower_bed", FlowerBed},
        {"gear", Gear},
        {"gear_wall", GearWall},
        {"wheel_gear", WheelGear},
        {"wheel_picture", WheelPicture},
        {"gem", Gem},
        {"glasses", Glasses},
        {"gallery_booth", GalleryBooth},
        {"grand_clock", GrandClock},
        {"hammer", Hammer},
        {"hat", Hat},
        {"hatch", Hatch},
        {"hoop", Hoop},
        {"key", Key},
        {"keypad_door", KeypadDoor},
        {"ladder_wall", LadderWall},
        {"lamp", Lamp},
        {"lantern", Lantern},
        {"leaf_left", LeafLeft},
        {"leaf_right", LeafRight},
        {"letter", Letter},
        {"lock_box", LockBox},
        {"lock_box_front", LockBoxFront},
        {"mailbox", Mailbox},
        {"maze_table", MazeTable},
        {"mushroom", Mushroom},
        {"needle", Needle},
        {"nine_part_picture", NinePartPicture},
        {"night_window", NightWindow},
        {"open_chest", OpenChest},
        {"page_left", PageLeft},
        {"page_right", PageRight},
        {"painting", Painting},
        {"piano", Piano},
        {"plain_dial", PlainDial},
        {"plank_crate", PlankCrate},
        {"pump", Pump},
        {"rim", Rim},
        {"ring", Ring},
        {"rug", Rug},
        {"scales", Scales},
        {"scroll", Scroll},
        {"shelf", Shelf},
        {"shell", Shell},
        {"shooting_gallery", ShootingGallery},
        {"shore", Shore},
        {"stairs", Stairs},
        {"star", Star},
        {"star_chart", StarChart},
        {"stone_pattern", StonePattern},
        {"suit_club", SuitClub},
        {"suit_diamond", SuitDiamond},
        {"suit_heart", SuitHeart},
        {"suit_spade", SuitSpade},
        {"sun", Sun},
        {"sun_dial", SunDial},
        {"table", Table},
        {"tavern_sign", TavernSign},
        {"tick", Tick},
        {"tiled_picture", TiledPicture},
        {"torn_letter", TornLetter},
        {"tower", Tower},
        {"tile", Tile},
        {"toy_soldiers", ToySoldiers},
        {"tree", Tree},
        {"triangle", Triangle},
        {"valves", Valves},
        {"vase", Vase},
        {"wall_clock", WallClock},
        {"wall_dial", WallDial},
        {"wall_phone", WallPhone},
        {"window", Window},
        {"workbench", Workbench},
        {"band_board", BandBoard},
        {"binoculars", Binoculars},
        {"birdcage", Birdcage},
        {"block_wall", BlockWall},
        {"butterfly_case", ButterflyCase},
        {"crystal_tray", CrystalTray},
        {"fish_lock", FishLock},
        {"junction_box", JunctionBox},
        {"lamp_panel", LampPanel},
        {"ledge", Ledge},
        {"pipe_wall", PipeWall},
        {"shell_board", ShellBoard},
        {"stone_slab", StoneSlab},
        {"strongbox", Strongbox},
        {"switch_box", SwitchBox},
        {"telegraph_key", TelegraphKey},
        {"trophy", Trophy},
        {"wall_safe", WallSafe},
        {"music_box", MusicBox},
        {"padlock", Padlock},
        {"screwed_panel", ScrewedPanel},
        {"unscrewed_panel", UnscrewedPanel},
        {"screw", Screw},
        {"chest_lid", ChestLid},
    };
    return shapes;
}

} // namespace

bool CShapePainter::Paint(const std::string& shape, const SShapeBox& box, uint32_t colour)
{
    const auto found = Shapes().find(shape);
    if (found == Shapes().end())
        return false;
    found->second(CPen(m_Canvas, box), colour);
    return true;
}

bool CShapePainter::IsKnown(const std::string& shape)
{
    return Shapes().count(shape) != 0;
}

std::vector<std::string> CShapePainter::GetNames()
{
    std::vector<std::string> names;
    for (const auto& [name, function] : Shapes())
        names.push_back(name);
    return names;
}

} // namespace mvtools
