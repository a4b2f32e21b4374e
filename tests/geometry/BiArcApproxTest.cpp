/*
 * Runs the biarc approximation on curves with known geometry and compares the emitted pieces with
 * values worked out by hand. Small helpers build Bezier and B-spline inputs from pole lists. Each
 * test hands a BiArcApprox a vector by reference and calls build on a parameter range, and the
 * pieces then show up in that vector. The cases go from exact arcs and straight pieces through a
 * curve that has to be halved to the two exceptions. The Bezier overload changes the curve it is
 * given, so tests that still need the input evaluate a separate copy.
 */
#include "geometry/BiArcApprox.h"

#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Ax2.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace {

using namespace vtl::geometry;

// The array starts at index 1, the lower bound used for poles, weights and knots throughout these
// helpers.
TColgp_Array1OfPnt poles(std::initializer_list<gp_Pnt> points)
{
    TColgp_Array1OfPnt array(1, static_cast<int>(points.size()));
    int i = 1;
    for (const gp_Pnt& p : points)
        array(i++) = p;
    return array;
}

// Quarter circle of radius 10 about the origin from (10,0,0) to (0,10,0), exact.
Handle(Geom_BezierCurve) quarterCircle()
{
    // A quadratic Bezier is an exact 90 degree arc when its middle weight is cos(45°) = sqrt(0.5).
    // At t = 0.5 both coordinates are (2.5 + 0.5 * 0.7071 * 10) / (0.5 + 0.5 * 0.7071) = 7.071,
    // which is at distance 10.
    TColStd_Array1OfReal weights(1, 3);
    weights(1) = 1.0;
    weights(2) = std::sqrt(0.5);
    weights(3) = 1.0;
    return new Geom_BezierCurve(poles({gp_Pnt(10, 0, 0), gp_Pnt(10, 10, 0), gp_Pnt(0, 10, 0)}), weights);
}

// x runs evenly as 30t and the curve bends one way, then the other, crossing y = 0 at (15,0,0), so
// no single arc fits it.
Handle(Geom_BezierCurve) sCurve()
{
    return new Geom_BezierCurve(poles({gp_Pnt(0, 0, 0), gp_Pnt(10, 10, 0), gp_Pnt(20, -10, 0), gp_Pnt(30, 0, 0)}));
}

// Clamped curve on [0,1] with simple inner knots, which must rise strictly between 0 and 1. The
// number of poles has to be inner knots + degree + 1: the cubic below has 2 + 3 + 1 = 6, the
// polyline 1 + 1 + 1 = 3.
Handle(Geom_BSplineCurve) bspline(std::initializer_list<gp_Pnt> points, int degree,
                                  std::initializer_list<double> innerKnots)
{
    const int count = static_cast<int>(innerKnots.size()) + 2;
    TColStd_Array1OfReal knots(1, count);
    TColStd_Array1OfInteger multiplicities(1, count);
    knots(1) = 0.0;
    multiplicities(1) = degree + 1;
    int i = 2;
    for (double k : innerKnots) {
        knots(i) = k;
        multiplicities(i++) = 1;
    }
    knots(count) = 1.0;
    multiplicities(count) = degree + 1;
    return new Geom_BSplineCurve(poles(points), knots, multiplicities, degree);
}

// Compares by distance, not per coordinate, and prints the actual point on failure.
void expectNear(const gp_Pnt& actual, const gp_Pnt& expected, double tolerance = 1e-7)
{
    EXPECT_LT(actual.Distance(expected), tolerance) << actual.X() << " " << actual.Y() << " " << actual.Z();
}

TEST(BiArcApprox, CircularArcGivesOneBiarcWithTheCircleRadius)
{
    std::vector<BiArc> arcs;
    BiArcApprox(0.1, 1e-6, arcs).build(quarterCircle(), 0.0, 1.0);
    ASSERT_EQ(arcs.size(), 1u);
    const BiArc& arc = arcs.front();
    EXPECT_FALSE(arc.isLine);
    EXPECT_NEAR(arc.radius1, 10.0, 1e-9);
    EXPECT_NEAR(arc.radius2, 10.0, 1e-9);
    EXPECT_LT(arc.deviation, 1e-6);
    // Three knots mean two arc spans in one curve, meeting at parameter 0.5.
    ASSERT_EQ(arc.curve->NbKnots(), 3);
    EXPECT_NEAR(arc.curve->Knot(2), 0.5, 1e-12);
    EXPECT_TRUE(arc.curve->IsRational());
    expectNear(arc.curve->StartPoint(), gp_Pnt(10, 0, 0));
    expectNear(arc.curve->EndPoint(), gp_Pnt(0, 10, 0));
    // Samples both spans and the joint: matching radii alone would not show that the arcs share
    // the origin as centre.
    for (double t : {0.1, 0.3, 0.5, 0.7, 0.9})
        EXPECT_NEAR(arc.curve->Value(t).Distance(gp::Origin()), 10.0, 1e-9) << t;
}

TEST(BiArcApprox, CircleAsBsplineGivesArcsOfItsRadiusPerPiece)
{
    const Handle(Geom_Circle) circle = new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 5.0);
    const Handle(Geom_BSplineCurve) curve =
        GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(circle, 0.0, std::numbers::pi));
    std::vector<BiArc> arcs;
    // The range is read from the curve because the conversion decides its parameters.
    BiArcApprox(0.1, 1e-6, arcs).build(curve, curve->FirstParameter(), curve->LastParameter());
    ASSERT_FALSE(arcs.empty());
    for (const BiArc& arc : arcs) {
        EXPECT_FALSE(arc.isLine);
        EXPECT_NEAR(arc.radius1, 5.0, 1e-7);
        EXPECT_NEAR(arc.radius2, 5.0, 1e-7);
    }
    expectNear(arcs.front().curve->StartPoint(), gp_Pnt(5, 0, 0));
    expectNear(arcs.back().curve->EndPoint(), gp_Pnt(-5, 0, 0));
}

