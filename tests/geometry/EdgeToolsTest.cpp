/*
 * Checks the edge helpers against a straight edge, a quarter circle and the edges of boxes, where
 * points, tangents and lengths are known by hand. The recurring theme is orientation: it decides
 * which end counts as the start and which way a tangent points, while curve parameters stay those
 * of the underlying curve. Later tests cover distances and parameters outside the edge,
 * interpolation, and finding the curve an edge stores for a given face.
 */
#include "geometry/EdgeTools.h"
#include "geometry/GeometryUtils.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_CurveOnSurface.hxx>
#include <BRep_Tool.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Circ.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace edge_tools_test {
namespace {

using namespace vtl::geometry;

// Straight edge from (0,0,0) to (10,0,0): parameter = x, so First = 0 and Last = 10.
TopoDS_Edge lineEdge(TopAbs_Orientation orientation = TopAbs_FORWARD)
{
    TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Edge();
    // Orientation is a flag on this shape handle. The curve and its range 0 to 10 stay as built,
    // so a reversed edge still has parameter 3 at x = 3.
    edge.Orientation(orientation);
    return edge;
}

// Quarter circle of radius 10 from (10,0,0) to (0,10,0).
TopoDS_Edge arcEdge(TopAbs_Orientation orientation = TopAbs_FORWARD)
{
    // A circle's parameter is the angle in radians, so the edge runs from 0 to pi/2 and is 10 *
    // pi/2 = 15.71 long.
    const gp_Circ circle(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 10.0);
    TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(circle, 0.0, std::numbers::pi / 2).Edge();
    edge.Orientation(orientation);
    return edge;
}

void expectNear(const gp_Pnt& actual, const gp_Pnt& expected, double tolerance = 1e-7)
{
    EXPECT_LT(actual.Distance(expected), tolerance) << actual.X() << " " << actual.Y() << " " << actual.Z();
}

TEST(EdgeTools, StartEndAndTangentsFollowTheOrientation)
{
    struct Case
    {
        TopAbs_Orientation orientation;
        gp_Pnt start;
        gp_Pnt end;
        double tangentX; // of the start tangent
    };
    // INTERNAL is expected to read like FORWARD here. GetParamFromStart and GetParamFromEnd treat
    // it differently, as the parameter test shows.
    const Case cases[] = {
        {TopAbs_FORWARD, gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0), 1.0},
        {TopAbs_REVERSED, gp_Pnt(10, 0, 0), gp_Pnt(0, 0, 0), -1.0},
        {TopAbs_INTERNAL, gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0), 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        const TopoDS_Edge edge = lineEdge(c.orientation);
        expectNear(GetEdgeStartPoint(edge), c.start);
        expectNear(GetEdgeEndPoint(edge), c.end);
        const auto [start, end] = GetEdgeVertex(edge);
        expectNear(start, c.start);
        expectNear(end, c.end);
        EXPECT_NEAR(GetEdgeTangent(edge).X(), c.tangentX, 1e-12);
        EXPECT_NEAR(GetEdgeTangentAtParameter(edge, 3.0).X(), c.tangentX, 1e-12);

        // Both are output arguments, overwritten by the start call and again by the end call, so
        // the checks must stay directly behind the call they belong to.
        vtl::rob::PosTemplate<double> position;
        vtl::rob::DirTemplate<double> direction;
        GetEdgeStartPointInfo(edge, position, direction);
        EXPECT_NEAR(position.x, c.start.X(), 1e-9);
        EXPECT_NEAR(direction.x, c.tangentX, 1e-12);
        GetEdgeEndPointInfo(edge, position, direction);
        EXPECT_NEAR(position.x, c.end.X(), 1e-9);
        // The parameter belongs to the curve: 4.0 is x = 4 for a reversed edge too, and just the
        // direction changes sign.
        const auto [p, d] = GetEdgePointInfoAtParam(edge, 4.0);
        EXPECT_NEAR(p.x, 4.0, 1e-12);
        EXPECT_NEAR(d.x, c.tangentX, 1e-12);

        // Distances run along the edge in its own direction.
        expectNear(GetPoint(edge, 0.0, false), c.start);
        // With true the distance is measured from the end, so 0 gives the end point itself.
        expectNear(GetPoint(edge, 0.0, true), c.end);
        EXPECT_NEAR(GetPoint(edge, 2.5, false).Distance(c.start), 2.5, 1e-7);
        EXPECT_NEAR(GetEdgeLength(edge), 10.0, 1e-9);
    }
}

