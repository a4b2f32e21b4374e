#pragma once

#include "geodesic/ExtendedPolyLine.h"
#include "geodesic/OrderingPolyline.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

// Small curves for the ordering tests: points with the up normal, curves
// at one distance value, squares in the XY plane.
namespace ordering_fixtures {

using P3 = cadcam::TPoint3d<double>;

inline geodesic::ExtendedPoint Point(const P3& p, double distance = 0, bool skipped = false)
{
    return geodesic::ExtendedPoint(p, P3(0, 0, 1), distance, false, false, skipped, false, false);
}

inline std::shared_ptr<geodesic::ExtendedPolyLine> Curve(const std::vector<P3>& points, double distance = 0,
                                                         const std::vector<std::size_t>& skipped = {},
                                                         std::uint64_t userValue = 0)
{
    auto curve = std::make_shared<geodesic::ExtendedPolyLine>(userValue, !skipped.empty(), false, false);
    for (std::size_t i = 0; i < points.size(); ++i) {
        bool skip = false;
        for (std::size_t s : skipped)
            skip = skip || s == i;
        curve->PushBack(Point(points[i], distance, skip));
    }
    return curve;
}

inline geodesic::OrderingPolyline Ordering(const std::shared_ptr<geodesic::ExtendedPolyLine>& curve,
                                           std::uint64_t level = 0)
{
    geodesic::OrderingPolyline p(curve, geodesic::ToG3dPolyLine(*curve));
    p.SetLevel(level);
    return p;
}

inline geodesic::OrderingPolyline Ordering(const std::vector<P3>& points, std::uint64_t level = 0)
{
    return Ordering(Curve(points, static_cast<double>(level)), level);
}

// A closed counter-clockwise square of side 2 * half around the centre,
// corners only (5 points, the last repeating the first).
inline std::vector<P3> Square(double cx, double cy, double half, double z = 0)
{
    return {P3(cx - half, cy - half, z), P3(cx + half, cy - half, z), P3(cx + half, cy + half, z),
            P3(cx - half, cy + half, z), P3(cx - half, cy - half, z)};
}

// An open straight line along x at height y, from x0 to x1 in unit steps.
inline std::vector<P3> LineX(double x0, double x1, double y, double z = 0)
{
    std::vector<P3> points;
    const double step = x1 > x0 ? 1 : -1;
    for (double x = x0; step > 0 ? x <= x1 + 1e-9 : x >= x1 - 1e-9; x += step)
        points.emplace_back(x, y, z);
    return points;
}

// A closed circle of count segments (count + 1 points, the last repeating
// the first), counter-clockwise unless asked otherwise, starting at angle 0.
inline std::vector<P3> Circle(double cx, double cy, double radius, int count, bool clockwise = false, double z = 0)
{
    std::vector<P3> points;
    for (int i = 0; i < count; ++i) {
        const double a = (clockwise ? -2.0 : 2.0) * 3.141592653589793 * i / count;
        points.emplace_back(cx + radius * std::cos(a), cy + radius * std::sin(a), z);
    }
    points.push_back(points.front());
    return points;
}

} // namespace ordering_fixtures