TEST(BiArcApprox, StraightPiecesBecomeLines)
{
    struct Case
    {
        const char* name;
        Handle(Geom_BSplineCurve) curve;
        // One piece per knot span: inner knots + 1.
        std::size_t pieces;
    };
    const Case cases[] = {
        // Collinear poles, two inner knots: three Bezier pieces.
        {"collinear cubic",
         bspline({gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(3, 0, 0), gp_Pnt(4, 0, 0), gp_Pnt(7, 0, 0),
                  gp_Pnt(9, 0, 0)},
                 3, {0.3, 0.6}),
         3},
        // Degree 1 is straight whatever the corner between the pieces.
        {"polyline", bspline({gp_Pnt(0, 0, 0), gp_Pnt(5, 5, 0), gp_Pnt(10, 0, 0)}, 1, {0.5}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BiArc> arcs;
        BiArcApprox(0.1, 1e-3, arcs).build(c.curve, 0.0, 1.0);
        ASSERT_EQ(arcs.size(), c.pieces);
        // Exact comparisons on purpose: a line carries plain zeros, not small computed values.
        for (const BiArc& arc : arcs) {
            EXPECT_TRUE(arc.isLine);
            EXPECT_EQ(arc.radius1, 0.0);
            EXPECT_EQ(arc.radius2, 0.0);
            EXPECT_EQ(arc.deviation, 0.0);
        }
        expectNear(arcs.front().curve->StartPoint(), c.curve->StartPoint());
        expectNear(arcs.back().curve->EndPoint(), c.curve->EndPoint());
    }
}

TEST(BiArcApprox, SCurveIsHalvedAndComesOutInCurveOrder)
{
    const Handle(Geom_BezierCurve) curve = sCurve();
    const double tolerance = 0.01;
    std::vector<BiArc> arcs;
    // Passes a copy because build trims the Bezier it gets, while the joints are checked against
    // the untouched curve below.
    BiArcApprox(0.1, tolerance, arcs).build(Handle(Geom_BezierCurve)::DownCast(curve->Copy()), 0.0, 1.0);
    ASSERT_GT(arcs.size(), 1u);
    expectNear(arcs.front().curve->StartPoint(), gp_Pnt(0, 0, 0));
    expectNear(arcs.back().curve->EndPoint(), gp_Pnt(30, 0, 0));
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(arcs[i].isLine);
        EXPECT_LE(arcs[i].deviation, tolerance);
        if (i > 0)
            expectNear(arcs[i].curve->StartPoint(), arcs[i - 1].curve->EndPoint());
        // Joints lie on the curve at dyadic parameters of the halving.
        const gp_Pnt end = arcs[i].curve->EndPoint();
        // Halving [0,1] up to ten times gives parameters k/1024; a joint at 3/8, for example, is
        // found at k = 384.
        bool onDyadic = false;
        for (int k = 0; k <= 1024 && !onDyadic; ++k)
            onDyadic = end.Distance(curve->Value(k / 1024.0)) < 1e-7;
        EXPECT_TRUE(onDyadic);
    }
}

TEST(BiArcApprox, BezierBuildTrimsTheCallersCurve)
{
    // A second, equal curve, since the one given to build no longer has its old range afterwards.
    const Handle(Geom_BezierCurve) original = sCurve();
    const Handle(Geom_BezierCurve) curve = sCurve();
    std::vector<BiArc> arcs;
    BiArcApprox(0.1, 0.01, arcs).build(curve, 0.25, 0.75);
    expectNear(curve->StartPoint(), original->Value(0.25));
    expectNear(curve->EndPoint(), original->Value(0.75));
    // Halving works on copies, so the caller's curve keeps exactly that range.
    ASSERT_GT(arcs.size(), 1u);
    expectNear(arcs.front().curve->StartPoint(), original->Value(0.25));
    expectNear(arcs.back().curve->EndPoint(), original->Value(0.75));
}

TEST(BiArcApprox, UnreachableToleranceEndsWithBiarcFail)
{
    std::vector<BiArc> arcs;
    // With a tolerance of zero, halving this curve cannot reach an accepted fit, so build has to
    // give up by throwing.
    BiArcApprox approx(0.1, 0.0, arcs);
    try {
        approx.build(sCurve(), 0.0, 1.0);
        FAIL() << "no exception";
    } catch (const BiarcFail& e) {
        EXPECT_STREQ(e.what(), "Geometry computation failure");
    }
    // Elements appended before the failure stay and are still in curve order.
    for (std::size_t i = 1; i < arcs.size(); ++i)
        expectNear(arcs[i].curve->StartPoint(), arcs[i - 1].curve->EndPoint());
}

TEST(BiArcApprox, EqualTangentsWithTheEndBehindTheStartAreUnhandled)
{
    // Both end tangents point along +x: (10,0,0) - (0,0,0) and (-10,10,0) - (-20,10,0). The chord
    // (-10,10,0) has a negative x part, so the end lies behind the start.
    const Handle(Geom_BezierCurve) curve =
        new Geom_BezierCurve(poles({gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0), gp_Pnt(-20, 10, 0), gp_Pnt(-10, 10, 0)}));
    std::vector<BiArc> arcs;
    try {
        BiArcApprox(0.1, 0.01, arcs).build(curve, 0.0, 1.0);
        FAIL() << "no exception";
    } catch (const UnhandledCase& e) {
        EXPECT_STREQ(e.what(), "Unhandled cases. Needs investigation.");
    }
    // The case is refused before a piece is appended.
    EXPECT_TRUE(arcs.empty());
}

} // namespace
