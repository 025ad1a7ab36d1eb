/*
 * Keeps a path's points in a list and builds one sampled cubic Bezier segment per neighbouring
 * pair, plus a closing one when the path is closed. Points are stored in the local space of
 * m_Rect, while lengths are measured in world space. Each segment stores 15 samples and the
 * running length to each, so PointAt, NearestParam and Draw work on its 16 chords instead of the
 * exact curve. Segments hold addresses into the point list, so edits rebuild them through
 * ResampleAll and copies never copy them. Most edits end in FitBounds, which moves m_Rect onto the
 * curve's bounding box and re-expresses every point in it.
 */
#include "anim/Path.h"

#include "anim/LocalSpace.h"
#include "core/Geometry.h"
#include "core/RectF.h"
#include "graphics/Renderer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace mv::misc::anim
{

using mv::core::CPointF;

namespace
{

// Sixteen chords per segment: from the start point through the 15 samples to the end point.
constexpr int kChords = SPathSegment::kSamples + 1;

bool InUnitSquare(const CPointF& p)
{
    // Both bounds are inclusive, so positions exactly on the edges are accepted.
    return p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f;
}

} // namespace

CPath::CPath()
{
    m_Rect.quad = mv::core::CQuad(0.0f, 0.0f, 1.0f, 1.0f);
}

CPath::CPath(const CPath& other)
{
    CopyFrom(other);
}

CPath& CPath::operator=(const CPath& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

// The segments refer to points by address, so a copy rebuilds them over its own points.
void CPath::CopyFrom(const CPath& other)
{
    m_Closed = other.m_Closed;
    m_Rect = other.m_Rect;
    m_Points = other.m_Points;
    m_Segments.clear();
    ResampleAll();
}

CPointF CPath::ToWorld(const CPointF& local) const
{
    return LocalToWorld(m_Rect, local);
}

CPointF CPath::ToLocal(const CPointF& world) const
{
    return WorldToLocal(m_Rect, world);
}

CPointF CPath::CurvePoint(const SPathSegment& segment, float t) const
{
    // Passes both end positions, then the start's outgoing handle and the end's incoming handle,
    // all converted to world space so the curve is evaluated where it is drawn.
    return mv::core::BezierPoint(ToWorld(segment.m_Start->m_Position), ToWorld(segment.m_End->m_Position),
                                 ToWorld(segment.m_Start->m_Outgoing), ToWorld(segment.m_End->m_Incoming), t);
}

void CPath::Chord(const SPathSegment& segment, int i, CPointF& a, CPointF& b) const
{
    // Chord 0 starts at the start point and chord 15 ends at the end point; every other chord i
    // joins samples i-1 and i.
    a = i == 0 ? ToWorld(segment.m_Start->m_Position) : ToWorld(segment.m_Samples[i - 1]);
    b = i < SPathSegment::kSamples ? ToWorld(segment.m_Samples[i]) : ToWorld(segment.m_End->m_Position);
}

void CPath::SampleSegment(SPathSegment& segment) const
{
    CPointF previous = ToWorld(segment.m_Start->m_Position);
    float length = 0.0f;
    for (int i = 1; i <= SPathSegment::kSamples; ++i)
    {
        // Samples sit at equal steps of t, which are not equal steps of length along the curve;
        // the running lengths stored here let PointAt correct for that.
        const CPointF sample = CurvePoint(segment, float(i) / float(kChords));
        length += (sample - previous).Length();
        segment.m_Cumulative[i - 1] = length;
        segment.m_Samples[i - 1] = ToLocal(sample);
        previous = sample;
    }
    // The last chord, from sample 15 to the end point, counts toward the segment length but has no
    // running-length entry; PointAt uses m_Length for it.
    segment.m_Length = length + (ToWorld(segment.m_End->m_Position) - previous).Length();
}

void CPath::AppendSegment(SPathPoint* start, SPathPoint* end)
{
    SPathSegment& segment = m_Segments.emplace_back();
    segment.m_Start = start;
    segment.m_End = end;
    SampleSegment(segment);
}

void CPath::AppendSegments()
{
    // On a closed path the closing segment is the last one. It is dropped so that the new chain
    // segment comes before a fresh closing segment from the new last point.
    if (m_Closed && !m_Segments.empty())
        m_Segments.pop_back();
    // Callers only get here with two or more points, so both iterators are valid.
    auto last = std::prev(m_Points.end());
    AppendSegment(&*std::prev(last), &*last);
    if (m_Closed)
        AppendSegment(&*last, &m_Points.front());
}

// Every segment made again from the points: the chain in list order, and the closing one.
void CPath::ResampleAll()
{
    m_Segments.clear();
    // Stops one point before the end, so N points give N-1 chain segments, and zero or one point
    // gives none.
    for (auto it = m_Points.begin(); it != m_Points.end() && std::next(it) != m_Points.end(); ++it)
        AppendSegment(&*it, &*std::next(it));
    if (m_Closed && m_Points.size() > 1)
        AppendSegment(&m_Points.back(), &m_Points.front());
    UpdateLength();
}

void CPath::UpdateLength()
{
    m_Length = 0.0f;
    for (const SPathSegment& segment : m_Segments)
        m_Length += segment.m_Length;
}

const SPathSegment* CPath::FindSegment(float target, float& before) const
{
    float accumulated = 0.0f;
    for (const SPathSegment& segment : m_Segments)
    {
        // The <= places a target exactly at a joint into the earlier segment. A target beyond the
        // total length returns null, as does any target when there are no segments.
        if (target <= accumulated + segment.m_Length)
        {
            before = accumulated;
            return &segment;
        }
        accumulated += segment.m_Length;
    }
    return nullptr;
}

CPointF CPath::PointAt(float fraction) const
{
    float before = 0.0f;
    // Out-of-range fractions are pinned first, so 1.5 gives the end point of the last segment.
    float target = std::clamp(fraction, 0.0f, 1.0f) * m_Length;
    const SPathSegment* segment = FindSegment(target, before);
    if (segment == nullptr)
        return CPointF(-1.0f, -1.0f);
    target -= before;
    int i = 0;
    // Finds the first sample whose running length reaches the target. The 0.001 tolerance keeps a
    // target equal to a sample in the chord that ends there. i = 15 means the last chord.
    while (i < SPathSegment::kSamples && target > segment->m_Cumulative[i] + 0.001f)
        ++i;
    const float end = i < SPathSegment::kSamples ? segment->m_Cumulative[i] : segment->m_Length;
    const float previous = i == 0 ? 0.0f : segment->m_Cumulative[i - 1];
    // Coincident samples make a chord of no length: its start stands for it.
    const float within = end - previous > 0.0f ? (target - previous) / (end - previous) : 0.0f;
    // Example: a target halfway between running lengths 2 and 3 gives i = 3 and within = 0.5, so u
    // = 3.5 / 16, between the samples at t = 3/16 and 4/16.
    const float u = std::clamp((within + float(i)) / float(kChords), 0.0f, 1.0f);
    return CurvePoint(*segment, u);
}

float CPath::NearestParam(const CPointF& point, CPointF& offset) const
{
    if (m_Segments.empty())
        return 0.0f;
    // The first point is the baseline; only a strictly nearer chord point replaces it, and `along`
    // then stays 0.
    offset = ToWorld(m_Segments.front().m_Start->m_Position) - point;
    float best = offset.Length();
    float along = 0.0f;
    float accumulated = 0.0f;
    for (const SPathSegment& segment : m_Segments)
    {
        for (int i = 0; i < kChords; ++i)
        {
            CPointF a, b;
            Chord(segment, i, a, b);
            const CPointF nearest = mv::core::ClosestPointOnSegment(a, b, point);
            const float distance = (nearest - point).Length();
            if (distance < best)
            {
                best = distance;
                offset = nearest - point;
                // Length along is the sum of the lengths before this segment, the running length
                // up to the chord's start, and the distance from that start to the nearest point.
                along = accumulated + (i == 0 ? 0.0f : segment.m_Cumulative[i - 1]) + (nearest - a).Length();
            }
        }
        accumulated += segment.m_Length;
    }
    // A path of zero total length returns 0.
    return m_Length > 0.0f ? along / m_Length : 0.0f;
}

void CPath::AddPoint(const SPathPoint& point)
{
    // Records outside the unit square are skipped silently, and the next accepted point joins the
    // previous accepted one.
    if (!InUnitSquare(point.m_Position))
        return;
    m_Points.push_back(point);
    // This overload leaves m_Rect as loaded; only the world-space overload refits the bounds.
    if (m_Points.size() >= 2)
    {
        AppendSegments();
        UpdateLength();
    }
}

SPathPoint* CPath::AddPoint(const CPointF& position, const CPointF& outgoing, const CPointF& incoming)
{
    m_Points.push_back(SPathPoint{ToLocal(outgoing), ToLocal(incoming), ToLocal(position)});
    if (m_Points.size() >= 2)
    {
        AppendSegments();
        UpdateLength();
        FitBounds();
    }
    // A std::list node keeps its address until it is erased, so the pointer survives the rewrites
    // that FitBounds makes to the coordinates.
    return &m_Points.back();
}

SPathPoint* CPath::InsertPointAt(float fraction)
{
    float before = 0.0f;
    const float target = fraction * m_Length;
    const SPathSegment* segment = FindSegment(target, before);
    // Without a segment, because there are fewer than two points or the target lies beyond the
    // length, this returns the first point, or null when the path is empty.
    if (segment == nullptr)
        return m_Points.empty() ? nullptr : &m_Points.front();
    const float t = segment->m_Length > 0.0f ? (target - before) / segment->m_Length : 0.0f;
    SPathPoint* start = segment->m_Start;
    SPathPoint* end = segment->m_End;
    const CPointF p = ToWorld(start->m_Position), c = ToWorld(start->m_Outgoing);
    const CPointF q = ToWorld(end->m_Position), d = ToWorld(end->m_Incoming);
    // The new position is taken before the handles change, so it lies on the curve as it was.
    const CPointF local = ToLocal(PointAt(fraction));
    // Both handles are pulled toward their points in proportion. At t = 0.25 the start's outgoing
    // handle keeps a quarter of its reach and the end's incoming handle keeps three quarters.
    start->m_Outgoing = ToLocal(p + (c - p) * t);
    end->m_Incoming = ToLocal(q + (d - q) * (1.0f - t));

    auto place = m_Points.end();
    // The closing segment ends at the first point, so its new point goes at the end of the list.
    // Any other new point goes right after its segment's start point.
    if (segment != &m_Segments.back() || !m_Closed)
    {
        place = std::find_if(m_Points.begin(), m_Points.end(),
                             [start](const SPathPoint& x) { return &x == start; });
        ++place;
    }
    // All three coordinates are the same position, so the new point's handles have zero length.
    SPathPoint& added = *m_Points.insert(place, SPathPoint{local, local, local});
    // The insert leaves existing point addresses valid, but the segments must be rebuilt to pass
    // through the new point.
    ResampleAll();
    FitBounds();
    return &added;
}

// The point goes and the segments are made again over the points that stay, so a closed path keeps
// a closing segment from its (new) last point to its (new) first.
void CPath::RemovePoint(const SPathPoint* point)
{
    const auto found =
        std::find_if(m_Points.begin(), m_Points.end(), [point](const SPathPoint& x) { return &x == point; });
    if (found == m_Points.end())
        return;
    m_Points.erase(found);
    ResampleAll();
    FitBounds();
}

void CPath::Clear()
{
    // Removes from the back; each removal rebuilds the segments and refits, so N points cost N
    // rebuilds.
    while (!m_Points.empty())
        RemovePoint(&m_Points.back());
}

void CPath::MovePoint(SPathPoint* point, const SPathPoint& data)
{
    // A pointer that is not in this path changes nothing, but the bounds are refitted either way.
    if (IndexOfPoint(point) >= 0)
    {
        *point = data;
        ResampleAll();
    }
    FitBounds();
}

const SPathSegment* CPath::SegmentAt(float fraction) const
{
    float before = 0.0f;
    // The fraction is not clamped here, so a value above 1 finds no segment and returns null.
    return FindSegment(fraction * m_Length, before);
}

const SPathSegment* CPath::NearestSegment(const CPointF& point, CPointF& offset) const
{
    // With no segments NearestParam returns 0, and an empty segment list then gives null.
    return SegmentAt(NearestParam(point, offset));
}

const SPathPoint* CPath::NearestPathPoint(const CPointF& point, CPointF& offset) const
{
    const SPathSegment* segment = NearestSegment(point, offset);
    if (segment == nullptr)
        return m_Points.empty() ? nullptr : &m_Points.front();
    const CPointF start = ToWorld(segment->m_Start->m_Position), end = ToWorld(segment->m_End->m_Position);
    // Ties go to the end point. Here the offset is the given point minus the chosen path point,
    // the reverse of the sign NearestParam uses.
    if ((end - point).Length() <= (start - point).Length())
    {
        offset = point - end;
        return segment->m_End;
    }
    offset = point - start;
    return segment->m_Start;
}

void CPath::SetClosed(bool closed)
{
    // Opening drops the last segment, which on a closed path is the closing one.
    if (m_Closed && !closed && !m_Segments.empty())
    {
        m_Closed = false;
        m_Segments.pop_back();
        UpdateLength();
        FitBounds();
    }
    else if (!m_Closed && closed && m_Points.size() > 1)
    {
        m_Closed = true;
        AppendSegment(&m_Points.back(), &m_Points.front());
        UpdateLength();
        FitBounds();
    }
    // The flag is always set, so a path closed while it has one point gets its closing segment
    // when AddPoint adds the second.
    m_Closed = closed;
}

// Re-expresses the points in the box that the curve covers, so that the local space fits the path.
void CPath::FitBounds()
{
    if (m_Points.empty())
        return;
    // The box covers end points and samples but not the handles.
    CPointF low = ToWorld(m_Points.front().m_Position), high = low;
    auto extend = [&low, &high](const CPointF& p)
    {
        low = CPointF(std::min(low.x, p.x), std::min(low.y, p.y));
        high = CPointF(std::max(high.x, p.x), std::max(high.y, p.y));
    };
    for (const SPathSegment& segment : m_Segments)
    {
        extend(ToWorld(segment.m_Start->m_Position));
        extend(ToWorld(segment.m_End->m_Position));
        for (const CPointF& sample : segment.m_Samples)
            extend(ToWorld(sample));
    }
    const CPointF size = high - low;
    // A box under 0.001 in either direction, such as a horizontal straight line, is left as it is
    // because the divisions below would blow up.
    if (!(size.x >= 0.001f && size.y >= 0.001f))
        return;
    auto refit = [this, &low, &size](CPointF& p)
    {
        const CPointF world = ToWorld(p) - low;
        // Each coordinate becomes its offset from the box's low corner divided by the box size, so
        // the curve's samples and points span 0..1.
        p = CPointF(world.x / size.x, world.y / size.y);
    };
    // Points are refitted while m_Rect still holds the old transform, which refit reads through
    // ToWorld, so m_Rect is replaced only afterwards.
    for (SPathPoint& point : m_Points)
    {
        refit(point.m_Position);
        refit(point.m_Outgoing);
        refit(point.m_Incoming);
    }
    m_Rect.position = low + size * 0.5f;
    m_Rect.quad = mv::core::CQuad(-size.x / 2.0f, -size.y / 2.0f, size.x, size.y);
    m_Rect.rotation = 0.0f;
    // Samples are stored in local space too, so they are rebuilt against the new rectangle.
    ResampleAll();
}

const SPathPoint* CPath::GetPoint(int index) const
{
    if (index < 0 || index >= GetPointCount())
        return nullptr;
    // The list has no random access, so this walks `index` nodes.
    return &*std::next(m_Points.begin(), index);
}

const SPathSegment* CPath::GetSegment(int index) const
{
    if (index < 0 || index >= GetSegmentCount())
        return nullptr;
    return &*std::next(m_Segments.begin(), index);
}

int CPath::IndexOfPoint(const SPathPoint* point) const
{
    int index = 0;
    for (const SPathPoint& x : m_Points)
    {
        if (&x == point)
            return index;
        ++index;
    }
    return -1;
}

int CPath::IndexOfSegment(const SPathSegment* segment) const
{
    int index = 0;
    for (const SPathSegment& x : m_Segments)
    {
        if (&x == segment)
            return index;
        ++index;
    }
    return -1;
}

void CPath::Draw(mv::graphics::CRenderer& renderer, const mv::core::CColor& color) const
{
    for (const SPathSegment& segment : m_Segments)
    {
        for (int i = 0; i < kChords; ++i)
        {
            CPointF a, b;
            Chord(segment, i, a, b);
            renderer.DrawLine(a, b, color);
        }
    }
    for (const SPathPoint& point : m_Points)
    {
        const CPointF p = ToWorld(point.m_Position);
        // A 4 by 4 square centred on each point.
        renderer.DrawRect(mv::core::CRectF(p.x - 2.0f, p.y - 2.0f, 4.0f, 4.0f), color);
    }
}

} // namespace mv::misc::anim
