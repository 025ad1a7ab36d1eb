/*
 * Tests CAreaObject's point-in-polygon check, and that an area's placement comes only from its
 * outline points and ignores transforms.
 */
#include "quest/AreaObject.h"
#include "core/Point.h"
#include "quest/QuestRecords.h"

#include <gtest/gtest.h>

namespace
{

using mv::core::CPoint;
using mv::core::CPointF;
using qe::CAreaObject;

// Converts integer coordinates to a CPoint for CAreaObject::PolygonContains.
bool Contains(const std::vector<CPointF>& points, int x, int y)
{
    return CAreaObject::PolygonContains(points, CPoint(x, y));
}

TEST(AreaObjectTest, PolygonTestCases)
{
    const std::vector<CPointF> triangle = {{0, 0}, {100, 100}, {-100, 100}};
    const std::vector<CPointF> square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const std::vector<CPointF> diamond = {{50, 0}, {100, 50}, {50, 100}, {0, 50}};
    // The cases fix the boundary rules. A point on the square's left or right vertical edge counts
    // as inside. A point on its top or bottom edge, or at the triangle's apex, does not. A point
    // level with the diamond's side vertices at y 50 still counts as inside.
    const struct
    {
        const char* what;
        const std::vector<CPointF>& points;
        int x, y;
        bool inside;
    } cases[] = {
        {"inside a triangle", triangle, 0, 50, true},
        {"left of the triangle", triangle, -200, 50, false},
        {"on a vertical edge", square, 100, 50, true},
        {"on the left vertical edge", square, 0, 50, true},
        {"inside the square", square, 50, 50, true},
        {"on the top edge of the square", square, 50, 0, false},
        {"on the bottom edge of the square", square, 50, 100, false},
        {"at the triangle's top corner", triangle, 0, 0, false},
        {"at a side corner where the outline crosses the line", diamond, 0, 50, true},
        {"level with a touching vertex, inside", diamond, 50, 50, true},
        {"far right of the square", square, 20000, 50, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Contains(c.points, c.x, c.y), c.inside) << c.what;
}

// Two points enclose no area, so no point is ever inside.
TEST(AreaObjectTest, TwoPointsNeverHit)
{
    EXPECT_FALSE(Contains({{0, 0}, {100, 100}}, 50, 50));
}

TEST(AreaObjectTest, CrossingsBeyondTheTestLineAreMissed)
{
    // The square lies wholly more than 10000 units right of the point: no crossing is seen.
    const std::vector<CPointF> far = {{10100, 0}, {10200, 0}, {10200, 100}, {10100, 100}};
    // The point is level with the square's middle, yet reported outside, because the square lies
    // beyond the reach of the test line.
    EXPECT_FALSE(Contains(far, -10, 50));
    EXPECT_TRUE(Contains(far, 10150, 50));
}

TEST(AreaObjectTest, PositionIsTheCentroidAndTransformsChangeNothing)
{
    // The record holds a 90 by 30 rectangle with one corner at (0, 0).
    qe::SObjectRecord record;
    record.m_Type = qe::kRecordArea;
    record.m_Area.m_Points = {{0, 0}, {90, 0}, {90, 30}, {0, 30}};
    CAreaObject area(nullptr);
    area.Load(record);
    area.SetPosition(500, 500);
    area.SetSize(1, 1);
    area.SetAngle(1.0f);
    // SetPosition, SetSize and SetAngle above had no effect: the position is the centre (45, 15),
    // the size is the 90 by 30 extent, and the angle is 0.
    EXPECT_EQ(area.GetPosition(), CPointF(45, 15));
    EXPECT_EQ(area.GetSize(), CPointF(90, 30));
    EXPECT_EQ(area.GetAngle(), 0.0f);
    EXPECT_EQ(area.GetType(), qe::kTypeArea);
    EXPECT_TRUE(area.HitTest(CPoint(10, 10)));

    // An area that never loaded a record sits at the origin and hits nothing.
    CAreaObject empty(nullptr);
    EXPECT_EQ(empty.GetPosition(), CPointF());
    EXPECT_FALSE(empty.HitTest(CPoint(0, 0)));
}

} // namespace
