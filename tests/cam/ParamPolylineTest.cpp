/*
 * Checks a polyline whose points are addressed by a parameter t, and the axis-angle matrix. Points
 * are added first, then Update drops repeated ones and sets t to the length along the curve;
 * lookups by t, nearest-point searches and closedness tests build on that. Points can also be
 * added with their own t, which allows a corner to take up a stretch of the parameter.
 */
#include "cadcam/ParamPolyline.h"
#include "cadcam/TMatrix3x3.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

using cadcam::ParamPolyline;
using cadcam::ParamPolylinePoint;
using cadcam::TMatrix3x3;
using P3 = cadcam::TPoint3d<double>;

namespace {

// Calls Update after the last point, since the parameters and lengths the tests read come from it.
ParamPolyline Make(std::initializer_list<P3> points)
{
    ParamPolyline polyline;
    for (const P3& p : points)
        polyline.AddPoint(p);
    polyline.Update();
    return polyline;
}

void ExpectNear(const P3& actual, const P3& expected, double tolerance = 1e-12)
{
    EXPECT_NEAR(actual.GetX(), expected.GetX(), tolerance);
    EXPECT_NEAR(actual.GetY(), expected.GetY(), tolerance);
    EXPECT_NEAR(actual.GetZ(), expected.GetZ(), tolerance);
}

} // namespace

TEST(ParamPolyline, UpdateDropsRepeatedPoints)
{
    const ParamPolyline polyline = Make({P3(0, 0, 0), P3(1, 0, 0), P3(1, 0, 0), P3(1, 1, 0)});
    EXPECT_EQ(polyline.GetPointCount(), 3u);
    // t adds up the lengths, while the distances hold the length of the segment ending at each
    // point, with 0 for the first.
    EXPECT_EQ(polyline.GetTValues(), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(polyline.GetDistances(), (std::vector<double>{0, 1, 1}));
    EXPECT_EQ(polyline.GetMainLength(), 2);
}

TEST(ParamPolyline, PointsAndDirectionsByParameter)
{
    const ParamPolyline polyline = Make({P3(0, 0, 0), P3(1, 0, 0), P3(1, 0, 0), P3(1, 1, 0)});
    struct Case
    {
        double t;
        std::uint64_t segment;
        P3 position, direction;
    };
    // An inner vertex belongs to the segment that ends there, so t = 1 still has the direction of
    // segment 0. A t that misses an end by 1e-13 gives the end point itself, also from just below
    // zero.
    const std::vector<Case> cases = {
        {0.5, 0, P3(0.5, 0, 0), P3(1, 0, 0)},
        {1, 0, P3(1, 0, 0), P3(1, 0, 0)},
        {1.5, 1, P3(1, 0.5, 0), P3(0, 1, 0)},
        {2 - 1e-13, 1, P3(1, 1, 0), P3(0, 1, 0)},
        {-1e-13, 0, P3(0, 0, 0), P3(1, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(polyline.GetSegmentIndex(c.t), c.segment);
        const ParamPolylinePoint point = polyline.GetPoint(c.t);
        EXPECT_EQ(point.position, c.position);
        EXPECT_EQ(point.direction, c.direction);
    }
}

TEST(ParamPolyline, NearestPointWithinAParameterWindow)
{
    const ParamPolyline polyline = Make({P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0)});
    ParamPolylinePoint nearest;
    // The nearest spot is (1, 0.5), half way up the second segment: t = 1 + 0.5, at distance 1.
    polyline.FindNearestPoint(P3(2, 0.5, 0), 0, 2, nearest);
    EXPECT_EQ(nearest.tValue, 1.5);
    EXPECT_EQ(polyline.GetDistance(P3(2, 0.5, 0)), 1);
    // The window ends inside the first segment, so the result stops at its limit t = 0.5 though
    // nearer points lie beyond.
    polyline.FindNearestPoint(P3(2, 0.5, 0), 0, 0.5, nearest);
    EXPECT_EQ(nearest.tValue, 0.5);
    EXPECT_EQ(nearest.position, P3(0.5, 0, 0));

    // No segment in the window leaves the result as it was.
    ParamPolylinePoint untouched;
    untouched.tValue = 42;
    polyline.FindNearestPoint(P3(0, 0, 0), 5, 6, untouched);
    EXPECT_EQ(untouched.tValue, 42);
}

TEST(ParamPolyline, EndExtensionKeepsItsLength)
{
    ParamPolyline polyline = Make({P3(0, 0, 0), P3(2, 0, 0)});
    // Length 2 less main length 1.5 leaves an extension of 0.5. After one more unit the length is
    // 3, and the main length follows as 3 - 0.5 = 2.5.
    polyline.SetMainLength(1.5);
    polyline.AddPoint(P3(3, 0, 0));
    polyline.Update();
    EXPECT_EQ(polyline.GetLength(), 3);
    EXPECT_EQ(polyline.GetMainLength(), 2.5);
}

TEST(ParamPolyline, ClosedWithinTheSmallerOfDistanceAndOnePercent)
{
    const ParamPolyline square = Make({P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0), P3(0, 0, 0)});
    EXPECT_TRUE(square.IsClosedWithin(1));
    const ParamPolyline gap = Make({P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0), P3(0, 0.05, 0)});
    // The length is 3.95, so one percent allows 0.0395. The gap of 0.05 is larger, although it is
    // well within the distance of 1.
    EXPECT_FALSE(gap.IsClosedWithin(1));
    // A negative distance is never met, not even by a gap of zero.
    EXPECT_FALSE(square.IsClosedWithin(-1));
}

