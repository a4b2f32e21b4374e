/*
 * These tests feed small polylines, mostly with right-angle corners, to the corner smoother and
 * check which corners become splines and where those splines start and end. Curve builds the input
 * and Arc gives the same points an arc-length parameter. Spans joins the two to call FindCorners
 * alone, while other tests call Apply, SmoothCurve, SampleSpline or BuildSmoothedCurve directly.
 * Span positions are arc lengths from the first point, so a corner after a side of length 5 has
 * tValue 5.
 */
#include "cadcam/ParamPolyline.h"
#include "geodesic/CornerSmoother.h"

#include "CamTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace corner_smoother_test {
using geodesic::CornerSmoother;
using geodesic::CornerSpan;
using geodesic::ExtendedPoint;
using geodesic::ExtendedPolyLine;
using P3 = cadcam::TPoint3d<double>;

namespace {

constexpr double kPi = 3.141592653589793;

// The marked list may be shorter than tips, and points beyond its end are unmarked. Every point
// gets the normal (0, 0, 1) and the geodesic distance 0.5, so a test can tell whether new points
// carry these values on.
std::shared_ptr<ExtendedPolyLine> Curve(const std::vector<P3>& tips, const std::vector<bool>& marked = {})
{
    auto curve = std::make_shared<ExtendedPolyLine>(7, false, false, false);
    for (std::size_t i = 0; i < tips.size(); ++i)
        curve->PushBack(ExtendedPoint(tips[i], P3(0, 0, 1), 0.5, i < marked.size() && marked[i], false, false,
                                      false, false));
    return curve;
}

cadcam::ParamPolyline Arc(const ExtendedPolyLine& curve)
{
    cadcam::ParamPolyline polyline;
    for (const ExtendedPoint& p : curve.GetPoints())
        polyline.AddPoint(p.GetTipPoint());
    // Update comes after the last AddPoint so that the parameters cover the whole curve.
    polyline.Update();
    return polyline;
}

// Corner radius 1, 10 degrees, half stepover 0.5.
CornerSmoother Smoother(double radius = 1)
{
    return CornerSmoother(radius, 10, 0.01, P3(0, 0, 0), 0.25, 1.0);
}

std::vector<CornerSpan> Spans(const CornerSmoother& smoother, const ExtendedPolyLine& curve, double radius,
                              bool* startCorner = nullptr)
{
    bool start = false;
    auto spans = smoother.FindCorners(radius, curve.GetPoints(), Arc(curve), start);
    if (startCorner)
        *startCorner = start;
    return spans;
}

} // namespace

TEST(CornerSmoother, RightAngleBecomesTenSplineSamples)
{
    std::vector<std::shared_ptr<ExtendedPolyLine>> curves{Curve({P3(0, 0, 0), P3(5, 0, 0), P3(5, 5, 0)})};
    // A second owner keeps the input curve alive, so the test can show that Apply swaps the list
    // entry for a new curve and leaves the old one with its 3 points.
    const auto original = curves[0];
    Smoother().Apply(curves);

    ASSERT_NE(curves[0], original);
    EXPECT_EQ(original->GetPointCount(), 3u);
    const auto& points = curves[0]->GetPoints();
    // 12 points are the two ends plus 10 spline samples. The corner vertex (5, 0, 0) is gone, and
    // the spline runs from 1 before it to 1 after it, at arc lengths 4 and 6.
    ASSERT_EQ(points.size(), 12u);
    EXPECT_EQ(curves[0]->GetUserValue(), 7u);
    EXPECT_EQ(points.front().GetTipPoint(), P3(0, 0, 0));
    EXPECT_EQ(points.back().GetTipPoint(), P3(5, 5, 0));
    EXPECT_NEAR((points[1].GetTipPoint() - P3(4, 0, 0)).GetLength(), 0, 1e-12);
    EXPECT_NEAR((points[10].GetTipPoint() - P3(5, 1, 0)).GetLength(), 0, 1e-12);
    double nearest = 1e9;
    for (std::size_t i = 1; i <= 10; ++i) {
        EXPECT_TRUE(points[i].IsMarked());
        EXPECT_EQ(points[i].GetNormal(), P3(0, 0, 1));
        EXPECT_EQ(points[i].GetGeodesicDistance(), 0.5);
        nearest = std::min(nearest, (points[i].GetTipPoint() - P3(5, 0, 0)).GetLength());
    }
    // The closest sample is about 0.358 from the old corner, which is within the half stepover of
    // 0.5, so the full radius of 1 can be kept.
    EXPECT_NEAR(nearest, 0.358, 0.01);
}

