/*
 * Turns plain numbers and points into kernel shapes. Each construction runs in a lambda under
 * guardedPrimitive, so a kernel failure reaches the caller as std::runtime_error with a sentence
 * on the input needed. Polygon and Spline first check their counts outside that guard and throw
 * std::invalid_argument. The straight-sided outlines share polygonShape, and no state is kept
 * between calls.
 */
#include "plugins/modeling/model/PartPrimitives.h"

#include "common/AppLogger.h"
#include "geometry/ShapeAlgorithms.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeArcOfEllipse.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gce_MakeCirc.hxx>
#include <gce_MakeElips.hxx>
#include <gp_Ax1.hxx>
#include <gp.hxx>
#include <gp_Ax2.hxx>
#include <gp_Quaternion.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace plugin::modeling::primitives {

namespace {

gp_Pnt pnt(const Point& p)
{
    return gp_Pnt(p.x, p.y, p.z);
}

// q1 is the scalar part, which gp_Quaternion takes last: the identity (1, 0, 0, 0) goes in as (0,
// 0, 0, 1).
gp_Quaternion quaternionOf(const Orientation& o)
{
    return gp_Quaternion(o.q2, o.q3, o.q4, o.q1);
}

// The kernel's failures become standard exceptions at this boundary. The
// user reads what the shape needs; the kernel's own words go to the log.
template <typename Build>
TopoDS_Shape guardedPrimitive(const char* what, const char* needs, Build&& build)
{
    // Stays empty when the build returns a null shape without throwing; the log line then ends
    // after the shape's name. Exceptions other than Standard_Failure pass through unchanged.
    std::string kernel;
    try {
        TopoDS_Shape shape = build();
        if (!shape.IsNull())
            return shape;
    } catch (const Standard_Failure& failure) {
        if (const char* message = failure.GetMessageString(); message && *message)
            kernel = message;
    }
    vtl::AppLogger::inst().warn(std::string("the kernel cannot build the ") + what + (kernel.empty() ? "" : ": " + kernel));
    throw std::runtime_error(needs);
}

TopoDS_Shape polygonShape(const std::vector<gp_Pnt>& points, bool closed)
{
    BRepBuilderAPI_MakePolygon maker;
    for (const gp_Pnt& point : points)
        maker.Add(point);
    if (closed)
        maker.Close();
    // Wire() throws a Standard_Failure when no edge came about, as with an empty list or a single
    // point, so callers run this helper inside guardedPrimitive.
    return maker.Wire();
}

}  // namespace

TopoDS_Shape Box(double length, double width, double height)
{
    return guardedPrimitive("box", "a box needs a positive length, width and height", [&] { return vtl::geometry::GetShapeAlgorithms().box(length, width, height); });
}

TopoDS_Shape Cone(double radius, double height)
{
    return guardedPrimitive("cone", "a cone needs a positive radius and height", [&] { return vtl::geometry::GetShapeAlgorithms().cone(gp::XOY(), radius, 0, height); });
}

TopoDS_Shape Cylinder(double radius, double height)
{
    return guardedPrimitive("cylinder", "a cylinder needs a positive radius and height", [&] { return vtl::geometry::GetShapeAlgorithms().cylinder(gp::XOY(), radius, height); });
}

TopoDS_Shape Sphere(double radius)
{
    return guardedPrimitive("sphere", "a sphere needs a positive radius", [&] { return vtl::geometry::GetShapeAlgorithms().sphere(gp::Origin(), radius); });
}

TopoDS_Shape Line(const Point& start, const Point& end)
{
    return guardedPrimitive("line", "a line needs two distinct points", [&] { return TopoDS_Shape(BRepBuilderAPI_MakeEdge(pnt(start), pnt(end)).Edge()); });
}

TopoDS_Shape Circle(const Point& centre, const Orientation& orientation, double radius)
{
    return guardedPrimitive("circle", "a circle needs a positive radius", [&] {
        // A quarter turn about X, for example, takes (0, 0, 1) to (0, -1, 0), and the circle then
        // lies in the XZ plane.
        const gp_Vec normal = quaternionOf(orientation).Multiply(gp_Vec(0, 0, 1));
        const gce_MakeCirc circle(pnt(centre), gp_Dir(normal), radius);
        return TopoDS_Shape(BRepBuilderAPI_MakeEdge(circle.Value()).Edge());
    });
}

