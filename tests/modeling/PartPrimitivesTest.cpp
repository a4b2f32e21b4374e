// The shapes of the part primitives.
#include "plugins/modeling/model/PartPrimitives.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GeomAbs_CurveType.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

namespace prim = plugin::modeling::primitives;
using prim::Point;

// Checks the shapes that the primitive functions return by measuring their geometry, with no
// station or files involved. Small helpers turn a shape into numbers: the ends of an edge, the
// corners of a wire in walking order, or the ellipse under an edge. The tests compare these with
// points worked out by hand, within a small tolerance, and expect bad input to throw. The helpers
// cast to an edge or a wire, so they need a shape of that kind.
gp_Pnt start(const TopoDS_Shape& edge)
{
    BRepAdaptor_Curve curve(TopoDS::Edge(edge));
    return curve.Value(curve.FirstParameter());
}

// The last parameter is the end of the curve itself; the adaptor does not swap the ends for an
// edge of reversed orientation.
gp_Pnt end(const TopoDS_Shape& edge)
{
    BRepAdaptor_Curve curve(TopoDS::Edge(edge));
    return curve.Value(curve.LastParameter());
}

// The wire explorer follows the edges as they connect and gives the vertex where each begins, so a
// closed triangle yields three points without repeating the first. An open wire would lack its
// final vertex.
std::vector<gp_Pnt> wireVertices(const TopoDS_Shape& wire)
{
    std::vector<gp_Pnt> points;
    for (BRepTools_WireExplorer it(TopoDS::Wire(wire)); it.More(); it.Next())
        points.push_back(BRep_Tool::Pnt(it.CurrentVertex()));
    return points;
}

// The curve may come wrapped in a trimmed one, so its basis is taken before the cast. The result
// is null when the edge does not lie on an ellipse.
Handle(Geom_Ellipse) ellipseOf(const TopoDS_Shape& edge)
{
    double first = 0;
    double last = 0;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(TopoDS::Edge(edge), first, last);
    if (auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve))
        curve = trimmed->BasisCurve();
    return Handle(Geom_Ellipse)::DownCast(curve);
}

void expectNear(const gp_Pnt& actual, const gp_Pnt& expected)
{
    EXPECT_LT(actual.Distance(expected), 1e-6) << actual.X() << " " << actual.Y() << " " << actual.Z();
}

TEST(PartPrimitives, TriangleIsClosedAndCounterClockwiseFromTheFirstVertex)
{
    const TopoDS_Shape triangle = prim::Polygon(Point(10, 0, 99), Point(20, 0, 5), 3);
    ASSERT_EQ(triangle.ShapeType(), TopAbs_WIRE);
    const auto points = wireVertices(triangle);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_TRUE(BRep_Tool::IsClosed(triangle));
    expectNear(points[0], gp_Pnt(20, 0, 5));
    double area = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const gp_Pnt& a = points[i];
        const gp_Pnt& b = points[(i + 1) % 3];
        // This sums twice the signed area, positive for counter-clockwise corners; the modulo
        // above pairs the last corner with the first. With radius 10 the sum is about 259.8.
        area += a.X() * b.Y() - b.X() * a.Y();
        EXPECT_NEAR(a.Z(), 5, 1e-9) << "the plane of the first vertex, not of the centre";
    }
    EXPECT_GT(area, 0) << "counter-clockwise seen from +Z";
    EXPECT_THROW(prim::Polygon(Point(0, 0, 0), Point(1, 0, 0), 2), std::invalid_argument);
}

TEST(PartPrimitives, EllipseAxesAndPlanes)
{
    // The minor radius above the centre-to-end distance exchanges the axes.
    Handle(Geom_Ellipse) swapped = ellipseOf(prim::Ellipse(Point(0, 0, 0), Point(10, 0, 0), 30, 0.001));
    ASSERT_FALSE(swapped.IsNull());
    // The end point is 10 from the centre and the minor radius is given as 30. An ellipse's major
    // radius cannot be the smaller one, so the two change places.
    EXPECT_NEAR(swapped->MajorRadius(), 30, 1e-9);
    EXPECT_NEAR(swapped->MinorRadius(), 10, 1e-9);
    EXPECT_NEAR(std::abs(swapped->XAxis().Direction().Y()), 1, 1e-9) << "the given end lies on the minor axis";
    EXPECT_NEAR(swapped->Axis().Direction().Z(), -1, 1e-9) << "horizontal: the normal points down";

    Handle(Geom_Ellipse) plain = ellipseOf(prim::Ellipse(Point(0, 0, 0), Point(10, 0, 0), 4, 0.001));
    EXPECT_NEAR(plain->MajorRadius(), 10, 1e-9);
    EXPECT_NEAR(plain->XAxis().Direction().X(), 1, 1e-9);

    // A vertical major axis puts the ellipse in the Y–Z plane.
    Handle(Geom_Ellipse) upright = ellipseOf(prim::Ellipse(Point(5, 0, 0), Point(5, 0, 20), 8, 0.001));
    EXPECT_NEAR(std::abs(upright->Axis().Direction().X()), 1, 1e-9);
    EXPECT_NEAR(upright->Location().X(), 5, 1e-9);
}