TEST(CornerSmoother, WhichVerticesAreCorners)
{
    const CornerSmoother smoother = Smoother();
    // Ends of an open curve never; the vertex before the last can be.
    const auto u = Curve({P3(0, 0, 0), P3(5, 0, 0), P3(5, 5, 0), P3(0, 5, 0)});
    const auto spans = Spans(smoother, *u, 1);
    ASSERT_EQ(spans.size(), 2u);
    // The sides are 5 long, so the inner vertices lie at arc lengths 5 and 10. The ends at 0 and
    // 15 give no span.
    EXPECT_EQ(spans[0].tValue, 5);
    EXPECT_EQ(spans[1].tValue, 10);
    EXPECT_NEAR(spans[0].angle, kPi / 2, 1e-9);

    // Marked vertices (an earlier pass's spline points) never.
    EXPECT_TRUE(Spans(smoother, *Curve({P3(0, 0, 0), P3(5, 0, 0), P3(5, 5, 0)}, {false, true}), 1).empty());

    // A turn equal to the limit is none; just above it is one.
    const auto bend = Curve({P3(0, 0, 0), P3(5, 0, 0), P3(9, 3, 0)});
    // The direction changes from (1, 0) to (0.8, 0.6), a turn of about 0.6435 radians or 36.9
    // degrees, well above the 10 degree limit. The angle and angleLimit share one unit, so the
    // measured turn can serve as the limit itself.
    const double turn = Spans(smoother, *bend, 1).at(0).angle;
    CornerSmoother atLimit = smoother;
    atLimit.angleLimit = turn;
    EXPECT_TRUE(Spans(atLimit, *bend, 1).empty());
    // The next double below the turn is the closest smaller limit there is, which pins the
    // comparison as strictly greater.
    atLimit.angleLimit = std::nextafter(turn, 0.0);
    EXPECT_EQ(Spans(atLimit, *bend, 1).size(), 1u);
}

TEST(CornerSmoother, SpansNearTheEndsAreSymmetricAndNeighboursMeetHalfway)
{
    const CornerSmoother smoother = Smoother();
    const auto nearStart = Spans(smoother, *Curve({P3(0, 0, 0), P3(0.3, 0, 0), P3(0.3, 5, 0)}), 1);
    ASSERT_EQ(nearStart.size(), 1u);
    EXPECT_EQ(nearStart[0].startTValue, 0);
    // The corner lies 0.3 from the start, so the radius of 1 is cut to 0.3 on both sides and the
    // span runs from 0 to 0.6. Cutting only the near side would end it at 1.3.
    EXPECT_NEAR(nearStart[0].endTValue, 0.6, 1e-15);

    const auto nearEnd = Spans(smoother, *Curve({P3(0, 0, 0), P3(5, 0, 0), P3(5, 0.3, 0)}), 1);
    ASSERT_EQ(nearEnd.size(), 1u);
    // The mirrored case: the corner at 5 has 0.3 left before the end at 5.3, so the span starts at
    // 4.7 instead of 4.
    EXPECT_NEAR(nearEnd[0].startTValue, 5.3 - 0.6, 1e-12);
    EXPECT_NEAR(nearEnd[0].endTValue, 5.3, 1e-12);

    auto apart = Spans(smoother, *Curve({P3(0, 0, 0), P3(5, 0, 0), P3(5, 1, 0), P3(10, 1, 0)}), 1);
    ASSERT_EQ(apart.size(), 2u);
    // The corners lie at 5 and 6 on a curve of length 11. With the radius of 1 their spans would
    // overlap, so each may reach only 0.5, half the gap of 1, and they meet at 5.5.
    CornerSmoother::SeparateSpans(false, 11, apart);
    // Both spans are clamped to half the gap on each side.
    EXPECT_EQ(apart[0].startTValue, 4.5);
    EXPECT_EQ(apart[0].endTValue, 5.5);
    EXPECT_EQ(apart[1].startTValue, 5.5);
    EXPECT_EQ(apart[1].endTValue, 6.5);

    // Smoothed, the corner near the start keeps point 0 and begins its
    // spline there.
    std::vector<std::shared_ptr<ExtendedPolyLine>> curves{Curve({P3(0, 0, 0), P3(0.3, 0, 0), P3(0.3, 5, 0)})};
    smoother.Apply(curves);
    ASSERT_GE(curves[0]->GetPointCount(), 3u);
    // Point 0 is the unmarked original and point 1 the first spline sample at the same place, so
    // the position (0, 0, 0) occurs twice.
    EXPECT_FALSE((*curves[0])[0].IsMarked());
    EXPECT_TRUE((*curves[0])[1].IsMarked());
    EXPECT_EQ((*curves[0])[1].GetTipPoint(), P3(0, 0, 0));
}

TEST(CornerSmoother, ShortCurvesUseATenthOfTheirLength)
{
    // Length 2 is not above twice the corner radius 1: radius 0.2.
    std::vector<std::shared_ptr<ExtendedPolyLine>> curves{Curve({P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0)})};
    Smoother().Apply(curves);
    ASSERT_GE(curves[0]->GetPointCount(), 3u);
    // The corner is at arc length 1, so a radius of 0.2 puts the spline ends at 0.8 and 1.2, which
    // are (0.8, 0, 0) and (1, 0.2, 0). The latter is the second to last point, because the curve's
    // own end follows it.
    EXPECT_NEAR(((*curves[0])[1].GetTipPoint() - P3(0.8, 0, 0)).GetLength(), 0, 1e-12);
    EXPECT_NEAR(((*curves[0])[curves[0]->GetPointCount() - 2].GetTipPoint() - P3(1, 0.2, 0)).GetLength(), 0,
                1e-12);
}

