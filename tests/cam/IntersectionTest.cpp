/*
 * Checks segment, polyline and box intersection, containment in closed polylines and a
 * point-on-geometry test, on small shapes whose answers can be worked out by hand. Tables of cases
 * run through one loop, with the case named in the trace so that a failure can be told apart.
 * Positions on a segment are given as fractions from its start (0) to its end (1), and functions
 * with an output vector append to what it already holds. Several tests also fix the error text for
 * open, empty or unsupported input, which callers then see unchanged.
 */
#include "cadcam/ClosestPoints.h"
#include "cadcam/Containment.h"
#include "cadcam/IsIntersect.h"
#include "cadcam/MinSquaredDistance.h"

#include "CamTestSupport.h"
#include "CurveFixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace intersection_test {
using P2 = cadcam::TPoint2d<double>;
using Line = cadcam::G2dLine<double>;
using PolyLine = cadcam::G2dPolyLine<double>;
namespace ii = cadcam::IsIntersect;

namespace {

// The start point is repeated at the end, which makes the polyline count as closed. The tests
// below show that a chain of three points without that repeat is refused with "Open polylines not
// supported".
PolyLine UnitSquare()
{
    return MakePolyLine2d({P2(0, 0), P2(1, 0), P2(1, 1), P2(0, 1), P2(0, 0)});
}

// The corner (x0, y0) is the lower left one for a positive side: Square(0.25, 0.25, 0.5) spans
// 0.25 to 0.75 both ways.
PolyLine Square(double x0, double y0, double side)
{
    return MakePolyLine2d({P2(x0, y0), P2(x0 + side, y0), P2(x0 + side, y0 + side), P2(x0, y0 + side), P2(x0, y0)});
}

} // namespace

TEST(IsIntersect, SegmentPairs)
{
    // A collinear overlap is reported by its two ends. The lines share x from 1 to 2: x = 2 is 2/2
    // = 1 on the first and (2 - 1)/2 = 0.5 on the second, and x = 1 is 0.5 and 0. A degenerate
    // segment has parameter 0. Two points 1e-13 apart count as meeting, while a point 1e-11 off a
    // segment does not.
    const struct
    {
        const char* name;
        Line a, b;
        std::vector<ii::Intersection> expected;
    } cases[] = {
        {"crossing", Line(P2(0, 0), P2(2, 2)), Line(P2(0, 2), P2(2, 0)), {{0.5, 0.5, P2(1, 1)}}},
        {"end point touch", Line(P2(0, 0), P2(1, 0)), Line(P2(1, 0), P2(1, 1)), {{1, 0, P2(1, 0)}}},
        {"collinear overlap",
         Line(P2(0, 0), P2(2, 0)),
         Line(P2(1, 0), P2(3, 0)),
         {{1, 0.5, P2(2, 0)}, {0.5, 0, P2(1, 0)}}},
        {"collinear disjoint", Line(P2(0, 0), P2(1, 0)), Line(P2(2, 0), P2(3, 0)), {}},
        {"parallel", Line(P2(0, 0), P2(1, 0)), Line(P2(0, 1), P2(1, 1)), {}},
        {"degenerate on segment", Line(P2(0.5, 0), P2(0.5, 0)), Line(P2(0, 0), P2(1, 0)), {{0, 0.5, P2(0.5, 0)}}},
        {"two degenerate close", Line(P2(1, 1), P2(1, 1)), Line(P2(1 + 1e-13, 1), P2(1 + 1e-13, 1)), {{0, 0, P2(1, 1)}}},
        {"degenerate off segment", Line(P2(0.5, 1e-11), P2(0.5, 1e-11)), Line(P2(0, 0), P2(1, 0)), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ii::Intersections found = ii::Intersect(c.a, c.b);
        // Must stop the test on a mismatch, since the loop below indexes both lists with the same
        // i. It also fixes the order of the results.
        ASSERT_EQ(found.size(), c.expected.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].firstParameter, c.expected[i].firstParameter);
            EXPECT_EQ(found[i].secondParameter, c.expected[i].secondParameter);
            EXPECT_EQ(found[i].point, c.expected[i].point);
        }
        // The yes/no query has to agree with the full list: true exactly when at least one
        // intersection is expected.
        EXPECT_EQ(ii::SegmentsIntersect(c.a, c.b), !c.expected.empty());
    }
}

