#pragma once

#include "rob/Orient.h"
#include "rob/Pos.h"

#include <vector>

class TopoDS_Shape;

namespace plugin::modeling::primitives {

using Point = vtl::rob::PosTemplate<double>;
using Orientation = vtl::rob::OrientTemplate<double>;

// The shapes of the part primitives. Solids are built in part-local
// coordinates with their reference point at the origin; curves in world
// coordinates. A construction the kernel refuses throws std::runtime_error.

TopoDS_Shape Box(double length, double width, double height);
TopoDS_Shape Cone(double radius, double height);
TopoDS_Shape Cylinder(double radius, double height);
TopoDS_Shape Sphere(double radius);

TopoDS_Shape Line(const Point& start, const Point& end);
// The circle's normal is world Z turned by `orientation`.
TopoDS_Shape Circle(const Point& centre, const Orientation& orientation, double radius);
TopoDS_Shape Arc(const Point& start, const Point& middle, const Point& end);
TopoDS_Shape ThreePointCircle(const Point& first, const Point& second, const Point& third);
// Sides along world X and Y from `start`, then turned about `start`.
TopoDS_Shape Rectangle(const Point& start, const Orientation& orientation, double length, double width);
// `tolerance`: how near world Z the major axis counts as vertical.
TopoDS_Shape Ellipse(const Point& centre, const Point& majorAxisEnd, double minorRadius, double tolerance);
// Angles in degrees; equal angles give the whole ellipse.
TopoDS_Shape EllipticalArc(const Point& centre, const Point& majorAxisEnd, const Point& minorAxisEnd,
                           double startAngle, double endAngle);
// In the horizontal plane through `firstVertex`, counter-clockwise seen from +Z.
TopoDS_Shape Polygon(const Point& centre, const Point& firstVertex, unsigned vertices);
TopoDS_Shape Polyline(bool closed, const std::vector<Point>& points);
// A degree-2 B-spline with the points as its control points; two points
// give a straight edge.
TopoDS_Shape Spline(bool closed, const std::vector<Point>& points);

}  // namespace plugin::modeling::primitives
