/*
 * Checks cubic Hermite segments, both as raw coefficients and through a spline that keeps its keys
 * sorted by time. A segment is a polynomial in the offset from the key that stores its
 * coefficients. ComputeHermiteCoefficients fills the first key it is given, while SetHermiteKey
 * stores a segment on its later key, so offsets there run from negative up to 0. Deferred keys
 * skip the computation and widen a stale index range instead.
 */
#include "geodesic/HermiteSpline.h"

#include <gtest/gtest.h>

#include <vector>

using geodesic::HermiteKey;
using P3 = cadcam::TPoint3d<double>;

namespace {

HermiteKey Key(double time, const P3& position, const P3& tangent)
{
    HermiteKey k;
    k.time = time;
    k.position = position;
    k.tangent = tangent;
    return k;
}

// The segment anchored at k: P(u) for u = x - k.time.
P3 Evaluate(const HermiteKey& k, double u)
{
    // Position and tangent serve directly as the constant and linear coefficients, so the
    // quadratic and cubic ones are all that must be computed.
    return k.position + k.tangent * u + k.quadratic * (u * u) + k.cubic * (u * u * u);
}

} // namespace

TEST(HermiteCoefficients, CubicThroughTwoKeys)
{
    HermiteKey line = Key(0, P3(0, 0, 0), P3(1, 0, 0));
    ComputeHermiteCoefficients(line, Key(1, P3(1, 0, 0), P3(1, 0, 0)));
    EXPECT_TRUE(line.cubic.IsZero());
    EXPECT_TRUE(line.quadratic.IsZero());

    // Rest to rest over a time of 2 and a distance of 8: the quadratic is 3 * 8 / 4 = 6 and the
    // cubic -2 * 8 / 8 = -2. Halfway, 6 - 2 = 4.
    HermiteKey k0 = Key(0, P3(0, 0, 0), P3(0, 0, 0));
    const HermiteKey k1 = Key(2, P3(8, 0, 0), P3(0, 0, 0));
    ComputeHermiteCoefficients(k0, k1);
    EXPECT_EQ(k0.cubic, P3(-2, 0, 0));
    EXPECT_EQ(k0.quadratic, P3(6, 0, 0));
    EXPECT_EQ(Evaluate(k0, 1), P3(4, 0, 0));
    EXPECT_EQ(Evaluate(k0, 2), P3(8, 0, 0));
}

TEST(HermiteCoefficients, SetKeyAnchorsTheSegmentAtTheLaterKey)
{
    geodesic::HermiteSpline spline;
    const P3 a(1, 2, 0), b(4, -1, 3), ta(1, 0, 0), tb(0, 1, 0);
    EXPECT_EQ(SetHermiteKey(spline, 2.0, b, tb, false), 0u);
    // The returned index is the sorted position: time 0 goes in front and moves the key at time 2
    // to index 1.
    EXPECT_EQ(SetHermiteKey(spline, 0.0, a, ta, false), 0u);
    ASSERT_EQ(spline.keys.size(), 2u);
    const HermiteKey& later = spline.keys[1];
    // From the later key, u runs from -2 at the first key up to 0.
    const P3 atFirst = Evaluate(later, -2);
    EXPECT_NEAR((atFirst - a).GetLength(), 0, 1e-12);
    const double h = 1e-6;
    const P3 slope = (Evaluate(later, -2 + h) - Evaluate(later, -2 - h)) / (2 * h);
    EXPECT_NEAR((slope - ta).GetLength(), 0, 1e-6);
    // And B with slope b at the later key itself.
    EXPECT_NEAR((Evaluate(later, 0) - b).GetLength(), 0, 1e-12);
    const P3 endSlope = (Evaluate(later, h) - Evaluate(later, -h)) / (2 * h);
    EXPECT_NEAR((endSlope - tb).GetLength(), 0, 1e-6);

    // A key at an existing time is overwritten, not added.
    EXPECT_EQ(SetHermiteKey(spline, 2.0, P3(5, 5, 5), tb, false), 1u);
    EXPECT_EQ(spline.keys.size(), 2u);
    EXPECT_EQ(spline.keys[1].position, P3(5, 5, 5));
}

TEST(HermiteCoefficients, DeferredKeysWidenTheStaleRange)
{
    geodesic::HermiteSpline spline;
    // Set by hand so that the check below shows SetHermiteKey clearing it, even though the times
    // are evenly spaced.
    spline.uniform = true;
    for (double t : {0.0, 1.0, 2.0, 3.0})
        SetHermiteKey(spline, t, P3(t, 0, 0), P3(1, 0, 0), true);
    EXPECT_FALSE(spline.uniform);
    EXPECT_TRUE(spline.staleRange);
    EXPECT_EQ(spline.staleLower, 0u);
    EXPECT_EQ(spline.staleUpper, 3u);
    // An insertion inside the range moves its upper end up by one.
    SetHermiteKey(spline, 1.5, P3(1.5, 0, 0), P3(1, 0, 0), true);
    // Time 1.5 lands at index 2 and pushes the last key from 3 to 4. Both ends of the range are
    // inclusive.
    EXPECT_EQ(spline.staleLower, 0u);
    EXPECT_EQ(spline.staleUpper, 4u);
    // Nothing was computed yet.
    for (const HermiteKey& k : spline.keys)
        EXPECT_TRUE(k.cubic.IsZero());
}

TEST(HermiteSpline, EvaluatesTheCubicBetweenItsKeys)
{
    struct Case
    {
        P3 p0, t0, p1, t1;
        // This is a time on the spline, not an offset from a key. In the fifth case, time 1 is
        // halfway: x = -0.5 + 2 * 1 / 8 = -0.25 and y = 0.5 - 2 * 1 / 8 = 0.25.
        double u;
        P3 expected;
    };
    // Keys at times 0 and 2.
    const std::vector<Case> cases = {
        {P3(0, 0, 0), P3(1, 0, 0), P3(2, 0, 0), P3(1, 0, 0), 1, P3(1, 0, 0)},
        {P3(0, 0, 0), P3(0, 0, 0), P3(8, 0, 0), P3(0, 0, 0), 1, P3(4, 0, 0)},
        {P3(0, 0, 0), P3(0, 0, 0), P3(8, 0, 0), P3(0, 0, 0), 0, P3(0, 0, 0)},
        {P3(0, 0, 0), P3(0, 0, 0), P3(8, 0, 0), P3(0, 0, 0), 2, P3(8, 0, 0)},
        {P3(-1, 0, 0), P3(1, 0, 0), P3(0, 1, 0), P3(0, 1, 0), 1, P3(-0.25, 0.25, 0)},
        // Beyond the last key the last segment goes on.
        {P3(0, 0, 0), P3(1, 0, 0), P3(2, 0, 0), P3(1, 0, 0), 3, P3(3, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.u);
        geodesic::HermiteSpline spline;
        geodesic::SetHermiteKey(spline, 0, c.p0, c.t0, false);
        geodesic::SetHermiteKey(spline, 2, c.p1, c.t1, false);
        P3 value;
        spline.Evaluate(c.u, value);
        EXPECT_NEAR((value - c.expected).GetLength(), 0, 1e-15);
    }
    // Starting from a nonzero point shows that a spline without keys writes zero instead of
    // leaving the output alone.
    P3 none(1, 1, 1);
    geodesic::HermiteSpline().Evaluate(1, none);
    EXPECT_EQ(none, P3(0, 0, 0));
}
