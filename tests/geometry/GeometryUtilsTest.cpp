/*
 * Checks the general geometry helpers: conversion between poses and transformations, cutting edges
 * to length, choosing wires of a face, trimming iso curves, sections, curve sampling and turning a
 * pair of directions. Expected values come from shapes with simple dimensions, and results of one
 * helper are often measured with those of EdgeTools, such as GetEdgeLength and GetPoint. Failure
 * cases sit beside the normal ones and fix the type of exception.
 */
#include "geometry/EdgeTools.h"
#include "geometry/GeometryUtils.h"

#include <Adaptor3d_IsoCurve.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>
#include <gp_Quaternion.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace geometry_utils_test {
namespace {

using namespace vtl::geometry;

// The parameter equals x and runs from 0 to 10 whatever the orientation.
TopoDS_Edge lineEdge(TopAbs_Orientation orientation = TopAbs_FORWARD)
{
    TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Edge();
    edge.Orientation(orientation);
    return edge;
}

// Quarter circle of radius 10 from (10,0,0) to (0,10,0).
TopoDS_Edge arcEdge(TopAbs_Orientation orientation = TopAbs_FORWARD)
{
    // The parameter is the angle in radians; the arc is 10 * pi/2 = 15.71 long, enough for all the
    // cuts made from it below.
    const gp_Circ circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 10.0);
    TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(circle, 0.0, std::numbers::pi / 2).Edge();
    edge.Orientation(orientation);
    return edge;
}

void expectNear(const gp_Pnt& actual, const gp_Pnt& expected, double tolerance = 1e-7)
{
    EXPECT_LT(actual.Distance(expected), tolerance) << actual.X() << " " << actual.Y() << " " << actual.Z();
}

TEST(GeometryUtils, PoseAndTransformationRoundTrip)
{
    gp_Trsf trsf;
    // The slanted axis makes all components of the quaternion nonzero, so mixing up two of them
    // would show.
    trsf.SetTransformation(gp_Quaternion(gp_Vec(1, 2, 3), 0.7), gp_Vec(10, -20, 30));
    const vtl::rob::PoseTemplate<double> pose = TrsfToPose(trsf);
    EXPECT_DOUBLE_EQ(pose.pos.x, 10.0);
    EXPECT_DOUBLE_EQ(pose.pos.y, -20.0);
    EXPECT_DOUBLE_EQ(pose.pos.z, 30.0);
    const gp_Trsf back = PoseToTrsf(pose);
    const gp_Pnt probe(1.5, -2.0, 4.0);
    // A quaternion and its negative describe the same rotation. Comparing where a point ends up
    // avoids depending on that sign.
    expectNear(probe.Transformed(back), probe.Transformed(trsf), 1e-9);

    // A pose without rotation is a pure translation; a scale is dropped.
    const gp_Trsf translation = PoseToTrsf(vtl::rob::PoseTemplate<double>(vtl::rob::PosTemplate<double>(1, 2, 3)));
    expectNear(gp_Pnt(0, 0, 0).Transformed(translation), gp_Pnt(1, 2, 3));
    // The point keeps its x offset of 1 and ends at 1 + 1 = 2, which shows that no rotation was
    // added.
    expectNear(gp_Pnt(1, 0, 0).Transformed(translation), gp_Pnt(2, 2, 3));
    gp_Trsf scaled = trsf;
    scaled.SetScaleFactor(2.0);
    const vtl::rob::PoseTemplate<double> unscaled = TrsfToPose(scaled);
    EXPECT_NEAR(unscaled.orient.q1, pose.orient.q1, 1e-12);
    EXPECT_NEAR(unscaled.orient.q2, pose.orient.q2, 1e-12);
}

