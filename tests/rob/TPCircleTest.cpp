/*
 * Checks TPCircle, an arc that starts at A, passes through B and ends at C. The tests cover its
 * geometry, the inputs it refuses, sub-arcs, intersections, and three ways of interpolating a tool
 * orientation along it. Positions along the arc are given as a fraction from 0 to 1, and B sits at
 * cirPointRatio, which is not always one half. Many tests use the constant quarter circle; a major
 * arc of 270° is added where the direction of travel or an uneven B matters. Orientations are
 * compared as rotations unless the exact stored numbers are part of the rule.
 */
#include "rob/Orient.h"
#include "rob/Pos.h"
#include "rob/Rotation.h"
#include "rob/TPCircle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace tp_circle_test {
using namespace vtl::rob;

namespace {

constexpr double pi = std::numbers::pi;
constexpr double s45 = 0.7071067811865476;

void expectVec(const Vec3& v, const Vec3& e, double eps = 1e-9)
{
    EXPECT_NEAR(v.x, e.x, eps);
    EXPECT_NEAR(v.y, e.y, eps);
    EXPECT_NEAR(v.z, e.z, eps);
}

// Same rotation: q and -q are the same.
void expectSameRotation(const Orient& a, const Orient& b, double eps = 1e-9)
{
    // For unit quaternions this is the cosine of half the angle between them, up to sign. It is
    // flat near 1, so a tolerance of 1e-9 still admits an angle of about 9e-5 rad.
    const double dot = a.q1 * b.q1 + a.q2 * b.q2 + a.q3 * b.q3 + a.q4 * b.q4;
    EXPECT_NEAR(std::abs(dot), 1.0, eps) << a.toString() << " vs " << b.toString();
}

Orient about(double angle, const Vec3& axis)
{
    // The axis need not have unit length; some callers pass (1,2,3).
    return Orient(Rotation(angle, axis));
}

Orient times(const Orient& a, const Orient& b)
{
    // The right-hand factor acts first, so a turn of the path frame goes on the left.
    return Orient(a.toRotation() * b.toRotation());
}

// Returns the message of the refusal, or an empty string if the circle could be built. Only
// TPCircleFail is turned into text; another exception would reach the test framework.
std::string failure(const Vec3& a, const Vec3& b, const Vec3& c)
{
    try {
        TPCircle circle(a, b, c);
    } catch (const TPCircleFail& e) {
        return e.what();
    }
    return "";
}

// Shared by the tests below and constant, so they cannot influence each other. It is built during
// static initialisation, so an exception from the constructor would end the program before any
// test runs.
const TPCircle quarter(Vec3(1, 0, 0), Vec3(s45, s45, 0), Vec3(0, 1, 0));

} // namespace

TEST(TPCircle, QuarterCircle)
{
    expectVec(quarter.R, Vec3(0, 0, 0));
    EXPECT_NEAR(quarter.r, 1, 1e-9);
    expectVec(quarter.N, Vec3(0, 0, 1));
    EXPECT_NEAR(quarter.arcRad, pi / 2, 1e-9);
    EXPECT_NEAR(quarter.arcLen, pi / 2, 1e-9);
    expectVec(quarter.RA, Vec3(1, 0, 0));
    expectVec(quarter.RY, Vec3(0, 1, 0));
    // B lies at 45° of a 90° arc, so its ratio is 0.5 and getPoint(0.5) below returns it.
    EXPECT_NEAR(quarter.cirPointRatio, 0.5, 1e-9);
    EXPECT_NEAR(quarter.getCirPointAngle(), pi / 4, 1e-9);

    expectVec(quarter.getPoint(0), quarter.A);
    expectVec(quarter.getPoint(0.5), quarter.B);
    expectVec(quarter.getPoint(1), quarter.C);
    expectVec(quarter.getTangent(0), Vec3(0, 1, 0));
    expectVec(quarter.getTangent(1), Vec3(-1, 0, 0));
    // The start zone is measured forward from A and the end zone backward from C, so an end zone
    // of pi/8 lies at 3·pi/8 from the start. With radius 1, angle and arc length are the same
    // number here.
    expectVec(quarter.getStartZonePoint(pi / 4).toVec3(), quarter.B);
    expectVec(quarter.getEndZonePoint(pi / 4).toVec3(), quarter.B);
    expectVec(quarter.getEndZonePoint(pi / 8).toVec3(), Vec3(std::cos(3 * pi / 8), std::sin(3 * pi / 8), 0));
    // Zone directions point along the travel and have unit length.
    expectVec(quarter.getStartZoneVelocity(0), Vec3(0, 1, 0));
    // Although the end zone is measured backward, the direction still follows the travel, so at 0
    // it equals the tangent at the end.
    expectVec(quarter.getEndZoneVelocity(0), Vec3(-1, 0, 0));
    expectVec(quarter.getStartZoneVelocity(pi / 4), Vec3(-s45, s45, 0));
    expectVec(quarter.getEndZoneVelocity(pi / 4), Vec3(-s45, s45, 0));
}

