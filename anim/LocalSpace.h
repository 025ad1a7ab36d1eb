#pragma once

namespace mv::core
{
class CPointF;
class CTransformedRect;
} // namespace mv::core

namespace mv::misc::anim
{

// A transformed rectangle spans a local space in which (0, 0) is the quad's first corner and (1, 1)
// its third; paths and text objects live in it.

// The world point at local (u, v): interpolated along the edges of the placed (turned, moved) quad.
mv::core::CPointF LocalToWorld(const mv::core::CTransformedRect& rect, const mv::core::CPointF& local);
// The local (u, v) of a world point, each clamped to 0..1.
mv::core::CPointF WorldToLocal(const mv::core::CTransformedRect& rect, const mv::core::CPointF& point);

// Resizes the rectangle's quad by the scale, keeping the edges or centres that the text flags name
// (0x40/0x80/0x100 horizontally, 0x200/0x400/0x800 vertically) and the position's place in the quad.
void FitTransformedRect(mv::core::CTransformedRect& rect, const mv::core::CPointF& scale, unsigned flags);

} // namespace mv::misc::anim
