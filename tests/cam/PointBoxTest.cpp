/*
 * Pins the numeric behaviour of 3D and 2D points, scalar comparisons, bounding boxes and a
 * two-point axis. The tests share no state, but within a test the statements often build on one
 * another, as one box or axis is changed step by step. Points are mostly compared with EXPECT_EQ,
 * so without a margin; EXPECT_NEAR stands where rounding is expected. Error texts are compared
 * literally through MessageOf, so rewording a message breaks a test.
 */
#include "cadcam/G2dBoundingBox.h"
#include "cadcam/G3dBoundingBox.h"
#include "cadcam/TPoint2d.h"
#include "cadcam/TPoint3d.h"
#include "cadcam/Tolerances.h"
#include "cadcam/TwoPointAxis.h"

#include "CamTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <string>

namespace point_box_test {
using P3 = cadcam::TPoint3d<double>;
using P2 = cadcam::TPoint2d<double>;
using Box3 = cadcam::G3dBoundingBox<double>;
using Box2 = cadcam::G2dBoundingBox<double>;

TEST(TPoint3d, IndexOutsideThreeThrowsOutOfRange)
{
    P3 p(1, 2, 3);
    EXPECT_EQ(p[2], 3);
    p[1] = 5;
    EXPECT_EQ(p.GetY(), 5);
    EXPECT_THROW(p[3], std::out_of_range);
    // The cast selects the const overload of the index operator, which needs a range check of its
    // own; p is not const, so the line above reaches the other overload.
    EXPECT_EQ(MessageOf([&] { (void)static_cast<const P3&>(p)[7]; }), "TPoint3d index out of bounds");
}

TEST(TPoint3d, NormalizeFailsOnlyForTheExactZeroVector)
{
    // Squaring 1e-300 underflows to 0 and squaring 1e300 overflows to infinity, so a length taken
    // as the plain root of summed squares would fail for both vectors.
    P3 tiny(0, 0, 1e-300);
    tiny.Normalize();
    EXPECT_EQ(tiny, P3(0, 0, 1));
    const P3 huge = P3(1e300, -1e300, 0).Normalized();
    EXPECT_NEAR(huge.GetX(), std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(huge.GetY(), -std::sqrt(0.5), 1e-15);

    P3 zero;
    EXPECT_EQ(MessageOf([&] { zero.Normalize(); }), "zero length");
    // The failed call must leave the point as it was, not filled with NaN from a division by zero.
    EXPECT_EQ(zero, P3());
    EXPECT_THROW(zero.Normalized(), std::logic_error);
    EXPECT_EQ(zero.NormalizedOrZero(), P3());
}

TEST(TPoint3d, PerpendicularIsUnitAndOrthogonalIncludingTheEqualCoordinatesFallback)
{
    for (const P3& v : {P3(1, 1, 1), P3(0, 0, 5), P3(-2, 3, 0.5)}) {
        SCOPED_TRACE(testing::Message() << v.GetX() << " " << v.GetY() << " " << v.GetZ());
        const P3 p = v.GetPerpendicular();
        EXPECT_NEAR(p.GetLength(), 1, 1e-15);
        EXPECT_NEAR(Dot(p, v), 0, 1e-15);
    }
    // (1,1,1) rotated is itself, so the result comes from (0,1,0) x p.
    const P3 n = P3(1, 1, 1).Normalized();
    // With n = (s, s, s) the cross product is (s, 0, -s), which normalises to about (0.707, 0,
    // -0.707). Swapping the operands would flip the signs and fail.
    EXPECT_EQ(P3(1, 1, 1).GetPerpendicular(), Cross(P3(0, 1, 0), n).Normalized());
    EXPECT_EQ(P3(0, 0, 5).GetPerpendicular().GetZ(), 0);
    EXPECT_THROW(P3().GetPerpendicular(), std::logic_error);
}

TEST(TPoint3d, ArithmeticAndExactComparisons)
{
    const P3 a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(a + b, P3(5, -3, 9));
    EXPECT_EQ(a - b, P3(-3, 7, -3));
    EXPECT_EQ(a * 2.0, cadcam::ScaleVector(2.0, a));
    EXPECT_EQ(Dot(a, b), 4 - 10 + 18);
    EXPECT_EQ(Cross(P3(1, 0, 0), P3(0, 1, 0)), P3(0, 0, 1));
    EXPECT_EQ(ComponentMin(a, b), P3(1, -5, 3));
    EXPECT_EQ(ComponentMax(a, b), P3(4, 2, 6));
    EXPECT_FALSE(P3(NAN, 0, 0) == P3(NAN, 0, 0));
    // Exactly tol apart still coincide.
    EXPECT_TRUE(IsEqual(P3(0, 0, 0), P3(0.5, 0, 0), 0.5));
    EXPECT_FALSE(IsEqual(P3(0, 0, 0), P3(0.5, 0, 0), 0.4999));
    EXPECT_TRUE(IsEqual(P2(0, 0), P2(0, 0.25), 0.25));
    EXPECT_EQ(Cross(P2(1, 0), P2(0, 1)), 1);
}

TEST(TPoint3d, NarrowingToFloatZeroesCoordinatesBelowTheSmallestNormalFloat)
{
    // FLT_MIN is about 1.18e-38, so a plain cast would keep 1e-40 and -1e-39 as subnormal floats
    // instead of zero.
    const cadcam::TPoint3d<float> f(P3(1e-40, 2, -1e-39));
    EXPECT_EQ(f.GetX(), 0.0f);
    // -0.0f == 0.0f holds, so only the sign bit can show that the negative input became +0.
    EXPECT_FALSE(std::signbit(f.GetZ()));
    EXPECT_EQ(f, cadcam::TPoint3d<float>(0, 2, 0));
    const cadcam::TPoint3d<float> kept(P3(FLT_MIN * 2.0, 0, 0));
    EXPECT_EQ(kept.GetX(), FLT_MIN * 2.0f);
}

TEST(ScalarComparisons, UseTheFixedMargins)
{
    // The margin around zero lies between 1e-16 and 2e-16, while the two-value comparisons switch
    // between 5e-13 and 2e-12. Values 5e-13 apart are therefore equal and neither greater nor
    // less.
    EXPECT_TRUE(cadcam::IsZeroValue(1e-16));
    EXPECT_FALSE(cadcam::IsZeroValue(2e-16));
    EXPECT_TRUE(cadcam::AreValuesEqual(1.0, 1.0 + 5e-13));
    EXPECT_FALSE(cadcam::IsValueGreater(1.0 + 5e-13, 1.0));
    EXPECT_TRUE(cadcam::IsValueGreater(1.0 + 2e-12, 1.0));
    EXPECT_TRUE(cadcam::IsValueLess(1.0, 1.0 + 2e-12));
    EXPECT_FALSE(cadcam::IsValueLess(1.0, 1.0 + 5e-13));
    EXPECT_TRUE(cadcam::IsWithin(-2.0, 2.0));
    EXPECT_EQ(cadcam::DefaultPointTolerance(), 1e-12);
}

TEST(G3dBoundingBox, EmptyBoxAndFirstEnlarge)
{
    Box3 box;
    EXPECT_FALSE(box.IsInitialized());
    // The sizes of an empty box are 0 by rule; they cannot come from subtracting its corners, as
    // the minimum sits at DBL_MAX.
    EXPECT_EQ(box.GetSizeX(), 0);
    EXPECT_EQ(box.GetDiagonal(), 0);
    EXPECT_EQ(box.GetMin(), P3(DBL_MAX, DBL_MAX, DBL_MAX));
    box.Enlarge(P3(1, 2, 3));
    EXPECT_TRUE(box.IsInitialized());
    EXPECT_EQ(box.GetMin(), P3(1, 2, 3));
    EXPECT_EQ(box.GetMax(), P3(1, 2, 3));
    EXPECT_EQ(box.GetVolume(), 0);
    // FromPoints sorts each axis by itself: these mixed corners give (0, 0, 3) to (2, 4, 5), which
    // already contains (1, 2, 3).
    box.Merge(Box3::FromPoints(P3(2, 0, 3), P3(0, 4, 5)));
    EXPECT_EQ(box.GetMin(), P3(0, 0, 3));
    EXPECT_EQ(box.GetMax(), P3(2, 4, 5));
    EXPECT_EQ(box.GetDiagonal(), std::sqrt(4.0 + 16 + 4));
}

TEST(G3dBoundingBox, ASingleChangedCoordinateMakesItInitialised)
{
    Box3 box;
    box.GetMin().SetZ(0);
    EXPECT_TRUE(box.IsInitialized());
    Box2 box2;
    box2.GetMax().SetY(0);
    EXPECT_TRUE(box2.IsInitialized());
}

TEST(BoundingBoxes, InflatingBelowZeroSizeThrowsIn3dAndEmptiesIn2d)
{
    Box3 box = Box3::FromPoints(P3(0, 0, 0), P3(1, 5, 5));
    // X runs from [0, 1] to [1, 0] while Y and Z only shrink to [1, 4]; one inverted axis is
    // enough to throw.
    EXPECT_EQ(MessageOf([&] { box.Inflate(-1); }), "inflation value too big, resulting in negative size");
    EXPECT_EQ(box.GetMinX(), 1);   // the inverted corners stay
    EXPECT_EQ(box.GetMaxX(), 0);

    Box3 empty;
    EXPECT_EQ(MessageOf([&] { empty.Inflate(1); }), "trying to inflate uninitialized bounding box");
    EXPECT_FALSE(empty.IsInitialized());

    Box3 grown = Box3::FromPoints(P3(0, 0, 0), P3(1, 1, 1));
    grown.Inflate(1, 2, 3);
    EXPECT_EQ(grown.GetMin(), P3(-1, -2, -3));
    EXPECT_EQ(grown.GetMax(), P3(2, 3, 4));

    Box2 box2 = Box2::FromPoints(P2(0, 0), P2(1, 5));
    // The same inversion in 2D throws nothing but resets the box, whose empty corner is 1e308 and
    // not DBL_MAX. The next Inflate then fails as on a fresh box.
    box2.Inflate(-1);
    EXPECT_FALSE(box2.IsInitialized());
    EXPECT_EQ(box2.GetMin(), P2(1e308, 1e308));
    EXPECT_EQ(MessageOf([&] { box2.Inflate(1); }), "Uninitialized bounding box used");
}

TEST(TwoPointAxis, DirectionFollowsThePointsUnlessTheExplicitDirectionIsUsed)
{
    cadcam::TwoPointAxis<double> axis;
    EXPECT_EQ(axis.GetDirection(), P3(0, 0, 1));
    axis.Set(P3(1, 2, 3), P3(1, 2, 5));
    EXPECT_EQ(axis.GetDirection(), P3(0, 0, 2));
    axis.SetDirection(P3(1, 0, 0));
    EXPECT_EQ(axis.GetDirection(), P3(1, 0, 0));
    // Setting points again must drop the explicit direction (1, 0, 0) from above, so this has to
    // follow SetDirection. The result is end minus start, not normalised.
    axis.Set(P3(0, 0, 0), P3(0, 3, 0));
    EXPECT_EQ(axis.GetDirection(), P3(0, 3, 0));
    axis.Reset();
    EXPECT_EQ(axis.GetDirection(), P3(0, 0, 1));
    EXPECT_EQ(axis.GetEnd(), P3(0, 0, 1));
}
} // namespace point_box_test