TEST(PartPrimitives, EllipticalArcAngles)
{
    // Equal start and end angles stand for the whole ellipse, not for an arc of no length.
    const TopoDS_Shape full = prim::EllipticalArc(Point(0, 0, 0), Point(20, 0, 0), Point(0, 10, 0), 30, 30);
    expectNear(start(full), end(full));
    EXPECT_TRUE(BRep_Tool::IsClosed(TopoDS::Edge(full)) || start(full).Distance(end(full)) < 1e-6);

    // The quarter starts at the longer given axis and turns toward the other point.
    const TopoDS_Shape quarter = prim::EllipticalArc(Point(0, 0, 0), Point(0, 10, 0), Point(20, 0, 0), 0, 90);
    expectNear(start(quarter), gp_Pnt(20, 0, 0));
    expectNear(end(quarter), gp_Pnt(0, 10, 0));
}

TEST(PartPrimitives, SplinesRectanglesAndFailures)
{
    const TopoDS_Shape straight = prim::Spline(true, {Point(0, 0, 0), Point(10, 0, 0)});
    EXPECT_EQ(BRepAdaptor_Curve(TopoDS::Edge(straight)).GetType(), GeomAbs_Line);

    const TopoDS_Shape open = prim::Spline(false, {Point(0, 0, 0), Point(10, 10, 0), Point(20, 0, 0)});
    expectNear(start(open), gp_Pnt(0, 0, 0));
    expectNear(end(open), gp_Pnt(20, 0, 0));
    BRepAdaptor_Curve curve(TopoDS::Edge(open));
    // A quadratic curve with these three poles would be at (10, 5, 0) here, 5 away from the middle
    // point, whereas a curve through all three would pass near it.
    const gp_Pnt middle = curve.Value((curve.FirstParameter() + curve.LastParameter()) / 2);
    EXPECT_GT(middle.Distance(gp_Pnt(10, 10, 0)), 1.0) << "the middle point is a control point only";

    const TopoDS_Shape closed = prim::Spline(true, {Point(0, 0, 0), Point(10, 10, 0), Point(20, 0, 0)});
    expectNear(start(closed), end(closed));

    const auto corners = wireVertices(prim::Rectangle(Point(1, 2, 3), {}, 40, 30));
    ASSERT_EQ(corners.size(), 4u);
    expectNear(corners[0], gp_Pnt(1, 2, 3));
    expectNear(corners[1], gp_Pnt(41, 2, 3));
    expectNear(corners[2], gp_Pnt(41, 32, 3));
    expectNear(corners[3], gp_Pnt(1, 32, 3));

    // A quarter turn about Z swings the rectangle about its start point.
    const auto turned = wireVertices(prim::Rectangle(Point(1, 2, 3), prim::Orientation(std::sqrt(0.5), 0, 0, std::sqrt(0.5)), 40, 30));
    // The quaternion has its scalar part first and means 90 degrees, so the corner offset (40, 0)
    // becomes (0, 40) and lands at (1, 42).
    expectNear(turned[1], gp_Pnt(1, 42, 3));

    EXPECT_THROW(prim::Box(0, 10, 10), std::runtime_error) << "the kernel's refusal arrives as a standard error";
    // Three points on one line define no circle.
    EXPECT_THROW(prim::Arc(Point(0, 0, 0), Point(1, 1, 1), Point(2, 2, 2)), std::runtime_error);
    EXPECT_THROW(prim::Line(Point(1, 1, 1), Point(1, 1, 1)), std::runtime_error);
}

} // namespace
