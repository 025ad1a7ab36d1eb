#pragma once

#include "core/Color.h"
#include "core/Matrix3.h"
#include "core/PointF.h"

#include <cstdint>

namespace mv::core
{
class CQuad;
}

namespace mv::graphics
{

class CPixelShader;
struct Vertex;

// A stack of fixed depth that never allocates. Pushes past the depth are counted, not stored, so that
// they pop in pairs without disturbing the entries below; popping an empty stack does nothing.
template <class T, int32_t kDepth = 32> class CFixedStack
{
public:
    void Clear()
    {
        m_Top = -1;
        m_Overflow = 0;
    }
    bool IsEmpty() const { return m_Top < 0; }
    void Push(const T& value)
    {
        if (m_Top + 1 >= kDepth)
        {
            ++m_Overflow;
            return;
        }
        m_Entries[++m_Top] = value;
    }
    void PushCopy()
    {
        if (m_Top >= 0)
            Push(m_Entries[m_Top]);
    }
    void Pop()
    {
        if (m_Overflow > 0)
            --m_Overflow;
        else if (m_Top >= 0)
            --m_Top;
    }
    // Reading or replacing the top of an empty stack reaches a spare entry, never outside the array.
    T& Top() { return m_Entries[m_Top < 0 ? kDepth : m_Top]; }
    const T& Top() const { return m_Entries[m_Top < 0 ? kDepth : m_Top]; }
    int32_t GetTopIndex() const { return m_Top; }

private:
    T m_Entries[kDepth + 1] = {};
    int32_t m_Top = -1;
    int32_t m_Overflow = 0;
};

// A convex clip region in window pixels. Fewer than 3 points clip everything away.
class CClipPolygon
{
public:
    // Nested rotated clip rectangles add corners; the region is bounded here.
    static constexpr int32_t kMaxPoints = 32;

    mv::core::CPointF points[kMaxPoints];
    int32_t last = -1;

    int32_t Count() const { return last + 1; }
    void Clear() { last = -1; }
    // A point past the capacity is dropped.
    void Add(const mv::core::CPointF& point)
    {
        if (last + 1 < kMaxPoints)
            points[++last] = point;
    }
};

// The line a x + b y + c = 0.
struct CLine
{
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
};

using CMatrixStack = CFixedStack<mv::core::Matrix3>;
using CColorStack = CFixedStack<mv::core::CColor>;
using CClipStack = CFixedStack<CClipPolygon>;
using CValueStack = CFixedStack<uintptr_t>;

// The renderer's drawing state: stacks of transforms, colours, clip regions, blend modes and pixel
// shaders, and the screen matrix from design units to window pixels. It turns the design-unit vertices
// of a draw into clipped window-pixel vertices for the device. Nothing here allocates.
class CDrawContext
{
public:
    // Every vertex list handed to TransformVertices or ClipVertices lives in a buffer of this many
    // vertices; clipping never emits more.
    static constexpr uint32_t kMaxVertices = 64;

    CDrawContext();

    // Identity transform, opaque white, blend mode 2, no pixel shader, no clipping.
    void Reset();
    void PushState();
    void PopState();

    void PushTransform() { m_Transforms.PushCopy(); }
    void PopTransform() { m_Transforms.Pop(); }
    const mv::core::Matrix3& GetTransform() const { return m_Transforms.Top(); }
    // The matrix acts first, in the space of the current transform.
    void MultiplyTransform(const mv::core::Matrix3& matrix);

    void PushColor() { m_Colors.PushCopy(); }
    void PopColor() { m_Colors.Pop(); }
    void SetColor(const mv::core::CColor& color) { m_Colors.Top() = color; }
    const mv::core::CColor& GetColor() const { return m_Colors.Top(); }

    void PushBlendMode() { m_BlendModes.PushCopy(); }
    void PopBlendMode() { m_BlendModes.Pop(); }
    void SetBlendMode(uint32_t mode) { m_BlendModes.Top() = mode; }
    uint32_t GetBlendMode() const { return static_cast<uint32_t>(m_BlendModes.Top()); }

    void SetPixelShader(CPixelShader* shader) { m_PixelShaders.Top() = reinterpret_cast<uintptr_t>(shader); }
    CPixelShader* GetPixelShader() const { return reinterpret_cast<CPixelShader*>(m_PixelShaders.Top()); }

    // Narrows the clip region to the quad (design units under the current transform).
    void SetClipRect(const mv::core::CQuad& quad);
    bool HasClipRegion() const { return !m_Clips.IsEmpty(); }
    const CClipPolygon& GetClipRegion() const { return m_Clips.Top(); }

    void SetScreenMatrix(const mv::core::CPointF& k, const mv::core::CPointF& offset);
    const mv::core::Matrix3& GetScreenMatrix() const { return m_ScreenMatrix; }

    // Design units to window pixels through the transform and the screen matrix, clipped unless
    // clipDisabled, then shifted by half a pixel up and left onto the device's pixel centres.
    // count may shrink or grow (up to kMaxVertices).
    void TransformVertices(Vertex* list, uint32_t& count, bool clipDisabled) const;
    // Clips window-pixel vertices (one line of 2, or a triangle list) against the clip region.
    void ClipVertices(Vertex* list, uint32_t& count) const;

    // The subject polygon clipped by every edge of the convex clip polygon.
    static CClipPolygon ClipPolygon(const CClipPolygon& clip, const CClipPolygon& subject);

private:
    CMatrixStack m_Transforms;
    CColorStack m_Colors;
    CClipStack m_Clips;
    CValueStack m_BlendModes;
    CValueStack m_PixelShaders;
    mv::core::Matrix3 m_ScreenMatrix;
};

} // namespace mv::graphics