TopoDS_Shape Arc(const Point& start, const Point& middle, const Point& end)
{
    return guardedPrimitive("arc", "an arc needs three distinct points not on one line", [&] {
        // The middle point chooses the side: from (1, 0, 0) to (-1, 0, 0), a middle of (0, 1, 0)
        // gives the upper half circle and (0, -1, 0) the lower.
        const GC_MakeArcOfCircle arc(pnt(start), pnt(middle), pnt(end));
        return TopoDS_Shape(BRepBuilderAPI_MakeEdge(arc.Value()).Edge());
    });
}

TopoDS_Shape ThreePointCircle(const Point& first, const Point& second, const Point& third)
{
    return guardedPrimitive("circle", "a circle needs three distinct points not on one line", [&] {
        const gce_MakeCirc circle(pnt(first), pnt(second), pnt(third));
        return TopoDS_Shape(BRepBuilderAPI_MakeEdge(circle.Value()).Edge());
    });
}

TopoDS_Shape Rectangle(const Point& start, const Orientation& orientation, double length, double width)
{
    return guardedPrimitive("rectangle", "a rectangle needs a positive length and width", [&] {
        const gp_Pnt s = pnt(start);
        const TopoDS_Shape wire = polygonShape({s, gp_Pnt(s.X() + length, s.Y(), s.Z()),
                                           gp_Pnt(s.X() + length, s.Y() + width, s.Z()),
                                           gp_Pnt(s.X(), s.Y() + width, s.Z())},
                                          true);
        gp_Vec axis;
        double angle = 0;
        quaternionOf(orientation).GetVectorAndAngle(axis, angle);
        // Without a turn the axis may have no length, and gp_Dir throws on a zero vector, so the
        // wire is returned as built.
        if (std::abs(angle) < 1e-12 || axis.Magnitude() < 1e-12)
            return wire;
        gp_Trsf rotation;
        // The axis passes through the start corner, which therefore stays put. With start (10, 0,
        // 0), length 4 and a quarter turn about Z, the corner (14, 0, 0) moves to (10, 4, 0).
        rotation.SetRotation(gp_Ax1(s, gp_Dir(axis)), angle);
        return BRepBuilderAPI_Transform(wire, rotation, true).Shape();
    });
}

TopoDS_Shape Ellipse(const Point& centre, const Point& majorAxisEnd, double minorRadius, double tolerance)
{
    return guardedPrimitive("ellipse", "an ellipse needs a major axis end apart from its centre and a positive minor radius", [&] {
        const gp_Pnt c = pnt(centre);
        const gp_Vec major(c, pnt(majorAxisEnd));
        const double a = major.Magnitude();
        const gp_Dir d(major);
        // The reference is the in-plane direction across the major axis. It is horizontal, from
        // the cross product with Z; for a vertical major axis that product is zero and cannot be a
        // direction, so Y stands in.
        const gp_Dir reference = std::abs(d.X()) < tolerance && std::abs(d.Y()) < tolerance
                                     ? gp_Dir(0, 1, 0)
                                     : d.Crossed(gp_Dir(0, 0, 1));
        const gp_Dir normal = d.Crossed(reference);
        // The kernel wants the larger radius first, along the frame's X direction. With a major
        // axis of 10 and a minor radius of 25, the reference carries the 25 and the given axis
        // keeps its 10.
        const gce_MakeElips ellipse = minorRadius > a ? gce_MakeElips(gp_Ax2(c, normal, reference), minorRadius, a)
                                                      : gce_MakeElips(gp_Ax2(c, normal, d), a, minorRadius);
        return TopoDS_Shape(BRepBuilderAPI_MakeEdge(ellipse.Value()).Edge());
    });
}