TEST(EdgeTools, ReversedArcTangentsAtBothEnds)
{
    const TopoDS_Edge edge = arcEdge(TopAbs_REVERSED);
    // The derivative at First negated: the tangent at the edge's end point (10,0,0), pointing -y.
    EXPECT_NEAR(GetEdgeTangent(edge).Y(), -1.0, 1e-9);
    vtl::rob::PosTemplate<double> position;
    vtl::rob::DirTemplate<double> direction;
    GetEdgeStartPointInfo(edge, position, direction);
    EXPECT_NEAR(position.y, 10.0, 1e-9);
    EXPECT_NEAR(direction.x, 1.0, 1e-9); // at (0,10,0) walking back towards (10,0,0)
    // The arc length is 10 * pi/2 = 5 * pi. Half of it from either end is the 45 degree point,
    // about (7.07, 7.07, 0).
    const double quarter = std::numbers::pi * 5.0;
    EXPECT_NEAR(GetPoint(edge, quarter / 2, false).Distance(gp_Pnt(10 * std::cos(std::numbers::pi / 4),
                                                                      10 * std::sin(std::numbers::pi / 4), 0)),
                0.0, 1e-6);
}

TEST(EdgeTools, ParametersFromEitherEnd)
{
    // Here an arc length goes in and a curve parameter comes out. On a reversed edge the start is
    // at Last, so 3 from the start is 10 - 3 = 7.
    EXPECT_NEAR(*GetParamFromStart(lineEdge(), 3.0), 3.0, 1e-9);
    EXPECT_NEAR(*GetParamFromEnd(lineEdge(), 3.0), 7.0, 1e-9);
    EXPECT_NEAR(*GetParamFromStart(lineEdge(TopAbs_REVERSED), 3.0), 7.0, 1e-9);
    EXPECT_NEAR(*GetParamFromEnd(lineEdge(TopAbs_REVERSED), 3.0), 3.0, 1e-9);
    // An INTERNAL edge walks back from Last in both.
    EXPECT_NEAR(*GetParamFromStart(lineEdge(TopAbs_INTERNAL), 3.0), 7.0, 1e-9);
    EXPECT_NEAR(*GetParamFromEnd(lineEdge(TopAbs_INTERNAL), 3.0), 7.0, 1e-9);
    // Beyond the edge: nothing.
    EXPECT_FALSE(GetParamFromStart(lineEdge(), 10.5));
    // The edge is 10 long, so 10.5 yields an empty result. GetPoint reports the same situation by
    // throwing instead.
    EXPECT_FALSE(GetParamFromEnd(lineEdge(), 10.5));
}

TEST(EdgeTools, BrokenPreconditionsThrow)
{
    EXPECT_THROW(GetPoint(lineEdge(), 11.0, false), std::out_of_range);
    EXPECT_THROW(GetPoint(lineEdge(), -1.0, true), std::out_of_range);
    // A parameter slightly past Last is accepted and evaluated where it lies, not clamped:
    // clamping to x = 10 would be off by 5e-7, more than the 1e-7 that expectNear allows.
    expectNear(GetPointAtParameter(lineEdge(), 10.0 + 0.5e-6), gp_Pnt(10.0 + 0.5e-6, 0, 0));
    EXPECT_THROW(GetPointAtParameter(lineEdge(), 10.1), std::out_of_range);
    // A degenerate interpolation never leaves an OpenCASCADE exception.
    EXPECT_THROW(CreateInterpolatedEdge({gp_Pnt(0, 0, 0)}, false), std::runtime_error);
    // Three coincident points give the interpolation no length to work with; callers get a
    // std::runtime_error, as with a single point.
    EXPECT_THROW(CreateInterpolatedEdge({gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 0)}, false),
                 std::runtime_error);
}

