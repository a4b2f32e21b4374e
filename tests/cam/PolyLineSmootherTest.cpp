#include "cadcam/PolyLineSmoother.h"

#include "CurveFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

using cadcam::PolyLineSmoother;
using P3 = cadcam::TPoint3d<double>;
using Points = PolyLineSmoother::Points;
using PolyLine = cadcam::G3dPolyLine<double>;

namespace {

PolyLine MakePolyLine(const Points& points)
{
    PolyLine polyline;
    for (const P3& p : points)
        polyline.AddPoint(p);
    return polyline;
}

bool Contains(const PolyLine& polyline, const P3& p)
{
    return std::find(polyline.begin(), polyline.end(), p) != polyline.end();
}

} // namespace

TEST(PolyLineSmoother, ConstructorDerivesItsParameters)
{
    const PolyLineSmoother resampling(true, 2, 0.5);
    EXPECT_TRUE(resampling.GetResample());
    EXPECT_EQ(resampling.GetSpikeArmLength(), 6);
    EXPECT_EQ(resampling.GetSearchLength(), 24);
    EXPECT_EQ(resampling.GetCornerAngle(), 45 * 0.017453292519943295);
    EXPECT_EQ(resampling.GetMaxShift(), 0.5);
    EXPECT_EQ(PolyLineSmoother(false, 2, 0.5).GetCornerAngle(), 36 * 0.017453292519943295);
    for (double base : {0.0, -1.0, std::nan(""), HUGE_VAL})
        EXPECT_THROW(PolyLineSmoother(true, base, 1), std::logic_error) << base;
}

TEST(PolyLineSmoother, ResampledRunsAreEvenlySpacedAndHalved)
{
    // Length 10, base length 3: floor(10/3) = 3 samples at spacing 10/4; the
    // inner two become midpoints.
    PolyLine polyline = MakePolyLine({P3(0, 0, 0), P3(0.7, 0, 0), P3(2.1, 0, 0), P3(5, 0, 0), P3(10, 0, 0)});
    PolyLineSmoother(true, 3, 3).SmoothPolyLine(polyline);
    std::vector<double> xs;
    for (const P3& p : polyline)
        xs.push_back(p.GetX());
    EXPECT_EQ(xs, (std::vector<double>{0, 2.5, 3.75, 6.25, 7.5, 10}));

    // Keeping the point count: the same polyline gets three evenly spaced
    // interior points, then midpoints.
    PolyLine kept = MakePolyLine({P3(0, 0, 0), P3(0.5, 0, 0), P3(3, 0, 0), P3(4, 0, 0), P3(5, 0, 0)});
    PolyLineSmoother(false, 3, 3).SmoothPolyLine(kept);
    xs.clear();
    for (const P3& p : kept)
        xs.push_back(p.GetX());
    EXPECT_EQ(xs, (std::vector<double>{0, 0.625, 1.875, 3.125, 4.375, 5}));
}

TEST(PolyLineSmoother, RightAngleCornerStaysExactly)
{
    Points points;
    AddStraight(points, P3(0, 0, 0), P3(5, 0, 0), 1);
    AddStraight(points, P3(5, 0, 0), P3(5, 5, 0), 1);
    PolyLine polyline = MakePolyLine(points);
    PolyLineSmoother(true, 1, 1).SmoothPolyLine(polyline);
    EXPECT_TRUE(Contains(polyline, P3(5, 0, 0)));
    EXPECT_EQ(polyline.GetStartPoint(), P3(0, 0, 0));
    EXPECT_EQ(polyline.GetEndPoint(), P3(5, 5, 0));
    for (const P3& p : polyline)
        EXPECT_TRUE(p.GetY() == 0 || p.GetX() == 5);
}