TEST(IsIntersect, ElementDispatchKeepsTheFirstParameterOnTheFirstElement)
{
    // The crossing at (1, 0) is 1/4 of the way along a but 1/2 along b, so swapped parameters
    // would show.
    const Line a(P2(0, 0), P2(4, 0));
    const Line b(P2(1, -1), P2(1, 1));
    // Through the base class reference the static type no longer says that this is a line, so the
    // call has to find the element's type at run time.
    const cadcam::G2dGeometry<double>& bAsGeometry = b;
    const ii::Intersections found = ii::Intersect(a, bAsGeometry);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].firstParameter, 0.25);
    EXPECT_EQ(found[0].secondParameter, 0.5);

    const cadcam::G2dGeometry<double>& aAsGeometry = a;
    // Starts with one entry in place: the found intersection is appended after it, hence size 2
    // and the check of index 1.
    ii::Intersections out(1);
    EXPECT_TRUE(ii::HasIntersection(aAsGeometry, bAsGeometry, out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].firstParameter, 0.25);

    // A polyline is refused in either argument position, so the dispatch has to reject it on both
    // sides.
    const PolyLine polyline = MakePolyLine2d({P2(0, 0), P2(1, 1)});
    EXPECT_EQ(MessageOf([&] { ii::Intersect(polyline, a); }), "Not implemented");
    EXPECT_EQ(MessageOf([&] { ii::Intersect(a, polyline); }), "Not implemented");
}

TEST(IsIntersect, NearlyParallelCrossingLandsOnBothSegments)
{
    // A long segment and a short one crossing at a shallow angle: the two
    // computed points disagree and are snapped or refined into one.
    const Line p(P2(0, 0), P2(1000, 1e-3));
    // At half its length q is at (500, 5e-4), which is also the height of p at x = 500, so the
    // true crossing is there.
    const Line q(P2(499.9, -1e-3), P2(500.1, 2e-3));
    const ii::Intersections found = ii::Intersect(p, q);
    ASSERT_EQ(found.size(), 1u);
    // The distance is squared: 1e-16 means that the point lies within 1e-8 of each segment.
    EXPECT_LT(cadcam::MinSquaredDistance::Calculate(found[0].point, p), 1e-16);
    EXPECT_LT(cadcam::MinSquaredDistance::Calculate(found[0].point, q), 1e-16);
}

TEST(IsIntersect, PolylinesAndPointsOnThem)
{
    // A polyline of one point is tested as a point, so it meets the zigzag when it lies on it, but
    // not at 1e-11 away. An empty polyline meets nothing and raises no error.
    const PolyLine zigzag = MakePolyLine2d({P2(0, 0), P2(2, 0), P2(2, 2)});
    EXPECT_TRUE(ii::PolyLinesIntersect(zigzag, MakePolyLine2d({P2(1, 0)})));
    EXPECT_FALSE(ii::PolyLinesIntersect(zigzag, MakePolyLine2d({P2(1, 1e-11)})));
    EXPECT_TRUE(ii::PolyLinesIntersect(zigzag, MakePolyLine2d({P2(3, 1), P2(1, 1)})));
    EXPECT_FALSE(ii::PolyLinesIntersect(zigzag, MakePolyLine2d({P2(3, 3), P2(4, 4)})));
    EXPECT_FALSE(ii::PolyLinesIntersect(zigzag, PolyLine()));
    EXPECT_TRUE(ii::IsPointOnPolyLine(P2(2, 1), zigzag));
    EXPECT_FALSE(ii::IsPointOnPolyLine(P2(1, 1), zigzag));

    using Box = cadcam::G2dBoundingBox<double>;
    // The result grows with what the boxes share: 0 when apart, 1 for a single corner, 2 for a
    // piece of a side (here x = 1, y from 0.5 to 1) and 3 for an area.
    const Box unit = Box::FromPoints(P2(0, 0), P2(1, 1));
    EXPECT_EQ(ii::BoxesOverlapKind(unit, Box::FromPoints(P2(2, 0), P2(3, 1))), 0);
    EXPECT_EQ(ii::BoxesOverlapKind(unit, Box::FromPoints(P2(1, 1), P2(2, 2))), 1);
    EXPECT_EQ(ii::BoxesOverlapKind(unit, Box::FromPoints(P2(1, 0.5), P2(2, 2))), 2);
    EXPECT_EQ(ii::BoxesOverlapKind(unit, Box::FromPoints(P2(0.5, 0.5), P2(2, 2))), 3);
}

