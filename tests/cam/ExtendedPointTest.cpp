/*
 * Pins down which normals an extended point accepts, how two points blend, and which fields
 * survive the conversion to a staircase point. Most tests build their points through At and blend
 * into a separate output point. Normals that are too short must fail with one fixed message,
 * whether they reach the constructor, the setter or Blend. Blending treats its inputs differently:
 * positions and distances run linearly, normals turn by angle, and flags follow their own rules.
 */
#include "geodesic/ExtendedPoint.h"
#include "geodesic/StaircasePoint.h"

#include "CamTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using geodesic::ExtendedPoint;
using P3 = cadcam::TPoint3d<double>;

namespace {

// Compared as a whole string, so the spelling must match the thrown text exactly.
const char* const badNormal = "ExtendendPoint: Given normal is out of tolerance!";

// Takes skipped before marked, the reverse of the constructor's order, so that tests can leave out
// the rarer flag.
ExtendedPoint At(const P3& tip, const P3& normal, double distance = 0, bool skipped = false, bool marked = false)
{
    return ExtendedPoint(tip, normal, distance, marked, false, skipped, false, false);
}

// The tolerance holds for each coordinate, not for the length of the difference.
void ExpectNear(const P3& actual, const P3& expected, double tolerance)
{
    EXPECT_NEAR(actual.GetX(), expected.GetX(), tolerance);
    EXPECT_NEAR(actual.GetY(), expected.GetY(), tolerance);
    EXPECT_NEAR(actual.GetZ(), expected.GetZ(), tolerance);
}

} // namespace

TEST(ExtendedPoint, NormalTolerancesOfConstructorAndSetter)
{
    // The constructor refuses only a squared length up to 1e-16 and keeps a
    // short normal as it is; the setter refuses anything below 1e-4.
    const P3 shortNormal(0, 0, 1e-7);
    // A length of 1e-7 squares to 1e-14 and passes the constructor's limit, while the 1e-9 below
    // squares to 1e-18 and fails.
    const ExtendedPoint p = At(P3(1, 2, 3), shortNormal);
    EXPECT_EQ(p.GetNormal(), shortNormal);
    EXPECT_EQ(p.GetRelativeHeight(), 0);

    EXPECT_EQ(MessageOf([] { At(P3(), P3(0, 0, 1e-9)); }), badNormal);
    EXPECT_THROW(At(P3(), P3()), std::logic_error);

    ExtendedPoint q = At(P3(), P3(0, 0, 1));
    EXPECT_EQ(MessageOf([&] { q.SetNormal(shortNormal); }), badNormal);
    EXPECT_EQ(q.GetNormal(), P3(0, 0, 1)); // nothing stored
    // The setter normalises what it accepts: (0, 3, 4) has length 5 and is stored as (0, 0.6,
    // 0.8). The constructor kept its short normal unscaled above.
    q.SetNormal(P3(0, 3, 4));
    ExpectNear(q.GetNormal(), P3(0, 0.6, 0.8), 1e-15);
}

TEST(ExtendedPoint, BlendTurnsTheNormalOnTheGreatCircle)
{
    // The normals stand 90 degrees apart, so a quarter of the way is a turn of 22.5 degrees. The
    // distance becomes 1 + 0.25 * (3 - 1) = 1.5 and the height 2 + 0.25 * (6 - 2) = 3.
    ExtendedPoint a = At(P3(0, 0, 0), P3(0, 0, 1), 1.0);
    ExtendedPoint b = At(P3(4, 0, 0), P3(1, 0, 0), 3.0);
    a.SetRelativeHeight(2);
    b.SetRelativeHeight(6);
    ExtendedPoint out;
    ExtendedPoint::Blend(a, b, 0.25, out);
    // 22.5 degrees, not the normalised linear blend (0.3162, 0, 0.9487).
    ExpectNear(out.GetNormal(), P3(0.3827, 0, 0.9239), 1e-4);
    ExpectNear(out.GetTipPoint(), P3(1, 0, 0), 1e-15);
    EXPECT_DOUBLE_EQ(out.GetGeodesicDistance(), 1.5);
    EXPECT_DOUBLE_EQ(out.GetRelativeHeight(), 3.0);
    EXPECT_NEAR(out.GetNormal().GetLength(), 1.0, 1e-15);

    // Not clamped: beyond b the normal keeps turning.
    ExtendedPoint::Blend(a, b, 2.0, out);
    // A parameter of 2 doubles the 90 degrees to 180, which turns (0, 0, 1) into its opposite.
    ExpectNear(out.GetNormal(), P3(0, 0, -1), 1e-12);
    ExpectNear(out.GetTipPoint(), P3(8, 0, 0), 1e-15);
}

