/*
 * Checks the quaternion class Rotation, its float variant and the interpolation of Orient against
 * values worked out by hand. Inputs go through a constructor, or through set where a quaternion
 * must stay unnormalised or keep a negative sign. Results are compared by signed components, by
 * their effect on a vector or by angle, depending on whether q and -q should count as equal. The
 * tests share no mutable state, so they can run in any order.
 */
#include "rob/Pose.h"
#include "rob/Rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace rotation_test {
using namespace vtl::rob;

namespace {

constexpr double pi = std::numbers::pi;
constexpr double kHalf = 0.7071067811865476;

// Signs count: q and -q describe the same rotation, but only one of them passes for given expected
// values.
void expectQuat(const Rotation& r, double w, double x, double y, double z, double eps = 1e-7)
{
    EXPECT_NEAR(r.w, w, eps);
    EXPECT_NEAR(r.x, x, eps);
    EXPECT_NEAR(r.y, y, eps);
    EXPECT_NEAR(r.z, z, eps);
}

void expectVec(const Vec3& v, double x, double y, double z, double eps = 1e-9)
{
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

} // namespace

TEST(Rotation, NormalisationAndSet)
{
    expectQuat(Rotation(2, 0, 0, 0), 1, 0, 0, 0, 0);
    try {
        Rotation(0, 0, 0, 0);
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "normalize quaternion of 0 magnitude");
    }
    // Unlike the four-number constructor, set neither normalises nor throws. The inverse must then
    // stay all zero; dividing by the squared length would give NaN, which fails the comparison.
    Rotation zero;
    zero.set(0, 0, 0, 0); // accepted as given
    expectQuat(zero.inverse(), 0, 0, 0, 0, 0);
    EXPECT_EQ(Rotation().toString(), "{1, 0, 0, 0}");
}

// R = Rz·Ry·Rx; at ry = ±90° only rz ∓ rx is defined and it is reported in rz.
TEST(Rotation, EulerAnglesTable)
{
    struct Case {
        double rx, ry, rz;
        double ex, ey, ez;
        double eps;
    };
    // Each row holds the input angles, the expected angles and a tolerance. At the poles rx is
    // reported as 0: for +90° rz becomes 0.2 - 0.3 = -0.1, for -90° it becomes 0.2 + 0.3 = 0.5.
    // These two rows need a looser tolerance than the regular ones.
    const Case cases[] = {
        {pi / 2, 0, 0, pi / 2, 0, 0, 1e-12},
        {0.1, 0.2, 0.3, 0.1, 0.2, 0.3, 1e-12},
        {pi, 0, 0, pi, 0, 0, 1e-12},
        {-0.4, 1.2, 2.9, -0.4, 1.2, 2.9, 1e-12},
        {0.3, pi / 2, 0.2, 0, pi / 2, -0.1, 1e-8},
        {0.3, -pi / 2, 0.2, 0, -pi / 2, 0.5, 2e-8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rx << " " << c.ry << " " << c.rz);
        const Vec3 e = Rotation(c.rx, c.ry, c.rz).toEuler();
        expectVec(e, c.ex, c.ey, c.ez, c.eps);
    }
    // A quaternion holds half the angle: 90° about x gives cos 45° and sin 45°, both kHalf.
    expectQuat(Rotation(pi / 2, 0, 0), kHalf, kHalf, 0, 0);
    expectVec(Rotation(pi / 2, 0, 0).toEulerDegree(), 90, 0, 0, 1e-9);

    // The order: rx about the fixed x first, then ry, then rz.
    const Rotation r(0.3, -0.7, 1.1);
    const Rotation composed = Rotation(1.1, Dir(0, 0, 1)) * Rotation(-0.7, Dir(0, 1, 0)) * Rotation(0.3, Dir(1, 0, 0));
    // isApprox tells q from -q, and the product may come out with either sign, so both are tried.
    EXPECT_TRUE(r.isApprox(composed) || r.isApprox(Rotation(-composed.w, -composed.x, -composed.y, -composed.z)));
    expectVec(r * Vec3(1, 2, 3), (composed * Vec3(1, 2, 3)).x, (composed * Vec3(1, 2, 3)).y,
              (composed * Vec3(1, 2, 3)).z, 1e-12);
}

TEST(Rotation, FloatInstanceAgrees)
{
    const Rotationf r(0.1f, 0.2f, 0.3f);
    const Vec3f e = r.toEuler();
    EXPECT_NEAR(e.x, 0.1f, 1e-5);
    EXPECT_NEAR(e.z, 0.3f, 1e-5);
    const Vec3f v = Rotationf(static_cast<float>(pi / 2), Vec3f(0, 0, 1)) * Vec3f(1, 0, 0);
    EXPECT_NEAR(v.y, 1, 1e-6);
}

TEST(Rotation, FromTwoDirectionsAndAxes)
{
    EXPECT_TRUE(Rotation::From2Dirs(Dir(0.2, 0.3, 0.9), Dir(0.2, 0.3, 0.9)).isIdentity());
    // Turning x onto y is 90° about z, hence cos 45° in w and sin 45° in z.
    expectQuat(Rotation::From2Dirs(Dir(1, 0, 0), Dir(0, 1, 0)), kHalf, 0, 0, kHalf);

    // Opposite directions: a half turn about an axis perpendicular to both.
    for (const Dir& from : {Dir(1, 0, 0), Dir(0, 0, 1), Dir(0.3, -0.4, 0.5)}) {
        SCOPED_TRACE(testing::Message() << from);
        const Dir to(-from.x, -from.y, -from.z);
        const Rotation half = Rotation::From2Dirs(from, to);
        // A half turn has w = cos 90° = 0, so the vector part alone must be a unit axis.
        EXPECT_NEAR(half.w, 0, 1e-12);
        const Vec3 axis(half.x, half.y, half.z);
        EXPECT_NEAR(axis.length(), 1, 1e-12);
        EXPECT_NEAR(axis.dot(from), 0, 1e-12);
        expectVec(half * from, to.x, to.y, to.z, 1e-12);
    }
    // A zero vector has no direction; the result is the identity, not an exception.
    EXPECT_TRUE(Rotation::From2Vectors(Vec3(0, 0, 0), Vec3(1, 0, 0)).isIdentity());
    expectQuat(Rotation::FromAxes(Dir(0, 1, 0), Dir(-1, 0, 0), Dir(0, 0, 1)), kHalf, 0, 0, kHalf);
}