TEST(PolyLineSmoother, SpikeMovesOntoItsNeighboursMidpoint)
{
    // Spacing 0.25 b, the vertex lifted 0.5 b: a spike, not a corner.
    const double b = 1;
    Points points;
    AddStraight(points, P3(-2, 0, 0), P3(2, 0, 0), 0.25 * b);
    const std::size_t spike = points.size() / 2;
    points[spike] = P3(0, 0.5 * b, 0);
    const PolyLineSmoother smoother(true, b, b);
    const std::vector<bool> corners = smoother.isPointCorner(points);
    EXPECT_FALSE(corners[spike]);
    EXPECT_EQ(points[spike], P3(0, 0, 0));
    EXPECT_TRUE(corners.front() && corners.back());

    // With a shift limit below the distance it moves only that far.
    Points limited;
    AddStraight(limited, P3(-2, 0, 0), P3(2, 0, 0), 0.25 * b);
    limited[spike] = P3(0, 0.5 * b, 0);
    PolyLineSmoother(true, b, 0.2 * b).isPointCorner(limited);
    EXPECT_NEAR(limited[spike].GetY(), 0.3 * b, 1e-15);
}

TEST(PolyLineSmoother, ClosedPolylineWrapsAroundItsRepeatedEnd)
{
    // A spike at index 0 is only seen through its wrapped neighbour n - 2.
    const Points points = SeamSpikeRectangle();
    const PolyLineSmoother smoother(true, 0.4, 0.4);

    Points classified = points;
    smoother.isPointCorner(classified);
    EXPECT_NEAR(classified.front().GetX(), 5, 1e-12);
    EXPECT_EQ(classified.front().GetY(), 0);
    EXPECT_EQ(classified.front(), classified.back());

    PolyLine polyline = MakePolyLine(points);
    smoother.SmoothPolyLine(polyline);
    EXPECT_TRUE(polyline.IsClosed());
    for (const P3& corner : {P3(10, 0, 0), P3(10, 6, 0), P3(0, 6, 0), P3(0, 0, 0)})
        EXPECT_TRUE(Contains(polyline, corner)) << corner.GetX() << " " << corner.GetY();
}

TEST(PolyLineSmoother, RunShorterThanTheBaseLengthGetsNoSamples)
{
    // A hairpin: the short leg between its two corners is 0.6 long, too short
    // for a sample at base length 1, so only its corners stay.
    Points points;
    AddStraight(points, P3(0, 0, 0), P3(5, 0, 0), 1);
    AddStraight(points, P3(5, 0, 0), P3(5, 0.6, 0), 0.2);
    AddStraight(points, P3(5, 0.6, 0), P3(0, 0.6, 0), 1);
    PolyLine polyline = MakePolyLine(points);
    PolyLineSmoother(true, 1, 1).SmoothPolyLine(polyline);
    const Points& result = polyline.GetPoints();
    const auto corner = std::find(result.begin(), result.end(), P3(5, 0, 0));
    ASSERT_NE(corner, result.end());
    ASSERT_NE(corner + 1, result.end());
    EXPECT_EQ(corner[1], P3(5, 0.6, 0));
    // The long legs still have their samples halved.
    EXPECT_GT(result.size(), 6u);
    EXPECT_EQ(result.front(), P3(0, 0, 0));
    EXPECT_EQ(result.back(), P3(0, 0.6, 0));
}

TEST(PolyLineSmoother, ShortPolylinesOnlyLoseDuplicates)
{
    const PolyLineSmoother smoother(true, 1, 1);
    Points duplicates{P3(0, 0, 0), P3(0.2, 0, 0), P3(0.2, 0, 1e-13), P3(0.2, 0.3, 0)};
    smoother.noDuplicates(duplicates);
    EXPECT_EQ(duplicates, (Points{P3(0, 0, 0), P3(0.2, 0, 0), P3(0.2, 0.3, 0)}));

    // Shorter than the base length, and two points however long; the list
    // form skips a null entry.
    const std::vector<Points> cases = {
        {P3(0, 0, 0), P3(0.2, 0, 0), P3(0.2, 0.3, 0), P3(0.4, 0.3, 0)},
        {P3(0, 0, 0), P3(5, 0, 0)},
    };
    for (const Points& points : cases) {
        auto polyline = std::make_shared<PolyLine>(MakePolyLine(points));
        smoother.SmoothPolyLines({polyline, nullptr});
        EXPECT_EQ(polyline->GetPoints(), points);
    }
}