TopoDS_Shape EllipticalArc(const Point& centre, const Point& majorAxisEnd, const Point& minorAxisEnd,
                           double startAngle, double endAngle)
{
    return guardedPrimitive("elliptical arc", "an elliptical arc needs a centre and two axis ends that are distinct and not on one line", [&] {
        const gp_Pnt c = pnt(centre);
        const gp_Pnt m = pnt(majorAxisEnd);
        const gp_Pnt n = pnt(minorAxisEnd);
        // The kernel takes the farther axis end first, and angle 0 lies there. The angles are
        // ellipse parameters, not polar angles: with ends at (10, 0, 0) and (0, 4, 0) about the
        // origin, 45 degrees gives about (7.07, 2.83, 0).
        const gce_MakeElips ellipse = c.Distance(m) > c.Distance(n) ? gce_MakeElips(m, n, c) : gce_MakeElips(n, m, c);
        const double first = startAngle * std::numbers::pi / 180;
        double last = endAngle * std::numbers::pi / 180;
        // Equal angles would leave an empty range; 30 and 30 become 30 to 390 degrees.
        if (first == last)
            last += 2 * std::numbers::pi;
        const GC_MakeArcOfEllipse arc(ellipse.Value(), first, last, true);
        return TopoDS_Shape(BRepBuilderAPI_MakeEdge(arc.Value()).Edge());
    });
}

TopoDS_Shape Polygon(const Point& centre, const Point& firstVertex, unsigned vertices)
{
    // Also keeps a count of 0 away from the division that gives the step.
    if (vertices < 3)
        throw std::invalid_argument("a polygon needs at least 3 vertices");
    return guardedPrimitive("polygon", "a polygon needs a first vertex apart from its centre", [&] {
        const gp_Ax1 axis(pnt(centre), gp_Dir(0, 0, 1));
        const double step = 2 * std::numbers::pi / vertices;
        std::vector<gp_Pnt> points{pnt(firstVertex)};
        // Each vertex is turned from the first one, not from its neighbour, so rounding does not
        // add up. Four vertices about the origin from (1, 0, 5) continue with (0, 1, 5), (-1, 0,
        // 5) and (0, -1, 5); the centre's height plays no part.
        for (unsigned i = 1; i < vertices; ++i)
            points.push_back(points.front().Rotated(axis, step * i));
        return polygonShape(points, true);
    });
}

TopoDS_Shape Polyline(bool closed, const std::vector<Point>& points)
{
    return guardedPrimitive("polyline", "a polyline needs distinct points", [&] {
        std::vector<gp_Pnt> list;
        for (const Point& point : points)
            list.push_back(pnt(point));
        return polygonShape(list, closed);
    });
}

TopoDS_Shape Spline(bool closed, const std::vector<Point>& points)
{
    const int n = static_cast<int>(points.size());
    if (n < 2)
        throw std::invalid_argument("a spline needs at least 2 points");
    // A degree-2 curve needs at least three poles. `closed` has no effect on two points.
    if (n == 2)
        return Line(points[0], points[1]);
    return guardedPrimitive("spline", "a spline needs distinct points", [&] {
        std::vector<gp_Pnt> poles;
        for (const Point& point : points)
            poles.push_back(pnt(point));
        if (closed) {
            // Repeating the first two poles makes the curve's last span end where its first
            // begins, halfway between points 0 and 1, with a matching tangent.
            poles.push_back(poles[0]);
            poles.push_back(poles[1]);
        }
        const int m = static_cast<int>(poles.size());
        TColgp_Array1OfPnt poleArray(1, m);
        TColStd_Array1OfReal weights(1, m);
        for (int i = 0; i < m; ++i) {
            poleArray.SetValue(i + 1, poles[i]);
            weights.SetValue(i + 1, 1.0);
        }
        // The multiplicities must add up to poles + degree + 1. Four open points give 3 knots with
        // multiplicities 3, 1, 3, which is 7 = 4 + 2 + 1, and the curve starts and ends on its
        // outer points. Closed, they give 6 poles and 9 single knots.
        const int knotCount = closed ? m + 3 : n - 1;
        TColStd_Array1OfReal knots(1, knotCount);
        TColStd_Array1OfInteger multiplicities(1, knotCount);
        for (int k = 0; k < knotCount; ++k) {
            knots.SetValue(k + 1, double(k) / (knotCount - 1));
            const bool end = k == 0 || k == knotCount - 1;
            multiplicities.SetValue(k + 1, closed || !end ? 1 : 3);
        }
        Handle(Geom_BSplineCurve) curve =
            new Geom_BSplineCurve(poleArray, weights, knots, multiplicities, 2, false, true);
        return TopoDS_Shape(BRepBuilderAPI_MakeEdge(curve).Edge());
    });
}

}  // namespace plugin::modeling::primitives