TEST(GeometryUtils, CutsMeasureFromTheEdgesStart)
{
    for (const TopAbs_Orientation orientation : {TopAbs_FORWARD, TopAbs_REVERSED, TopAbs_INTERNAL}) {
        SCOPED_TRACE(orientation);
        const TopoDS_Edge edge = arcEdge(orientation);
        const double length = GetEdgeLength(edge);
        // The cut functions return an INTERNAL edge as REVERSED, so the results have a definite
        // direction.
        const TopAbs_Orientation expected = orientation == TopAbs_FORWARD ? TopAbs_FORWARD : TopAbs_REVERSED;
        // The input's start as the cut functions see it (INTERNAL runs from Last).
        const gp_Pnt start = orientation == TopAbs_FORWARD ? gp_Pnt(10, 0, 0) : gp_Pnt(0, 10, 0);
        const gp_Pnt end = orientation == TopAbs_FORWARD ? gp_Pnt(0, 10, 0) : gp_Pnt(10, 0, 0);

        // CutEdgeBack keeps the first 4.0 of the edge and drops the rest.
        const TopoDS_Edge back = CutEdgeBack(edge, 4.0);
        EXPECT_EQ(back.Orientation(), expected);
        EXPECT_NEAR(GetEdgeLength(back), 4.0, 1e-6);
        expectNear(GetEdgeStartPoint(back), start, 1e-6);

        // CutEdgeFront does the opposite: it removes the first 4.0 and keeps about 11.71 up to the
        // end.
        const TopoDS_Edge front = CutEdgeFront(edge, 4.0);
        EXPECT_EQ(front.Orientation(), expected);
        EXPECT_NEAR(GetEdgeLength(front), length - 4.0, 1e-6);
        expectNear(GetEdgeEndPoint(front), end, 1e-6);

        // The first length is skipped and the second is kept, so the piece covers 2 to 7 along the
        // edge.
        const TopoDS_Edge middle = CutEdgeFrontBack(edge, 2.0, 5.0);
        EXPECT_NEAR(GetEdgeLength(middle), 5.0, 1e-6);
        // The expected start is read from a cut piece, not from the input: GetPoint starts an
        // INTERNAL edge at First, while the cuts start it at Last.
        EXPECT_NEAR(GetEdgeStartPoint(middle).Distance(GetPoint(CutEdgeBack(edge, 2.0), 2.0, false)), 0.0, 1e-6);
    }
    EXPECT_THROW(CutEdgeBack(lineEdge(), 11.0), std::out_of_range);
    // Either length alone would fit, but 6 + 5 = 11 exceeds the edge's length of 10.
    EXPECT_THROW(CutEdgeFrontBack(lineEdge(), 6.0, 5.0), std::out_of_range);

    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(0, 0, 1));
    const TopoDS_Edge located = TopoDS::Edge(lineEdge().Moved(TopLoc_Location(shift)));
    // The length 1.0 is valid for this edge, so the exception is due to its location.
    EXPECT_THROW(CutEdgeFront(located, 1.0), std::logic_error);
}


// A 10 x 10 face on the plane z = 0 with a hole of radius 2 at its centre.
TopoDS_Face plateWithHole()
{
    const TopoDS_Shape slab = BRepPrimAPI_MakeBox(10, 10, 1).Shape();
    // The drill runs from z = -1 to z = 2 and so passes beyond both sides of the slab, which
    // leaves a through hole.
    const TopoDS_Shape drilled
        = BRepAlgoAPI_Cut(slab, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 5, -1), gp_Dir(0, 0, 1)), 2, 3).Shape())
              .Shape();
    for (TopExp_Explorer it(drilled, TopAbs_FACE); it.More(); it.Next()) {
        const TopoDS_Face face = TopoDS::Face(it.Current());
        int wires = 0;
        for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next())
            ++wires;
        // An outline plus a circle makes two wires. The first such face explored is returned.
        if (wires == 2)
            return face;
    }
    throw std::logic_error("no face with a hole");
}

TEST(GeometryUtils, OuterAndShortestWires)
{
    const TopoDS_Face face = plateWithHole();
    const TopoDS_Wire outer = GetOuterWire(face);
    ASSERT_FALSE(outer.IsNull());
    const auto inner = GetMinInnerWire(face);
    ASSERT_TRUE(inner.has_value());
    // With a single hole, the shortest inner wire has to be the circle and not the outline.
    EXPECT_FALSE(inner->IsSame(outer));
    EXPECT_TRUE(WireHasCurveOnSurfaceRepr(outer));

    const TopoDS_Face square = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 10, 0, 10).Face();
    EXPECT_FALSE(GetMinInnerWire(square).has_value());
    // A null face gives a null wire instead of an exception.
    EXPECT_TRUE(GetOuterWire(TopoDS_Face()).IsNull());
}