TEST(TPCircle, MajorAndHalfArcs)
{
    // The points lie at 0°, -90° and +90°. Passing through B forces the travel clockwise, through
    // 270° and not the direct 90°, which turns the normal to -z. B comes after 90° of it, at ratio
    // 1/3.
    const TPCircle major(Vec3(1, 0, 0), Vec3(0, -1, 0), Vec3(0, 1, 0));
    expectVec(major.N, Vec3(0, 0, -1));
    EXPECT_NEAR(major.arcRad, 3 * pi / 2, 1e-12);
    expectVec(major.RY, Vec3(0, -1, 0));
    EXPECT_NEAR(major.cirPointRatio, 1.0 / 3, 1e-12);
    expectVec(major.getPoint(1.0 / 3), major.B);
    expectVec(major.getPoint(2.0 / 3), Vec3(-1, 0, 0));

    const TPCircle half(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(-1, 0, 0));
    EXPECT_EQ(half.arcRad, pi);
    EXPECT_NEAR(half.cirPointRatio, 0.5, 1e-12);

    // A circle in a tilted plane, built from single-precision positions.
    const TPCircle tilted(Posf(0, 0, 2), Posf(1, 1, 2), Posf(2, 0, 2));
    // The points lie in the plane z = 2 and run clockwise over the top of a unit circle around
    // (1,0,2), hence the normal -z. The tolerances allow for float input.
    expectVec(tilted.R, Vec3(1, 0, 2), 1e-6);
    EXPECT_NEAR(tilted.r, 1, 1e-6);
    expectVec(tilted.N, Vec3(0, 0, -1), 1e-6);
    EXPECT_NEAR(tilted.arcRad, pi, 1e-6);
}

TEST(TPCircle, PointsThatMakeNoArc)
{
    const Vec3 a(0, 0, 0), b(1, 0, 0);
    // The three refusals cover the pairs A-B, A-C and B-C in turn. Points need not be identical:
    // 9e-7 apart is still too close.
    EXPECT_EQ(failure(a, a, Vec3(0, 1, 0)), "The points coincide");
    EXPECT_EQ(failure(a, Vec3(0, 1, 0), Vec3(0, 0, 5e-7)), "The points coincide");
    EXPECT_EQ(failure(a, b, Vec3(1, 9e-7, 0)), "The points coincide");
    // The path bends by about 0.001 rad at B, which is too straight. A bend of about 0.1 rad,
    // tested further down, is accepted.
    EXPECT_EQ(failure(a, b, Vec3(2, 0.001, 0)), "The points are collinear");
    // B beyond C on the same line: the directions A-B and B-C are opposite.
    EXPECT_EQ(failure(a, Vec3(2, 0.001, 0), b), "The points are collinear");
    EXPECT_EQ(failure(a, b, Vec3(2, 0.1, 0)), "");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Comparisons with NaN are false, so a mere "too small" test would let it through; the result
    // itself has to be checked for being finite.
    EXPECT_EQ(failure(a, b, Vec3(nan, 1, 0)), "The points give no finite circle");
    // The coordinates are finite, but a product of four of them reaches 1e400, beyond the range of
    // double at about 1.8e308.
    EXPECT_EQ(failure(Vec3(1e100, 0, 0), Vec3(0, 1e100, 0), Vec3(-1e100, 0, 0)), "The points give no finite circle");
    // The failure can also be caught as std::runtime_error by callers that do not know
    // TPCircleFail.
    EXPECT_THROW(TPCircle(a, a, b), std::runtime_error);
}

