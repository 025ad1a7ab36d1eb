#pragma once

#include "anim/ClipRecords.h"
#include "core/ListCursor.h"
#include "core/TransformedRect.h"

#include <list>

namespace mv::graphics
{
class CRenderer;
}

namespace mv::misc::anim
{

// One cubic Bezier segment between two points of a path, sampled at 15 inner places.
struct SPathSegment
{
    static constexpr int kSamples = 15;

    SPathPoint* m_Start = nullptr;
    SPathPoint* m_End = nullptr;
    // The curve at t = i / 16 for i = 1..15, in local space.
    mv::core::CPointF m_Samples[kSamples];
    // World length from the segment's start up to each sample.
    float m_Cumulative[kSamples] = {};
    float m_Length = 0.0f;
};

// A chain of cubic Bezier segments through a list of points in the local space of a transformed
// rectangle, open or closed (a closing segment from the last point back to the first). Objects follow
// it by the fraction of its length. Lengths are world units, measured along 16 chords per segment.
class CPath
{
public:
    CPath();
    // Copies rebuild their own segments over their own points.
    CPath(const CPath& other);
    CPath& operator=(const CPath& other);
    CPath(CPath&&) = default;
    CPath& operator=(CPath&&) = default;

    // The world point at the fraction (clamped to 0..1) of the length; (-1, -1) without segments.
    mv::core::CPointF PointAt(float fraction) const;
    // The fraction of the length at the curve point nearest to the world point; `offset` receives
    // that curve point minus the point (unchanged, and 0 returned, without segments).
    float NearestParam(const mv::core::CPointF& point, mv::core::CPointF& offset) const;

    // Appends a point whose position lies in the unit square; any other is ignored.
    void AddPoint(const SPathPoint& point);
    // Appends a point given in world space (taken into local space, clamped); returns it.
    SPathPoint* AddPoint(const mv::core::CPointF& position, const mv::core::CPointF& outgoing,
                         const mv::core::CPointF& incoming);
    SPathPoint* InsertPointAt(float fraction);
    void RemovePoint(const SPathPoint* point);
    void Clear();
    void MovePoint(SPathPoint* point, const SPathPoint& data);
    const SPathSegment* SegmentAt(float fraction) const;
    const SPathSegment* NearestSegment(const mv::core::CPointF& point, mv::core::CPointF& offset) const;
    const SPathPoint* NearestPathPoint(const mv::core::CPointF& point, mv::core::CPointF& offset) const;

    void SetClosed(bool closed);
    bool IsClosed() const { return m_Closed; }
    float GetLength() const { return m_Length; }
    const mv::core::CTransformedRect& GetTransform() const { return m_Rect; }
    void SetTransform(const mv::core::CTransformedRect& rect) { m_Rect = rect; }
    mv::core::CTransformedRect& Transform() { return m_Rect; }

    int GetPointCount() const { return static_cast<int>(m_Points.size()); }
    int GetSegmentCount() const { return static_cast<int>(m_Segments.size()); }
    const SPathPoint* GetPoint(int index) const;
    const SPathSegment* GetSegment(int index) const;
    int IndexOfPoint(const SPathPoint* point) const;
    int IndexOfSegment(const SPathSegment* segment) const;
    mv::misc::CListCursor<SPathPoint> GetPointCursor() const
    {
        return mv::misc::CListCursor<SPathPoint>(m_Points);
    }
    mv::misc::CListCursor<SPathSegment> GetSegmentCursor() const
    {
        return mv::misc::CListCursor<SPathSegment>(m_Segments);
    }

    // Every chord and a small square at each point, for tools.
    void Draw(mv::graphics::CRenderer& renderer, const mv::core::CColor& color) const;

    mv::core::CPointF ToWorld(const mv::core::CPointF& local) const;
    mv::core::CPointF ToLocal(const mv::core::CPointF& world) const;

private:
    void CopyFrom(const CPath& other);
    void SampleSegment(SPathSegment& segment) const;
    void AppendSegments();
    void AppendSegment(SPathPoint* start, SPathPoint* end);
    void UpdateLength();
    void FitBounds();
    void ResampleAll();
    mv::core::CPointF CurvePoint(const SPathSegment& segment, float t) const;
    // The chord ends of segment chord i (0..15) in world space.
    void Chord(const SPathSegment& segment, int i, mv::core::CPointF& a, mv::core::CPointF& b) const;
    // The segment holding `target` (a length along the path) and the length before it; null when none.
    const SPathSegment* FindSegment(float target, float& before) const;

    std::list<SPathPoint> m_Points;
    std::list<SPathSegment> m_Segments;
    bool m_Closed = true;
    float m_Length = 0.0f;
    mv::core::CTransformedRect m_Rect;
};

} // namespace mv::misc::anim
