#pragma once

#include "core/Quad.h"

namespace mv::core
{

// A placed shape: a quad whose corners are relative to the position, turned by the rotation
// (radians) about the position.
class CTransformedRect
{
public:
    CPointF position;
    CQuad quad;
    float rotation = 0.0f;

    bool operator==(const CTransformedRect&) const = default;
};

// The shape's corners in the plane: each corner rotated, then moved by the position.
CQuad TransformedRectToQuad(const CTransformedRect& rect);
bool TransformedRectContains(const CTransformedRect& rect, const CPointF& point);

} // namespace mv::core