TEST(IsIntersect, ParametersOnASegment)
{
    std::vector<double> params;
    // The overlap covers x from 1 to 2, parameters 0.5 to 1 on the segment. It adds one value, the
    // middle 0.75, and not its two ends.
    EXPECT_TRUE(ii::CollectIntersectionParameters(Line(P2(0, 0), P2(2, 0)), MakePolyLine2d({P2(1, 0), P2(3, 0)}), params));
    EXPECT_EQ(params, std::vector<double>{0.75});

    // The -1 shows that earlier entries are kept. Of the polyline's points, (0, 0) gives 0, (5, 0)
    // gives 5/10 = 0.5 and (5, 5) is off the segment.
    params = {-1};
    cadcam::CollectPointParametersOnSegment(P2(0, 0), P2(10, 0), MakePolyLine2d({P2(0, 0), P2(5, 0), P2(5, 5)}), params);
    EXPECT_EQ(params, (std::vector<double>{-1, 0, 0.5}));
    cadcam::CollectPointParametersOnSegment(P2(0, 10), P2(10, 10), MakePolyLine2d({P2(0, 0), P2(5, 0)}), params);
    // No point lies on the segment at y = 10, so the three values from before remain.
    EXPECT_EQ(params.size(), 3u);
}

TEST(IsIntersect, PiecesInsideAndOutsideAClosedPolyline)
{
    const PolyLine square = UnitSquare();
    const PolyLine across = MakePolyLine2d({P2(-1, 0.5), P2(0.5, 0.5)});
    // The segment's ends are put in beforehand. The left side of the square is met at x = 0, which
    // is 1/1.5 = 2/3 of the way from -1 to 0.5.
    std::vector<double> params{0, 1};
    ii::CollectIntersectionParameters(Line(P2(-1, 0.5), P2(0.5, 0.5)), square, params);
    ASSERT_EQ(params.size(), 3u);
    EXPECT_DOUBLE_EQ(params[2], 2.0 / 3.0);

    // The same polyline has both kinds of part: x from -1 to 0 lies outside, and from 0 to 0.5
    // inside.
    EXPECT_TRUE(ii::HasPartOutside(across, square));
    EXPECT_TRUE(ii::HasPartInside(across, square));
    const PolyLine inside = MakePolyLine2d({P2(0.25, 0.5), P2(0.75, 0.5)});
    EXPECT_FALSE(ii::HasPartOutside(inside, square));
    EXPECT_TRUE(ii::HasPartInside(inside, square));
    // A piece along the boundary is neither inside nor outside.
    const PolyLine onEdge = MakePolyLine2d({P2(0, 0), P2(1, 0)});
    EXPECT_FALSE(ii::HasPartOutside(onEdge, square));
    EXPECT_FALSE(ii::HasPartInside(onEdge, square));

    EXPECT_EQ(MessageOf([&] { ii::HasPartOutside(across, MakePolyLine2d({P2(0, 0), P2(1, 0), P2(1, 1)})); }),
              "Open polylines not supported");
}

