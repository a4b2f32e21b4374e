#pragma once

// Plane and contour fits behind feature shape recognition. Every function is
// pure: no state, no exceptions; a fit that does not match gives no result.
// Tolerances are absolute lengths in the unit of the geometry.

#include <Eigen/Core>
#include <Eigen/Geometry>

#include <cstddef>
#include <optional>
#include <vector>

namespace vtl::task::contour {

using Point = Eigen::Vector2d;
using Polygon = std::vector<Point>;
using Point3 = Eigen::Vector3d;

// One side of a polygon, from vertex start to vertex (start + 1) mod n.
struct PolygonEdge
{
    unsigned start = 0;
    unsigned end = 0;
    double length = 0.0;
    Point direction = Point::Zero();
};

struct CircleFit
{
    Point center = Point::Zero();
    double radius = 0.0;
    // Largest distance of a fitted point from the circle.
    double maxDeviation = 0.0;
};

struct RoundedRectangleFit
{
    Point center = Point::Zero();
    double longEdge = 0.0;
    double shortEdge = 0.0;
    double cornerRadius = 0.0;
    // Along the long side.
    Point direction = Point::UnitX();
};

struct SlotFit
{
    Point center = Point::Zero();
    double diameter = 0.0;
    double lineLength = 0.0;
    // Along the straight sides.
    Point direction = Point::UnitX();
};

// Mean and principal axes of a point set.
struct GaussianFit
{
    Point3 mean = Point3::Zero();
    // Unit axes as columns, of ascending spread.
    Eigen::Matrix3d axes = Eigen::Matrix3d::Identity();
    // Variances along the axes, ascending.
    Point3 variances = Point3::Zero();
};

struct PlaneFit
{
    Point3 origin = Point3::Zero();
    Point3 normal = Point3::UnitZ();
};

// Positive for a counter-clockwise polygon; 0 for an empty one.
double SignedArea(const Polygon& polygon);
// The mean of the points; (0, 0) for none.
Point Centroid(const Polygon& points);
// Merges vertices within 0.001 of their successor and drops vertices within
// 0.001 of the line through their neighbours; 3 vertices or fewer stay.
Polygon SimplifyPolygon(Polygon polygon);
// The sides of a polygon; none when a side is 0.001 or shorter.
std::optional<std::vector<PolygonEdge>> PolygonEdges(const Polygon& polygon);

// Least-squares circle on squared lengths; none for fewer than 3 points, a
// singular spread (collinear points) or a radius of 0.001 or less.
std::optional<CircleFit> FitCircle(const Polygon& points);
bool IsRegularPolygon(const Polygon& polygon, double& sideLength);
// A sharp rectangle through exactly four vertices.
bool FitRectangle(const Polygon& polygon, Point& center, double& longEdge, double& shortEdge, Point& direction);
std::optional<RoundedRectangleFit> FitRoundedRectangle(const Polygon& hull, const Polygon& contour);
std::optional<SlotFit> FitSlot(const Polygon& hull, const Polygon& contour);

// Sign of the turn a -> b -> c (+1 left, -1 right, 0 collinear), evaluated
// exactly for finite coordinates.
int Orientation(const Point& a, const Point& b, const Point& c);
// Indices of the convex hull's vertices, counter-clockwise, without
// vertices inside a hull side. Fewer than 3 when the points are collinear.
std::vector<std::size_t> ConvexHull(const Polygon& points);

// None for fewer than 2 points or a non-finite spread.
std::optional<GaussianFit> FitGaussian(const std::vector<Point3>& points);
// Orthogonal least-squares plane; none when the direction of least spread
// is not unique (collinear or coincident points).
std::optional<PlaneFit> FitOrthogonalPlane(const std::vector<Point3>& points);

} // namespace vtl::task::contour
