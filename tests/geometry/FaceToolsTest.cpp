/*
 * Checks the face helpers on faces whose answers follow from simple geometry: a square with one
 * side split in two, a pair of faces folded along a common edge, a plane whose parameters equal x
 * and y, and faces of boxes and cylinders. The small builders at the top assemble these shapes
 * from shared vertices and edges, since neighbourhood is decided by common topology. The tests
 * then cover smooth continuation, tangency, surface equality, grid size, adjacency, projection,
 * normals and shared surfaces.
 */
#include "geometry/FaceTools.h"
#include "geometry/ProjectionFail.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pln.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace vtl::geometry;

constexpr double pi = std::numbers::pi;

TopoDS_Vertex vertex(double x, double y, double z)
{
    return BRepBuilderAPI_MakeVertex(gp_Pnt(x, y, z)).Vertex();
}

// Passing vertices instead of points lets consecutive edges refer to the same vertex object, which
// makes them connected rather than merely coincident.
TopoDS_Edge edge(const TopoDS_Vertex& a, const TopoDS_Vertex& b)
{
    return BRepBuilderAPI_MakeEdge(a, b).Edge();
}

TopoDS_Face planarFace(const std::vector<TopoDS_Edge>& edges)
{
    BRepBuilderAPI_MakeWire wire;
    // Edges must come in an order in which each new one touches the wire built so far.
    for (const TopoDS_Edge& e : edges)
        wire.Add(e);
    // The flag true restricts the builder to planar faces.
    return BRepBuilderAPI_MakeFace(wire.Wire(), true).Face();
}

// The explorer does not remove duplicates: an edge between two faces of a solid would be listed
// twice, whereas the faces passed here list their sides once.
std::vector<TopoDS_Edge> edgesOf(const TopoDS_Shape& shape)
{
    std::vector<TopoDS_Edge> edges;
    for (TopExp_Explorer it(shape, TopAbs_EDGE); it.More(); it.Next())
        edges.push_back(TopoDS::Edge(it.Current()));
    return edges;
}

// Square 10 x 10 in z = 0 whose bottom side is split at x = 5 into two
// collinear edges; explored in the order e1 ... e5.
struct SplitSquare
{
    // Members are initialised in the order they are declared. The edges need the vertices and the
    // face needs the edges, so this order must be kept.
    TopoDS_Vertex p0 = vertex(0, 0, 0), p1 = vertex(5, 0, 0), p2 = vertex(10, 0, 0), p3 = vertex(10, 10, 0),
                  p4 = vertex(0, 10, 0);
    std::vector<TopoDS_Edge> e{edge(p0, p1), edge(p1, p2), edge(p2, p3), edge(p3, p4), edge(p4, p0)};
    TopoDS_Face face = planarFace(e);
};

// Two planar faces meeting along the x axis at a fold of `degrees`.
struct Fold
{
    TopoDS_Edge shared;
    TopoDS_Face flat;
    TopoDS_Face tilted;

    // The flat face extends to y = -10 and the tilted one rises from the x axis on the other side.
    // With 0 degrees both lie in z = 0; with 20 degrees the far side is at y = 9.40, z = 3.42.
    explicit Fold(double degrees)
    {
        const double a = degrees * pi / 180.0;
        const TopoDS_Vertex o = vertex(0, 0, 0), x = vertex(10, 0, 0);
        // One edge object goes into both wires, so the two faces really share it.
        shared = edge(o, x);
        const TopoDS_Vertex a1 = vertex(10, -10, 0), b1 = vertex(0, -10, 0);
        flat = planarFace({shared, edge(x, a1), edge(a1, b1), edge(b1, o)});
        const TopoDS_Vertex a2 = vertex(10, 10 * std::cos(a), 10 * std::sin(a)),
                            b2 = vertex(0, 10 * std::cos(a), 10 * std::sin(a));
        tilted = planarFace({shared, edge(x, a2), edge(a2, b2), edge(b2, o)});
    }
};

// Unit-speed parameters: u = x, v = y.
TopoDS_Face unitPlaneFace(double size = 10.0)
{
    return BRepBuilderAPI_MakeFace(gp_Pln(), 0.0, size, 0.0, size).Face();
}

