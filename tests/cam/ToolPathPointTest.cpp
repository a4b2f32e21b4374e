/*
 * Checks the angle that describes a side direction around a tool axis, and the path point that
 * stores both. SideFromAngle turns an axis and an angle into a unit vector perpendicular to the
 * axis, AngleFromSide inverts it, and TransportSideAngle recomputes the angle when the axis moves.
 * CIntersectionPoint keeps its axis as direction and length, and carries the side angle along on
 * SetAxis once SetSideAngleKept is on.
 */
#include "camcore/CIntersectionPoint.h"
#include "camcore/SideAngle.h"

#include "CamTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tool_path_point_test {
using camcore::AngleFromSide;
using camcore::CIntersectionPoint;
using camcore::SideFromAngle;
using camcore::TransportSideAngle;
using P3 = cadcam::TPoint3d<double>;

namespace {

constexpr double pi = std::numbers::pi;

// Compares each coordinate by itself. A failure is reported with a line of this helper, not with
// that of the caller.
void ExpectNear(const P3& actual, const P3& expected, double tolerance = 1e-12)
{
    EXPECT_NEAR(actual.GetX(), expected.GetX(), tolerance);
    EXPECT_NEAR(actual.GetY(), expected.GetY(), tolerance);
    EXPECT_NEAR(actual.GetZ(), expected.GetZ(), tolerance);
}

CIntersectionPoint MakePoint(const P3& offset, const P3& surface)
{
    // This local ends when the function returns, so the point may not read through the pointer
    // afterwards.
    const double copied = 0;
    return CIntersectionPoint(0, 0, offset, surface, 0, false, 0, &copied);
}

} // namespace

TEST(SideAngle, SideFromAngleAboutWorldZ)
{
    ExpectNear(SideFromAngle(P3(0, 0, 1), 0), P3(1, 0, 0));
    ExpectNear(SideFromAngle(P3(0, 0, 1), pi / 2), P3(0, 1, 0));
    // Flipping the axis does not mirror the side: pi / 2 gives +y for both +z and -z.
    ExpectNear(SideFromAngle(P3(0, 0, -1), pi / 2), P3(0, 1, 0));
}

TEST(SideAngle, AngleFromSideInvertsSideFromAngleForTiltedAxes)
{
    // Axes over the whole sphere: the side is perpendicular to up only up to
    // rounding, which the right-angle check must tolerate.
    std::vector<P3> ups = {P3(1, 0, 0), P3(0, 0, 1), P3(0, 0, -1)};
    // Eleven polar steps times 24 azimuths add 264 axes to the three above. The poles are left out
    // because they are already in the list, and the shift of 0.1 keeps the azimuths off the
    // coordinate axes.
    for (int i = 1; i < 12; ++i)
        for (int j = 0; j < 24; ++j) {
            const double polar = pi * i / 12, azimuth = 2 * pi * j / 24 + 0.1;
            ups.push_back(P3(std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth), std::cos(polar))
                              .Normalized());
        }
    // The angles stay inside ±pi because -pi and pi describe the same side, so those could not be
    // told apart on the way back.
    const std::vector<double> angles = {-3.1, -pi / 2, -0.4, 0, 0.7, 2.0, 3.1};
    for (const P3& up : ups)
        for (double angle : angles) {
            SCOPED_TRACE(testing::Message() << up.GetX() << " " << up.GetY() << " " << up.GetZ() << " @ " << angle);
            const P3 side = SideFromAngle(up, angle);
            EXPECT_NEAR(side.GetLength(), 1, 1e-12);
            EXPECT_NEAR(Dot(side, up), 0, 1e-15);
            double back = 0;
            EXPECT_EQ(MessageOf([&] { back = AngleFromSide(up, side); }), "no exception");
            EXPECT_NEAR(back, angle, 1e-9);
        }
}

TEST(SideAngle, ArgumentChecks)
{
    const P3 z(0, 0, 1);
    EXPECT_EQ(MessageOf([&] { SideFromAngle(z, pi + 2e-12); }), "angle bigger than pi");
    // The limit has a slack of 1e-12: half of that beyond pi is accepted, twice that is refused.
    EXPECT_EQ(MessageOf([&] { SideFromAngle(z, pi + 0.5e-12); }), "no exception");
    EXPECT_EQ(MessageOf([&] { SideFromAngle(z, -pi - 2e-12); }), "angle smaller than -pi");
    EXPECT_EQ(MessageOf([&] { SideFromAngle(P3(0, 0, 2), 0); }), "up not normalized");
    // A zero side has no angle; up is not even looked at.
    EXPECT_EQ(AngleFromSide(P3(0, 0, 7), P3(0, 0, 0)), -1e308);
    EXPECT_EQ(MessageOf([&] { AngleFromSide(P3(0, 0, 2), P3(1, 0, 0)); }), "up not normalized");
    EXPECT_EQ(MessageOf([&] { AngleFromSide(z, P3(2, 0, 0)); }), "side not normalized");
    // (0.6, 0, 0.8) has length 1, as 0.36 + 0.64 = 1, so it passes the length check and fails on
    // the right angle alone.
    EXPECT_EQ(MessageOf([&] { AngleFromSide(z, P3(0.6, 0, 0.8)); }), "up and side don't have right angle");
}

