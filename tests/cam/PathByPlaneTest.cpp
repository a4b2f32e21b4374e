#include "CamTestSupport.h"
#include "CurvesOnMeshFixtures.h"

#include "OpenMeshUtils/PathByPlane.h"
#include "OpenMeshUtils/ShortestPathOnMeshBoundary.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace curvesfixtures;
using OpenMeshUtils::VertexPath;
namespace pbp = OpenMeshUtils::PathByPlane;

namespace {

const P up(0, 0, 1);

// Distance of p from the line through a and b.
double FromLine(const P& p, const P& a, const P& b)
{
    const P d = (b - a).normalized();
    const P r = p - a;
    return (r - d * OpenMesh::dot(r, d)).norm();
}

struct Result
{
    bool ok = false;
    VertexPath path;
    double length = -1;
    std::string errors;
};

Result PathByPlane(Mesh& mesh, V a, V b, const P& direction, double tolerance)
{
    Result r;
    testing::internal::CaptureStderr();
    r.ok = pbp::GetPathByPlane(a, b, direction, mesh, tolerance, r.path, r.length);
    r.errors = testing::internal::GetCapturedStderr();
    return r;
}

} // namespace

TEST(PathByPlane, AdjacentEndsTouchNothing)
{
    Mesh mesh = Grid(4);
    const Result r = PathByPlane(mesh, GridVertex(4, 1, 1), GridVertex(4, 2, 1), up, 1);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.path, (VertexPath{GridVertex(4, 1, 1), GridVertex(4, 2, 1)}));
    EXPECT_EQ(r.length, 1);
    EXPECT_EQ(mesh.n_vertices(), 25u);
}

TEST(PathByPlane, BoundaryEndsTakeTheBoundaryPath)
{
    Mesh mesh = Grid(4);
    const V a = GridVertex(4, 0, 1), b = GridVertex(4, 3, 4);
    const Result r = PathByPlane(mesh, a, b, up, 1);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.path, OpenMeshUtils::ShortestPathOnMeshBoundary(mesh, a, b));
    EXPECT_EQ(r.length, 6);
    EXPECT_EQ(mesh.n_vertices(), 25u);
}

TEST(PathByPlane, FlatMeshFollowsTheChordAndSplitsCrossedEdges)
{
    // The chord from (1,1) to (5,3) passes 2e-4 below the vertex (3,2):
    // a crossing that near reuses the vertex when the snap distance
    // min(0.001 x edge length, tolerance) allows it.
    const V s = GridVertex(6, 1, 1), e = GridVertex(6, 5, 3), near = GridVertex(6, 3, 2);
    for (const double tolerance : {1.0, 1e-5}) {
        SCOPED_TRACE(tolerance);
        Mesh mesh = Grid(6);
        mesh.set_point(near, {3, 2 + 2e-4, 0});
        const std::size_t before = mesh.n_vertices();
        const Result r = PathByPlane(mesh, s, e, up, tolerance);
        ASSERT_TRUE(r.ok) << r.errors;
        ASSERT_GE(r.path.size(), 3u);
        EXPECT_EQ(r.path.front(), s);
        EXPECT_EQ(r.path.back(), e);
        EXPECT_TRUE(OpenMeshUtils::IsConnectedVertexPath(mesh, r.path));
        const bool reused = std::find(r.path.begin(), r.path.end(), near) != r.path.end();
        EXPECT_EQ(reused, tolerance == 1.0);
        std::size_t inserted = 0;
        for (V v : r.path) {
            if (v.idx() >= int(before))
                ++inserted;
            if (v != near)
                EXPECT_LT(FromLine(mesh.point(v), mesh.point(s), mesh.point(e)), 1e-12);
        }
        // Every inner vertex but a reused one is a split edge.
        EXPECT_EQ(inserted, r.path.size() - 2 - (reused ? 1 : 0));
        EXPECT_EQ(mesh.n_vertices(), before + inserted);
        EXPECT_NEAR(r.length, std::sqrt(20.0), 1e-6);
    }
}

TEST(PathByPlane, BoundaryStartWalksFromTheEnd)
{
    Mesh mesh = Grid(6);
    const V s = GridVertex(6, 0, 3), e = GridVertex(6, 4, 4);
    const Result r = PathByPlane(mesh, s, e, up, 1e-3);
    ASSERT_TRUE(r.ok) << r.errors;
    EXPECT_EQ(r.path.front(), s);
    EXPECT_EQ(r.path.back(), e);
    EXPECT_TRUE(OpenMeshUtils::IsConnectedVertexPath(mesh, r.path));
    EXPECT_NEAR(r.length, std::sqrt(17.0), 1e-9);
}