TEST(TPCircle, AnglesAndPointsOnTheArc)
{
    // The angle is counted in the direction of travel and does not go negative: a point at -90°
    // gives 270°.
    EXPECT_NEAR(quarter.getAngleFromStart(Vec3(0, -1, 0)), 3 * pi / 2, 1e-12);
    EXPECT_NEAR(quarter.getAngleFromStart(Vec3(-1, 0, 0)), pi, 1e-12);
    EXPECT_TRUE(quarter.pointOnArc(Vec3(0, 1, 0)));
    EXPECT_TRUE(quarter.pointOnArc(Vec3(1, 0, 0)));
    // Three ways to miss the arc: on the circle but past the end, out of its plane, and in the
    // plane but at the wrong radius.
    EXPECT_FALSE(quarter.pointOnArc(Vec3(0, -1, 0)));
    EXPECT_FALSE(quarter.pointOnArc(Vec3(s45, s45, 0.5)));
    EXPECT_FALSE(quarter.pointOnArc(Vec3(1.1, 0, 0)));

    // Within the angle tolerance before the start and after the end.
    const TPCircle wide(Vec3(10, 0, 0), Vec3(10 * s45, 10 * s45, 0), Vec3(0, 10, 0));
    // Counted from 0 to 2·pi, this point lies almost a full turn from the start, yet it must count
    // as on the arc. At 5e-7 rad it is inside the tolerance; the point at 5e-6 rad below is
    // outside.
    const Vec3 beforeStart(10 * std::cos(-5e-7), 10 * std::sin(-5e-7), 0);
    const Vec3 afterEnd(10 * std::cos(pi / 2 + 5e-7), 10 * std::sin(pi / 2 + 5e-7), 0);
    EXPECT_TRUE(wide.pointOnArc(beforeStart));
    EXPECT_TRUE(wide.pointOnArc(afterEnd));
    EXPECT_FALSE(wide.pointOnArc(Vec3(10 * std::cos(-5e-6), 10 * std::sin(-5e-6), 0)));
    // A point just before the start is treated like the start itself: nothing leads up to it, and
    // the arc from it is the whole quarter, not an arc of nearly zero or nearly 360°.
    EXPECT_FALSE(wide.getSubArcToPoint(beforeStart).has_value());
    ASSERT_TRUE(wide.getSubArcFromPoint(beforeStart).has_value());
    EXPECT_NEAR(wide.getSubArcFromPoint(beforeStart)->arcRad, pi / 2, 1e-9);
}