TEST(EdgeTools, InterpolatedEdgePassesThroughThePoints)
{
    const std::vector<gp_Pnt> points{gp_Pnt(0, 0, 0), gp_Pnt(5, 3, 0), gp_Pnt(10, 0, 1)};
    const TopoDS_Edge edge = CreateInterpolatedEdge(points, false);
    // The edge runs in the order of the points, so the first one is its start and the last one its
    // end.
    expectNear(GetEdgeStartPoint(edge), points.front(), 1e-6);
    expectNear(GetEdgeEndPoint(edge), points.back(), 1e-6);
}

TEST(EdgeTools, CurveOnSurfaceNeedsTheFacesOwnSurface)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    const TopoDS_Face face = TopoDS::Face(TopExp_Explorer(box, TopAbs_FACE).Current());
    const TopoDS_Edge edge = TopoDS::Edge(TopExp_Explorer(face, TopAbs_EDGE).Current());
    EXPECT_TRUE(GetCurveOnSurface(edge, face).has_value());

    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(0, 0, 5));
    // Moved keeps the same underlying surface but gives the face another location. The edge's
    // stored curve refers to surface and location together, so it no longer matches.
    const TopoDS_Face moved = TopoDS::Face(face.Moved(TopLoc_Location(shift)));
    EXPECT_FALSE(GetCurveOnSurface(edge, moved).has_value());
}

// A body placed inside a compound: every face and edge carries the placement.
TEST(EdgeTools, CurveOnSurfaceFindsTheSharedEdgeOfAPlacedBody)
{
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(20, -10, 100));
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape().Moved(TopLoc_Location(shift));
    TopTools_IndexedDataMapOfShapeListOfShape facesOfEdge;
    // Maps the box's edges to the faces they border. Both come out of the placed box and therefore
    // carry its location.
    TopExp::MapShapesAndAncestors(box, TopAbs_EDGE, TopAbs_FACE, facesOfEdge);
    ASSERT_EQ(facesOfEdge.Extent(), 12);
    // OpenCASCADE's indexed maps count from 1, so the last index is Extent() itself.
    for (int i = 1; i <= facesOfEdge.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(facesOfEdge.FindKey(i));
        for (const TopoDS_Shape& shape : facesOfEdge.FindFromIndex(i)) {
            const TopoDS_Face& face = TopoDS::Face(shape);
            const auto record = GetCurveOnSurface(edge, face);
            ASSERT_TRUE(record.has_value()) << "edge " << i;
            // CurveOnSurface requires these outputs; the test needs just the returned handle.
            // Comparing handles proves that the record holds the very same curve object, not an
            // equal copy.
            double first = 0, last = 0;
            EXPECT_EQ((*record)->PCurve(), BRep_Tool::CurveOnSurface(edge, face, first, last)) << "edge " << i;
        }
    }
    // The face across the box from the first one shares none of its edges.
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(box, TopAbs_FACE, faces);
    const TopoDS_Face& near = TopoDS::Face(faces(1));
    const TopoDS_Face& far = TopoDS::Face(faces(2));
    // Two different faces of a box with parallel normals lie opposite each other. The assertion
    // stops the test if the map order ever yields neighbours, which would share an edge.
    ASSERT_TRUE(BRepAdaptor_Surface(near).Plane().Axis().IsParallel(BRepAdaptor_Surface(far).Plane().Axis(), 1e-9));
    for (TopExp_Explorer it(near, TopAbs_EDGE); it.More(); it.Next())
        EXPECT_FALSE(GetCurveOnSurface(TopoDS::Edge(it.Current()), far).has_value());
}

} // namespace
} // namespace edge_tools_test