TEST(SideAngle, TransportCarriesTheSideOntoTheNewAxis)
{
    // The side (0, 1, 0) lies in the plane of either axis and stays.
    const double moved = TransportSideAngle(P3(0, 0, 1), pi / 2, P3(1, 0, 0));
    // The side vector is compared and not the angle, because the direction that an angle of 0
    // stands for depends on the axis.
    ExpectNear(SideFromAngle(P3(1, 0, 0), moved), P3(0, 1, 0));
    // The new axis along the old side: the side becomes the negated old axis.
    const double onto = TransportSideAngle(P3(0, 0, 1), 0, P3(1, 0, 0));
    // Turning +z onto +x takes the old side +x to -z.
    ExpectNear(SideFromAngle(P3(1, 0, 0), onto), P3(0, 0, -1));
}

TEST(CIntersectionPoint, AxisFromConstructionAndSetAxis)
{
    CIntersectionPoint point = MakePoint(P3(1, 2, 6), P3(1, 2, 3));
    ExpectNear(point.GetAxis(), P3(0, 0, 1));
    // The axis runs from the surface point to the offset point: (1, 2, 6) - (1, 2, 3) = (0, 0, 3),
    // so its length is 3.
    EXPECT_EQ(point.GetAxisLength(), 3);
    EXPECT_EQ(point.GetToolPoint(), P3(1, 2, 3));
    EXPECT_TRUE(point.GetSideFlag());
    EXPECT_EQ(point.GetSide(), cadcam::TPoint3d<float>(0, 0, 1));

    point.SetAxis(P3(0, 0, 2));
    EXPECT_EQ(point.GetAxis(), P3(0, 0, 1));
    EXPECT_EQ(point.GetAxisLength(), 2);
    // The exception does not leave the point as it was: axis and length are zero afterwards, so a
    // caller that catches it has to set a new axis.
    EXPECT_EQ(MessageOf([&] { point.SetAxis(P3(0, 0, 0)); }), "CANNOT_NORMALIZE_NULL_VEC");
    EXPECT_EQ(point.GetAxis(), P3(0, 0, 0));
    EXPECT_EQ(point.GetAxisLength(), 0);

    // Built from two equal points, the point gets the same zero axis, but the constructor does not
    // throw.
    const CIntersectionPoint flat = MakePoint(P3(1, 1, 1), P3(1, 1, 1));
    EXPECT_EQ(flat.GetAxis(), P3(0, 0, 0));
    EXPECT_EQ(flat.GetAxisLength(), 0);

    // The axis points from the tool point to the target, (0, 4, 0), which also replaces the zero
    // axis left by the failed call.
    point.SetToolPointAndTarget(P3(5, 5, 5), P3(5, 9, 5));
    EXPECT_EQ(point.GetToolPoint(), P3(5, 5, 5));
    EXPECT_EQ(point.GetAxis(), P3(0, 1, 0));
    EXPECT_EQ(point.GetAxisLength(), 4);
}

TEST(CIntersectionPoint, KeepsTheValuesItIsBuiltFrom)
{
    const double copied = 0;
    // The arguments differ from each other so that a mix-up of two of them would show.
    const CIntersectionPoint point(0.25, 0.75, P3(0, 0, 1), P3(0, 0, 0), 7, true, 0.1, &copied);
    EXPECT_EQ(point.GetValue(), 0.1);
    EXPECT_EQ(point.GetFirstParameter(), 0.25);
    EXPECT_EQ(point.GetSecondParameter(), 0.75);
    EXPECT_EQ(point.GetReference(), 7u);
    EXPECT_TRUE(point.GetFlag());
}

TEST(CIntersectionPoint, SetSideStoresTinyCoordinatesAsZero)
{
    CIntersectionPoint point = MakePoint(P3(0, 0, 1), P3(0, 0, 0));
    // Both tiny values are below the smallest normal float, about 1.2e-38. A plain conversion
    // would keep them as nonzero subnormal numbers, whereas here they become 0.
    point.SetSide(P3(1e-40, 1, -1e-39), false);
    EXPECT_EQ(point.GetSide(), cadcam::TPoint3d<float>(0, 1, 0));
    EXPECT_FALSE(point.GetSideFlag());
}

TEST(CIntersectionPoint, KeptSideAngleFollowsTheAxis)
{
    CIntersectionPoint point = MakePoint(P3(0, 0, 1), P3(0, 0, 0));
    point.SetSideAngle(pi / 2);
    point.SetAxis(P3(3, 0, 0));
    // By default the number stays while the axis changes, so the side it describes moves.
    EXPECT_EQ(point.GetSideAngle(), pi / 2);

    // Going back to +z first makes pi / 2 mean (0, 1, 0) again before the angle is kept.
    point.SetAxis(P3(0, 0, 1));
    point.SetSideAngleKept(true);
    EXPECT_TRUE(point.IsSideAngleKept());
    point.SetAxis(P3(1, 0, 1));
    // (0, 1, 0) is perpendicular to both the old and the new axis, so the side must stay, whatever
    // angle now describes it.
    ExpectNear(SideFromAngle(point.GetAxis(), point.GetSideAngle()), P3(0, 1, 0));
}
} // namespace tool_path_point_test
