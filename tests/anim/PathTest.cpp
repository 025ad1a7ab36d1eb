/*
 * Checks the animation path on straight segments in a 100 x 100 local space: its length, walking
 * it by fraction, the nearest-point search, closing, dropping points outside the unit square,
 * copying, and removing and inserting points. It also checks the path object's hit test and how
 * the local space maps to and from world coordinates.
 */
#include "anim/Path.h"

#include "anim/LocalSpace.h"
#include "anim/PathObject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using mv::core::CPointF;
using mv::core::CQuad;
using mv::misc::anim::CPath;
using mv::misc::anim::SPathPoint;

// A point whose controls lie on it: segments between such points are straight.
SPathPoint At(float u, float v)
{
    return SPathPoint{CPointF(u, v), CPointF(u, v), CPointF(u, v)};
}

// A path in a 100 x 100 local space whose first corner is at the origin.
CPath MakePath(bool closed, std::initializer_list<SPathPoint> points)
{
    CPath path;
    mv::core::CTransformedRect rect;
    rect.quad = CQuad(0, 0, 100, 100);
    // Points are given in unit-square coordinates and mapped through this quad, so At(1, 0) lies
    // at (100, 0) and a line between them is 100 long.
    path.SetTransform(rect);
    path.SetClosed(closed);
    for (const SPathPoint& point : points)
        path.AddPoint(point);
    return path;
}

