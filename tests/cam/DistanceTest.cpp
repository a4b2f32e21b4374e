/*
 * Checks parameter evaluation, projection and closest-point routines for lines and polylines, plus
 * a few point and box operations, against results worked out by hand. The coordinates are small
 * and simple enough for exact comparison. Refused input is recognised by its full message text
 * through MessageOf, so rewording a message breaks a test. A polyline parameter has two meanings
 * here: the evaluator measures it along the whole length, while the distance functions report it
 * within the nearest segment.
 */
#include "cadcam/ClosestPoints.h"
#include "cadcam/G2dContour.h"
#include "cadcam/G2dPoint.h"
#include "cadcam/GeometryEvaluator.h"
#include "cadcam/MinSquaredDistance.h"

#include "CamTestSupport.h"
#include "CurveFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace distance_test {
using P2 = cadcam::TPoint2d<double>;
using P3 = cadcam::TPoint3d<double>;
using Line = cadcam::G2dLine<double>;
using PolyLine = cadcam::G2dPolyLine<double>;
using Line3 = cadcam::G3dLine<double>;
using PolyLine3 = cadcam::G3dPolyLine<double>;
namespace msd = cadcam::MinSquaredDistance;
namespace eval = cadcam::GeometryEvaluator;

TEST(PointFromParameter, PolylineWalksFromTheNearerEnd)
{
    // The total length is 2, so parameter 0.75 stands for length 1.5, which is 0.5 back from the
    // end (1, 1) and gives (1, 0.5).
    const PolyLine polyline = MakePolyLine2d({P2(0, 0), P2(1, 0), P2(1, 1)});
    const struct
    {
        double parameter;
        P2 expected;
    } cases[] = {{0, P2(0, 0)}, {0.25, P2(0.5, 0)}, {0.5, P2(1, 0)}, {0.75, P2(1, 0.5)}, {1, P2(1, 1)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        EXPECT_EQ(eval::PointFromParameter(polyline, c.parameter), c.expected);
    }
    // A polyline refuses parameters outside the range, whereas a single line, tested below,
    // extends past its ends.
    EXPECT_EQ(MessageOf([&] { eval::PointFromParameter(polyline, 1.5); }), "Param should be within [0, 1] range");
    EXPECT_EQ(MessageOf([&] { eval::PointFromParameter(polyline, -0.5); }), "Param should be within [0, 1] range");

    const PolyLine3 polyline3 = MakePolyLine3d({P3(0, 0, 0), P3(0, 0, 2), P3(0, 2, 2)});
    EXPECT_EQ(eval::PointFromParameter(polyline3, 0.75), P3(0, 1, 2));
}

TEST(PointFromParameter, LinesExtrapolateAndZeroLengthIsRefused)
{
    // Parameter 1.5 on a line of length 2 lands at x = 3, beyond its end.
    EXPECT_EQ(eval::PointFromParameter(Line(P2(0, 0), P2(2, 0)), 1.5), P2(3, 0));
    EXPECT_EQ(eval::PointFromParameter(Line3(P3(0, 0, 0), P3(0, 0, 2)), 0.25), P3(0, 0, 0.5));

    const std::string zeroLength = "Impossible to evaluate zero-length geometry.";
    PolyLine collapsed = MakePolyLine2d({P2(1, 1), P2(2, 1)});
    collapsed.AddPoint(P2(3, 1));
    // Removing index 1 twice takes away (2, 1) and then (3, 1). One point is left, so the length
    // is zero and there is no scale for a parameter.
    collapsed.RemovePoint(1);
    collapsed.RemovePoint(1);
    EXPECT_EQ(MessageOf([&] { eval::PointFromParameter(collapsed, 0.5); }), zeroLength);
    EXPECT_EQ(MessageOf([] { eval::PointFromParameter(Line(P2(1, 1), P2(1, 1)), 0.5); }), zeroLength);
    EXPECT_EQ(MessageOf([] { eval::EvaluateLine(Line(P2(1, 1), P2(1, 1)), 2.0); }), zeroLength);

    cadcam::G2dContour<double> contour;
    contour.Add(std::make_shared<Line>(P2(0, 0), P2(1, 0)));
    EXPECT_EQ(MessageOf([&] { eval::PointFromParameter(contour, 0.5); }), "Not implemented");
}

TEST(PointFromParameter, ProjectionParameterIsNotClamped)
{
    EXPECT_EQ(cadcam::GetProjectionParameter(P2(0, 0), P2(2, 0), P2(1, 1)), 0.5);
    // The value is the dot product over the squared length: 3 * 2 / 4 = 1.5.
    EXPECT_EQ(cadcam::GetProjectionParameter(Line(P2(0, 0), P2(2, 0)), P2(3, 0)), 1.5);
    // Equal end points have no direction to project on; the result is defined as 0 and avoids
    // dividing zero by zero.
    EXPECT_EQ(cadcam::GetProjectionParameter(P2(1, 1), P2(1, 1), P2(3, 0)), 0);
}

TEST(MinSquaredDistance, PointToLineAndPolyline)
{
    const Line line(P2(0, 0), P2(2, 0));
    const struct
    {
        // The segment is clamped: (3, 1) is measured to the end (2, 0), giving 1 + 1 = 2 and
        // parameter 1, though its projection falls at 1.5.
        P2 point;
        double squared, parameter;
        P2 witness;
    } lineCases[] = {{P2(1, 1), 1, 0.5, P2(1, 0)}, {P2(-1, 0), 1, 0, P2(0, 0)}, {P2(3, 1), 2, 1, P2(2, 0)}};
    for (const auto& c : lineCases) {
        SCOPED_TRACE(testing::Message() << c.point.GetX() << "," << c.point.GetY());
        double parameter;
        P2 witness;
        // Through the element itself and through visitor dispatch.
        EXPECT_EQ(msd::Calculate(c.point, line, parameter, witness), c.squared);
        EXPECT_EQ(parameter, c.parameter);
        EXPECT_EQ(witness, c.witness);
        // The reference to the base type makes the call find the concrete line at run time.
        const cadcam::G2dGeometry<double>& geometry = line;
        EXPECT_EQ(msd::Calculate(c.point, geometry, parameter, witness), c.squared);
        EXPECT_EQ(witness, c.witness);
    }

    const PolyLine polyline = MakePolyLine2d({P2(0, 0), P2(1, 0), P2(1, 1)});
    double parameter;
    P2 witness;
    EXPECT_EQ(msd::Calculate(P2(2, 0.5), polyline, parameter, witness), 1);
    // Halfway along the second segment; measured over the whole polyline it would be 0.75.
    EXPECT_EQ(parameter, 0.5);
    EXPECT_EQ(witness, P2(1, 0.5));
    // At the inner vertex the earlier segment wins, at its end.
    EXPECT_EQ(msd::Calculate(P2(1, 0), polyline, parameter, witness), 0);
    EXPECT_EQ(parameter, 1);

    // A single point is a valid target with parameter 0, and the squared distance is 9 + 16 = 25.
    // An empty polyline is refused below.
    EXPECT_EQ(msd::Calculate(P2(3, 4), MakePolyLine2d({P2(0, 0)}), parameter, witness), 25);
    EXPECT_EQ(parameter, 0);
    EXPECT_EQ(witness, P2(0, 0));
    EXPECT_EQ(MessageOf([&] { msd::Calculate(P2(0, 0), PolyLine(), parameter, witness); }),
              "Impossible to calculate distance to empty polyline");
    EXPECT_EQ(MessageOf([&] { msd::Calculate(P2(0, 0), cadcam::G2dContour<double>()); }), "Not implemented");
    EXPECT_EQ(MessageOf([&] { msd::Calculate(P2(0, 0), cadcam::G2dPoint<double>(P2(1, 1))); }), "Not implemented");
}

TEST(MinSquaredDistance, SegmentToSegment)
{
    const struct
    {
        const char* name;
        Line3 p, q;
        double squared;
        P3 onP, onQ;
    } cases[] = {
        {"skew", Line3(P3(0, 0, 0), P3(2, 0, 0)), Line3(P3(1, -1, 1), P3(1, 1, 1)), 1, P3(1, 0, 0), P3(1, 0, 1)},
        // Every end point is as near as the others: the first candidate wins.
        {"parallel", Line3(P3(0, 0, 0), P3(1, 0, 0)), Line3(P3(0, 1, 0), P3(1, 1, 0)), 1, P3(0, 0, 0), P3(0, 1, 0)},
        // The infinite lines meet beyond q's end.
        {"beyond", Line3(P3(0, 0, 0), P3(2, 0, 0)), Line3(P3(1, 3, 0), P3(1, 1, 0)), 1, P3(1, 0, 0), P3(1, 1, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        P3 onP, onQ;
        EXPECT_EQ(msd::Calculate(c.p, c.q, onP, onQ), c.squared);
        EXPECT_EQ(onP, c.onP);
        EXPECT_EQ(onQ, c.onQ);
    }

    P3 onP(7, 7, 7), onQ(7, 7, 7);
    const PolyLine3 a = MakePolyLine3d({P3(0, 0, 0), P3(2, 0, 0), P3(2, 2, 0)});
    const PolyLine3 b = MakePolyLine3d({P3(5, 5, 5), P3(3, 1, 0), P3(3, -1, 0)});
    // The nearest parts, x = 2 on one side and x = 3 on the other, are parallel and overlap from y
    // = 0 to 1. Many pairs are equally near, so only x of the second point is checked.
    EXPECT_EQ(msd::Calculate(a, b, onP, onQ), 1);
    EXPECT_EQ(onQ.GetX(), 3);
    // One point forms no segment, so there is no pair to compare and 1e308 comes back. The
    // point-to-polyline form above does accept a lone point.
    EXPECT_EQ(msd::Calculate(a, MakePolyLine3d({P3(1, 1, 1)}), onP, onQ), 1e308);
}

TEST(MinSquaredDistance, PointToInfiniteLine)
{
    double parameter;
    P2 foot;
    EXPECT_EQ(cadcam::DistancePointToLine(P2(1, 1), P2(0, 0), P2(2, 0), parameter, foot), 1);
    EXPECT_EQ(parameter, 0.5);
    // The line is not clamped: the foot (3, 0) lies past the second point, with parameter 1.5. The
    // segment version above stops at (2, 0) for the same input.
    EXPECT_EQ(cadcam::DistancePointToLine(P2(3, 1), P2(0, 0), P2(2, 0), parameter, foot), 1);
    EXPECT_EQ(parameter, 1.5);
    EXPECT_EQ(foot, P2(3, 0));
    P3 foot3;
    // Two equal points define no line, and this function throws where GetProjectionParameter
    // returns 0.
    EXPECT_EQ(MessageOf([&] { cadcam::DistancePointToLine(P3(1, 1, 1), P3(0, 0, 0), P3(0, 0, 0), parameter, foot3); }),
              "Impossible to calculate distance to degenerate line");
}

TEST(ClosestPoints, SkewLinesAndTheClampedSegmentForm)
{
    const P3 p0(0, 0, 0), p1(1, 0, 0), q0(0, 1, 1), q1(0, 2, 1);
    double s = 9, t = 9;
    ASSERT_TRUE(cadcam::LineLineClosestParameters(p0, p1, q0, q1, s, t));
    EXPECT_EQ(s, 0);
    // The lines are closest where q reaches y = 0, one step before q0, hence t = -1.
    EXPECT_EQ(t, -1);
    EXPECT_EQ(q0 + (q1 - q0) * t, P3(0, 0, 1));

    P3 onP, onQ;
    ASSERT_TRUE(cadcam::SegmentSegmentClosestPoints(p0, p1, q0, q1, onP, onQ));
    EXPECT_EQ(onP, P3(0, 0, 0));
    // As a segment, q cannot reach t = -1, so its start q0 is the nearest point.
    EXPECT_EQ(onQ, P3(0, 1, 1));

    // Parallel lines and a zero-length direction leave the outputs alone.
    s = t = 9;
    // None of the preset values 9 and 7 is a result found above, so an unwanted write in the
    // failing calls would show.
    onP = onQ = P3(7, 7, 7);
    EXPECT_FALSE(cadcam::LineLineClosestParameters(p0, p1, q0, q0 + (p1 - p0), s, t));
    EXPECT_FALSE(cadcam::SegmentSegmentClosestPoints(p0, p1, q0, q0, onP, onQ));
    EXPECT_EQ(s, 9);
    EXPECT_EQ(t, 9);
    EXPECT_EQ(onP, P3(7, 7, 7));
    EXPECT_EQ(onQ, P3(7, 7, 7));
}

TEST(PlanarBox, InPlaceOperationsAndInitialisationCheck)
{
    P2 p(1, 2);
    p += P2(3, 4);
    EXPECT_EQ(p, P2(4, 6));
    p -= P2(1, 1);
    EXPECT_EQ(p, P2(3, 5));

    cadcam::G2dBoundingBox<double> box;
    // Asking an empty box for its size gives 0, while the check and Inflate throw.
    EXPECT_EQ(box.GetSizeX(), 0);
    EXPECT_EQ(MessageOf([&] { box.CheckInitialized(); }), "Uninitialized bounding box used");
    EXPECT_EQ(MessageOf([&] { box.Inflate(1); }), "Uninitialized bounding box used");
    box = cadcam::G2dBoundingBox<double>::FromPoints(P2(0, 0), P2(10, 4));
    EXPECT_NO_THROW(box.CheckInitialized());
    // Shrinking by 3 on each side leaves x from 3 to 7 but would turn y into 3 to 1. One collapsed
    // axis is enough to make the whole box uninitialised.
    box.Inflate(-3);
    EXPECT_FALSE(box.IsInitialized());
}
} // namespace distance_test