TEST(FaceTools, GetC1EdgeFindsSmoothContinuationWithIndexAndSense)
{
    const SplitSquare s;
    ASSERT_EQ(edgesOf(s.face).size(), 5u);
    // The expected positions below depend on the exploration order, so it is verified first.
    for (std::size_t i = 0; i < 5; ++i)
        ASSERT_TRUE(edgesOf(s.face)[i].IsSame(s.e[i])) << i;

    // The result pairs the edge with its position in that order, counted from 1: s.e[1] is
    // reported as 2. The tolerance is an angle in radians.
    const auto next = GetC1Edge(s.face, s.e[0], 0.01);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->first.IsSame(s.e[1]));
    EXPECT_EQ(next->first.Orientation(), TopAbs_FORWARD);
    EXPECT_EQ(next->second, 2u);

    // Travelling backwards along e2 the smooth continuation is e1, met with its end.
    const auto back = GetC1Edge(s.face, TopoDS::Edge(s.e[1].Reversed()), 0.01);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->first.IsSame(s.e[0]));
    // The walk goes from p1 to p0, against the direction e1 was built in, hence REVERSED.
    EXPECT_EQ(back->first.Orientation(), TopAbs_REVERSED);
    EXPECT_EQ(back->second, 1u);

    // The corner turns by 90 degrees: nothing within a small tolerance.
    EXPECT_FALSE(GetC1Edge(s.face, s.e[1], 0.01));
    // The tolerance is now just above the 90 degree turn at p2, so the corner edge qualifies.
    const auto corner = GetC1Edge(s.face, s.e[1], pi / 2 + 0.01);
    ASSERT_TRUE(corner);
    EXPECT_TRUE(corner->first.IsSame(s.e[2]));
    EXPECT_EQ(corner->second, 3u);
}