TEST(Rotation, ApplicationProductAndInverse)
{
    const Rotation rz(pi / 2, Dir(0, 0, 1));
    // In the product below, rx takes y to z and rz leaves z alone. With the factors swapped, y
    // would end at -x.
    const Rotation rx(pi / 2, Dir(1, 0, 0));
    expectVec(rz * Vec3(1, 0, 0), 0, 1, 0);
    expectVec(rz.inverse() * Vec3(0, 1, 0), 1, 0, 0);
    // The right-hand factor acts first.
    expectVec((rz * rx) * Vec3(0, 1, 0), 0, 0, 1);
    const Pos p = rz * Pos(2, 0, 5);
    expectVec(p.toVec3(), 0, 2, 5);
    try {
        Rotation(1.0, Vec3(0, 0, 0));
        FAIL() << "no exception";
    } catch (const std::overflow_error& e) {
        EXPECT_STREQ(e.what(), "0-length vector cannot be normalized.");
    }
}

TEST(Rotation, IdentityApproxAndDistance)
{
    Rotation nearly;
    // isIdentity is tolerant: x is off by 0.0009 and still passes. It is also sign-sensitive, as
    // the -1 case below shows.
    nearly.set(0.9999996, 0.0009, 0, 0);
    EXPECT_TRUE(nearly.isIdentity());
    Rotation negative;
    negative.set(-1, 0, 0, 0);
    EXPECT_FALSE(negative.isIdentity());

    const Rotation q(0.9, 0.1, -0.3, 0.2);
    const Rotation minus(-q.w, -q.x, -q.y, -q.z);
    EXPECT_FALSE(q.isApprox(minus));
    EXPECT_TRUE(q.isApprox(Rotation(q.w + 1e-14, q.x, q.y, q.z)));
    // The angular distance ignores the sign that isApprox respects, so q and -q are 0 apart.
    EXPECT_NEAR(RotationTemplate<double>::AngularDistance(q.toOrient(), minus.toOrient()), 0, 1e-7);
    EXPECT_NEAR(Orient(1, 0, 0, 0).angularDistance(Orient(kHalf, 0, 0, kHalf)), pi / 2, 1e-12);
}

TEST(Rotation, LogTable)
{
    struct Case {
        Rotation r;
        double ax, ay, az, angle;
    };
    Rotation negativeW;
    negativeW.set(-kHalf, 0, 0, -kHalf);
    // The logarithm is a unit axis followed by an angle, here between 0 and pi. The identity has
    // no axis of its own and reports x with angle 0.
    const Case cases[] = {
        {Rotation(), 1, 0, 0, 0},
        {Rotation(kHalf, 0, 0, kHalf), 0, 0, 1, pi / 2},
        // The same turn written with w < 0.
        {negativeW, 0, 0, 1, pi / 2},
        {Rotation(0, 1, 0, 0), 1, 0, 0, pi},
        {Rotation(2.5, Dir(0, 1, 1)), 0, std::sqrt(0.5), std::sqrt(0.5), 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r.toString());
        const Vector4 l = c.r.log();
        EXPECT_NEAR(l(0), c.ax, 1e-12);
        EXPECT_NEAR(l(1), c.ay, 1e-12);
        EXPECT_NEAR(l(2), c.az, 1e-12);
        EXPECT_NEAR(l(3), c.angle, 1e-12);
    }
}

TEST(Rotation, SlerpFollowsTheShorterArc)
{
    const Orient identity;
    const Orient quarter(kHalf, 0, 0, kHalf);
    const Orient negatedQuarter(-kHalf, 0, 0, -kHalf);
    // Both targets must give 45° about z, with components cos 22.5° and sin 22.5°. Without a sign
    // flip the negated target would lead the long way, to about 0.38 and -0.92.
    for (const Orient& target : {quarter, negatedQuarter}) {
        const Orient mid = identity.slerp(0.5, target);
        EXPECT_NEAR(mid.q1, 0.9238795, 1e-7);
        EXPECT_NEAR(mid.q4, 0.3826834, 1e-7);
        EXPECT_NEAR(mid.q2, 0, 1e-12);
    }
    const Orient start = RotationTemplate<double>::Slerp(identity, quarter, 0);
    EXPECT_NEAR(start.q1, 1, 1e-12);
    const Orient end = RotationTemplate<double>::Slerp(identity, quarter, 1);
    EXPECT_NEAR(end.q4, kHalf, 1e-12);
    // Nearly equal orientations: plain weights, still unit length.
    const Orient close = identity.slerp(0.5, Orient(1, 1e-9, 0, 0));
    // Half of 1e-9 is 5e-10. The dot product of the two rounds to 1, so the usual sine weights
    // would be 0/0.
    EXPECT_NEAR(close.q2, 5e-10, 1e-15);
}
} // namespace rotation_test