TEST(PathByPlane, SphereCutThroughItsCentre)
{
    Mesh mesh = Sphere(10, 24, 12);
    const int slices = 24;
    const V s(1 + 2 * slices + 0), e(1 + 8 * slices + 7); // rings 2 and 8, longitudes 0 and 7
    const P ps = mesh.point(s), pe = mesh.point(e);
    // The surface normal at s points away from the centre, so the plane
    // holds the centre: a great circle.
    const P normal = ps.normalized();
    const Result r = PathByPlane(mesh, s, e, normal, 1e-9);
    ASSERT_TRUE(r.ok) << r.errors;
    EXPECT_EQ(r.path.front(), s);
    EXPECT_EQ(r.path.back(), e);
    EXPECT_TRUE(OpenMeshUtils::IsConnectedVertexPath(mesh, r.path));
    const P planeNormal = OpenMesh::cross((pe - ps).normalized(), normal).normalized();
    for (V v : r.path)
        EXPECT_LT(std::abs(OpenMesh::dot(mesh.point(v), planeNormal)), 1e-9);
    // The shorter arc: the inscribed polygon is a little shorter than it.
    const double arc = 10 * std::acos(OpenMesh::dot(ps, pe) / 100);
    EXPECT_LT(r.length, arc);
    EXPECT_GT(r.length, 0.97 * arc);
}

TEST(PathByPlane, TheWalkThatArrivesFirstLosesToAShorterOneSteppedOn)
{
    // A tube of radius 1 between z = 0 and z = 2 whose quarter from 0 to 90
    // degrees has twelve narrow quads and whose other three quarters have
    // one quad each. A plane through s (0 degrees) and e (90 degrees) tilted
    // a little from the horizontal cuts it in one loop: below z = 1 on the
    // short side, above it on the long one.
    std::vector<double> angles;
    for (int k = 0; k <= 12; ++k)
        angles.push_back(k * 7.5);
    angles.push_back(180);
    angles.push_back(270);
    const int n = int(angles.size());
    std::vector<P> points;
    for (int ring = 0; ring < 3; ++ring)
        for (const double a : angles)
            points.emplace_back(std::cos(a * M_PI / 180), std::sin(a * M_PI / 180), ring);
    std::vector<std::array<int, 3>> faces;
    for (int ring = 0; ring < 2; ++ring)
        for (int k = 0; k < n; ++k) {
            const int a = ring * n + k, b = ring * n + (k + 1) % n;
            faces.push_back({a, b, b + n});
            faces.push_back({a, b + n, a + n});
        }
    Mesh mesh = geodesicfixtures::MakeMesh(points, faces);
    const V s(n), e(n + 12);
    const pbp::SlicingPlane plane{mesh.point(s), P(0.2, 0.2, 1).normalized()};
    // The long side's six triangles arrive before the short side's
    // twenty-four, but the short walk is stepped on and arrives shorter.
    const VertexPath path = pbp::FindPathByPlane(s, e, plane, mesh, 1e-9);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), s);
    EXPECT_EQ(path.back(), e);
    for (V v : path) {
        EXPECT_GT(mesh.point(v)[0], -1e-9);
        EXPECT_GT(mesh.point(v)[1], -1e-9);
    }
    EXPECT_LT(OpenMeshUtils::VertexPathLength(mesh, path), 2);
}

TEST(PathByPlane, Failures)
{
    Mesh mesh = Grid(6);
    const V s = GridVertex(6, 1, 1), e = GridVertex(6, 5, 3);
    const P chord = (mesh.point(e) - mesh.point(s)).normalized();
    EXPECT_EQ(MessageOf([&] {
                  VertexPath path;
                  double length;
                  pbp::GetPathByPlane(s, e, chord, mesh, 1.0, path, length);
              }),
              "Cannot build slicing plane");

    // A plane that is the mesh's own plane crosses no edge around the start.
    const Result flat = PathByPlane(mesh, s, e, P(0, 1, 0), 1.0);
    EXPECT_FALSE(flat.ok);
    EXPECT_TRUE(flat.path.empty());
    EXPECT_EQ(flat.errors, "intersections must have only 2 elements!\n");
    EXPECT_EQ(mesh.n_vertices(), 49u);
}