TEST(FaceTools, AreFacesTangentAcceptsTwentyDegreesButNotThirty)
{
    // The cases bracket the accepted angle: the limit lies somewhere between 20 and 30 degrees.
    const struct
    {
        double degrees;
        bool tangent;
    } cases[] = {{0.0, true}, {20.0, true}, {30.0, false}, {90.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        const Fold fold(c.degrees);
        EXPECT_EQ(AreFacesTangent(fold.flat, fold.tilted, fold.shared), c.tangent);
    }

    // An edge without a curve on the cylinder's lateral face.
    const Fold fold(20.0);
    const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(5.0, 10.0).Shape();
    TopoDS_Face lateral;
    // The lateral face is the one whose surface is periodic in U; the caps are planes.
    for (TopExp_Explorer it(cylinder, TopAbs_FACE); it.More(); it.Next())
        if (BRep_Tool::Surface(TopoDS::Face(it.Current()))->IsUPeriodic())
            lateral = TopoDS::Face(it.Current());
    ASSERT_FALSE(lateral.IsNull());
    // The missing curve leads to the answer false, not to an exception.
    EXPECT_FALSE(AreFacesTangent(fold.flat, lateral, fold.shared));
}

TEST(FaceTools, SurfaceGeometricallyEquivalentWithinAboutThreeHundredths)
{
    const Handle(Geom_Plane) base = new Geom_Plane(gp_Pln());
    const struct
    {
        double offset;
        bool same;
    } cases[] = {{0.0, true}, {0.03, true}, {0.04, false}, {1.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        // The plane is shifted along its own normal, so the offset is exactly the distance between
        // the surfaces.
        const Handle(Geom_Plane) moved = new Geom_Plane(gp_Pln(gp_Pnt(0, 0, c.offset), gp_Dir(0, 0, 1)));
        EXPECT_EQ(SurfaceGeometricallyEquivalent(base, moved), c.same);
    }
    // Trimmed pieces of the same plane whose ranges do not overlap.
    const Handle(Geom_Surface) left = new Geom_RectangularTrimmedSurface(base, 0.0, 1.0, 0.0, 1.0);
    const Handle(Geom_Surface) right = new Geom_RectangularTrimmedSurface(base, 2.0, 3.0, 0.0, 1.0);
    // The first pair matches because the trimmed piece lies within the unbounded plane. The second
    // fails although both lie in one plane: x from 0 to 1 and x from 2 to 3 have no point in
    // common.
    EXPECT_TRUE(SurfaceGeometricallyEquivalent(left, base));
    EXPECT_FALSE(SurfaceGeometricallyEquivalent(left, right));
}

TEST(FaceTools, EstimateGridSizeOnUnitSpeedPlaneIsATenthOfTheLength)
{
    const TopoDS_Face face = unitPlaneFace();
    // Both partial derivatives have length 1 and are perpendicular on this plane, which gives
    // sqrt(1 + 1) at whatever parameters are chosen.
    EXPECT_NEAR(ComputeFirstFundamentalForm(face, 3.0, 7.0), std::sqrt(2.0), 1e-12);
    for (const double length : {0.5, 1.0, 25.0})
        EXPECT_NEAR(EstimateGridSize(face, length), length / 10.0, 1e-12) << length;
}

TEST(FaceTools, GetAdjacentFaceListsEachNeighbourOnce)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10.0, 10.0, 10.0).Shape();
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    TopExp::MapShapesAndAncestors(box, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(box, TopAbs_FACE, faces);
    const TopoDS_Face first = TopoDS::Face(faces(1));

    // IsSame ignores orientation, so a face is counted even if the list holds it reversed.
    auto count = [&](const std::vector<TopoDS_Face>& list, const TopoDS_Shape& face) {
        return std::count_if(list.begin(), list.end(), [&](const TopoDS_Face& f) { return f.IsSame(face); });
    };
    // The flag decides whether the face itself is listed: four neighbours without it, five entries
    // with it. The face borders on four edges but must still appear once.
    const std::vector<TopoDS_Face> without = GetAdjacentFace(edgeFaces, first, false);
    const std::vector<TopoDS_Face> with = GetAdjacentFace(edgeFaces, first, true);
    EXPECT_EQ(without.size(), 4u);
    EXPECT_EQ(count(without, first), 0);
    EXPECT_EQ(with.size(), 5u);
    EXPECT_EQ(count(with, first), 1);
    // A neighbour counts 1 and the opposite face 0, so the upper bound covers both.
    for (int i = 2; i <= 6; ++i)
        EXPECT_LE(count(with, faces(i)), 1) << i;
    EXPECT_EQ(GetAdjacentFace(box, first).size(), 4u);

    // An edge of the face that the map does not know.
    EXPECT_THROW(GetAdjacentFace(TopTools_IndexedDataMapOfShapeListOfShape(), first, false), std::runtime_error);
}

TEST(FaceTools, ProjectionAndNormalsFollowFaceOrientation)
{
    const TopoDS_Face face = unitPlaneFace();
    // The projection drops the point along z, so (3, 4, 5) lands at u = 3, v = 4.
    const auto [u, v] = ProjectPoint(3.0, 4.0, 5.0, face);
    EXPECT_NEAR(u, 3.0, 1e-9);
    EXPECT_NEAR(v, 4.0, 1e-9);

    // Reversing flips the orientation flag and leaves the surface alone, so a flipped normal shows
    // that the helper takes the flag into account.
    const TopoDS_Face reversed = TopoDS::Face(face.Reversed());
    const auto up = GetSurfaceNormalAtPoint(gp_Pnt(2, 2, 1), face);
    const auto down = GetSurfaceNormalAtPoint(gp_Pnt(2, 2, 1), reversed);
    ASSERT_TRUE(up && down);
    EXPECT_NEAR(up->Z(), 1.0, 1e-12);
    EXPECT_NEAR(down->Z(), -1.0, 1e-12);

    const TopoDS_Edge bottom = edgesOf(face).front();
    // A plane has the same normal everywhere, so neither the choice of edge nor the parameter 0.5
    // affects the result.
    EXPECT_NEAR(GetFaceNormal(face, bottom, 0.5).Z(), 1.0, 1e-12);
    EXPECT_NEAR(GetFaceNormal(reversed, bottom, 0.5).Z(), -1.0, 1e-12);

    // A cylinder's lateral face has no curve of a free edge.
    const TopoDS_Edge loose = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge();
    // The face has to be curved: for a plane OpenCASCADE can compute the curve of an edge that
    // stores none.
    const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(5.0, 10.0).Shape();
    const TopoDS_Face lateral = TopoDS::Face(TopExp_Explorer(cylinder, TopAbs_FACE).Current());
    EXPECT_THROW(GetFaceNormal(lateral, loose, 0.5), std::logic_error);
}

TEST(FaceTools, GetFaceExtendTypeNamesTheIsoFamily)
{
    const TopoDS_Face face = unitPlaneFace();
    const struct
    {
        gp_Pnt from, to;
        // The value names the parameter that runs along the edge. Adaptor3d_IsoCurve uses
        // GeomAbs_IsoU for a curve of constant u, so the two meanings cannot be interchanged.
        GeomAbs_IsoType type;
    } cases[] = {
        {gp_Pnt(2, 1, 0), gp_Pnt(2, 9, 0), GeomAbs_IsoV},   // constant U, runs along V
        {gp_Pnt(1, 3, 0), gp_Pnt(9, 3, 0), GeomAbs_IsoU},   // constant V
        {gp_Pnt(1, 1, 0), gp_Pnt(9, 9, 0), GeomAbs_NoneIso} // diagonal
    };
    for (const auto& c : cases) {
        // These edges lie in the plane but are not part of the face.
        const TopoDS_Edge e = BRepBuilderAPI_MakeEdge(c.from, c.to).Edge();
        EXPECT_EQ(GetFaceExtendType(e, face), c.type);
    }
}

TEST(FaceTools, GetSharedSurfaceComparesTheEdgesSurfaces)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10.0, 10.0, 10.0).Shape();
    const TopoDS_Face face = TopoDS::Face(TopExp_Explorer(box, TopAbs_FACE).Current());
    const std::vector<TopoDS_Edge> edges = edgesOf(face);
    // Two different edges of a box have at most one face in common, so the surface found must be
    // that of this face.
    const auto shared = GetSharedSurface(edges[0], edges[2]);
    ASSERT_TRUE(shared);
    EXPECT_TRUE(SurfaceGeometricallyEquivalent(*shared, BRep_Tool::Surface(face)));

    const TopoDS_Edge loose = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge();
    // An edge that belongs to no face has no surface to share, and the result is empty.
    EXPECT_FALSE(GetSharedSurface(edges[0], loose));
}

} // namespace

// The index answers as the plain search does, on every edge of every face of
// a box with rounded vertical edges, at a tight and a loose tolerance.