TEST(GeometryUtils, IsoCurveTrimmedByTheFaceBoundary)
{
    const TopoDS_Face square = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 10, 0, 10).Face();
    // On this plane u is x and v is y, so the iso-U curve at 4.0 is the line x = 4 with y as its
    // parameter, and the square covers 0 to 10 of it.
    const Handle(GeomAdaptor_Surface) plane = new GeomAdaptor_Surface(new Geom_Plane(gp_Pln()));

    struct Case
    {
        double from, to;
        std::vector<std::pair<double, double>> pieces;
    };
    // Trimming takes two crossings. With one, at y = 10, the curve from 5 to 15 comes back whole,
    // including the part outside the face; callers cannot take a returned piece as proof that it
    // lies inside.
    const Case cases[] = {
        {-5, 15, {{0, 10}}}, // enters and leaves: the piece between
        {5, 15, {{5, 15}}},  // one crossing: the whole curve
        {20, 30, {{20, 30}}}, // none: the whole curve
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        const Adaptor3d_IsoCurve iso(plane, GeomAbs_IsoU, 4.0, c.from, c.to);
        const auto pieces = TrimIsoCurveByFaceBoundary(iso, square);
        // This must be an ASSERT, because the loop indexes c.pieces by the number of pieces
        // returned.
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_NEAR(pieces[i].FirstParameter(), c.pieces[i].first, 1e-6);
            EXPECT_NEAR(pieces[i].LastParameter(), c.pieces[i].second, 1e-6);
            EXPECT_DOUBLE_EQ(pieces[i].Parameter(), 4.0);
        }
    }
    // A range of 1e-7 is refused with an exception rather than returned as a piece of almost no
    // length.
    const Adaptor3d_IsoCurve tiny(plane, GeomAbs_IsoU, 4.0, 1.0, 1.0 + 1e-7);
    EXPECT_THROW(TrimIsoCurveByFaceBoundary(tiny, square), std::runtime_error);

    // An edge from an iso-V curve runs from its point at a to its point at b.
    const Adaptor3d_IsoCurve isoV(plane, GeomAbs_IsoV, 3.0, 0.0, 10.0);
    // The parameters are given in descending order, 8 then 2, and the edge must keep that
    // direction.
    const TopoDS_Edge edge = CreateEdgeFromIsoCurve(isoV, new Geom_Plane(gp_Pln()), 8.0, 2.0);
    expectNear(GetEdgeStartPoint(edge), gp_Pnt(8, 3, 0), 1e-6);
    expectNear(GetEdgeEndPoint(edge), gp_Pnt(2, 3, 0), 1e-6);
}

TEST(GeometryUtils, SurfacesSectionsSamplingAndAngles)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    const TopoDS_Face x0 = TopoDS::Face(TopExp_Explorer(box, TopAbs_FACE).Current());
    TopExp_Explorer edges(x0, TopAbs_EDGE);
    const TopoDS_Edge a = TopoDS::Edge(edges.Current());
    edges.Next();
    const TopoDS_Edge b = TopoDS::Edge(edges.Current());
    // Neighbouring edges of one face refer to the same surface object, which is what counts here;
    // equal geometry is not enough.
    EXPECT_TRUE(EdgeOnSameSurface(a, b));
    // An equal box has surfaces of its own.
    const TopoDS_Shape twin = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    EXPECT_FALSE(EdgeOnSameSurface(a, TopoDS::Edge(TopExp_Explorer(twin, TopAbs_EDGE).Current())));

    // Two overlapping boxes meet along edges only.
    const auto section = GetIntersectionEdges(box, BRepPrimAPI_MakeBox(gp_Pnt(5, 5, 5), 10, 10, 10).Shape(), false,
                                              false);
    EXPECT_FALSE(section.empty());

    const BRepAdaptor_Curve line(lineEdge());
    const auto forward = GetParameterCurvePoints(line, 0.0, 10.0);
    ASSERT_GE(forward.size(), 2u);
    // Exact comparison works because 0 and 10 are represented exactly as float.
    EXPECT_EQ(forward.front(), std::make_tuple(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(forward.back(), std::make_tuple(10.0f, 0.0f, 0.0f));
    // Swapped limits are allowed and yield the points in descending order.
    const auto backward = GetParameterCurvePoints(line, 10.0, 0.0);
    ASSERT_FALSE(backward.empty());
    EXPECT_EQ(backward.front(), std::make_tuple(10.0f, 0.0f, 0.0f));
    // Arc length equals the parameter on this line, so the offset simply adds up: 2 + 3 = 5.
    EXPECT_NEAR(GetParameterByOffset(line, 3.0, 2.0), 5.0, 1e-9);

    using Dir = vtl::rob::DirTemplate<double>;
    Dir u(1, 0, 0), v(0, 1, 0);
    // The directions are changed in place, so the next call continues from this result. Zero
    // angles must leave both as they were.
    ApplyAngles(u, v, 0, 0, 0);
    EXPECT_NEAR(u.x, 1.0, 1e-12);
    EXPECT_NEAR(v.y, 1.0, 1e-12);
    ApplyAngles(u, v, std::numbers::pi / 2, 0, 0); // v turns about u
    EXPECT_NEAR(u.x, 1.0, 1e-12);
    EXPECT_NEAR(v.z, 1.0, 1e-12);
    Dir p(0, 0, 1), q(0, 0, 1);
    // Parallel directions have a zero cross product and so define no third axis; the call throws
    // instead of returning unusable directions.
    EXPECT_THROW(ApplyAngles(p, q, 0, 0.3, 0), std::overflow_error);
}

} // namespace
} // namespace geometry_utils_test