TEST(CornerSmoother, ClosedCurveStartCornerIsRebuiltAndStartsAreRechained)
{
    // The first point is repeated at the end, which closes the square. Its perimeter is 16, and
    // the start is itself a corner.
    const std::vector<P3> square{P3(0, 0, 0), P3(4, 0, 0), P3(4, 4, 0), P3(0, 4, 0), P3(0, 0, 0)};
    const CornerSmoother smoother = CornerSmoother(1, 10, 0.01, P3(2, -1, 0), 0.25, 1.0);

    auto entry = Curve(square);
    bool rotate = false;
    smoother.SmoothCurve(rotate, entry);
    EXPECT_TRUE(rotate);
    EXPECT_TRUE(entry->Front().IsMarked());
    EXPECT_EQ(entry->Front().GetTipPoint(), entry->Back().GetTipPoint());
    // The spline for the start corner begins 1 before the closing point, at arc length 15 on the
    // last side. That spot, (0, 1, 0), becomes the new start and end of the curve.
    EXPECT_NEAR((entry->Front().GetTipPoint() - P3(0, 1, 0)).GetLength(), 0, 1e-9);

    // Apply then moves each closed start near where the tool comes from.
    std::vector<std::shared_ptr<ExtendedPolyLine>> curves{Curve(square)};
    smoother.Apply(curves);
    const ExtendedPolyLine& smoothed = *curves[0];
    // The point of the square closest to (2, -1, 0) is (2, 0, 0), the middle of the first side. No
    // input vertex lies there, so the start is not limited to existing points.
    EXPECT_NEAR((smoothed.Front().GetTipPoint() - P3(2, 0, 0)).GetLength(), 0, 1e-9);
    EXPECT_EQ(smoothed.Front().GetTipPoint(), smoothed.Back().GetTipPoint());
    for (const P3& corner : square)
        for (const ExtendedPoint& p : smoothed.GetPoints())
            EXPECT_GT((p.GetTipPoint() - corner).GetLength(), 0.3);
}

TEST(CornerSmoother, ShortSpanStillGetsFourIntervals)
{
    const CornerSmoother smoother = Smoother();
    cadcam::ParamPolylinePoint a{0, P3(0, 0, 0), P3(1, 0, 0)};
    cadcam::ParamPolylinePoint b{0.2, P3(0.1, 0.1, 0), P3(0, 1, 0)};
    const ExtendedPoint end(P3(), P3(0, 0, 1), 0, false, false, false, false, false);
    ExtendedPolyLine out;
    smoother.SampleSpline(1, a, b, end, end, out);
    // Five points make four intervals, both ends included, although the parameter only runs from 0
    // to 0.2.
    EXPECT_EQ(out.GetPointCount(), 5u);
}

TEST(CornerSmoother, CornerThatNeverFitsKeepsItsOwnPoints)
{
    const auto curve = Curve({P3(0, 0, 0), P3(5, 0, 0), P3(5, 5, 0)});
    const auto polyline = Arc(*curve);
    struct Case
    {
        const char* name;
        CornerSpan span;
        int retries;
    };
    // A wide span within 0.005 of the corner needs more retries than
    // allowed; a span of no length gives no spline at all.
    for (const Case& c : {Case{"retries", {5, 0.5, 9.5, kPi / 2}, 3}, Case{"empty", {5, 5, 5, kPi / 2}, 50}}) {
        SCOPED_TRACE(c.name);
        // A stepover of 0.01 gives the half stepover of 0.005 that the wide span has to meet.
        CornerSmoother smoother(1, 10, 0.01, P3(), 0.25, 0.01);
        smoother.maxRetries = c.retries;
        std::vector<CornerSpan> spans{c.span};
        ExtendedPolyLine out;
        // The spans are made by hand and passed in directly, since FindCorners would cut the reach
        // to the radius of 1 and not give 4.5 on each side.
        smoother.BuildSmoothedCurve(curve->GetPoints(), polyline, spans, out);
        // Giving up on a corner must bring back its vertex, not leave a gap: the output is the
        // three input points in order.
        ASSERT_EQ(out.GetPointCount(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(out[i].GetTipPoint(), (*curve)[i].GetTipPoint());
    }
}

TEST(CornerSmoother, RefusesAStepoverThatIsNotPositive)
{
    // NaN compares false with everything, so a check for stepover <= 0 would let it through. The
    // condition has to be that stepover > 0 does not hold.
    for (double stepover : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(stepover);
        EXPECT_EQ(MessageOf([&] { CornerSmoother(1, 10, 0.01, P3(), 0.25, stepover); }),
                  "GEODESIC_GEOMETRY_INPUT_FAIL");
    }
}
} // namespace corner_smoother_test