TEST(PathByPlane, SteppingAndVertexAtCrossing)
{
    Mesh mesh = Grid(2);
    const pbp::SlicingPlane plane{{0.5, 0, 0}, {1, 0, 0}}; // x = 0.5
    pbp::CrossingPath empty;
    try {
        pbp::StepCrossingPath(plane, empty, mesh);
        FAIL() << "no failure";
    } catch (const pbp::PathByPlaneFailure& failure) {
        EXPECT_EQ(failure.Message(), "path must not be empty!");
    }
    // The edge from (0,0) to (1,0) crossed at its middle splits there; a
    // crossing at an end reuses that end; an edge in the plane gives none.
    const auto bottom = mesh.find_halfedge(GridVertex(2, 0, 0), GridVertex(2, 1, 0));
    const V mid = pbp::VertexAtCrossing({{0.5, 0, 0}, bottom}, plane, 1.0, mesh);
    EXPECT_EQ(mid.idx(), 9);
    EXPECT_EQ(mesh.point(mid), P(0.5, 0, 0));
    const auto right = mesh.find_halfedge(GridVertex(2, 1, 0), GridVertex(2, 2, 0));
    EXPECT_EQ(pbp::VertexAtCrossing({{1.0005, 0, 0}, right}, plane, 1.0, mesh), GridVertex(2, 1, 0));
    // Even without a snap distance an exact hit is the vertex, never a
    // split into a zero-length edge.
    EXPECT_EQ(pbp::VertexAtCrossing({{2, 0, 0}, right}, plane, 0.0, mesh), GridVertex(2, 2, 0));
    const pbp::SlicingPlane alongX{{0, 0, 0}, {0, 1, 0}};
    EXPECT_FALSE(pbp::VertexAtCrossing({{1.5, 0, 0}, right}, alongX, 1.0, mesh).is_valid());
    EXPECT_EQ(mesh.n_vertices(), 10u);
    // The snap distance is the smaller of 0.001 of the edge's length and the
    // tolerance: 0.005 from an end of a unit edge, or 0.0005 from it with a
    // tolerance of 1e-4, the edge splits.
    const auto middleRow = mesh.find_halfedge(GridVertex(2, 0, 1), GridVertex(2, 1, 1));
    EXPECT_EQ(mesh.point(pbp::VertexAtCrossing({{0.995, 1, 0}, middleRow}, plane, 1.0, mesh)), P(0.995, 1, 0));
    const auto topRow = mesh.find_halfedge(GridVertex(2, 0, 2), GridVertex(2, 1, 2));
    EXPECT_EQ(mesh.point(pbp::VertexAtCrossing({{0.9995, 2, 0}, topRow}, plane, 1e-4, mesh)), P(0.9995, 2, 0));
    EXPECT_EQ(mesh.n_vertices(), 12u);
}

TEST(PathByPlane, HoleInTheWayIsPassedAlongItsBoundary)
{
    // The chord from (1,3) to (7,5) runs through the hole [3,5] x [3,5]:
    // both walks from the start reach a boundary, and the way on goes from
    // the end back to the hole and around it.
    Mesh mesh = Annulus(8, 3, 5);
    const V s = GridVertex(8, 1, 3), e = GridVertex(8, 7, 5);
    const Result r = PathByPlane(mesh, s, e, up, 1e-3);
    ASSERT_TRUE(r.ok) << r.errors;
    EXPECT_EQ(r.path.front(), s);
    EXPECT_EQ(r.path.back(), e);
    EXPECT_TRUE(OpenMeshUtils::IsConnectedVertexPath(mesh, r.path));
    bool aroundTheHole = false;
    for (V v : r.path) {
        const P p = mesh.point(v);
        const bool onLine = FromLine(p, mesh.point(s), mesh.point(e)) < 1e-12;
        const bool onHole = mesh.is_boundary(v) && p[0] >= 3 && p[0] <= 5 && p[1] >= 3 && p[1] <= 5;
        EXPECT_TRUE(onLine || onHole) << p;
        aroundTheHole = aroundTheHole || (onHole && !onLine);
    }
    EXPECT_TRUE(aroundTheHole);
    // Around the hole, not around the plate.
    EXPECT_LT(r.length, 12);
}