void ExpectNear(const CPointF& actual, const CPointF& expected, float tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

TEST(Path, WalksByLength)
{
    const CPath line = MakePath(false, {At(0, 0), At(1, 0)});
    EXPECT_EQ(line.GetSegmentCount(), 1);
    EXPECT_NEAR(line.GetLength(), 100.0f, 0.01f);
    struct SCase
    {
        float fraction;
        CPointF expected;
    };
    const SCase cases[] = {
        {0.0f, {0, 0}}, {1.0f, {100, 0}}, {0.5f, {50, 0}}, {-1.0f, {0, 0}}, {2.0f, {100, 0}}};
    for (const SCase& c : cases)
        ExpectNear(line.PointAt(c.fraction), c.expected, 1.0f, "fraction");
    CPointF offset;
    // The nearest point to (25, 10) is (25, 0), a quarter of the way along; the offset is that
    // point minus the query, (0, -10).
    EXPECT_NEAR(line.NearestParam(CPointF(25, 10), offset), 0.25f, 0.01f);
    ExpectNear(offset, CPointF(0, -10), 0.01f, "offset");
}

TEST(Path, ClosedPathEndsWhereItStarts)
{
    const CPath triangle = MakePath(true, {At(0, 0), At(1, 0), At(0.5f, 1)});
    // Closed, three points give three segments, the last running from point 2 back to point 0;
    // index 3 is past the end and yields null.
    ASSERT_EQ(triangle.GetSegmentCount(), 3);
    EXPECT_EQ(triangle.GetSegment(2)->m_Start, triangle.GetPoint(2));
    EXPECT_EQ(triangle.GetSegment(2)->m_End, triangle.GetPoint(0));
    ExpectNear(triangle.PointAt(1.0f), CPointF(0, 0), 0.01f, "end");
    EXPECT_EQ(triangle.GetSegment(3), nullptr);
    EXPECT_EQ(triangle.IndexOfPoint(triangle.GetPoint(1)), 1);
}

TEST(Path, PointsOutsideTheUnitSquareAreDropped)
{
    // (1.2, 0.5) lies outside the unit square, so only two points and one segment remain.
    const CPath path = MakePath(false, {At(0, 0), At(1.2f, 0.5f), At(1, 1)});
    EXPECT_EQ(path.GetPointCount(), 2);
    EXPECT_EQ(path.GetSegmentCount(), 1);
}

TEST(Path, PathWithoutSegments)
{
    const CPath single = MakePath(false, {At(0.5f, 0.5f)});
    // With no segment, PointAt returns (-1, -1), and NearestParam returns 0 without writing the
    // offset, which keeps its (7, 7).
    EXPECT_EQ(single.PointAt(0.5f), CPointF(-1, -1));
    CPointF offset(7, 7);
    EXPECT_EQ(single.NearestParam(CPointF(1, 1), offset), 0.0f);
    EXPECT_EQ(offset, CPointF(7, 7));
}

TEST(Path, CoincidentPointsGiveNoNaN)
{
    // Both points coincide, so the only segment has zero length; walking or searching it must not
    // divide by that length into NaN.
    const CPath still = MakePath(false, {At(0.5f, 0.5f), At(0.5f, 0.5f)});
    const CPointF p = still.PointAt(0.5f);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    CPointF offset;
    EXPECT_TRUE(std::isfinite(still.NearestParam(CPointF(0, 0), offset)));
}

TEST(Path, CopiesAndAssignmentsOwnTheirSegments)
{
    CPath source = MakePath(true, {At(0, 0), At(1, 0), At(0.5f, 1)});
    const CPath copy(source);
    CPath assigned;
    assigned = source;
    // Clearing the source after copying shows that the copies' segments refer to their own points:
    // each first segment starts at its own path's first point.
    source.Clear();
    EXPECT_EQ(source.GetSegmentCount(), 0);
    for (const CPath* path : {&copy, static_cast<const CPath*>(&assigned)})
    {
        ASSERT_EQ(path->GetSegmentCount(), 3);
        EXPECT_EQ(path->GetSegment(0)->m_Start, path->GetPoint(0));
        ExpectNear(path->PointAt(0.0f), CPointF(0, 0), 0.01f, "copy");
    }
}

TEST(Path, RemovingPointsOfAClosedPathKeepsItClosed)
{
    CPath path = MakePath(true, {At(0, 0), At(1, 0), At(1, 1), At(0, 1)});
    ASSERT_EQ(path.GetSegmentCount(), 4);
    // Removing point 0 leaves three points, and the closing segment now ends at the new first
    // point; removing the last of those leaves two points still joined by two segments, there and
    // back.
    path.RemovePoint(path.GetPoint(0));
    ASSERT_EQ(path.GetPointCount(), 3);
    ASSERT_EQ(path.GetSegmentCount(), 3);
    EXPECT_EQ(path.GetSegment(2)->m_End, path.GetPoint(0));
    path.RemovePoint(path.GetPoint(2));
    ASSERT_EQ(path.GetSegmentCount(), 2);
    EXPECT_EQ(path.GetSegment(1)->m_Start, path.GetPoint(1));
    EXPECT_EQ(path.GetSegment(1)->m_End, path.GetPoint(0));
    path.Clear();
    EXPECT_EQ(path.GetPointCount(), 0);
    EXPECT_EQ(path.GetSegmentCount(), 0);
}

TEST(Path, InsertedPointSplitsItsSegment)
{
    CPath path = MakePath(false, {At(0, 0), At(1, 0)});
    const float length = path.GetLength();
    // Halfway along the 100-long line a point is inserted between the two, at index 1, splitting
    // the one segment into two of about the same total length.
    const SPathPoint* added = path.InsertPointAt(0.5f);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(path.GetPointCount(), 3);
    EXPECT_EQ(path.GetSegmentCount(), 2);
    EXPECT_EQ(path.IndexOfPoint(added), 1);
    EXPECT_NEAR(path.GetLength(), length, 1.0f);
}

TEST(PathObject, HitsWithinThreeUnits)
{
    mv::misc::anim::CPathObject object;
    object.SetQuad(CQuad(0, 0, 100, 100));
    object.GetPath().SetClosed(false);
    object.GetPath().AddPoint(At(0, 0));
    object.GetPath().AddPoint(At(1, 0));
    // A hit counts up to 3 units from the line inclusive: 3.0 above hits and 3.01 misses; an
    // object with no points never hits.
    EXPECT_TRUE(object.HitTest(CPointF(50, 3.0f)));
    EXPECT_FALSE(object.HitTest(CPointF(50, 3.01f)));
    mv::misc::anim::CPathObject empty;
    EXPECT_FALSE(empty.HitTest(CPointF(0, 0)));
}

TEST(LocalSpace, MapsTheQuadOntoTheUnitSquare)
{
    mv::core::CTransformedRect rect;
    rect.position = CPointF(10, 10);
    rect.quad = CQuad(-5, -5, 10, 10);
    rect.rotation = float(M_PI / 2);
    // Local (0, 0) is the quad's first corner (-5, -5); turned a quarter about the position it
    // becomes (5, -5), then (15, 5) once (10, 10) is added.
    const CPointF world = mv::misc::anim::LocalToWorld(rect, CPointF(0, 0));
    ExpectNear(world, CPointF(15, 5), 1e-4f, "first corner turned");
    // Mapping back undoes the turn; points beyond the quad are clamped to the unit square, as the
    // next check shows.
    ExpectNear(mv::misc::anim::WorldToLocal(rect, world), CPointF(0, 0), 1e-4f, "back");
    // Far past the third corner, which the turn has put at the bottom left.
    ExpectNear(mv::misc::anim::WorldToLocal(rect, CPointF(-80, 100)), CPointF(1, 1), 1e-4f, "clamped");
}

} // namespace