TEST(Containment, PointsAgainstTheUnitSquare)
{
    const PolyLine square = UnitSquare();
    // The tolerance widens the boundary: a point 1e-9 beyond a side is on it with 1e-6, but
    // outside with 0. The point (-0.5, 0) is level with the bottom side, where a ray would run
    // along that side.
    const struct
    {
        P2 point;
        double tolerance;
        int expected;
    } cases[] = {
        {P2(0.5, 0.5), 0, cadcam::Inside},        {P2(2, 0.5), 0, cadcam::Outside},
        {P2(1, 0.5), 0, cadcam::OnBoundary},      {P2(1 + 1e-9, 0.5), 1e-6, cadcam::OnBoundary},
        {P2(1 + 1e-9, 0.5), 0, cadcam::Outside},  {P2(0.5, 1), 0, cadcam::OnBoundary},
        {P2(0.5, 1 + 1e-9), 1e-6, cadcam::OnBoundary}, {P2(-0.5, 0), 0, cadcam::Outside},
        {P2(0.5, 0.5), 1e-6, cadcam::Inside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.GetX() << "," << c.point.GetY() << " t=" << c.tolerance);
        EXPECT_EQ(cadcam::IsInsidePolyLine(c.point, square, c.tolerance), c.expected);
    }

    // Rays through the vertices of a diamond count each vertex once.
    const PolyLine diamond = MakePolyLine2d({P2(0, 0), P2(1, 1), P2(2, 0), P2(1, -1), P2(0, 0)});
    EXPECT_EQ(cadcam::IsInsidePolyLine(P2(-1, 0), diamond, 0), cadcam::Outside);
    // A level ray from (1, 0) meets one vertex either way, an odd count. From (-1, 0) it meets two
    // or none, an even count.
    EXPECT_EQ(cadcam::IsInsidePolyLine(P2(1, 0), diamond, 0), cadcam::Inside);

    EXPECT_EQ(MessageOf([] { cadcam::IsInsidePolyLine(P2(0, 0), MakePolyLine2d({P2(0, 0), P2(1, 0), P2(1, 1)}), 0); }),
              "Open polylines not supported");
    EXPECT_EQ(MessageOf([] { cadcam::IsInsidePolyLine(P2(0, 0), PolyLine(), 0); }),
              "CANNOT_DEFINE_IF_EMPTY_CONTOUR_IS_CLOSED");
    // A contour of one point has no inside, but a point 1e-7 away is on its boundary within 1e-6.
    EXPECT_EQ(cadcam::IsInsidePolyLine(P2(1e-7, 0), MakePolyLine2d({P2(0, 0)}), 1e-6), cadcam::OnBoundary);
}

TEST(Containment, PolygonInsidePolygon)
{
    const PolyLine square = UnitSquare();
    // Touching is allowed: the second square shares the outer corner (0, 0) and parts of two sides
    // and still counts as inside.
    EXPECT_TRUE(cadcam::IsPolygonInsidePolygon(square, Square(0.25, 0.25, 0.5)));
    EXPECT_TRUE(cadcam::IsPolygonInsidePolygon(square, Square(0, 0, 0.5)));
    EXPECT_FALSE(cadcam::IsPolygonInsidePolygon(square, Square(0.5, 0.5, 1)));
    EXPECT_FALSE(cadcam::IsPolygonInsidePolygon(square, Square(2, 2, 0.5)));
    // Starts inside, leaves and comes back only through the corner region.
    EXPECT_FALSE(cadcam::IsPolygonInsidePolygon(square, MakePolyLine2d({P2(0.5, 0.5), P2(0.5, 1), P2(0.5, 2), P2(0.5, 0.5)})));
    // Empty polygons are not treated alike: an empty outer one gives false, an empty inner one
    // raises an error.
    EXPECT_FALSE(cadcam::IsPolygonInsidePolygon(PolyLine(), square));
    EXPECT_EQ(MessageOf([&] { cadcam::IsPolygonInsidePolygon(square, PolyLine()); }),
              "IsPolygonInsidePolygon: empty inner polygon isn't supported.");
    EXPECT_EQ(MessageOf([&] { cadcam::IsPolygonInsidePolygon(MakePolyLine2d({P2(0, 0), P2(1, 0)}), square); }),
              "IsPolygonInsidePolygon: provided outer polygon is open.");
}

TEST(Containment, PointOnGeometryScalesItsTolerance)
{
    const Line nearOrigin(P2(0, 0), P2(1, 0));
    const Line farAway(P2(1000, 0), P2(1001, 0));
    // Both lines get an offset of 1e-7 and a tolerance of 1e-9. The far one accepts it because the
    // tolerance grows with the size of the coordinates.
    EXPECT_TRUE(cadcam::IsPointOnGeometry(farAway, P2(1000.5, 1e-7), 1e-9));
    EXPECT_FALSE(cadcam::IsPointOnGeometry(nearOrigin, P2(0.5, 1e-7), 1e-9));
    EXPECT_TRUE(cadcam::IsPointOnGeometry(nearOrigin, P2(0.5, 1e-10), 1e-9));
}
} // namespace intersection_test