TEST(ParamPolyline, CornerWithAParameterSpanTurnsTheDirection)
{
    ParamPolyline polyline;
    // The corner is stored twice, at t = 1 and t = 2. Make is not used because Update would drop
    // the repeat. Between the two the position stays and the direction turns from +x to +y, so t =
    // 1.5 gives 45 degrees.
    polyline.AddPoint(P3(0, 0, 0), 0);
    polyline.AddPoint(P3(1, 0, 0), 1);
    polyline.AddPoint(P3(1, 0, 0), 2);
    polyline.AddPoint(P3(1, 1, 0), 3);
    const ParamPolylinePoint middle = polyline.GetPoint(1.5);
    EXPECT_EQ(middle.position, P3(1, 0, 0));
    ExpectNear(middle.direction, P3(std::cos(std::numbers::pi / 4), std::sin(std::numbers::pi / 4), 0));
}

TEST(TMatrix3x3, IdentityAndAxisRotations)
{
    using Rows = std::array<TMatrix3x3::Row, 3>;
    const auto rowsOf = [](const TMatrix3x3& m) { return Rows{m[0], m[1], m[2]}; };
    const Rows identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    EXPECT_EQ(rowsOf(TMatrix3x3()), identity);

    struct Case
    {
        P3 axis;
        double degrees;
        Rows rows;
    };
    // The axis is not normalised. With (0, 0, 2) at 90 degrees the sine terms grow with its
    // length, to 2, and the product term with its square, to 4. At 0 degrees both vanish, so an
    // axis of any length gives the identity.
    const std::vector<Case> cases = {
        {P3(0, 0, 1), 90, {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}}},
        {P3(1, 0, 0), 180, {{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}}},
        {P3(0.3, -2, 5), 0, identity},
        {P3(0, 0, 2), 90, {{{0, -2, 0}, {2, 0, 0}, {0, 0, 4}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(rowsOf(TMatrix3x3::FromAxisAngle(c.axis, c.degrees)), c.rows);
    }
}

TEST(ParamPolyline, ArcLengthsSegmentsAndClosingGapOfTheCornerCurves)
{
    const ParamPolyline l = Make({P3(0, 0, 0), P3(3, 0, 0), P3(3, 4, 0)});
    EXPECT_EQ(l.GetTValues(), (std::vector<double>{0, 3, 7}));
    for (const auto& [t, segment] : std::vector<std::pair<double, std::uint64_t>>{
             {0, 0}, {1.5, 0}, {3, 0}, {3.5, 1}, {7, 1}}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(l.GetSegmentIndex(t), segment);
    }
    // The second segment starts at t = 3, so t = 5 is 2 units up from (3, 0).
    const ParamPolylinePoint at5 = l.GetPoint(5);
    EXPECT_EQ(at5.position, P3(3, 2, 0));
    EXPECT_EQ(at5.direction, P3(0, 1, 0));

    // A 0.3 gap is closed within 0.5 on a square of side 10 (1% of 39.7
    // is above it), open on a square of side 1.
    for (const auto& [side, closed] : std::vector<std::pair<double, bool>>{{10, true}, {1, false}}) {
        SCOPED_TRACE(side);
        const ParamPolyline square =
            Make({P3(0, 0, 0), P3(side, 0, 0), P3(side, side, 0), P3(0, side, 0), P3(0, 0.3, 0)});
        // For side 1 the length is 3.7, so only 0.037 is allowed and the gap of 0.3 is open.
        EXPECT_EQ(square.IsClosedWithin(0.5), closed);
    }
}