TEST(TPCircle, SubArcs)
{
    // A sub-arc of zero length and one to a point off the arc both give an empty result.
    EXPECT_FALSE(quarter.getSubArcToPoint(Vec3(1, 0, 0)).has_value());
    EXPECT_FALSE(quarter.getSubArcToPoint(Vec3(0, -1, 0)).has_value());
    const auto whole = quarter.getSubArcToPoint(Vec3(0, 1, 0));
    ASSERT_TRUE(whole.has_value());
    // Ending at C keeps the original middle point, so the arc comes back unchanged and can be
    // compared exactly.
    expectVec(whole->B, quarter.B, 0);
    EXPECT_EQ(whole->arcRad, quarter.arcRad);

    const auto toB = quarter.getSubArcToPoint(quarter.B);
    ASSERT_TRUE(toB.has_value());
    expectVec(toB->A, quarter.A, 0);
    // A shortened arc needs a new middle point, taken halfway: the arc from 0° to 45° gets it at
    // 22.5°. The end points are the given ones, without rounding.
    expectVec(toB->B, Vec3(std::cos(pi / 8), std::sin(pi / 8), 0));
    expectVec(toB->C, quarter.B, 0);
    EXPECT_NEAR(toB->arcRad, pi / 4, 1e-9);

    // The mirror case: nothing is left after C, and starting at A gives the whole arc.
    EXPECT_FALSE(quarter.getSubArcFromPoint(Vec3(0, 1, 0)).has_value());
    EXPECT_FALSE(quarter.getSubArcFromPoint(Vec3(-1, 0, 0)).has_value());
    ASSERT_TRUE(quarter.getSubArcFromPoint(Vec3(1, 0, 0)).has_value());
    EXPECT_EQ(quarter.getSubArcFromPoint(Vec3(1, 0, 0))->arcRad, quarter.arcRad);
    const auto fromB = quarter.getSubArcFromPoint(quarter.B);
    ASSERT_TRUE(fromB.has_value());
    expectVec(fromB->A, quarter.B, 0);
    // The rest runs from 45° to 90°, so its new middle point is at 67.5°, which is 3·pi/8.
    expectVec(fromB->B, Vec3(std::cos(3 * pi / 8), std::sin(3 * pi / 8), 0));
    expectVec(fromB->C, quarter.C, 0);

    // On the major arc the sub-arc keeps the direction of travel.
    const TPCircle major(Vec3(1, 0, 0), Vec3(0, -1, 0), Vec3(0, 1, 0));
    const auto toLeft = major.getSubArcToPoint(Vec3(-1, 0, 0));
    ASSERT_TRUE(toLeft.has_value());
    EXPECT_NEAR(toLeft->arcRad, pi, 1e-9);
    // A half circle has two possible sides. The middle point at the bottom shows that the
    // clockwise travel of the major arc is kept.
    expectVec(toLeft->B, Vec3(0, -1, 0));
}

