/*
 * Geometry of an invisible polygon area whose points live in the loaded record: its centre is the
 * mean of the points, its size is their bounding extent, and its hit test counts crossings.
 * Without a loaded record it has no points, reads as zero and never hits.
 */
#include "quest/AreaObject.h"

#include "core/Geometry.h"
#include "core/Point.h"
#include "quest/QuestRecords.h"

#include <algorithm>

namespace qe
{

CAreaObject::CAreaObject(CScene* scene) : CSceneObject(scene) {}

std::unique_ptr<CSceneObject> CAreaObject::Clone() const
{
    return std::unique_ptr<CSceneObject>(new CAreaObject(*this));
}

void CAreaObject::Load(const SObjectRecord& record)
{
    SetRecord(&record);
    // The points are read in place from the record, which must outlive this object.
    m_Params = &record.m_Area;
}

const mv::core::CPointF* CAreaObject::GetPoints() const
{
    return m_Params ? m_Params->m_Points.data() : nullptr;
}

int CAreaObject::GetPointCount() const
{
    return m_Params ? static_cast<int>(m_Params->m_Points.size()) : 0;
}

mv::core::CPointF CAreaObject::GetPosition() const
{
    const int count = GetPointCount();
    if (count == 0)
        return mv::core::CPointF();
    mv::core::CPointF sum;
    for (const mv::core::CPointF& point : m_Params->m_Points)
        sum += point;
    // E.g. the points (0,0), (4,0) and (4,2) give (8/3, 2/3).
    return mv::core::CPointF(sum.x / count, sum.y / count);
}

mv::core::CPointF CAreaObject::GetSize() const
{
    if (GetPointCount() == 0)
        return mv::core::CPointF();
    mv::core::CPointF low = m_Params->m_Points[0];
    mv::core::CPointF high = low;
    for (const mv::core::CPointF& point : m_Params->m_Points)
    {
        low = mv::core::CPointF(std::min(low.x, point.x), std::min(low.y, point.y));
        high = mv::core::CPointF(std::max(high.x, point.x), std::max(high.y, point.y));
    }
    // The same points give low (0,0) and high (4,2), so the size is (4,2).
    return high - low;
}

bool CAreaObject::HitTest(const mv::core::CPoint& point)
{
    return m_Params && PolygonContains(m_Params->m_Points, point);
}

bool CAreaObject::PolygonContains(const std::vector<mv::core::CPointF>& points, const mv::core::CPoint& point)
{
    const size_t count = points.size();
    if (count < 3)
        return false;
    const float x = static_cast<float>(point.x);
    const float y = static_cast<float>(point.y);
    const mv::core::CPointF lineStart(x - 10000.0f, y);
    const mv::core::CPointF lineEnd(x + 10000.0f, y);
    int left = 0, right = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const mv::core::CPointF& a = points[i];
        const mv::core::CPointF& b = points[(i + 1) % count];
        const mv::core::CPointF& prev = points[(i + count - 1) % count];
        // A horizontal edge lying along the line is passed over; the vertices at its ends are
        // judged by the edges beside it.
        if (a.y == y && b.y == y)
            continue;
        mv::core::CPointF c;
        const bool crossing = mv::core::IntersectSegments(a, b, lineStart, lineEnd, c);
        // A crossing at b is left to the next edge, where b is a, so each vertex is counted once.
        if ((!crossing || c.y == b.y) && c.y != a.y)
            continue;
        // The line passes through vertex a: it counts only where the outline crosses it there.
        if (c.y == a.y && (prev.y - c.y) * (b.y - c.y) >= 0.0f)
            continue;
        // A crossing exactly at the point's own x puts the point on the outline, which counts as a
        // hit.
        if (c.x == x)
            return true;
        if (c.x < x)
            ++left;
        else
            ++right;
    }
    // E.g. for the square (0,0)-(10,10), the point (5,5) has one crossing on the left at x=0 and
    // one on the right at x=10, so it is inside; the point (15,5) has two on the left and none on
    // the right, so it is outside.
    return (left % 2) == 1 && (right % 2) == 1;
}

} // namespace qe
