/*
 * Checks the plane contour fits against point sets whose answers are known in advance. Builders
 * sample circles, rounded rectangles and slots without repeating the first point at the end. The
 * rounded rectangle and slot tests mostly pass a simplified outline together with the dense
 * contour it came from, so they also depend on the simplification. Tables and loops run a fit over
 * several inputs, and scoped traces name the input that failed.
 */
#include "task/FeatureContourFits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace tasktest {
namespace {

using namespace vtl::task::contour;

constexpr double pi = std::numbers::pi;

// The end angle is left out, so a full turn does not repeat its first point: 36 points lie 10
// degrees apart, the last at 350.
Polygon circlePoints(Point center, double radius, int count, double from = 0.0, double to = 2.0 * pi)
{
    Polygon points;
    for (int i = 0; i < count; ++i) {
        const double t = from + (to - from) * i / count;
        points.emplace_back(center.x() + radius * std::cos(t), center.y() + radius * std::sin(t));
    }
    return points;
}

// The point at index `by` becomes the first and the order around stays. `by` must lie between 0
// and the number of points.
Polygon rotated(Polygon polygon, int by)
{
    std::rotate(polygon.begin(), polygon.begin() + by, polygon.end());
    return polygon;
}

Polygon reversed(Polygon polygon)
{
    std::reverse(polygon.begin(), polygon.end());
    return polygon;
}

// A counter-clockwise rounded rectangle centred at the origin, long side
// along x, sampled every `step` along its straight sides and every 5 degrees
// on its corners; the first point lies where the lower long side begins.
Polygon roundedRectangle(double longEdge, double shortEdge, double radius, double step = 1.0)
{
    const double hx = longEdge / 2;
    const double hy = shortEdge / 2;
    // The arc centres lie at plus or minus ix and iy. For 40 by 20 with radius 5 that is 15 and 5,
    // which leaves straight sides of 30 and 10.
    const double ix = hx - radius;
    const double iy = hy - radius;
    const Point lineStarts[4] = {{-ix, -hy}, {hx, -iy}, {ix, hy}, {-hx, iy}};
    const Point lineEnds[4] = {{ix, -hy}, {hx, iy}, {-ix, hy}, {-hx, -iy}};
    const Point arcCenters[4] = {{ix, -iy}, {ix, iy}, {-ix, iy}, {-ix, -iy}};
    Polygon points;
    for (int side = 0; side < 4; ++side) {
        const Point from = lineStarts[side];
        const Point to = lineEnds[side];
        // A side of length zero still adds its start point. The end point is left to the arc that
        // follows, so a side of 30 with step 1 adds 30 points.
        const int n = std::max(1, static_cast<int>(std::round((to - from).norm() / step)));
        for (int i = 0; i < n; ++i)
            points.push_back(from + (to - from) * (static_cast<double>(i) / n));
        // The first arc starts at -90 degrees, on the end of its side, and each further one a
        // quarter turn later. Its last sample is 5 degrees short of the next side's start.
        const double startAngle = -pi / 2 + side * pi / 2;
        for (int k = 0; k < 18; ++k) {
            const double t = startAngle + k * (pi / 2) / 18;
            points.push_back(arcCenters[side] + radius * Point(std::cos(t), std::sin(t)));
        }
    }
    return points;
}

// A counter-clockwise slot centred at the origin, straight sides along x.
Polygon slotPoints(double lineLength, double diameter)
{
    // lineLength is the straight part alone: 30 with a diameter of 10 makes a slot 40 long
    // overall. Each piece leaves out its end point because the next one starts there.
    const double r = diameter / 2;
    const double h = lineLength / 2;
    Polygon points;
    for (int i = 0; i < 30; ++i)
        points.emplace_back(-h + lineLength * i / 30, -r);
    for (int k = 0; k < 36; ++k) {
        const double t = -pi / 2 + k * pi / 36;
        points.emplace_back(h + r * std::cos(t), r * std::sin(t));
    }
    for (int i = 0; i < 30; ++i)
        points.emplace_back(h - lineLength * i / 30, r);
    for (int k = 0; k < 36; ++k) {
        const double t = pi / 2 + k * pi / 36;
        points.emplace_back(-h + r * std::cos(t), r * std::sin(t));
    }
    return points;
}

// An axis may come back pointing either way, so the sign is dropped. Both vectors need unit length
// for the value 1 to mean parallel.
void expectAlong(const Point& direction, const Point& axis)
{
    EXPECT_NEAR(std::abs(direction.dot(axis)), 1.0, 1e-9) << direction.transpose();
}

TEST(ContourFits, SignedAreaAndCentroid)
{
    const Polygon square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_DOUBLE_EQ(SignedArea(square), 1.0);
    EXPECT_DOUBLE_EQ(SignedArea(reversed(square)), -1.0);
    EXPECT_EQ(SignedArea({}), 0.0);
    EXPECT_TRUE(Centroid(square).isApprox(Point(0.5, 0.5)));
    EXPECT_EQ(Centroid({}), Point(0, 0));
}

TEST(ContourFits, CircleFitTable)
{
    // Every other point 0.2 % out.
    Polygon noisy = circlePoints({3, -4}, 10.0, 72);
    // Even indices move out from 10 to 10.02 and odd ones stay, so the best radius is the mean
    // 10.01 with a deviation of 0.01, just under the bound of 0.011.
    for (std::size_t i = 0; i < noisy.size(); i += 2)
        noisy[i] = Point(3, -4) + (noisy[i] - Point(3, -4)) * 1.002;

    struct Case
    {
        const char* what;
        Polygon points;
        std::optional<CircleFit> expected; // maxDeviation is an upper bound
    };
    const Case cases[] = {
        {"exact circle", circlePoints({0, 0}, 10.0, 36), CircleFit{{0, 0}, 10.0, 1e-12}},
        {"exact half circle", circlePoints({5, 5}, 2.0, 19, 0.0, pi), CircleFit{{5, 5}, 2.0, 1e-12}},
        {"noisy circle", noisy, CircleFit{{3, -4}, 10.01, 0.011}},
        {"collinear points", Polygon{{0, 0}, {1, 1}, {2, 2}, {4, 4}}, std::nullopt},
        {"two points", Polygon{{0, 0}, {1, 0}}, std::nullopt},
        {"tiny circle", circlePoints({0, 0}, 0.0005, 12), std::nullopt},
        // A square's corners lie on a circle; its sides do not.
        {"square corners", Polygon{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, CircleFit{{0, 0}, std::sqrt(2.0), 1e-12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto fit = FitCircle(c.points);
        // A mismatch ends the test here, so after the check below both the fit and the expected
        // value can be dereferenced.
        ASSERT_EQ(fit.has_value(), c.expected.has_value());
        if (!fit)
            continue;
        EXPECT_NEAR(fit->center.x(), c.expected->center.x(), 1e-3);
        EXPECT_NEAR(fit->center.y(), c.expected->center.y(), 1e-3);
        EXPECT_NEAR(fit->radius, c.expected->radius, 1e-3);
        EXPECT_LE(fit->maxDeviation, c.expected->maxDeviation);
    }

    // A square sampled along its sides deviates by far more than 1 %.
    Polygon squareSides;
    // Each side leaves out its end corner, so the corners occur once. The points lie between 1
    // (side middles) and 1.414 (corners) from the centre, so a circle about the centre misses some
    // of them by at least 0.2.
    for (int i = 0; i < 10; ++i) {
        squareSides.emplace_back(-1 + 0.2 * i, -1);
        squareSides.emplace_back(1, -1 + 0.2 * i);
        squareSides.emplace_back(1 - 0.2 * i, 1);
        squareSides.emplace_back(-1, 1 - 0.2 * i);
    }
    const auto squareFit = FitCircle(squareSides);
    ASSERT_TRUE(squareFit);
    EXPECT_GT(squareFit->maxDeviation, 0.01 * squareFit->radius);
}

TEST(ContourFits, SimplifyPolygon)
{
    const Polygon square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // A vertex in the middle of a side goes.
    EXPECT_EQ(SimplifyPolygon({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}), square);
    // First and last 0.0005 apart: merged into their midpoint.
    const auto merged = SimplifyPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0.0005, 0}});
    ASSERT_EQ(merged.size(), 4u);
    // The position of the merged vertex in the result is left open, so all vertices are searched.
    EXPECT_TRUE(std::any_of(merged.begin(), merged.end(),
                            [](const Point& p) { return p.isApprox(Point(0.00025, 0)); }));
    // A triangle stays as it is, although its vertices lie closer together than the pair merged
    // above: with one fewer there would be no polygon.
    const Polygon triangle{{0, 0}, {1e-4, 0}, {0, 1e-4}};
    EXPECT_EQ(SimplifyPolygon(triangle), triangle);
    // Near-collinear vertices on several sides go in one call.
    EXPECT_EQ(SimplifyPolygon({{0, 0}, {3, 0.0004}, {10, 0}, {10, 4}, {10, 10}, {0, 10}, {-0.0002, 5}}).size(), 4u);
}

TEST(ContourFits, RegularPolygons)
{
    double side = 0.0;
    // The side is 2 r sin(pi / n): 5 for six points on radius 5, and 4 times the root of 3 for
    // three points on radius 4.
    const Polygon hexagon = circlePoints({1, 2}, 5.0, 6);
    EXPECT_TRUE(IsRegularPolygon(hexagon, side));
    EXPECT_NEAR(side, 5.0, 1e-12);
    EXPECT_TRUE(IsRegularPolygon(circlePoints({0, 0}, 4.0, 3), side));
    EXPECT_NEAR(side, 4.0 * std::sqrt(3.0), 1e-12);

    Polygon uneven = hexagon;
    // Stretches the first side to 5.002 and shortens the second to about 4.999, which is already
    // too uneven.
    uneven[1] += (uneven[1] - uneven[0]).normalized() * 0.002;
    EXPECT_FALSE(IsRegularPolygon(uneven, side));
    // Equal sides, wrong angles: a rhombus.
    EXPECT_FALSE(IsRegularPolygon({{0, 0}, {1, 0}, {1.5, std::sqrt(0.75)}, {0.5, std::sqrt(0.75)}}, side));
}

TEST(ContourFits, RectangleFromAnyStartAndOrientation)
{
    const double angle = 0.3;
    const Point axis(std::cos(angle), std::sin(angle));
    const Point across(-axis.y(), axis.x());
    const Point c(7, -3);
    const Polygon ccw{c - 20 * axis - 10 * across, c + 20 * axis - 10 * across, c + 20 * axis + 10 * across,
                      c - 20 * axis + 10 * across};
    for (const bool clockwise : {false, true}) {
        for (int start = 0; start < 4; ++start) {
            SCOPED_TRACE(testing::Message() << "start " << start << " clockwise " << clockwise);
            // Reversing comes before rotating, so the eight runs start at each corner in both
            // senses.
            const Polygon polygon = rotated(clockwise ? reversed(ccw) : ccw, start);
            Point center;
            double longEdge = 0;
            double shortEdge = 0;
            Point direction;
            ASSERT_TRUE(FitRectangle(polygon, center, longEdge, shortEdge, direction));
            EXPECT_NEAR(longEdge, 40.0, 1e-9);
            EXPECT_NEAR(shortEdge, 20.0, 1e-9);
            EXPECT_TRUE(center.isApprox(c));
            expectAlong(direction, axis);
        }
    }
    Point center;
    double longEdge = 0;
    double shortEdge = 0;
    Point direction;
    // A rhombus: opposite sides are parallel and equal, but no corner is a right angle.
    EXPECT_FALSE(FitRectangle({{2, 0}, {0, 1}, {-2, 0}, {0, -1}}, center, longEdge, shortEdge, direction));
    EXPECT_FALSE(FitRectangle({{0, 0}, {1, 0}, {1, 1}}, center, longEdge, shortEdge, direction));
    // A square is a rectangle with equal edges.
    ASSERT_TRUE(FitRectangle({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, center, longEdge, shortEdge, direction));
    EXPECT_NEAR(longEdge, 10.0, 1e-9);
    EXPECT_NEAR(shortEdge, 10.0, 1e-9);
}

TEST(ContourFits, RoundedRectangle)
{
    const Polygon contour = roundedRectangle(40, 20, 5);
    const Polygon hull = SimplifyPolygon(contour);
    // The last start lies just before the wrap. The modulo keeps the index valid if the simplified
    // outline has 40 points or fewer.
    for (const int start : {0, 7, 40, static_cast<int>(hull.size()) - 1}) {
        SCOPED_TRACE(start);
        const Polygon shifted = rotated(hull, start % static_cast<int>(hull.size()));
        const auto fit = FitRoundedRectangle(shifted, contour);
        ASSERT_TRUE(fit);
        EXPECT_NEAR(fit->longEdge, 40.0, 1e-6);
        EXPECT_NEAR(fit->shortEdge, 20.0, 1e-6);
        EXPECT_NEAR(fit->cornerRadius, 5.0, 0.05);
        EXPECT_NEAR(fit->center.norm(), 0.0, 1e-6);
        expectAlong(fit->direction, Point(1, 0));
    }
    EXPECT_FALSE(FitRoundedRectangle(circlePoints({0, 0}, 5, 7), circlePoints({0, 0}, 5, 7)));
    // A slot has no straight short sides: its arcs do not make a rounded
    // rectangle of matching widths.
    const Polygon slot = slotPoints(30, 10);
    EXPECT_FALSE(FitRoundedRectangle(SimplifyPolygon(slot), slot));
}

TEST(ContourFits, Slot)
{
    const Polygon contour = slotPoints(30, 10);
    const Polygon hull = SimplifyPolygon(contour);
    const auto fit = FitSlot(hull, contour);
    ASSERT_TRUE(fit);
    // The distance between the arc centres, not the overall length of 40.
    EXPECT_NEAR(fit->lineLength, 30.0, 1e-6);
    EXPECT_NEAR(fit->diameter, 10.0, 1e-6);
    EXPECT_NEAR(fit->center.norm(), 0.0, 1e-6);
    expectAlong(fit->direction, Point(1, 0));

    const Polygon rounded = roundedRectangle(40, 20, 5);
    // With a short edge of 20 and a radius of 5, the short sides keep a straight piece of 10, so
    // the ends are not half circles.
    EXPECT_FALSE(FitSlot(SimplifyPolygon(rounded), rounded));
    EXPECT_FALSE(FitSlot(circlePoints({0, 0}, 5, 5), circlePoints({0, 0}, 5, 5)));
}

TEST(ContourFits, OrientationIsExact)
{
    EXPECT_EQ(Orientation({0, 0}, {1, 0}, {0, 1}), 1);
    EXPECT_EQ(Orientation({0, 0}, {0, 1}, {1, 0}), -1);
    EXPECT_EQ(Orientation({0, 0}, {1, 1}, {3, 3}), 0);
    // Points a few rounding units off the line y = x, where the rounded
    // determinant often has the wrong sign: the exact sign is that of y - x.
    const Point b(12, 12);
    const Point c(24, 24);
    // The spacing of doubles from 0.5 up to 1, so every grid point below is represented exactly
    // and no rounding blurs which side it is on.
    const double ulp = std::ldexp(1.0, -53);
    for (int i = 0; i < 16; ++i) {
        for (int j = 0; j < 16; ++j) {
            const Point p(0.5 + i * ulp, 0.5 + j * ulp);
            // Gives 1 above the line, 0 on it and -1 below. For i = 2 and j = 5 the point lies
            // left of the way from b to c, so 1 is expected.
            EXPECT_EQ(Orientation(p, b, c), (j > i) - (j < i)) << i << " " << j;
        }
    }
}

TEST(ContourFits, ConvexHull)
{
    // Interior points, a point on a side and a duplicate are left out.
    const Polygon points{{0, 0}, {2, 2}, {4, 0}, {4, 4}, {2, 0}, {0, 4}, {1, 3}, {4, 4}};
    const auto hull = ConvexHull(points);
    ASSERT_EQ(hull.size(), 4u);
    Polygon polygon;
    // The hull holds indices into the points. An area of +16 shows that the corners come in
    // counter-clockwise order; clockwise would give -16 and a crossed order 0.
    for (const auto index : hull)
        polygon.push_back(points[index]);
    EXPECT_DOUBLE_EQ(SignedArea(polygon), 16.0);
    EXPECT_LT(ConvexHull({{0, 0}, {1, 1}, {2, 2}, {3, 3}}).size(), 3u);
    EXPECT_LT(ConvexHull({{1, 1}, {1, 1}, {1, 1}}).size(), 3u);
}

TEST(ContourFits, PlaneFit)
{
    const Point3 normal = Point3(1, 2, 3).normalized();
    const Point3 u = normal.unitOrthogonal();
    const Point3 v = normal.cross(u);
    std::vector<Point3> points;
    for (int i = 0; i < 12; ++i) {
        const double t = 2 * pi * i / 12;
        // An ellipse with half axes 10 along u and 4 along v. The twelve even steps cancel out, so
        // the mean of the points is its centre.
        points.push_back(Point3(5, 6, 7) + 10 * std::cos(t) * u + 4 * std::sin(t) * v);
    }
    const auto plane = FitOrthogonalPlane(points);
    ASSERT_TRUE(plane);
    EXPECT_NEAR(std::abs(plane->normal.dot(normal)), 1.0, 1e-12);
    EXPECT_TRUE(plane->origin.isApprox(Point3(5, 6, 7)));

    const auto gaussian = FitGaussian(points);
    ASSERT_TRUE(gaussian);
    // The variances ascend and divide by the number of points: along u the squares sum to 600, and
    // 600 / 12 = 50; along v 96 / 12 = 8; along the normal there is no spread. Column 2 of the
    // axes therefore belongs to u.
    EXPECT_NEAR(gaussian->variances(0), 0.0, 1e-9);
    EXPECT_NEAR(gaussian->variances(1), 8.0, 1e-9);
    EXPECT_NEAR(gaussian->variances(2), 50.0, 1e-9);
    EXPECT_NEAR(std::abs(gaussian->axes.col(2).dot(u)), 1.0, 1e-12);

    // Points on one line or in one spot leave the normal undetermined, and a single point has no
    // spread.
    EXPECT_FALSE(FitOrthogonalPlane({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {5, 5, 5}}));
    EXPECT_FALSE(FitOrthogonalPlane({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}));
    EXPECT_FALSE(FitGaussian({{1, 2, 3}}));
}

} // namespace
} // namespace tasktest