TEST(ExtendedPoint, BlendOfOppositeNormalsKeepsTheFirst)
{
    // Opposite normals lie on no single great circle, so there is no defined way to turn. The
    // first normal must hold even at t = 1, where the tip has already reached b.
    const ExtendedPoint a = At(P3(), P3(0, 0, 1));
    const ExtendedPoint b = At(P3(1, 0, 0), P3(0, 0, -1));
    for (double t : {0.0, 0.3, 0.5, 1.0}) {
        SCOPED_TRACE(t);
        ExtendedPoint out;
        ExtendedPoint::Blend(a, b, t, out);
        EXPECT_EQ(out.GetNormal(), P3(0, 0, 1));
    }
}

TEST(ExtendedPoint, BlendFlags)
{
    struct Case
    {
        bool skippedA, skippedB, skipped;
    };
    // The blend is skipped only if both ends are, so one skipped end doesn't spread to the samples
    // next to it.
    for (const Case& c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                          Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.skippedA << c.skippedB);
        const ExtendedPoint a = At(P3(), P3(0, 0, 1), 0, c.skippedA, true);
        const ExtendedPoint b = At(P3(1, 0, 0), P3(0, 0, 1), 0, c.skippedB, true);
        ExtendedPoint out;
        ExtendedPoint::Blend(a, b, 0.5, out);
        EXPECT_EQ(out.IsSkipped(), c.skipped);
        EXPECT_FALSE(out.IsMarked()); // even when both ends are marked
        EXPECT_FALSE(out.GetFlag2());
    }
    // flag4 and flag5 survive only when both ends carry them.
    const ExtendedPoint a(P3(), P3(0, 0, 1), 0, false, true, false, true, true);
    const ExtendedPoint b(P3(), P3(0, 0, 1), 0, false, true, false, true, false);
    ExtendedPoint out;
    ExtendedPoint::Blend(a, b, 0.5, out);
    EXPECT_TRUE(out.GetFlag5());
    EXPECT_FALSE(out.GetFlag4());
}

TEST(ExtendedPoint, BlendFromAZeroNormalThrows)
{
    // The default constructor allows the zero normal that the other constructor refuses, so the
    // error surfaces only once the point is blended.
    const ExtendedPoint a; // default: zero normal
    const ExtendedPoint b = At(P3(1, 0, 0), P3(0, 0, 1));
    ExtendedPoint out;
    EXPECT_EQ(MessageOf([&] { ExtendedPoint::Blend(a, b, 0.5, out); }), badNormal);
}

TEST(StaircasePoint, TakesTheFieldsOfAnExtendedPoint)
{
    // flag5 then flag4 in the constructor.
    ExtendedPoint p(P3(1, 2, 3), P3(0, 1, 0), 7.5, true, true, true, /*flag5*/ false, /*flag4*/ true);
    p.SetRelativeHeight(0.25);
    const geodesic::ExtendedPointAdapter s(p);
    EXPECT_EQ(s.GetPosition(), P3(1, 2, 3));
    EXPECT_EQ(s.GetNormal(), P3(0, 1, 0));
    EXPECT_EQ(s.GetGeodesicDistance(), 7.5);
    EXPECT_EQ(s.GetRelativeHeight(), 0.25);
    EXPECT_TRUE(s.GetAuxVector1().IsZero());
    EXPECT_TRUE(s.GetAuxVector2().IsZero());
    // Flags 1 and 5 stay false although the point was built with its marked flag set. The flags
    // that are carried over change their numbers on the way.
    EXPECT_FALSE(s.GetFlag1());
    EXPECT_TRUE(s.GetFlag2()); // skipped
    EXPECT_TRUE(s.GetFlag3()); // the point's flag4
    EXPECT_FALSE(s.GetFlag4()); // the point's flag5
    EXPECT_FALSE(s.GetFlag5());
}