TEST(TPCircle, Intersections)
{
    const TPCircle upper(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(-1, 0, 0));
    struct Case {
        const char* what;
        TPCircle other;
        std::vector<Vec3> expected;
    };
    // In the first case the full circles also cross at (1,0,0), but the other arc runs from 90° to
    // 225° around (1,1,0) and misses it. Circles with the same centre have no line between centres
    // to work from and must give an empty result. So must arcs in different planes: the tilted arc
    // gives none although it shares both end points with the upper arc.
    const std::vector<Case> cases{
        {"one of two circle crossings lies on both arcs",
         TPCircle(Vec3(1, 2, 0), Vec3(0.2928932, 1.7071068, 0), Vec3(0.2928932, 0.2928932, 0)),
         {Vec3(0, 1, 0)}},
        {"two crossings", TPCircle(Vec3(1, 1, 0), Vec3(0, 0, 0), Vec3(-1, 1, 0)),
         {Vec3(std::sqrt(0.75), 0.5, 0), Vec3(-std::sqrt(0.75), 0.5, 0)}},
        {"touching circles", TPCircle(Vec3(-1, 2, 0), Vec3(0, 1, 0), Vec3(1, 2, 0)), {Vec3(0, 1, 0)}},
        {"crossings off the other arc", TPCircle(Vec3(1, 1, 0), Vec3(0, 2, 0), Vec3(-1, 1, 0)), {}},
        {"circles apart", TPCircle(Vec3(4, 0, 0), Vec3(3, 1, 0), Vec3(2, 0, 0)), {}},
        {"same centre", TPCircle(Vec3(2, 0, 0), Vec3(0, 2, 0), Vec3(-2, 0, 0)), {}},
        {"tilted plane", TPCircle(Vec3(1, 0, 0), Vec3(0, 0.7, 0.7), Vec3(-1, 0, 0)), {}},
        {"parallel plane above", TPCircle(Vec3(1, 1, 0.5), Vec3(0, 0, 0.5), Vec3(-1, 1, 0.5)), {}},
        {"stacked above the same centre", TPCircle(Vec3(1, 0, 1), Vec3(0, 1, 1), Vec3(-1, 0, 1)), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Vec3> points = upper.intersectArcs(c.other);
        // A wrong count stops the test here, so expected[0] below is read only when the list has
        // an entry.
        ASSERT_EQ(points.size(), c.expected.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The order of the crossings is not fixed, so a point may match either expected one.
            const bool matches = (points[i] - c.expected[0]).length() < 1e-6
                || (c.expected.size() > 1 && (points[i] - c.expected[1]).length() < 1e-6);
            EXPECT_TRUE(matches) << points[i].x << " " << points[i].y << " " << points[i].z;
        }
        // Without this, the same crossing returned twice would pass the loop above. The two
        // expected points are about 1.73 apart.
        if (points.size() == 2)
            EXPECT_GT((points[0] - points[1]).length(), 1);
    }
}

TEST(TPCircle, OrientationWithEqualEnds)
{
    const Orient start = about(0.4, Vec3(1, 2, 3));
    const Orient via = about(-1.2, Vec3(0, 1, 0));
    for (double t : {0.1, 0.5, 0.9}) {
        // When start and end agree, the tool keeps that orientation in both modes and the
        // differing via orientation has no effect.
        expectSameRotation(quarter.getOriInPathFrame(t, start, via, start), start);
        expectSameRotation(quarter.getOriInObjectFrame(t, start, via, start), start);
    }
    expectSameRotation(quarter.getOriInPathFrame(0, start, via, via), start);
    expectSameRotation(quarter.getOriInPathFrame(1, start, via, via), via);
}

TEST(TPCircle, OrientationInObjectFrame)
{
    const Vec3 z(0, 0, 1);
    const Orient start;
    const Orient end = about(pi / 2, z);
    // The orientation follows the fraction of the arc: 45° of 90° at one half, 22.5° at one
    // quarter.
    expectSameRotation(quarter.getOriInObjectFrame(0.5, start, about(pi / 4, z), end), about(pi / 4, z));
    expectSameRotation(quarter.getOriInObjectFrame(0.25, start, about(pi / 4, z), end), about(pi / 8, z));
    // A via orientation on the far side takes the long way round.
    expectSameRotation(quarter.getOriInObjectFrame(0.5, start, about(-3 * pi / 4, z), end), about(-3 * pi / 4, z));
    // Reaching 90° by way of -135° means turning -270° in total; a quarter of that is -67.5°, or
    // -3·pi/8. At the end, -270° and 90° are the same rotation.
    expectSameRotation(quarter.getOriInObjectFrame(0.25, start, about(-3 * pi / 4, z), end), about(-3 * pi / 8, z));
    expectSameRotation(quarter.getOriInObjectFrame(1, start, about(-3 * pi / 4, z), end), end);
}

TEST(TPCircle, OrientationInPathFrame)
{
    const TPCircle major(Vec3(1, 0, 0), Vec3(0, -1, 0), Vec3(0, 1, 0));
    const Vec3 n = major.N;
    // An orientation fixed to the turning frame stays fixed to it.
    const Orient x = about(0.7, Vec3(1, -1, 2));
    // B is reached after a frame turn of 270° / 3 = 90°. Multiplying on the left turns the tool
    // offset x with the frame, so via and end add no motion relative to it.
    const Orient via = times(about(major.cirPointRatio * major.arcRad, n), x);
    const Orient end = times(about(major.arcRad, n), x);
    for (double t : {0.0, 0.2, 1.0 / 3, 0.5, 0.8, 1.0}) {
        SCOPED_TRACE(t);
        expectSameRotation(major.getOriInPathFrame(t, x, via, end), times(about(t * major.arcRad, n), x));
    }

    // Relative to the turning frame the tool turns from identity to 90°
    // about x; a via orientation on the far side sends it the long way.
    const Vec3 ax(1, 0, 0);
    // Each target is a frame turn on the left and a tool turn about x on the right. Through the
    // far via the tool turns -270° in total, so at one quarter of the arc it stands at -67.5°
    // while the frame has turned 22.5°.
    const Orient quarterEnd = times(about(quarter.arcRad, quarter.N), about(pi / 2, ax));
    const Orient nearVia = times(about(pi / 4, quarter.N), about(pi / 4, ax));
    const Orient farVia = times(about(pi / 4, quarter.N), about(-3 * pi / 4, ax));
    expectSameRotation(quarter.getOriInPathFrame(0.5, Orient(), nearVia, quarterEnd), nearVia);
    expectSameRotation(quarter.getOriInPathFrame(0.5, Orient(), farVia, quarterEnd), farVia);
    expectSameRotation(quarter.getOriInPathFrame(0.25, Orient(), farVia, quarterEnd),
                       times(about(pi / 8, quarter.N), about(-3 * pi / 8, ax)));
}

TEST(TPCircle, OrientationThroughTheCirclePoint)
{
    const TPCircle major(Vec3(1, 0, 0), Vec3(0, -1, 0), Vec3(0, 1, 0));
    const Vec3 n = major.N;
    const Orient start = about(0.3, Vec3(0, 1, 0));
    const Orient via = about(-0.8, Vec3(1, 0, 0));
    const Orient end = about(1.1, Vec3(0, 0, 1));
    const Orient atVia = major.getOriInCirPointOriMode(major.cirPointRatio, start, via, end);
    // Compared exactly: at the circle point the mode must deliver the given orientation itself,
    // not an interpolated one that carries rounding. The same holds at the end.
    EXPECT_EQ(atVia.q1, via.q1);
    EXPECT_EQ(atVia.q2, via.q2);
    const Orient atEnd = major.getOriInCirPointOriMode(1, start, via, end);
    EXPECT_EQ(atEnd.q1, end.q1);
    EXPECT_EQ(atEnd.q4, end.q4);
    expectSameRotation(major.getOriInCirPointOriMode(0, start, via, end), start);

    // Halfway to the circle point: halfway between start and via in the
    // turning frame, then turned with it.
    const double t = major.cirPointRatio / 2;
    // Undoing the frame's 90° turn expresses via relative to the start, so that both can be
    // interpolated in one frame. At t = 1/6 the frame has turned 45°, which is then put back on
    // the left.
    const Orient viaInStartFrame = times(about(-major.cirPointRatio * major.arcRad, n), via);
    const Orient expected = times(about(t * major.arcRad, n), start.slerp(0.5, viaInStartFrame));
    expectSameRotation(major.getOriInCirPointOriMode(t, start, via, end), expected);
    // And the orientation moves continuously through the circle point.
    expectSameRotation(major.getOriInCirPointOriMode(major.cirPointRatio + 1e-5, start, via, end), via, 1e-8);
}

TEST(TPCircle, LongSlerp)
{
    const Vec3 z(0, 0, 1);
    const Orient a;
    const Orient b = about(pi / 2, z);
    expectSameRotation(quarter.longSlerp(a, b, 0), a);
    expectSameRotation(quarter.longSlerp(a, b, 1), b);
    // The short way from 0° to 90° is avoided, so the turn is -270° and its half is -135°.
    expectSameRotation(quarter.longSlerp(a, b, 0.5), about(-3 * pi / 4, z));
    // The sign of the quaternion does not change the way taken.
    Orient negative = b;
    negative.q1 = -b.q1;
    negative.q2 = -b.q2;
    negative.q3 = -b.q3;
    negative.q4 = -b.q4;
    expectSameRotation(quarter.longSlerp(a, negative, 0.5), about(-3 * pi / 4, z));
    // Equal ends leave no axis to turn about, so the result stays at that orientation instead of
    // making a full turn.
    expectSameRotation(quarter.longSlerp(a, a, 0.5), a);
    const Orient mid = quarter.longSlerp(a, b, 0.3);
    // The result has unit length to within rounding, so it can be used without normalising again.
    EXPECT_NEAR(mid.q1 * mid.q1 + mid.q2 * mid.q2 + mid.q3 * mid.q3 + mid.q4 * mid.q4, 1, 1e-15);
}

TEST(TPCircle, Dump)
{
    const TPCircle half(Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(-1, 0, 0));
    // Capturing must start before dump and ends when the text is fetched. The comparison is exact,
    // so the number format counts too: six significant digits, and a negative zero printed as "-0"
    // would fail.
    testing::internal::CaptureStdout();
    half.dump();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "A : 1 0 0\nB : 0 1 0\nC : -1 0 0\nN : 0 0 1\nR : 0 0 0\nr : 1\narcRad : 3.14159\n"
              "arcLen : 3.14159\nRA : 1 0 0\nRY : 0 1 0\n");
}
} // namespace tp_circle_test
